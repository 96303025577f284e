// Excel of one Office version as an add-in meets it: the object model with one workbook, its real
// windows (the Application's Hwnd is the main window), the command bars, and the add-in host over
// them. Start() loads the registered add-ins; Close() (or the destructor) shuts Office down in its
// order: the add-ins are told and released, their panes deleted, then the model's links broken,
// so that LiveObjects() returns to what it was before the session.
//
//   ExcelSession excel(16);
//   excel.Host().SetAddInCreator(...);   // optional: create the add-in without registration
//   excel.Start();
//   ... excel.Host().Factory(u"Tandelo.KavTaskPaneCOM") ...
//   excel.Close();
#pragma once

#include "tests/double/addin_host.h"
#include "tests/double/command_bars.h"
#include "tests/double/office_double.h"

namespace tdl::office {

class ExcelSession {
 public:
  explicit ExcelSession(int version)
      : office_(version), windows_(version), host_(office_.Application(), windows_) {
    office_.Application().SetHwnd(windows_.Main());
    bars_ = &InstallCommandBars(office_.Application(), &windows_);
  }
  ~ExcelSession() { Close(); }
  ExcelSession(const ExcelSession&) = delete;
  ExcelSession& operator=(const ExcelSession&) = delete;

  void Start() { host_.Start(); }
  void Close() {
    host_.Shutdown();
    office_.Application().Close();
    bars_ = nullptr;
  }

  OfficeDouble& Office() { return office_; }
  ExcelApplication& Application() const { return office_.Application(); }
  ExcelWindows& Windows() { return windows_; }
  AddInHost& Host() { return host_; }
  // The command bars; null after Close.
  CommandBars* Bars() const { return bars_; }

 private:
  OfficeDouble office_;
  ExcelWindows windows_;
  AddInHost host_;
  CommandBars* bars_ = nullptr;
};

}  // namespace tdl::office
