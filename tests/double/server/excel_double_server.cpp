/*
 * Exposes a scriptable automation object that stands in for a running Excel, with each scripted
 * name mapped through the Members() table to a getter or a call. Start builds a fresh
 * ExcelSession, and almost every other member reaches that session through Session(), which raises
 * an automation error until Start has run. The pane members look a factory up on the session's
 * host by ProgID and then index into its panes. Close drops the session and the forms made by
 * NewUserForm, which returns the object to its state before Start.
 */
#include "tests/double/server/excel_double_server.h"

#include <string>

#include "tests/double/owned_variant.h"

namespace tdl::office {

namespace {

// Writes all eight nibbles from the top down, zero-padded and uppercase: E_FAIL becomes
// "0x80004005" and S_OK becomes "0x00000000".
std::u16string Hex(HRESULT hr) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  std::u16string out = u"0x";
  for (int shift = 28; shift >= 0; shift -= 4) out.push_back(digits[(static_cast<unsigned long>(hr) >> shift) & 0xF]);
  return out;
}

}  // namespace

// The session is torn down before the forms. Left to the implicit member order, forms_, which is
// declared last, would go first.
ExcelDoubleServer::~ExcelDoubleServer() {
  session_.reset();
  forms_.clear();
}

const std::vector<Member<ExcelDoubleServer>>& ExcelDoubleServer::Members() {
  using S = ExcelDoubleServer;
  // Built once and shared. Where `required` is not set, NewUserForm's Caption is optional and
  // falls back to "UserForm1".
  static const std::vector<Member<S>> members = {
      {.name = u"Start", .id = 1, .parameters = {u"Version"}, .required = 1, .call = &S::CallStart},
      {.name = u"Application", .id = 2, .get = &S::GetApplication},
      {.name = u"MainHwnd", .id = 3, .get = &S::GetMainHwnd},
      {.name = u"Calls", .id = 4, .get = &S::GetCalls},
      {.name = u"ClickRibbonButton", .id = 5, .parameters = {u"ProgID", u"Id"}, .required = 2,
       .call = &S::CallClickRibbonButton},
      {.name = u"PaneCount", .id = 6, .parameters = {u"ProgID"}, .required = 1, .call = &S::CallPaneCount},
      {.name = u"PaneTitle", .id = 7, .parameters = {u"ProgID", u"Index"}, .required = 2, .call = &S::CallPaneTitle},
      {.name = u"PaneHwnd", .id = 8, .parameters = {u"ProgID", u"Index"}, .required = 2, .call = &S::CallPaneHwnd},
      {.name = u"PaneVisible", .id = 9, .parameters = {u"ProgID", u"Index"}, .required = 2, .call = &S::CallPaneVisible},
      {.name = u"NewUserForm", .id = 10, .parameters = {u"Caption"}, .call = &S::CallNewUserForm},
      {.name = u"Close", .id = 11, .call = &S::CallClose},
      {.name = u"LiveObjects", .id = 12, .get = &S::GetLiveObjects},
  };
  return members;
}

ExcelSession& ExcelDoubleServer::Session() const {
  // This gate covers every member that reads the session, so calling those members before Start or
  // after Close raises this error rather than dereferencing null.
  if (!session_) RaiseAutomationError(u"Excel is not running: call Start first.");
  return *session_;
}

CustomTaskPane& ExcelDoubleServer::Pane(const Arguments& args) const {
  // A missing ProgID becomes the empty string and a missing index becomes 0.
  CtpFactory* factory = Session().Host().Factory(args.Text(0, u""));
  const LONG index = args.Long(1, 0);
  // The negative test runs before the cast to size_t. Otherwise an index of -1 would wrap to a
  // huge value, and this test would only catch it by chance.
  if (factory == nullptr || index < 0 || static_cast<size_t>(index) >= factory->Panes().size()) {
    RaiseAutomationError(u"There is no such pane.");
  }
  return *factory->Panes()[static_cast<size_t>(index)];
}

VARIANT ExcelDoubleServer::CallStart(const Arguments& args) {
  // Version defaults to 16 when omitted, and it must be one of kOfficeVersions.
  const LONG version = args.Long(0, 16);
  bool known = false;
  for (int v : kOfficeVersions) known = known || v == version;
  if (!known) RaiseAutomationError(u"Office versions 9, 10, 11, 12 and 16 are known.");
  // The old session is destroyed before the new one is built, so two sessions never exist at once.
  session_.reset();
  session_ = std::make_unique<ExcelSession>(version);
  session_->Start();
  return ObjectValue(&session_->Application());
}

VARIANT ExcelDoubleServer::GetApplication(const Arguments&) { return ObjectValue(&Session().Application()); }

VARIANT ExcelDoubleServer::GetMainHwnd(const Arguments&) {
  // The HWND is truncated to a 32-bit LONG for the script.
  return LongValue(static_cast<LONG>(reinterpret_cast<LONG_PTR>(Session().Windows().Main())));
}

VARIANT ExcelDoubleServer::GetCalls(const Arguments&) {
  std::u16string text;
  // Each host call becomes one line of the form "ProgID Method 0xXXXXXXXX", ending in a newline.
  // With no calls the result is the empty string.
  for (const AddInCall& call : Session().Host().Calls()) text += call.prog_id + u" " + call.method + u" " + Hex(call.result) + u"\n";
  return TextValue(text);
}

VARIANT ExcelDoubleServer::CallClickRibbonButton(const Arguments& args) {
  return LongValue(Session().Host().ClickRibbonButton(args.Text(0, u""), args.Text(1, u"")));
}

VARIANT ExcelDoubleServer::CallPaneCount(const Arguments& args) {
  CtpFactory* factory = Session().Host().Factory(args.Text(0, u""));
  // An unknown ProgID gives 0 here, whereas PaneTitle, PaneHwnd and PaneVisible raise for it.
  return LongValue(factory != nullptr ? static_cast<LONG>(factory->Panes().size()) : 0);
}

VARIANT ExcelDoubleServer::CallPaneTitle(const Arguments& args) { return TextValue(Pane(args).Title()); }

VARIANT ExcelDoubleServer::CallPaneHwnd(const Arguments& args) {
  return LongValue(static_cast<LONG>(reinterpret_cast<LONG_PTR>(Pane(args).Bar())));
}

VARIANT ExcelDoubleServer::CallPaneVisible(const Arguments& args) { return BoolValue(Pane(args).IsVisible()); }

VARIANT ExcelDoubleServer::CallNewUserForm(const Arguments& args) {
  // forms_ keeps each form alive until Close or the server's destruction, whatever the script does
  // with its reference.
  forms_.push_back(MakeShared<UserForm>(FormClass::DFrame, args.Text(0, u"UserForm1"), SampleFormControls()));
  return ObjectValue(forms_.back().Get());
}

VARIANT ExcelDoubleServer::CallClose(const Arguments&) {
  // Close does not go through Session(), so it works without a running session and can be called
  // repeatedly.
  session_.reset();
  forms_.clear();
  return EmptyValue();
}

// The double's objects alive besides this one.
VARIANT ExcelDoubleServer::GetLiveObjects(const Arguments&) { return LongValue(LiveObjects() - 1); }

}  // namespace tdl::office
