/*
 * Maps a TCreateOn target to its parent window through the finder table passed in. The six known
 * targets call their finders, and any other value is taken back as a window handle.
 */
#include "controls/placement_targets.h"

namespace tdl {

HWND CreateOnParent(const VARIANT& application, LONG target, const PlacementFinders& finders) {
  switch (target) {
    case Xl_Status: return finders.status_bar(application);
    case XL_Formula: return finders.formula_bar();
    case XL_Menubar_OnRight: return finders.menu_bar();
    case TrayBar_NotificationArea: return finders.notification_area();
    case TrayBar_Clock: return finders.tray_clock();
    case TrayBar_Icon: return finders.tray_icons();
    default: return reinterpret_cast<HWND>(static_cast<LONG_PTR>(target));
  }
}

}  // namespace tdl
