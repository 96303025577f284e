// Office's command bars in the double: Application.CommandBars with its bars, their controls and
// the popups below them, as menu code and the Office 2002/2003 task pane reach them.
//
//   CommandBars         Item(Index) (default), Count, Add(Name, Position, MenuBar, Temporary)
//   CommandBar          Name, NameLocal, Index, Type, BuiltIn, Visible, Position, Enabled,
//                       Controls, Delete, ShowPopup(x, y)
//   CommandBarControls  Item(Index) (default), Count, Add(Type, Id, Parameter, Before, Temporary)
//   CommandBarControl   Caption, FaceId, Style, State, Enabled, BeginGroup, OnAction, Visible,
//                       Tag, Parameter, TooltipText, Type, Id, Index, Controls (popups), Delete,
//                       Execute
//
// Controls(Index) and Application.CommandBars(Index) hand the Index on to Item, as VBA's
// `CommandBars("Worksheet Menu Bar").Controls("View")` reads. Bars are found by name and controls
// by caption in any letter case, with "&" ignored; an index
// that names nothing is Office's "Invalid procedure call or argument". The built-in bars are
// "Worksheet Menu Bar" (with File, Edit, View, ..., and View > Task Pane from Office 10), the
// "Standard" and "Formatting" toolbars, the "Cell" shortcut menu, and in Office 10 and 11 the
// "Task Pane" bar, whose window is Excel's own "Task Pane" command bar (hidden at start-up; its
// Visible shows and hides that window, Position moves it to a dock). Built-in bars cannot be
// deleted. A bar added in Office 9 to 11 gets a window of its own (MsoCommandBar titled with its
// name) in the dock of its position; from Office 12 added bars have no window (they show in the
// ribbon's Add-Ins tab). ShowPopup records the call instead of running a modal menu.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/double/excel_application.h"
#include "tests/double/excel_windows.h"

namespace tdl::office {

// Office's MsoBarPosition and MsoControlType values used here.
constexpr long kMsoBarLeft = 0, kMsoBarTop = 1, kMsoBarRight = 2, kMsoBarBottom = 3, kMsoBarFloating = 4,
               kMsoBarPopup = 5, kMsoBarMenuBar = 6;
constexpr long kMsoControlButton = 1, kMsoControlPopup = 10;

class CommandBar;
class CommandBarControl;

class CommandBarControls : public ExcelObject<CommandBarControls> {
 public:
  explicit CommandBarControls(Shared<ExcelApplication> app);
  static const std::vector<Member<CommandBarControls>>& Members();
  std::u16string_view TypeName() const override { return u"CommandBarControls"; }

  CommandBarControl& Add(long type, std::u16string caption, bool built_in = false);
  CommandBarControl* Find(std::u16string_view caption) const;
  size_t Count() const { return controls_.size(); }
  CommandBarControl& At(size_t index) const { return *controls_.at(index); }
  void Remove(CommandBarControl* control);
  // Unlinks every control (the bar went).
  void Clear();

 private:
  VARIANT GetCount(const Arguments&);
  VARIANT Item(const Arguments& args);
  VARIANT CallAdd(const Arguments& args);

  std::vector<Shared<CommandBarControl>> controls_;
};

class CommandBarControl : public ExcelObject<CommandBarControl> {
 public:
  CommandBarControl(Shared<ExcelApplication> app, CommandBarControls* owner, long type, std::u16string caption,
                    bool built_in);
  static const std::vector<Member<CommandBarControl>>& Members();
  std::u16string_view TypeName() const override { return u"CommandBarControl"; }

  const std::u16string& Caption() const { return caption_; }
  long Type() const { return type_; }
  long FaceId() const { return face_id_; }
  long Style() const { return style_; }
  long State() const { return state_; }
  bool Enabled() const { return enabled_; }
  bool BeginGroup() const { return begin_group_; }
  bool Visible() const { return visible_; }
  const std::u16string& OnAction() const { return on_action_; }
  const std::u16string& Tag() const { return tag_; }
  // The popup's controls (an empty list for other controls).
  CommandBarControls& Controls() const { return *controls_; }
  int Executed() const { return executed_; }
  // What Execute does besides counting (the built-in commands set it).
  void OnExecute(std::function<void()> action) { on_execute_ = std::move(action); }
  void Unlink();

 private:
  bool IsPopup() const { return type_ == kMsoControlPopup; }
  VARIANT GetCaption(const Arguments&);
  void PutCaption(const Arguments&, const VARIANT& value);
  VARIANT GetFaceId(const Arguments&);
  void PutFaceId(const Arguments&, const VARIANT& value);
  VARIANT GetStyle(const Arguments&);
  void PutStyle(const Arguments&, const VARIANT& value);
  VARIANT GetState(const Arguments&);
  void PutState(const Arguments&, const VARIANT& value);
  VARIANT GetEnabled(const Arguments&);
  void PutEnabled(const Arguments&, const VARIANT& value);
  VARIANT GetBeginGroup(const Arguments&);
  void PutBeginGroup(const Arguments&, const VARIANT& value);
  VARIANT GetOnAction(const Arguments&);
  void PutOnAction(const Arguments&, const VARIANT& value);
  VARIANT GetVisible(const Arguments&);
  void PutVisible(const Arguments&, const VARIANT& value);
  VARIANT GetTag(const Arguments&);
  void PutTag(const Arguments&, const VARIANT& value);
  VARIANT GetParameter(const Arguments&);
  void PutParameter(const Arguments&, const VARIANT& value);
  VARIANT GetTooltipText(const Arguments&);
  void PutTooltipText(const Arguments&, const VARIANT& value);
  VARIANT GetType(const Arguments&);
  VARIANT GetId(const Arguments&);
  VARIANT GetIndex(const Arguments&);
  VARIANT GetControls(const Arguments& args);
  VARIANT CallDelete(const Arguments&);
  VARIANT CallExecute(const Arguments&);
  void RequireLinked() const;

  CommandBarControls* owner_;  // cleared when the control is deleted
  long type_;
  std::u16string caption_;
  bool built_in_;
  long face_id_ = 0;
  long style_ = 0;  // msoButtonAutomatic
  long state_ = 0;  // msoButtonUp
  bool enabled_ = true;
  bool begin_group_ = false;
  bool visible_ = true;
  std::u16string on_action_;
  std::u16string tag_;
  std::u16string parameter_;
  std::u16string tooltip_;
  Shared<CommandBarControls> controls_;
  int executed_ = 0;
  std::function<void()> on_execute_;
};

class CommandBars;

class CommandBar : public ExcelObject<CommandBar> {
 public:
  CommandBar(Shared<ExcelApplication> app, CommandBars& bars, std::u16string name, long position, bool menu_bar,
             bool built_in, HWND window);
  ~CommandBar() override;
  static const std::vector<Member<CommandBar>>& Members();
  std::u16string_view TypeName() const override { return u"CommandBar"; }

  const std::u16string& Name() const { return name_; }
  long Position() const { return position_; }
  bool Visible() const { return visible_; }
  bool BuiltIn() const { return built_in_; }
  HWND Window() const { return window_; }
  CommandBarControls& Controls() const { return *controls_; }
  // ShowPopup calls: how many, and the last position asked for (-1 when not given).
  int PopupsShown() const { return popups_shown_; }
  POINT LastPopupPosition() const { return popup_at_; }
  // Shows or hides the bar as Office does (the window too).
  void SetVisible(bool visible);
  // Makes setting Visible fail, as Office 2003 does before its task pane has been created once.
  void RefuseVisible(bool refuse) { refuse_visible_ = refuse; }
  void Unlink();

 private:
  VARIANT GetName(const Arguments&);
  void PutName(const Arguments&, const VARIANT& value);
  VARIANT GetIndex(const Arguments&);
  VARIANT GetType(const Arguments&);
  VARIANT GetBuiltIn(const Arguments&);
  VARIANT GetVisible(const Arguments&);
  void PutVisible(const Arguments&, const VARIANT& value);
  VARIANT GetPosition(const Arguments&);
  void PutPosition(const Arguments&, const VARIANT& value);
  VARIANT GetEnabled(const Arguments&);
  void PutEnabled(const Arguments&, const VARIANT& value);
  VARIANT GetControls(const Arguments& args);
  VARIANT CallDelete(const Arguments&);
  VARIANT CallShowPopup(const Arguments& args);
  void RequireLinked() const;
  // Lets go of the bar's window (destroyed when the bar made it).
  void ReleaseWindow();

  CommandBars* bars_;  // cleared when the bar is deleted
  std::u16string name_;
  long position_;
  bool menu_bar_;
  bool built_in_;
  bool owns_window_ = false;
  HWND window_;
  bool visible_;
  bool enabled_ = true;
  bool refuse_visible_ = false;
  Shared<CommandBarControls> controls_;
  int popups_shown_ = 0;
  POINT popup_at_{-1, -1};
};

class CommandBars : public ExcelObject<CommandBars> {
 public:
  // The built-in bars of the Application's version; `windows` (optional) gives the bars windows.
  CommandBars(Shared<ExcelApplication> app, ExcelWindows* windows);
  ~CommandBars() override { Clear(); }
  static const std::vector<Member<CommandBars>>& Members();
  std::u16string_view TypeName() const override { return u"CommandBars"; }

  CommandBar* Find(std::u16string_view name) const;
  size_t Count() const { return bars_.size(); }
  size_t IndexOf(const CommandBar* bar) const;
  ExcelWindows* Windows() const { return windows_; }
  CommandBar& AddBar(std::u16string name, long position, bool menu_bar, bool built_in);
  void Remove(CommandBar* bar);
  // Unlinks every bar (Office closed).
  void Clear();

 private:
  VARIANT GetCount(const Arguments&);
  VARIANT Item(const Arguments& args);
  VARIANT CallAdd(const Arguments& args);
  VARIANT GetActiveMenuBar(const Arguments&);

  ExcelWindows* windows_;
  std::vector<Shared<CommandBar>> bars_;
};

// Gives the Application its CommandBars (Application.CommandBars); Application.Close() takes them
// away again. Returns them for the test.
CommandBars& InstallCommandBars(ExcelApplication& app, ExcelWindows* windows);

// "&View" and "View" are the same caption.
bool SameCaption(std::u16string_view a, std::u16string_view b);

}  // namespace tdl::office
