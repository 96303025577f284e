// The Excel double as an in-process COM server ("Tdl.ExcelDouble", excel_double.dll), so that a
// script host (cscript) can run Excel with its add-ins inside its own process and then drive the
// library there as workbook code would:
//
//   Set excel = CreateObject("Tdl.ExcelDouble")
//   Set app = excel.Start(16)          ' ExcelSession: windows, command bars, add-ins loaded
//   Set form = excel.NewUserForm("Invoice")
//   ... CreateObject("Tandelo.KavTaskPanes").Add "Pane", form ...
//   WScript.Echo excel.PaneCount("Tandelo.KavTaskPaneCOM")
//   excel.Close                        ' Office shuts down: add-ins told, panes deleted
//   WScript.Echo excel.LiveObjects     ' the double's objects still alive (0 when all came back)
//
// Members: Start(Version), Application, MainHwnd, Calls (the host's calls, one "ProgID Method
// HRESULT" a line), ClickRibbonButton(ProgID, Id), PaneCount(ProgID), PaneTitle(ProgID, Index),
// PaneHwnd(ProgID, Index) (the pane's MsoCommandBar), PaneVisible(ProgID, Index), NewUserForm(
// Caption) (a form of every kind of control), Close, LiveObjects.
#pragma once

#include <memory>
#include <vector>

#include "tests/double/excel_session.h"
#include "tests/double/userform.h"

namespace tdl::office {

class ExcelDoubleServer : public Dispatchable<ExcelDoubleServer> {
 public:
  ExcelDoubleServer() = default;
  ~ExcelDoubleServer() override;
  static const std::vector<Member<ExcelDoubleServer>>& Members();
  std::u16string_view TypeName() const override { return u"ExcelDouble"; }

 protected:
  std::u16string ExceptionSource() const override { return u"ExcelDouble"; }

 private:
  ExcelSession& Session() const;
  CustomTaskPane& Pane(const Arguments& args) const;
  VARIANT CallStart(const Arguments& args);
  VARIANT GetApplication(const Arguments&);
  VARIANT GetMainHwnd(const Arguments&);
  VARIANT GetCalls(const Arguments&);
  VARIANT CallClickRibbonButton(const Arguments& args);
  VARIANT CallPaneCount(const Arguments& args);
  VARIANT CallPaneTitle(const Arguments& args);
  VARIANT CallPaneHwnd(const Arguments& args);
  VARIANT CallPaneVisible(const Arguments& args);
  VARIANT CallNewUserForm(const Arguments& args);
  VARIANT CallClose(const Arguments&);
  VARIANT GetLiveObjects(const Arguments&);

  std::unique_ptr<ExcelSession> session_;
  std::vector<Shared<UserForm>> forms_;
};

}  // namespace tdl::office
