// BrowseForFolder: the shell's folder dialog, for a folder that has a file-system path.
#include <shlobj.h>

#include <string>

#include "frame/boundary.h"
#include "frame/com_handles.h"
#include "frame/export.h"
#include "frame/text.h"
#include "frame/variant_args.h"

namespace {

// COM for the time of the dialog, on a thread that may or may not have it already.
class ComForDialog {
 public:
  ComForDialog() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ComForDialog(const ComForDialog&) = delete;
  ComForDialog& operator=(const ComForDialog&) = delete;
  ~ComForDialog() {
    if (initialised_) CoUninitialize();
  }

 private:
  bool initialised_;
};

// Makes the window that was active before the dialog active again afterwards.
class ActiveWindowKeeper {
 public:
  ActiveWindowKeeper() : active_(GetActiveWindow()) {}
  ActiveWindowKeeper(const ActiveWindowKeeper&) = delete;
  ActiveWindowKeeper& operator=(const ActiveWindowKeeper&) = delete;
  ~ActiveWindowKeeper() {
    if (active_ != nullptr && IsWindow(active_)) SetActiveWindow(active_);
  }

 private:
  HWND active_;
};

// The item list that the dialog returns, freed with the shell's allocator.
class ItemList {
 public:
  ItemList(PIDLIST_ABSOLUTE items, IMalloc* allocator) : items_(items), allocator_(allocator) {}
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;
  ~ItemList() {
    if (items_ != nullptr) allocator_->Free(items_);
  }
  PIDLIST_ABSOLUTE Get() const { return items_; }

 private:
  PIDLIST_ABSOLUTE items_;
  IMalloc* allocator_;
};

bool FileSystemPathOf(PCIDLIST_ABSOLUTE item, wchar_t (&path)[MAX_PATH]) {
  return item != nullptr && SHGetPathFromIDListW(item, path);
}

// OK is enabled only while the selected item has a file-system path.
// Called from inside the folder dialog's modal loop: guarded on its own (frame/fault_guard.h).
int CALLBACK OnDialogEvent(HWND dialog, UINT event, LPARAM item, LPARAM) {
  tdl::RunContained([&] {
    if (event == BFFM_SELCHANGED) {
      wchar_t path[MAX_PATH];
      SendMessageW(dialog, BFFM_ENABLEOK, 0, FileSystemPathOf(reinterpret_cast<PCIDLIST_ABSOLUTE>(item), path));
    }
  });
  return 0;
}

LONG PickFolder(VARIANT* caption, VARIANT* folder, HWND owner, LONG new_folder_button) {
  if (caption == nullptr || folder == nullptr) throw tdl::ComFailure{E_POINTER};
  tdl::ArgCopy caption_copy(*caption);
  const std::u16string title = caption_copy.Text();

  tdl::ComPtr<IMalloc> allocator;
  tdl::ThrowIfFailed(SHGetMalloc(allocator.Out()));
  const ComForDialog com;
  wchar_t path[MAX_PATH] = {};
  {
    const ActiveWindowKeeper active_window;
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = tdl::AsWide(title.c_str());
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    if ((new_folder_button & 0xFF) == 0) info.ulFlags |= BIF_NONEWFOLDERBUTTON;
    info.lpfn = OnDialogEvent;
    // The dialog runs a modal loop of its own: the host's code runs inside it.
    const ItemList chosen(tdl::CallForeign([&] { return SHBrowseForFolderW(&info); }), allocator.Get());
    if (!FileSystemPathOf(chosen.Get(), path)) return 0;
  }
  tdl::Bstr text(tdl::AsUtf16(path));
  tdl::ThrowIfFailed(VariantClear(folder));
  V_VT(folder) = VT_BSTR;
  V_BSTR(folder) = text.Release();
  return 1;
}

}  // namespace

// Declare Function BrowseForFolder Lib "Tandelo.ocx" (Caption As Variant, Folder As Variant,
//     ByVal hWndOwner As Long, ByVal NewFolderButton As Long) As Long
// 1 when a folder was chosen (its path is then in Folder), else 0 with Folder unchanged.
TDL_EXPORT(LONG, BrowseForFolder, (VARIANT * caption, VARIANT* folder, HWND owner, LONG new_folder_button)) {
  return tdl::ScalarExport<LONG>(0, [&] { return PickFolder(caption, folder, owner, new_folder_button); });
}

// The same operation in the register convention of the original build environment (caption in
// EAX, folder in EDX, owner in ECX, the new-folder flag on the stack, removed by the callee;
// result in EAX). VBA cannot call it; it is reached by ordinal only. In the x64 library it has the
// x64 convention (caption in RCX, folder in RDX, owner in R8, the flag in R9, result in EAX): the
// same call as BrowseForFolder.
extern "C" LONG TDL_REGISTER_CONVENTION __stdcall
BrowseForFolderRegister(VARIANT* caption, VARIANT* folder, HWND owner,
                        LONG new_folder_button) __asm__(TDL_EXPORT_LINK_NAME(BrowseForFolderRegister))
    __attribute__((used));
extern "C" LONG TDL_REGISTER_CONVENTION __stdcall
BrowseForFolderRegister(VARIANT* caption, VARIANT* folder, HWND owner, LONG new_folder_button) {
  return tdl::ScalarExport<LONG>(0, [&] { return PickFolder(caption, folder, owner, new_folder_button); });
}
