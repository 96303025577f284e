// The placement targets' finders in the library: its own finder exports.
#include "controls/placement_targets.h"
#include "windows/library_exports.h"

namespace tdl {

const PlacementFinders& LibraryFinders() {
  static const PlacementFinders finders{GetHwndStatusXLS, GetHwndFml,       GetHwndMenubar,
                                        GetHwndTraybar,   GetHwndTrayClock, GetHwndTrayIcon};
  return finders;
}

}  // namespace tdl
