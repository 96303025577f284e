// A VBA UserForm as workbook code reaches it: the form object with `Hwnd`, `Caption`, `BackColor`,
// `Controls`, `Show` and `Hide` over a real UserForm window. The window is hidden until `Show`;
// `Show` shows the form modeless (the double has no VBA message loop to run a modal form in).
#pragma once

#include <string>
#include <vector>

#include "tests/double/dispatch_object.h"
#include "tests/double/excel_windows.h"

namespace tdl::office {

class UserForm : public Dispatchable<UserForm> {
 public:
  UserForm(FormClass form_class, std::u16string_view caption, std::vector<std::u16string> control_names = {},
           HWND owner = nullptr);
  static const std::vector<Member<UserForm>>& Members();
  std::u16string_view TypeName() const override { return u"UserForm"; }

  HWND Window() const { return window_.Handle(); }
  const std::vector<std::u16string>& ControlNames() const { return control_names_; }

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

  UserFormWindow window_;
  std::vector<std::u16string> control_names_;
  LONG back_color_ = static_cast<LONG>(0x8000000F);  // vbButtonFace, a new form's colour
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
  explicit FormControl(std::u16string name) : name_(std::move(name)) {}
  static const std::vector<Member<FormControl>>& Members();
  std::u16string_view TypeName() const override { return u"Control"; }

 protected:
  std::u16string ExceptionSource() const override { return u"VBAProject"; }

 private:
  VARIANT GetName(const Arguments&);

  std::u16string name_;
};

}  // namespace tdl::office
