// BrowseForFolder at both ordinals, driven on Wine: the test chooses a folder or cancels from a
// timer that runs inside the dialog's own message loop, within a bounded time.
#include <gtest/gtest.h>
#include <shlobj.h>
// after the shell's header, which brings the Windows headers
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/double/excel_windows.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;


// What the driver saw of the dialog.
struct DialogView {
  std::u16string title_text;       // the static text that shows the caption argument
  bool new_folder_button = false;  // the "Make New Folder" button is shown
  std::vector<bool> ok_enabled;    // the OK button's state, read at each step
};

// Drives the folder dialog of this thread. Every 50 ms a thread timer looks for the dialog (a
// "#32770" window with a tree view); once it is up, each tick runs the next step, or tries the
// current one again while it reports that it has not taken effect yet. After the last
// step, or when 10 s have passed, the dialog is cancelled (and ended outright 5 s later), so no
// test waits on it.
class FolderDialogDriver {
 public:
  // True when the step has taken effect.
  using Step = std::function<bool(HWND dialog, DialogView& view)>;

  explicit FolderDialogDriver(std::vector<Step> steps) : steps_(std::move(steps)) {
    instance_ = this;
    timer_ = SetTimer(nullptr, 0, 50, &Tick);
  }
  FolderDialogDriver(const FolderDialogDriver&) = delete;
  FolderDialogDriver& operator=(const FolderDialogDriver&) = delete;
  ~FolderDialogDriver() {
    KillTimer(nullptr, timer_);
    instance_ = nullptr;
  }

  bool SawDialog() const { return dialog_ != nullptr; }
  bool TimedOut() const { return timed_out_; }
  HWND Owner() const { return owner_; }
  const DialogView& View() const { return view_; }

 private:
  static BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && ClassName(window) == u"#32770" &&
        FindWindowExW(window, nullptr, L"SysTreeView32", nullptr)) {
      *reinterpret_cast<HWND*>(found) = window;
      return FALSE;
    }
    return TRUE;
  }

  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    FolderDialogDriver* self = instance_;
    if (self == nullptr) return;
    ++self->ticks_;
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) return;
    if (self->dialog_ == nullptr) self->Look(dialog);
    self->timed_out_ = self->ticks_ > 200;
    if (self->next_ < self->steps_.size() && !self->timed_out_) {
      if (!self->started_) self->view_.ok_enabled.push_back(IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE);
      self->started_ = true;
      if (self->steps_[self->next_](dialog, self->view_)) {
        ++self->next_;
        self->started_ = false;
      }
      return;
    }
    if (self->next_ == self->steps_.size() || self->timed_out_) {
      ++self->next_;
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    if (self->ticks_ > 300) EndDialog(dialog, IDCANCEL);  // a dialog that ignores Cancel
  }

  void Look(HWND dialog) {
    dialog_ = dialog;
    owner_ = GetWindow(dialog, GW_OWNER);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      const std::u16string text = WindowText(child);
      if (ClassName(child) == u"Static" && IsWindowVisible(child) && view_.title_text.empty()) view_.title_text = text;
      if (ClassName(child) == u"Button" && text.find(u"New Folder") != std::u16string::npos) {
        view_.new_folder_button = IsWindowVisible(child) != FALSE;
      }
    }
  }

  static inline FolderDialogDriver* instance_ = nullptr;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool started_ = false;
  UINT_PTR timer_ = 0;
  int ticks_ = 0;
  bool timed_out_ = false;
  HWND dialog_ = nullptr;
  HWND owner_ = nullptr;
  DialogView view_;
};

// The text of the item selected in the dialog's folder tree.
std::wstring SelectedItemText(HWND dialog) {
  HWND tree = FindWindowExW(dialog, nullptr, L"SysTreeView32", nullptr);
  wchar_t text[MAX_PATH] = {};
  TVITEMW item{};
  item.mask = TVIF_TEXT;
  item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  item.pszText = text;
  item.cchTextMax = MAX_PATH;
  if (item.hItem == nullptr || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {};
  return text;
}

// Steps. A selection has taken effect when the tree shows the item selected.
FolderDialogDriver::Step Select(const std::wstring& path) {
  return [path](HWND dialog, DialogView&) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
    return SelectedItemText(dialog) == path.substr(path.find_last_of(L'\\') + 1);
  };
}
FolderDialogDriver::Step SelectSpecial(int folder) {
  return [folder](HWND dialog, DialogView&) {
    PIDLIST_ABSOLUTE item = nullptr;
    SHGetSpecialFolderLocation(nullptr, folder, &item);
    SendMessageW(dialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(item));
    PWSTR name = nullptr;
    SHGetNameFromIDList(item, SIGDN_NORMALDISPLAY, &name);
    const bool selected = name != nullptr && SelectedItemText(dialog) == name;
    CoTaskMemFree(name);
    CoTaskMemFree(item);
    return selected;
  };
}
FolderDialogDriver::Step Wait() {
  return [](HWND, DialogView&) { return true; };
}
// Presses OK as the dialog's command, whether or not the button is enabled.
FolderDialogDriver::Step PressOk() {
  return [](HWND dialog, DialogView&) { return PostMessageW(dialog, WM_COMMAND, IDOK, 0) != FALSE; };
}
FolderDialogDriver::Step PressCancel() {
  return [](HWND dialog, DialogView&) { return PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0) != FALSE; };
}

// A folder of its own in the temporary folder, removed at the end.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + L"tandelo folder " + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder() { RemoveDirectoryW(path_.c_str()); }
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
};

std::u16string AsText(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

int32_t BrowseForFolder(VARIANT* caption, VARIANT* folder, HWND owner, int32_t new_folder_button) {
  return static_cast<int32_t>(
      VbaCall("BrowseForFolder").Pointer(caption).Pointer(folder).Handle(owner).Long(new_folder_button).Scalar());
}

class FolderPicker : public ::testing::Test {
 protected:
  TemporaryFolder chosen_;
  ScopedVariant caption_ = Text(u"Ch\u1ecdn th\u01b0 m\u1ee5c");  // Unicode text reaches the dialog as it is
  ScopedVariant folder_ = Text(u"unchanged");
};

TEST_F(FolderPicker, ChoosingAFolderGivesItsPath) {
  FolderDialogDriver driver({Select(chosen_.Path()), Wait(), PressOk()});
  EXPECT_EQ(BrowseForFolder(caption_.Get(), folder_.Get(), nullptr, 0), 1);
  ASSERT_TRUE(driver.SawDialog());
  EXPECT_FALSE(driver.TimedOut());
  EXPECT_EQ(TextOf(*folder_), AsText(chosen_.Path()));
  EXPECT_EQ(driver.View().title_text, u"Ch\u1ecdn th\u01b0 m\u1ee5c");
  EXPECT_EQ(TextOf(*caption_), u"Ch\u1ecdn th\u01b0 m\u1ee5c") << "the caption Variant is not changed";
  ASSERT_EQ(driver.View().ok_enabled.size(), 3u);
  EXPECT_TRUE(driver.View().ok_enabled[2]) << "a folder with a path can be taken";
}

TEST_F(FolderPicker, CancellingLeavesTheFolderVariant) {
  const BSTR before = V_BSTR(folder_.Get());
  FolderDialogDriver driver({Select(chosen_.Path()), PressCancel()});
  EXPECT_EQ(BrowseForFolder(caption_.Get(), folder_.Get(), nullptr, 1), 0);
  EXPECT_TRUE(driver.SawDialog());
  EXPECT_EQ(V_BSTR(folder_.Get()), before);
  EXPECT_EQ(TextOf(*folder_), u"unchanged");
}

// An item without a file-system path (the computer itself) cannot be taken: OK is disabled while
// it is selected, and pressing OK anyway gives nothing.
TEST_F(FolderPicker, ItemsWithoutAPathCannotBeTaken) {
  FolderDialogDriver driver({Select(chosen_.Path()), SelectSpecial(CSIDL_DRIVES), Wait(), PressOk()});
  EXPECT_EQ(BrowseForFolder(caption_.Get(), folder_.Get(), nullptr, 1), 0);
  EXPECT_EQ(TextOf(*folder_), u"unchanged");
  EXPECT_FALSE(driver.TimedOut());
  ASSERT_EQ(driver.View().ok_enabled.size(), 4u);
  EXPECT_TRUE(driver.View().ok_enabled[1]) << "enabled on the folder";
  EXPECT_FALSE(driver.View().ok_enabled[2]) << "disabled on the computer";
}

TEST_F(FolderPicker, NewFolderButtonOnlyWhenAsked) {
  for (const int32_t flag : {0x101, 0x100}) {  // the low byte decides
    FolderDialogDriver driver({PressCancel()});
    BrowseForFolder(caption_.Get(), folder_.Get(), nullptr, flag);
    EXPECT_EQ(driver.View().new_folder_button, (flag & 0xFF) != 0) << "flag " << flag;
  }
}

TEST_F(FolderPicker, OwnerAndActiveWindowAreKept) {
  office::UserFormWindow form(office::FormClass::DFrame, u"Owner");
  ShowWindow(form.Handle(), SW_SHOW);
  SetActiveWindow(form.Handle());
  ASSERT_EQ(GetActiveWindow(), form.Handle());
  FolderDialogDriver driver({PressCancel()});
  BrowseForFolder(caption_.Get(), folder_.Get(), form.Handle(), 0);
  EXPECT_EQ(driver.Owner(), form.Handle());
  EXPECT_EQ(GetActiveWindow(), form.Handle()) << "the window active before is active again";
}

TEST_F(FolderPicker, ComIsInitialisedOnlyAroundTheDialog) {
  {
    FolderDialogDriver driver({PressCancel()});
    BrowseForFolder(caption_.Get(), folder_.Get(), nullptr, 0);
  }
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK) << "COM is not left initialised";
  {
    FolderDialogDriver driver({Select(chosen_.Path()), PressOk()});
    EXPECT_EQ(BrowseForFolder(caption_.Get(), folder_.Get(), nullptr, 0), 1) << "on a thread with COM";
  }
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE) << "the caller's COM is still there";
  CoUninitialize();
  CoUninitialize();
}

TEST_F(FolderPicker, CaptionIsTakenAsText) {
  ScopedVariant number = Int(42);
  FolderDialogDriver driver({PressCancel()});
  BrowseForFolder(number.Get(), folder_.Get(), nullptr, 0);
  EXPECT_EQ(driver.View().title_text, u"42");
  EXPECT_EQ(V_VT(number.Get()), VT_I4) << "the caption Variant keeps its value";
}

TEST_F(FolderPicker, BadArgumentsShowNoDialog) {
  MessageBoxObserver boxes;
  ScopedVariant null = Null();
  FolderDialogDriver driver({PressCancel()});
  EXPECT_EQ(BrowseForFolder(null.Get(), folder_.Get(), nullptr, 0), 0) << "a caption that is no text";
  EXPECT_EQ(BrowseForFolder(nullptr, folder_.Get(), nullptr, 0), 0);
  EXPECT_EQ(BrowseForFolder(caption_.Get(), nullptr, nullptr, 0), 0);
  EXPECT_FALSE(driver.SawDialog());
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(TextOf(*folder_), u"unchanged");
}

// Ordinal 114: the same picker in the register convention (caption in EAX, folder in EDX, owner in
// ECX, the flag on the stack and removed by the callee, the result in EAX). x64 has one calling
// convention: there it takes its arguments as every other export does.
struct RegisterOutcome {
  uint32_t result;
  uint32_t stack_left;  // bytes of arguments the callee left on the stack
};

#if defined(_WIN64)
RegisterOutcome CallRegister(FARPROC function, VARIANT* caption, VARIANT* folder, HWND owner, int32_t flag) {
  // The host checks that RSP and the non-volatile registers are kept.
  return RegisterOutcome{VbaCall(function).Pointer(caption).Pointer(folder).Handle(owner).Long(flag).Scalar(), 0};
}
#else
RegisterOutcome CallRegister(FARPROC function, VARIANT* caption, VARIANT* folder, HWND owner, int32_t flag) {
  uint32_t eax = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(caption));
  uint32_t edx = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(folder));
  uint32_t ecx = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner));
  __asm__ volatile(
      "movl %%esp, %%edi\n\t"
      "pushl %[flag]\n\t"
      "call *%[function]\n\t"
      "movl %%edi, %%ecx\n\t"
      "subl %%esp, %%ecx\n\t"
      "movl %%edi, %%esp\n\t"
      : "+a"(eax), "+d"(edx), "+c"(ecx)
      : [function] "S"(function), [flag] "b"(flag)
      : "edi", "memory", "cc");
  return RegisterOutcome{eax, ecx};
}
#endif

TEST_F(FolderPicker, Ordinal114UsesTheRegisterConvention) {
  FARPROC by_ordinal = Export(static_cast<WORD>(114));
  ASSERT_NE(by_ordinal, nullptr);
  EXPECT_NE(by_ordinal, Export("BrowseForFolder")) << "a lookup by name finds ordinal 136";
  EXPECT_EQ(Export(static_cast<WORD>(136)), Export("BrowseForFolder"));
  {
    FolderDialogDriver driver({Select(chosen_.Path()), Wait(), PressOk()});
    const RegisterOutcome outcome = CallRegister(by_ordinal, caption_.Get(), folder_.Get(), nullptr, 1);
    EXPECT_EQ(outcome.result, 1u);
    EXPECT_EQ(outcome.stack_left, 0u);
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(driver.View().title_text, u"Ch\u1ecdn th\u01b0 m\u1ee5c");
    EXPECT_TRUE(driver.View().new_folder_button);
  }
  EXPECT_EQ(TextOf(*folder_), AsText(chosen_.Path()));
  {
    ScopedVariant kept = Text(u"kept");
    FolderDialogDriver driver({PressCancel()});
    const RegisterOutcome outcome = CallRegister(by_ordinal, caption_.Get(), kept.Get(), nullptr, 0);
    EXPECT_EQ(outcome.result, 0u);
    EXPECT_EQ(outcome.stack_left, 0u);
    EXPECT_FALSE(driver.View().new_folder_button);
    EXPECT_EQ(TextOf(*kept), u"kept");
  }
  const RegisterOutcome failed = CallRegister(by_ordinal, nullptr, folder_.Get(), nullptr, 0);
  EXPECT_EQ(failed.result, 0u);
  EXPECT_EQ(failed.stack_left, 0u);
}

}  // namespace
