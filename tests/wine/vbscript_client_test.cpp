// VBScript through cscript as a late-bound client of the registered classes: CreateObject by
// programmatic identifier, properties and methods by name, and the run-time errors of failing
// members as a script sees them. (Wine's script host does not implement WScript.ConnectObject, so
// events are tested through a sink of the test's own in the COM and container tests.)
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/host/cscript.h"
#include "tests/host/unmanaged_windows.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl::host;

class VbScript : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ExportAs<HRESULT(__stdcall*)()>("DllRegisterServer")(), S_OK); }
  void TearDown() override { ExportAs<HRESULT(__stdcall*)()>("DllUnregisterServer")(); }

  // Runs `script` with cscript and returns what it wrote.
  static std::string Run(const std::string& script) { return RunCscript(script); }
};

TEST_F(VbScript, TrackBarPropertiesMethodsAndErrorsByName) {
  EXPECT_EQ(Run("Set t = CreateObject(\"Tandelo.TrackBar\")\n"
                "WScript.Echo TypeName(t) & \" \" & t.Min & \" \" & t.Max & \" \" & t.Position & \" \" & t.ThumbLength\n"
                "t.Max = 50 : t.Position = 20 : t.SetTick 7\n"
                "WScript.Echo t.Max & \" \" & t.Position & \" \" & t.hWndParent\n"
                "t.Create 7, 1, 2, 120, 30\n"
                "WScript.Echo t.Width & \"x\" & t.Height & \" \" & t.hWndParent\n"
                "On Error Resume Next\n"
                "t.TickMarks = 9\n"
                "WScript.Echo Err.Number & \" \" & Err.Description\n"),
            "ITrackBar 0 10 0 20\n"
            "50 20 0\n"
            "120x30 0\n"
            "380 Invalid property value\n");
}

TEST_F(VbScript, TimerPropertiesAndErrorsByName) {
  EXPECT_EQ(Run("Set t = CreateObject(\"Tandelo.clsTimer\")\n"
                "WScript.Echo t.Interval & \" \" & t.Enabled & \" \" & t.Visible\n"
                "t.GetTimerFunc 0, 250\n"
                "t.Enabled = False\n"
                "WScript.Echo t.Interval & \" \" & t.Enabled\n"
                "On Error Resume Next\n"
                "t.Interval = -5\n"
                "WScript.Echo Hex(Err.Number) & \" \" & Err.Description & \" \" & t.Interval\n"),
            "1000 True False\n"
            "250 False\n"
            "80070057 Interval must not be negative 250\n");
}

TEST_F(VbScript, ProgressHasNoDispatchInterfaceAndTheTaskPaneCollectionWorksByName) {
  EXPECT_EQ(Run("On Error Resume Next\n"
                "Set p = CreateObject(\"Tandelo.Progress\")\n"
                "WScript.Echo \"\" & (Err.Number <> 0)\n"
                "Err.Clear\n"
                "Set c = CreateObject(\"Tandelo.KavTaskPanes\")\n"
                "WScript.Echo \"\" & (Err.Number <> 0) & \" \" & c.Count\n"
                "n = 0\n"
                "For Each pane In c\n"
                "  n = n + 1\n"
                "Next\n"
                "WScript.Echo n & \" \" & (c.Item(Empty) Is Nothing)\n"
                "Set a = c.Application\n"
                "WScript.Echo Err.Description\n"),
            "True\nFalse 0\n0 True\n"
            "The Application object is invalid. You must run GetApplication function that is a member of the "
            "KavTaskPanes object/collection.\n");
}

}  // namespace
