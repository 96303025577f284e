// Each entry returns a number that tells which function ran.
#include "frame/export.h"

TDL_EXPORT(int, Alpha, ()) { return 2; }
TDL_EXPORT(int, Twice, ()) { return 37; }
TDL_EXPORT(int, ClashLow, ()) { return 5; }
TDL_EXPORT(int, Omega, ()) { return 6; }
TDL_EXPORT(int, ClashHigh, ()) { return 9; }
TDL_EXPORT(int, Zed, ()) { return 10; }
