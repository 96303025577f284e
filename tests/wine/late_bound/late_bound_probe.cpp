// The pending argument list and the by-name calls, exported one to one so that a test can drive
// them through the VBA-call host. Flags and modes arrive as Longs, texts as UTF-16 pointers,
// objects and results as pointers to the caller's Variants.
#include "frame/export.h"
#include "frame/late_bound_call.h"
#include "frame/text.h"

using namespace tdl;

namespace {
WORD Flag(LONG flag) { return static_cast<WORD>(flag); }
InvokeMode Mode(LONG mode) { return static_cast<InvokeMode>(static_cast<WORD>(mode)); }
const char16_t* Name(const wchar_t* name) { return AsUtf16(name); }
}  // namespace

TDL_EXPORT(void, ProbeClearArgs, ()) { ClearArgs(); }

TDL_EXPORT(LONG, ProbeAddArgVariant, (const wchar_t* name, LONG flag, VARIANT value)) {
  return AddArgVariant(Name(name), Flag(flag), value);
}
TDL_EXPORT(LONG, ProbeAddArgObject, (const wchar_t* name, LONG flag, IDispatch* object)) {
  return AddArgObject(Name(name), Flag(flag), object);
}
TDL_EXPORT(LONG, ProbeAddArgShort, (const wchar_t* name, LONG flag, LONG value)) {
  return AddArgShort(Name(name), Flag(flag), static_cast<SHORT>(value));
}
TDL_EXPORT(LONG, ProbeAddArgBool, (const wchar_t* name, LONG flag, LONG value)) {
  return AddArgBool(Name(name), Flag(flag), value != 0);
}
TDL_EXPORT(LONG, ProbeAddArgText, (const wchar_t* name, LONG flag, const wchar_t* text)) {
  return AddArgText(Name(name), Flag(flag), AsUtf16(text));
}
TDL_EXPORT(LONG, ProbeAddArgTextRef, (const wchar_t* name, BSTR text)) { return AddArgTextRef(Name(name), text); }

TDL_EXPORT(LONG, ProbeArgCount, ()) { return static_cast<LONG>(PendingArgCount()); }
TDL_EXPORT(LONG, ProbeNamedArgCount, ()) { return static_cast<LONG>(PendingNamedArgCount()); }
// The list's own slot and names entry, for reading.
TDL_EXPORT(const VARIANT*, ProbeArgSlot, (LONG index)) { return &PendingArgSlots()[index]; }
TDL_EXPORT(const wchar_t*, ProbeArgName, (LONG index)) { return PendingArgNames()[index]; }

TDL_EXPORT(LONG, ProbeGetProp, (const VARIANT* object, VARIANT* result, const wchar_t* name, LONG mode)) {
  return GetProp(*object, result, Name(name), Mode(mode));
}
TDL_EXPORT(LONG, ProbePutProp, (const VARIANT* object, const wchar_t* name, LONG mode)) {
  return PutProp(*object, Name(name), Mode(mode));
}
TDL_EXPORT(LONG, ProbePutPropValue, (const VARIANT* object, const wchar_t* name, const VARIANT* value)) {
  return PutPropValue(*object, Name(name), *value);
}
TDL_EXPORT(LONG, ProbeCallMethod, (const VARIANT* object, VARIANT* result, const wchar_t* name, LONG mode)) {
  return CallMethod(*object, result, Name(name), Mode(mode));
}
TDL_EXPORT(LONG, ProbeCallProc, (const VARIANT* object, const wchar_t* name, LONG mode)) {
  return CallProc(*object, Name(name), Mode(mode));
}
TDL_EXPORT(void, ProbeReleaseValue, (VARIANT * value)) { ReleaseValue(*value); }
