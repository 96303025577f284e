// A VBA UserForm as workbook code reaches it: the form object with `Hwnd`, `Caption`, `BackColor`,
// `Controls`, `Show` and `Hide` over a real UserForm window. The window is hidden until `Show`;
// `Show` shows the form modeless (the double has no VBA message loop to run a modal form in).
//
// A form made from control descriptions (FormControlSpec) has real child windows for its
// controls, one below the other, each as wide as the form less a margin (they follow the form's
// width when it is resized), painted in their `BackColor` and `ForeColor`; the form paints its
// background in its own `BackColor`. A colour may be a system colour (0x80000000 | index). The
// form's brushes are its own and go with it.
#pragma once

#include <string>
#include <vector>

#include "tests/double/dispatch_object.h"
#include "tests/double/excel_windows.h"

namespace tdl::office {

class FormControl;

// One control of a form: its type as VBA's TypeName gives it ("CommandButton", "Label", "TextBox",
// "CheckBox", "OptionButton", "ListBox", "ComboBox", "Frame"), name, caption and colours.
struct FormControlSpec {
  std::u16string type;
  std::u16string name;
  std::u16string caption;
  LONG back_color = static_cast<LONG>(0x8000000F);  // vbButtonFace
  LONG fore_color = static_cast<LONG>(0x80000012);  // vbButtonText
};

// A form of each kind of control, in colours of its own: what the pane tests host and recolour.
std::vector<FormControlSpec> SampleFormControls();

class UserForm : public Dispatchable<UserForm> {
 public:
  // Controls known by name only (no windows).
  UserForm(FormClass form_class, std::u16string_view caption, std::vector<std::u16string> control_names = {},
           HWND owner = nullptr);
  // Controls with windows and colours.
  UserForm(FormClass form_class, std::u16string_view caption, const std::vector<FormControlSpec>& controls,
           HWND owner = nullptr);
  ~UserForm() override;
  static const std::vector<Member<UserForm>>& Members();
  std::u16string_view TypeName() const override { return u"UserForm"; }

  HWND Window() const { return window_.Handle(); }
  std::vector<std::u16string> ControlNames() const;
  size_t ControlCount() const { return controls_.size(); }
  FormControl& ControlAt(size_t index) const { return *controls_.at(index); }
  LONG BackColor() const { return back_color_; }
  // The brush the form paints its background with.
  HBRUSH BackgroundBrush() const { return brush_; }

 protected:
  std::u16string ExceptionSource() const override { return u"VBAProject"; }

 private:
  VARIANT GetHwnd(const Arguments&);
  VARIANT GetCaption(const Arguments&);
  void PutCaption(const Arguments&, const VARIANT& value);
  VARIANT GetBackColor(const Arguments&);
  void PutBackColor(const Arguments& args, const VARIANT& value);
  VARIANT GetControls(const Arguments&);
  VARIANT CallShow(const Arguments&);
  VARIANT CallHide(const Arguments&);

  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void LayOut();

  UserFormWindow window_;
  std::vector<Shared<FormControl>> controls_;
  LONG back_color_ = static_cast<LONG>(0x8000000F);  // vbButtonFace, a new form's colour
  HBRUSH brush_ = nullptr;
  WNDPROC default_proc_ = nullptr;
};

// The form's `Controls`: `Count` and `Item` (position from 0 or name), each control with its `Name`.
class FormControls : public Dispatchable<FormControls> {
 public:
  explicit FormControls(Shared<UserForm> form);
  static const std::vector<Member<FormControls>>& Members();
  std::u16string_view TypeName() const override { return u"Controls"; }

 protected:
  std::u16string ExceptionSource() const override { return u"VBAProject"; }

 private:
  VARIANT GetCount(const Arguments&);
  VARIANT GetItem(const Arguments& args);

  Shared<UserForm> form_;
};

class FormControl : public Dispatchable<FormControl> {
 public:
  explicit FormControl(std::u16string name);
  // A control with a window of its own below `form`.
  FormControl(const FormControlSpec& spec, HWND form, int id);
  ~FormControl() override;
  static const std::vector<Member<FormControl>>& Members();
  std::u16string_view TypeName() const override { return u"Control"; }

  const std::u16string& Name() const { return name_; }
  // What VBA's TypeName answers for the control.
  const std::u16string& ControlType() const { return type_; }
  HWND Window() const { return window_; }
  LONG BackColor() const { return back_color_; }
  LONG ForeColor() const { return fore_color_; }
  HBRUSH Brush() const { return brush_; }

 protected:
  std::u16string ExceptionSource() const override { return u"VBAProject"; }

 private:
  VARIANT GetName(const Arguments&);
  VARIANT GetBackColor(const Arguments&);
  void PutBackColor(const Arguments& args, const VARIANT& value);
  VARIANT GetForeColor(const Arguments&);
  void PutForeColor(const Arguments& args, const VARIANT& value);
  VARIANT GetCaption(const Arguments&);
  void PutCaption(const Arguments& args, const VARIANT& value);
  void Repaint();

  std::u16string name_;
  std::u16string type_ = u"Label";
  HWND window_ = nullptr;
  LONG back_color_ = static_cast<LONG>(0x8000000F);
  LONG fore_color_ = static_cast<LONG>(0x80000012);
  HBRUSH brush_ = nullptr;
};

// The COLORREF of an OLE colour (system colours resolved).
COLORREF ColorOf(LONG ole_color);

}  // namespace tdl::office
