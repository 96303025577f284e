/*
 * Implements the automation side of the double's command bars: a CommandBars collection owns its
 * bars, each bar owns a CommandBarControls list, and each control owns a nested list that only
 * popups expose. Scripts reach every object through its static Members table, which maps names and
 * dispatch ids to getters, setters and calls. Deleting a bar or control erases it from its owner
 * and unlinks it, which clears its back pointer so that later calls on a reference still held by a
 * script fail. The CommandBars constructor builds the built-in bars for the Application's version.
 * A bar with a window gets a painter over its controls unless the window holds child windows, and
 * ReleaseWindow detaches that painter before any window is destroyed.
 */
#include "tests/double/command_bars.h"

#include <algorithm>

#include "tests/double/command_bar_painter.h"
#include "tests/double/owned_variant.h"

namespace tdl::office {

namespace {

// A bar whose window holds windows of its own (the task pane's) shows those, not controls.
bool HasContent(HWND bar) { return GetWindow(bar, GW_CHILD) != nullptr; }

// The SCODE carried with the "Invalid procedure call or argument" text; RaiseInvalidCall is the
// only place that uses it.
constexpr SCODE kInvalidCall = static_cast<SCODE>(0x800A0005);

// Raised for an Index that names nothing or is out of range, for a Type, Before, Style or State
// outside the accepted values, and for a bar name that is already in use.
[[noreturn]] void RaiseInvalidCall() { throw AutomationError{u"Invalid procedure call or argument", kInvalidCall}; }

// Drops every '&', so "F&ormat" and "Format" compare equal; a doubled "&&" disappears completely
// and does not leave one '&'.
std::u16string WithoutAmpersands(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c != u'&') out.push_back(c);
  }
  return out;
}

// Coerces an assigned value to VT_BSTR through Arguments::Convert, so a setter also accepts
// non-text values that Convert can turn into text; TextOf copies the characters out while the
// OwnedVariant still holds them.
std::u16string TextArgument(const Arguments& args, const VARIANT& value) {
  OwnedVariant text;
  args.Convert(value, VT_BSTR, text.Out());
  return TextOf(V_BSTR(&text.Get()));
}
// Same pattern as TextArgument, coercing to VT_I4.
long LongArgument(const Arguments& args, const VARIANT& value) {
  OwnedVariant number;
  args.Convert(value, VT_I4, number.Out());
  return V_I4(&number.Get());
}
// Any VARIANT_BOOL other than VARIANT_FALSE counts as true, not only VARIANT_TRUE.
bool BoolArgument(const Arguments& args, const VARIANT& value) {
  OwnedVariant flag;
  args.Convert(value, VT_BOOL, flag.Out());
  return V_BOOL(&flag.Get()) != VARIANT_FALSE;
}

// The index among `count` items that the Index argument names: a number from 1, or a name that
// `matches` accepts.
template <typename Matches>
size_t IndexFrom(const Arguments& args, size_t count, Matches matches) {
  // Index is argument 0; a BSTR is looked up by name and any other type is read as a number.
  const VARIANT& index = args.Required(0);
  if (V_VT(&index) == VT_BSTR) {
    const std::u16string wanted = TextOf(V_BSTR(&index));
    for (size_t i = 0; i < count; ++i) {
      if (matches(i, wanted)) return i;
    }
    // A name that matches no item raises instead of returning a position.
    RaiseInvalidCall();
  }
  // The number is 1-based: with count 3, Index 3 gives position 2, while 0 or 4 raises; the
  // default 0 also raises.
  const LONG number = args.Long(0, 0);
  if (number < 1 || static_cast<size_t>(number) > count) RaiseInvalidCall();
  return static_cast<size_t>(number - 1);
}

}  // namespace

// Removes ampersands on both sides before handing the texts to SameName, so "&View" matches
// "View".
bool SameCaption(std::u16string_view a, std::u16string_view b) {
  return SameName(WithoutAmpersands(a), WithoutAmpersands(b));
}

// --- Controls ---

CommandBarControls::CommandBarControls(Shared<ExcelApplication> app) : ExcelObject(std::move(app)) {}

// Built once on first use and shared by every instance; Item carries id 0, the default member,
// which is how a bar's Controls(Index) forwards its Index here.
const std::vector<Member<CommandBarControls>>& CommandBarControls::Members() {
  using C = CommandBarControls;
  static const std::vector<Member<C>> members = {
      {.name = u"Item", .id = 0, .parameters = {u"Index"}, .required = 1, .get = &C::Item},
      {.name = u"Count", .id = 0x60030001, .get = &C::GetCount},
      {.name = u"Add", .id = 0x60030000, .parameters = {u"Type", u"Id", u"Parameter", u"Before", u"Temporary"},
       .call = &C::CallAdd},
      {.name = u"Application", .id = 0x60020000, .get = &C::GetApplication},
  };
  return members;
}

// Appends a control whose owner is this list; the reference returned stays valid while the list
// holds the control's Shared handle.
CommandBarControl& CommandBarControls::Add(long type, std::u16string caption, bool built_in) {
  controls_.push_back(MakeShared<CommandBarControl>(Shared<ExcelApplication>::From(&App()), this, type,
                                                    std::move(caption), built_in));
  return *controls_.back();
}

// Returns the first control whose caption matches, so among duplicate captions the earliest wins;
// returns null when none matches.
CommandBarControl* CommandBarControls::Find(std::u16string_view caption) const {
  for (const Shared<CommandBarControl>& control : controls_) {
    if (SameCaption(control->Caption(), caption)) return control.Get();
  }
  return nullptr;
}

// A pointer that is not in the list is ignored.
void CommandBarControls::Remove(CommandBarControl* control) {
  const auto found = std::find_if(controls_.begin(), controls_.end(),
                                  [&](const Shared<CommandBarControl>& c) { return c.Get() == control; });
  if (found == controls_.end()) return;
  // Keeping a Shared copy holds the control alive across erase, so Unlink runs on a live object
  // even when the list held the last handle.
  Shared<CommandBarControl> keep = *found;
  controls_.erase(found);
  keep->Unlink();
}

// Swapping first leaves controls_ empty before any control is unlinked, and the local vector keeps
// each control alive until its Unlink has run.
void CommandBarControls::Clear() {
  std::vector<Shared<CommandBarControl>> controls;
  controls.swap(controls_);
  for (Shared<CommandBarControl>& control : controls) control->Unlink();
}

VARIANT CommandBarControls::GetCount(const Arguments&) { return LongValue(static_cast<LONG>(controls_.size())); }

VARIANT CommandBarControls::Item(const Arguments& args) {
  const size_t index = IndexFrom(args, controls_.size(),
                                 [&](size_t i, const std::u16string& name) { return SameCaption(controls_[i]->Caption(), name); });
  return ObjectValue(controls_[index].Get());
}

// Add(Type, Id, Parameter, Before, Temporary): a button (msoControlButton) unless Type says a
// popup; Before puts it at that position (from 1).
VARIANT CommandBarControls::CallAdd(const Arguments& args) {
  // Type defaults to a button; any type other than button or popup raises.
  const long type = args.Long(0, kMsoControlButton);
  if (type != kMsoControlButton && type != kMsoControlPopup) RaiseInvalidCall();
  // Before defaults to one past the end; with 2 controls, the default 3 appends, 1 puts the new
  // control first, and 0 or 4 raises.
  const long before = args.Long(3, static_cast<LONG>(controls_.size() + 1));
  if (before < 1 || static_cast<size_t>(before) > controls_.size() + 1) RaiseInvalidCall();
  // Add always appends with an empty caption; the new control is then moved to position Before, so
  // with Before 1 it goes from the back to index 0.
  Add(type, u"");
  // Copying the handle before pop_back keeps the control alive while it is taken out and inserted
  // again.
  Shared<CommandBarControl> added = controls_.back();
  controls_.pop_back();
  controls_.insert(controls_.begin() + (before - 1), added);
  return ObjectValue(added.Get());
}

// Every control gets its own empty nested list, popup or not, so Controls() always has a list to
// return.
CommandBarControl::CommandBarControl(Shared<ExcelApplication> app, CommandBarControls* owner, long type,
                                     std::u16string caption, bool built_in)
    : ExcelObject(app), owner_(owner), type_(type), caption_(std::move(caption)), built_in_(built_in),
      controls_(MakeShared<CommandBarControls>(app)) {}

// The setters here reject nothing once the control is linked, apart from FaceId on a popup and the
// Style and State ranges; Type, Id and Index are read-only.
const std::vector<Member<CommandBarControl>>& CommandBarControl::Members() {
  using C = CommandBarControl;
  static const std::vector<Member<C>> members = {
      {.name = u"Caption", .id = 0x60030000, .get = &C::GetCaption, .put = &C::PutCaption},
      {.name = u"FaceId", .id = 0x60040000, .get = &C::GetFaceId, .put = &C::PutFaceId},
      {.name = u"Style", .id = 0x60040001, .get = &C::GetStyle, .put = &C::PutStyle},
      {.name = u"State", .id = 0x60040002, .get = &C::GetState, .put = &C::PutState},
      {.name = u"Enabled", .id = 0x60030010, .get = &C::GetEnabled, .put = &C::PutEnabled},
      {.name = u"BeginGroup", .id = 0x60030001, .get = &C::GetBeginGroup, .put = &C::PutBeginGroup},
      {.name = u"OnAction", .id = 0x6003001C, .get = &C::GetOnAction, .put = &C::PutOnAction},
      {.name = u"Visible", .id = 0x60030029, .get = &C::GetVisible, .put = &C::PutVisible},
      {.name = u"Tag", .id = 0x60030024, .get = &C::GetTag, .put = &C::PutTag},
      {.name = u"Parameter", .id = 0x6003001E, .get = &C::GetParameter, .put = &C::PutParameter},
      {.name = u"TooltipText", .id = 0x60030026, .get = &C::GetTooltipText, .put = &C::PutTooltipText},
      {.name = u"Type", .id = 0x60030028, .get = &C::GetType},
      {.name = u"Id", .id = 0x60030016, .get = &C::GetId},
      {.name = u"Index", .id = 0x60030017, .get = &C::GetIndex},
      {.name = u"Controls", .id = 0x60050000, .parameters = {u"Index"}, .get = &C::GetControls},
      {.name = u"Delete", .id = 0x60030007, .parameters = {u"Temporary"}, .call = &C::CallDelete},
      {.name = u"Execute", .id = 0x6003000D, .call = &C::CallExecute},
      {.name = u"Application", .id = 0x60020000, .get = &C::GetApplication},
  };
  return members;
}

// Clearing owner_ makes each later getter and setter fail; Clear unlinks the nested controls in
// turn, so a whole popup subtree goes at once.
void CommandBarControl::Unlink() {
  owner_ = nullptr;
  controls_->Clear();
}

// Each member below calls this first; it raises the method failure naming Caption, whichever
// member was asked for.
void CommandBarControl::RequireLinked() const {
  if (owner_ == nullptr) RaiseMethodFailed(u"Caption", u"CommandBarControl");
}

VARIANT CommandBarControl::GetCaption(const Arguments&) {
  RequireLinked();
  return TextValue(caption_);
}
void CommandBarControl::PutCaption(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  caption_ = TextArgument(args, value);
}
VARIANT CommandBarControl::GetFaceId(const Arguments&) {
  RequireLinked();
  return LongValue(face_id_);
}
void CommandBarControl::PutFaceId(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  // Only setting FaceId is refused on a popup; reading it still returns the stored value.
  if (IsPopup()) RaiseMethodFailed(u"FaceId", u"CommandBarPopup");
  face_id_ = LongArgument(args, value);
}
VARIANT CommandBarControl::GetStyle(const Arguments&) {
  RequireLinked();
  return LongValue(style_);
}
void CommandBarControl::PutStyle(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  const long style = LongArgument(args, value);
  if (style < 0 || style > 3) RaiseInvalidCall();  // automatic, icon, caption, icon and caption
  style_ = style;
}
VARIANT CommandBarControl::GetState(const Arguments&) {
  RequireLinked();
  return LongValue(state_);
}
void CommandBarControl::PutState(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  const long state = LongArgument(args, value);
  if (state < -1 || state > 2) RaiseInvalidCall();  // mixed, up, down
  state_ = state;
}
VARIANT CommandBarControl::GetEnabled(const Arguments&) {
  RequireLinked();
  return BoolValue(enabled_);
}
void CommandBarControl::PutEnabled(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  enabled_ = BoolArgument(args, value);
}
VARIANT CommandBarControl::GetBeginGroup(const Arguments&) {
  RequireLinked();
  return BoolValue(begin_group_);
}
void CommandBarControl::PutBeginGroup(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  begin_group_ = BoolArgument(args, value);
}
VARIANT CommandBarControl::GetOnAction(const Arguments&) {
  RequireLinked();
  return TextValue(on_action_);
}
void CommandBarControl::PutOnAction(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  on_action_ = TextArgument(args, value);
}
VARIANT CommandBarControl::GetVisible(const Arguments&) {
  RequireLinked();
  return BoolValue(visible_);
}
void CommandBarControl::PutVisible(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  visible_ = BoolArgument(args, value);
}
VARIANT CommandBarControl::GetTag(const Arguments&) {
  RequireLinked();
  return TextValue(tag_);
}
void CommandBarControl::PutTag(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  tag_ = TextArgument(args, value);
}
VARIANT CommandBarControl::GetParameter(const Arguments&) {
  RequireLinked();
  return TextValue(parameter_);
}
void CommandBarControl::PutParameter(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  parameter_ = TextArgument(args, value);
}
VARIANT CommandBarControl::GetTooltipText(const Arguments&) {
  RequireLinked();
  return TextValue(tooltip_);
}
void CommandBarControl::PutTooltipText(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  tooltip_ = TextArgument(args, value);
}
VARIANT CommandBarControl::GetType(const Arguments&) {
  RequireLinked();
  return LongValue(type_);
}
VARIANT CommandBarControl::GetId(const Arguments&) {
  RequireLinked();
  // Fixed Ids: one for every built-in control, and for added controls one by type, popup or
  // button.
  return LongValue(built_in_ ? 30002 : (IsPopup() ? 1 : 2950));
}
VARIANT CommandBarControl::GetIndex(const Arguments&) {
  RequireLinked();
  // Finds this control's address in its owner's list and reports it 1-based; returns 0 when it is
  // not there.
  for (size_t i = 0; i < owner_->Count(); ++i) {
    if (&owner_->At(i) == this) return LongValue(static_cast<LONG>(i + 1));
  }
  return LongValue(0);
}
VARIANT CommandBarControl::GetControls(const Arguments& args) {
  RequireLinked();
  // Only popups expose Controls; with an Index argument the call goes on through DefaultItemOf to
  // the nested list's Item.
  if (!IsPopup()) RaiseAutomationError(u"Object doesn't support this property or method");
  return args.Has(0) ? DefaultItemOf(*controls_, args) : ObjectValue(controls_.Get());
}
VARIANT CommandBarControl::CallDelete(const Arguments&) {
  RequireLinked();
  // Remove erases this control and unlinks it, so owner_ is null for any later call.
  owner_->Remove(this);
  return EmptyValue();
}
VARIANT CommandBarControl::CallExecute(const Arguments&) {
  RequireLinked();
  // Executing a disabled control fails without counting and without running the action.
  if (!enabled_) RaiseMethodFailed(u"Execute", u"CommandBarControl");
  // The counter goes up before the action runs, so tests can see Executed() even when there is no
  // action.
  ++executed_;
  if (on_execute_) on_execute_();
  return EmptyValue();
}

// --- Bars ---

CommandBar::CommandBar(Shared<ExcelApplication> app, CommandBars& bars, std::u16string name, long position,
                       bool menu_bar, bool built_in, HWND window)
    : ExcelObject(app), bars_(&bars), name_(std::move(name)), position_(position), menu_bar_(menu_bar),
      built_in_(built_in), window_(window), visible_(window != nullptr ? IsWindowVisible(window) != FALSE : false),
      controls_(MakeShared<CommandBarControls>(app)) {
  // A bar added by code gets a window in its dock (Office 9 to 11) and starts hidden.
  ExcelWindows* windows = bars.Windows();
  // A bar gets its own window only when none was given, it is not built in, ExcelWindows exists,
  // the version is below 12 and the position is docked (left, top, right or bottom); a floating
  // bar (4) gets none.
  if (window_ == nullptr && !built_in && windows != nullptr && windows->Version() < 12 && position <= kMsoBarBottom) {
    window_ = windows->AddCommandBar(static_cast<DockPosition>(position), name_, false);
    // owns_window_ decides whether ReleaseWindow destroys the window or only lets it go.
    owns_window_ = true;
    ShowWindow(window_, SW_HIDE);
  }
  // A window with child windows shows its own content, so only plain bars get a painter over
  // controls_.
  if (window_ != nullptr && !HasContent(window_)) AttachBarPainter(window_, *controls_);
}

CommandBar::~CommandBar() { ReleaseWindow(); }

// The painter is detached first so that it no longer refers to controls_; only windows this bar
// created are destroyed, and IsWindow skips a handle that is already gone.
void CommandBar::ReleaseWindow() {
  if (window_ == nullptr) return;
  DetachBarPainter(window_);
  if (owns_window_ && IsWindow(window_)) DestroyWindow(window_);
  window_ = nullptr;
  owns_window_ = false;
}

// Name and NameLocal share the same getter and setter, so renaming through either changes both.
const std::vector<Member<CommandBar>>& CommandBar::Members() {
  using B = CommandBar;
  static const std::vector<Member<B>> members = {
      {.name = u"Name", .id = 0x60030014, .get = &B::GetName, .put = &B::PutName},
      {.name = u"NameLocal", .id = 0x60030015, .get = &B::GetName, .put = &B::PutName},
      {.name = u"Index", .id = 0x6003000F, .get = &B::GetIndex},
      {.name = u"Type", .id = 0x60030022, .get = &B::GetType},
      {.name = u"BuiltIn", .id = 0x60030002, .get = &B::GetBuiltIn},
      {.name = u"Visible", .id = 0x60030025, .get = &B::GetVisible, .put = &B::PutVisible},
      {.name = u"Position", .id = 0x60030018, .get = &B::GetPosition, .put = &B::PutPosition},
      {.name = u"Enabled", .id = 0x6003000B, .get = &B::GetEnabled, .put = &B::PutEnabled},
      {.name = u"Controls", .id = 0x60030005, .parameters = {u"Index"}, .get = &B::GetControls},
      {.name = u"Delete", .id = 0x60030006, .call = &B::CallDelete},
      {.name = u"ShowPopup", .id = 0x60030020, .parameters = {u"x", u"y"}, .call = &B::CallShowPopup},
      {.name = u"Application", .id = 0x60020000, .get = &B::GetApplication},
  };
  return members;
}

// Unlinks the controls and releases the window as well, so a deleted bar leaves no painted window
// behind.
void CommandBar::Unlink() {
  bars_ = nullptr;
  controls_->Clear();
  ReleaseWindow();
}

void CommandBar::RequireLinked() const {
  if (bars_ == nullptr) RaiseMethodFailed(u"Name", u"CommandBar");
}

// visible_ is recorded even for a bar without a window; SW_SHOWNA shows the window without
// activating it, and LayOut then rearranges the docks.
void CommandBar::SetVisible(bool visible) {
  visible_ = visible;
  if (window_ == nullptr) return;
  ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
  if (bars_ != nullptr && bars_->Windows() != nullptr) bars_->Windows()->LayOut();
}

VARIANT CommandBar::GetName(const Arguments&) {
  RequireLinked();
  return TextValue(name_);
}
void CommandBar::PutName(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  // Built-in bars keep their names; the window title follows the new name, and the cast relies on
  // char16_t and wchar_t both being 16-bit on Windows.
  if (built_in_) RaiseMethodFailed(u"Name", u"CommandBar");
  name_ = TextArgument(args, value);
  if (window_ != nullptr) SetWindowTextW(window_, reinterpret_cast<LPCWSTR>(name_.c_str()));
}
VARIANT CommandBar::GetIndex(const Arguments&) {
  RequireLinked();
  // IndexOf is 0-based, so the first bar reports 1.
  return LongValue(static_cast<LONG>(bars_->IndexOf(this) + 1));
}
VARIANT CommandBar::GetType(const Arguments&) {
  RequireLinked();
  return LongValue(position_ == kMsoBarPopup ? 2 : (menu_bar_ ? 1 : 0));  // msoBarTypePopup, MenuBar, Normal
}
VARIANT CommandBar::GetBuiltIn(const Arguments&) {
  RequireLinked();
  return BoolValue(built_in_);
}
VARIANT CommandBar::GetVisible(const Arguments&) {
  RequireLinked();
  return BoolValue(visible_);
}
void CommandBar::PutVisible(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  const bool visible = BoolArgument(args, value);
  // The argument is converted before the refusal check, so a value that cannot be converted fails
  // first; popup bars never accept Visible.
  if (refuse_visible_ || position_ == kMsoBarPopup) RaiseMethodFailed(u"Visible", u"CommandBar");
  SetVisible(visible);
}
VARIANT CommandBar::GetPosition(const Arguments&) {
  RequireLinked();
  return LongValue(position_);
}
void CommandBar::PutPosition(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  const long position = LongArgument(args, value);
  // Accepts the range left to floating (0 to 4); popup bars and menu bars cannot be moved.
  if (position < kMsoBarLeft || position > kMsoBarFloating || position_ == kMsoBarPopup || menu_bar_) {
    RaiseMethodFailed(u"Position", u"CommandBar");
  }
  // The position is stored even when there is no window to move.
  position_ = position;
  ExcelWindows* windows = bars_->Windows();
  if (window_ == nullptr || windows == nullptr) return;
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  // Floating makes the window a top-level popup with no parent; a docked position makes it a child
  // of that dock. The style is changed before SetParent runs.
  if (position == kMsoBarFloating) {
    SetWindowLongPtrW(window_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_CHILD)) | WS_POPUP);
    SetParent(window_, nullptr);
  } else {
    SetWindowLongPtrW(window_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD);
    SetParent(window_, windows->Dock(static_cast<DockPosition>(position)));
  }
  windows->LayOut();
}
VARIANT CommandBar::GetEnabled(const Arguments&) {
  RequireLinked();
  return BoolValue(enabled_);
}
void CommandBar::PutEnabled(const Arguments& args, const VARIANT& value) {
  RequireLinked();
  enabled_ = BoolArgument(args, value);
}
VARIANT CommandBar::GetControls(const Arguments& args) {
  RequireLinked();
  return args.Has(0) ? DefaultItemOf(*controls_, args) : ObjectValue(controls_.Get());
}
VARIANT CommandBar::CallDelete(const Arguments&) {
  RequireLinked();
  // Built-in bars refuse Delete; added bars are erased and unlinked through Remove.
  if (built_in_) RaiseMethodFailed(u"Delete", u"CommandBar");
  bars_->Remove(this);
  return EmptyValue();
}
VARIANT CommandBar::CallShowPopup(const Arguments& args) {
  RequireLinked();
  // Only popup bars can be shown; the call is counted, and a missing x or y is recorded as -1.
  if (position_ != kMsoBarPopup) RaiseMethodFailed(u"ShowPopup", u"CommandBar");
  ++popups_shown_;
  popup_at_ = {args.Long(0, -1), args.Long(1, -1)};
  return EmptyValue();
}

// The order of AddBar calls fixes the indexes: Worksheet Menu Bar 1, Standard 2, Formatting 3,
// Cell 4, and Task Pane 5 in versions 10 and 11.
CommandBars::CommandBars(Shared<ExcelApplication> app, ExcelWindows* windows)
    : ExcelObject(std::move(app)), windows_(windows) {
  const int version = App().Version();
  CommandBar& menu = AddBar(u"Worksheet Menu Bar", kMsoBarTop, true, true);
  for (const char16_t* caption : {u"&File", u"&Edit", u"&View", u"&Insert", u"F&ormat", u"&Tools", u"&Data",
                                  u"&Window", u"&Help"}) {
    menu.Controls().Add(kMsoControlPopup, caption, true);
  }
  // Find("View") matches "&View" through SameCaption.
  CommandBarControls& view = menu.Controls().Find(u"View")->Controls();
  view.Add(kMsoControlButton, u"&Normal", true);
  // The Task Pane item exists from version 10, but the bar it toggles is made only in 10 and 11;
  // from 12 executing the item only counts.
  if (version >= 10) view.Add(kMsoControlButton, u"Tas&k Pane", true);
  view.Add(kMsoControlPopup, u"&Toolbars", true);
  AddBar(u"Standard", kMsoBarTop, false, true);
  AddBar(u"Formatting", kMsoBarTop, false, true);
  CommandBar& cell = AddBar(u"Cell", kMsoBarPopup, false, true);
  for (const char16_t* caption : {u"Cu&t", u"&Copy", u"&Paste"}) cell.Controls().Add(kMsoControlButton, caption, true);
  if (version == 10 || version == 11) {
    CommandBar& pane = AddBar(u"Task Pane", kMsoBarRight, false, true);
    // Gives the pane window a 200 by 400 size without moving it or changing its z-order.
    if (pane.Window() != nullptr) SetWindowPos(pane.Window(), nullptr, 0, 0, 200, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pane.SetVisible(false);
    CommandBar* pane_bar = &pane;
    // Each Execute flips the pane bar's visibility through SetVisible, window and layout included.
    view.Find(u"Task Pane")->OnExecute([pane_bar] { pane_bar->SetVisible(!pane_bar->Visible()); });
  }
}

const std::vector<Member<CommandBars>>& CommandBars::Members() {
  using C = CommandBars;
  static const std::vector<Member<C>> members = {
      {.name = u"Item", .id = 0, .parameters = {u"Index"}, .required = 1, .get = &C::Item},
      {.name = u"Count", .id = 0x60030001, .get = &C::GetCount},
      {.name = u"Add", .id = 0x60030000, .parameters = {u"Name", u"Position", u"MenuBar", u"Temporary"},
       .call = &C::CallAdd},
      {.name = u"ActiveMenuBar", .id = 0x60030002, .get = &C::GetActiveMenuBar},
      {.name = u"Application", .id = 0x60020000, .get = &C::GetApplication},
  };
  return members;
}

CommandBar& CommandBars::AddBar(std::u16string name, long position, bool menu_bar, bool built_in) {
  HWND window = nullptr;
  // Built-in bars take the existing window of that name from ExcelWindows; added bars pass null,
  // and the CommandBar constructor decides whether to make one.
  if (built_in && windows_ != nullptr) window = windows_->CommandBar(name);
  bars_.push_back(MakeShared<CommandBar>(Shared<ExcelApplication>::From(&App()), *this, std::move(name), position,
                                         menu_bar, built_in, window));
  return *bars_.back();
}

// Bar names are matched like captions, so "&" is ignored; the first match wins.
CommandBar* CommandBars::Find(std::u16string_view name) const {
  for (const Shared<CommandBar>& bar : bars_) {
    if (SameCaption(bar->Name(), name)) return bar.Get();
  }
  return nullptr;
}

// Returns the bar's 0-based position, or bars_.size() when it is absent.
size_t CommandBars::IndexOf(const CommandBar* bar) const {
  for (size_t i = 0; i < bars_.size(); ++i) {
    if (bars_[i].Get() == bar) return i;
  }
  return bars_.size();
}

// Same keep, erase, unlink order as CommandBarControls::Remove, for the same reason.
void CommandBars::Remove(CommandBar* bar) {
  const auto found = std::find_if(bars_.begin(), bars_.end(), [&](const Shared<CommandBar>& b) { return b.Get() == bar; });
  if (found == bars_.end()) return;
  Shared<CommandBar> keep = *found;
  bars_.erase(found);
  keep->Unlink();
}

// Unlinks every bar, which releases each bar's window; the destructor also calls it.
void CommandBars::Clear() {
  std::vector<Shared<CommandBar>> bars;
  bars.swap(bars_);
  for (Shared<CommandBar>& bar : bars) bar->Unlink();
}

VARIANT CommandBars::GetCount(const Arguments&) { return LongValue(static_cast<LONG>(bars_.size())); }

VARIANT CommandBars::Item(const Arguments& args) {
  const size_t index =
      IndexFrom(args, bars_.size(), [&](size_t i, const std::u16string& name) { return SameCaption(bars_[i]->Name(), name); });
  return ObjectValue(bars_[index].Get());
}

// Add(Name, Position, MenuBar, Temporary): a name in use fails as in Office.
VARIANT CommandBars::CallAdd(const Arguments& args) {
  // The default name is "Custom 1", so a second Add without a name fails the Find check below;
  // Position defaults to floating and may range up to the menu bar value (6).
  const std::u16string name = args.Text(0, u"Custom 1");
  const long position = args.Long(1, kMsoBarFloating);
  if (position < kMsoBarLeft || position > kMsoBarMenuBar) RaiseInvalidCall();
  if (Find(name) != nullptr) RaiseInvalidCall();
  // Passing MenuBar or position 6 marks the bar as a menu bar, which later blocks PutPosition.
  return ObjectValue(&AddBar(name, position, args.Bool(2, false) || position == kMsoBarMenuBar, false));
}

// Looked up by name on each call, so ActiveMenuBar follows whatever Find returns at that moment.
VARIANT CommandBars::GetActiveMenuBar(const Arguments&) { return ObjectValue(Find(u"Worksheet Menu Bar")); }

CommandBars& InstallCommandBars(ExcelApplication& app, ExcelWindows* windows) {
  // The Application receives a Shared handle to the same object, and the reference returned points
  // to that object.
  Shared<CommandBars> bars = MakeShared<CommandBars>(Shared<ExcelApplication>::From(&app), windows);
  app.SetCommandBars(Shared<DispatchObject>::From(bars.Get()));
  return *bars;
}

}  // namespace tdl::office
