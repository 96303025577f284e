// Command-bar menus built from a table: CreateMenuAX reads the rows of an ADO recordset and makes
// the controls they describe (under an existing menu, on a new toolbar, or in a popup shown at
// once); HasSubMenu finds a command bar or control by its menu path; DeleteMenu removes one. The
// lookups and deletions are silent by-name calls; creating controls and setting their properties
// raise, and a failure ends the build at that row.
#include <cstring>
#include <string>

#include "frame/boundary.h"
#include "frame/com_handles.h"
#include "frame/dispatch_read.h"
#include "frame/export.h"
#include "frame/fault_guard.h"
#include "frame/late_bound_call.h"
#include "frame/pending_args.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "frame/workbook_callback.h"
#include "taskpanes/office_calls.h"
#include "windows/core/menu_path.h"

namespace tdl {
namespace {

constexpr SHORT kTrue16 = -1;
constexpr LONG kControlButton = 1;
constexpr LONG kCustomControl = 1;
constexpr LONG kPopupPosition = 5;
constexpr char16_t kPopupBar[] = u"Custom";

IDispatch* ObjectOf(const VARIANT& value) { return ObjectIn(value); }

bool IsText(const VARIANT& value) { return (V_VT(&value) & ~VT_BYREF) == VT_BSTR; }

// A value as text in the user's locale ("" for Null and Empty).
std::u16string TextOf(const VARIANT& value) {
  if (V_VT(&value) == VT_NULL || V_VT(&value) == VT_EMPTY) return {};
  ScopedVariant text;
  ThrowIfFailed(ChangeVariantType(*text, value, LOCALE_USER_DEFAULT, 0, VT_BSTR));
  return std::u16string(BstrView(V_BSTR(text.Get())));
}

LONG LongOf(const VARIANT& value) {
  ScopedVariant number;
  ThrowIfFailed(ChangeVariantType(*number, value, LOCALE_USER_DEFAULT, 0, VT_I4));
  return V_I4(number.Get());
}

VARIANT LongArgument(LONG value) { return LongVariant(value); }

// `object.member(Index:=name)`, silently; null when it fails or is no object.
ComPtr<IDispatch> SilentIndexed(IDispatch* object, const char16_t* member, const std::u16string& name) {
  ClearArgs();
  AddArgText(u"Index", kArgOwned, name.c_str());
  ScopedVariant found;
  const bool ok = GetProp(object, found.Get(), member, imSilent);
  ClearArgs();
  if (!ok || ObjectOf(*found) == nullptr) return {};
  return ComPtr<IDispatch>(ObjectOf(*found));
}

// The command bar or control at the (normal) menu path, or null.
ComPtr<IDispatch> FindMenu(IDispatch* app, const std::u16string& normal_path) {
  ComPtr<IDispatch> current;
  bool first = true;
  for (const std::u16string& segment : MenuPathSegments(normal_path)) {
    if (first) {
      current = SilentIndexed(app, u"CommandBars", segment);
      first = false;
    } else {
      ClearArgs();
      ScopedVariant controls;
      if (!GetProp(current.Get(), controls.Get(), u"Controls", imSilent) || ObjectOf(*controls) == nullptr) return {};
      current = SilentIndexed(ObjectOf(*controls), u"Item", segment);
    }
    if (!current) return {};
  }
  return current;
}

// The path MenuName, or ParentPath\MenuName when the parent path is a non-empty text.
ComPtr<IDispatch> FindMenu(IDispatch* app, std::u16string_view name, std::u16string_view parent_path) {
  std::u16string path = parent_path.empty() ? std::u16string(name) : std::u16string(parent_path) + u"\\" + std::u16string(name);
  return FindMenu(app, NormalMenuPath(path));
}

void DeleteCommandBar(IDispatch* app, const std::u16string& name) {
  if (const ComPtr<IDispatch> bar = SilentIndexed(app, u"CommandBars", name)) {
    ClearArgs();
    CallProc(bar.Get(), u"Delete", imSilent);
  }
}

// A new command bar: CommandBars.Add(Name:=, Position:=, MenuBar:= / Temporary:=).
ComPtr<IDispatch> AddCommandBar(IDispatch* app, const std::u16string& name, LONG position, bool popup) {
  ScopedVariant bars;
  DispatchRead(app, u"CommandBars", {}, bars.Get());
  ClearArgs();
  AddArgText(u"Name", kArgOwned, name.c_str());
  AddArgVariant(u"Position", kArgOwned, LongArgument(position));
  if (popup) {
    AddArgBool(u"Temporary", kArgOwned, true);
  } else {
    AddArgShort(u"MenuBar", kArgOwned, 0);
  }
  ScopedVariant bar;
  const bool ok = CallMethod(*bars, bar.Get(), u"Add", imSilent);
  ClearArgs();
  if (!ok || ObjectOf(*bar) == nullptr) throw ComFailure{E_FAIL};
  return ComPtr<IDispatch>(ObjectOf(*bar));
}

// The rows' fields by position.
class MenuRows {
 public:
  explicit MenuRows(IDispatch* records) : records_(records) {}
  void MoveFirst() {
    ScopedVariant ignored;
    DispatchRead(records_, u"MoveFirst", {}, ignored.Get());
  }
  void MoveNext() {
    ScopedVariant ignored;
    DispatchRead(records_, u"MoveNext", {}, ignored.Get());
  }
  bool AtEnd() {
    ScopedVariant end;
    DispatchRead(records_, u"EOF", {}, end.Get());
    return LongOf(*end) != 0;
  }
  // Field `index` of the current row, owned by the caller.
  void Field(LONG index, ScopedVariant& out) {
    ScopedVariant fields;
    DispatchRead(records_, u"Fields", {}, fields.Get());
    ScopedVariant field;
    DispatchRead(ObjectOf(*fields), u"Item", {LongArgument(index)}, field.Get());
    DispatchRead(ObjectOf(*field), u"Value", {}, out.Get());
  }
  std::u16string Text(LONG index) {
    ScopedVariant value;
    Field(index, value);
    return TextOf(*value);
  }
  LONG Number(LONG index) {
    ScopedVariant value;
    Field(index, value);
    return LongOf(*value);
  }

 private:
  IDispatch* records_;
};

void Put(IDispatch* control, const char16_t* property, const VARIANT& value) { DispatchWrite(control, property, value); }

// The host's pending window messages, as VBA's DoEvents runs them.
void ProcessPendingMessages() {
  CallForeign([] {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  });
}

bool BuildMenu(IDispatch* app, IDispatch* records, const VARIANT& menu_name_value, const VARIANT& prefix_value,
               bool popup, LONG position, LONG_PTR on_item) {
  MenuRows rows(records);
  rows.MoveFirst();
  const std::u16string first_key = rows.AtEnd() ? std::u16string() : rows.Text(0);
  std::u16string prefix = IsText(prefix_value) ? TextOf(prefix_value) : std::u16string();
  std::u16string menu_name = TextOf(menu_name_value);
  ComPtr<IDispatch> popup_bar;
  if (!popup && !menu_name.empty()) {
    if (!FindMenu(app, menu_name, u"")) return false;
  } else if (!popup) {
    const std::u16string name = WithoutAmpersands(first_key);
    DeleteCommandBar(app, name);
    const ComPtr<IDispatch> bar = AddCommandBar(app, name, position, false);
    VARIANT visible;
    VariantInit(&visible);
    V_VT(&visible) = VT_BOOL;
    V_BOOL(&visible) = VARIANT_TRUE;
    Put(bar.Get(), u"Visible", visible);
  } else {
    menu_name = kPopupBar;
    DeleteCommandBar(app, menu_name);
    popup_bar = AddCommandBar(app, menu_name, kPopupPosition, true);
  }
  if (!prefix.empty() && prefix.back() != u'\\') prefix.push_back(u'\\');
  LONG row = 0;
  for (; !rows.AtEnd(); rows.MoveNext(), ++row) {
    const std::u16string key = rows.Text(0);
    const std::u16string caption = rows.Text(2);
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) {
      ProcessPendingMessages();
      continue;
    }
    const std::u16string rest = WithoutAmpersands(std::u16string_view(key).substr(key.find(prefix) + prefix.size()));
    const size_t last = rest.rfind(u'\\');
    const std::u16string parent_path = last == std::u16string::npos ? std::u16string() : rest.substr(0, last);
    const ComPtr<IDispatch> parent = FindMenu(app, parent_path, menu_name);
    if (!parent) continue;
    const LONG type = rows.Number(7);
    const LONG id = rows.Number(10);
    ScopedVariant controls;
    DispatchRead(parent.Get(), u"Controls", {}, controls.Get());
    Bstr caption_text(caption);
    VARIANT caption_value;
    VariantInit(&caption_value);
    V_VT(&caption_value) = VT_BSTR;
    V_BSTR(&caption_value) = caption_text.Get();
    if (id != kCustomControl) {
      if (id == 872 || id == 873 || id == 874 || id == 1964) continue;
      ScopedVariant copy;
      DispatchRead(ObjectOf(*controls), u"Add", {LongArgument(type), LongArgument(id)}, copy.Get());
      Put(ObjectOf(*copy), u"Caption", caption_value);
      continue;
    }
    ScopedVariant control;
    DispatchRead(ObjectOf(*controls), u"Add", {LongArgument(type)}, control.Get());
    IDispatch* item = ObjectOf(*control);
    if (item == nullptr) throw ComFailure{DISP_E_TYPEMISMATCH};
    Put(item, u"Caption", caption_value);
    ScopedVariant value;
    if (type == kControlButton) {
      rows.Field(4, value);
      Put(item, u"FaceId", *value);
      VariantClear(value.Get());
      rows.Field(8, value);
      if (LongOf(*value) != 1) Put(item, u"Style", *value);
      VariantClear(value.Get());
      rows.Field(12, value);
      Put(item, u"State", *value);
      VariantClear(value.Get());
    }
    rows.Field(6, value);
    Put(item, u"Enabled", *value);
    VariantClear(value.Get());
    rows.Field(9, value);
    Put(item, u"BeginGroup", *value);
    VariantClear(value.Get());
    rows.Field(3, value);
    if (V_VT(value.Get()) != VT_NULL) Put(item, u"OnAction", *value);
    if (on_item != 0) {
      bool go_on = true;
      RunContained([&] {
        const ByValueVariant argument(*control);
        std::vector<CallbackWord> arguments;
        argument.AppendTo(arguments);
        arguments.push_back(row);
        CallbackWord result = -1;
        if (CallWorkbookFunction(reinterpret_cast<const void*>(on_item), arguments, &result)) {
          go_on = (result & 0xFF) != 0;
        }
      });
      if (!go_on) break;
    }
    ProcessPendingMessages();
  }
  if (popup_bar) {
    ClearArgs();
    CallProc(popup_bar.Get(), u"ShowPopup", imSilent);
  }
  return true;
}

}  // namespace
}  // namespace tdl

// Declare Function CreateMenuAX Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Records As Object,
//     ByVal MenuName As Variant, ByVal Prefix As Variant, ByVal Popup As Boolean, ByVal Position As Long,
//     ByVal OnItem As Long) As Boolean    (OnItem: a code address, LongPtr on x64)
TDL_EXPORT(LONG, CreateMenuAX, (VARIANT app, IDispatch* records, VARIANT menu_name, VARIANT prefix, LONG popup,
                                LONG position, LONG_PTR on_item)) {
  return tdl::ScalarExport<LONG>(0, [&]() -> LONG {
    tdl::ArgCopy app_copy(app);
    IDispatch* application = tdl::ObjectOf(*app_copy);
    if (application == nullptr || records == nullptr) return 0;
    tdl::ArgCopy menu_copy(menu_name);
    tdl::ArgCopy prefix_copy(prefix);
    const bool built = tdl::BuildMenu(application, records, *menu_copy, *prefix_copy, (popup & 0xFF) != 0, position,
                                      on_item);
    return built ? static_cast<LONG>(static_cast<USHORT>(tdl::kTrue16)) : 0;
  });
}

// Declare Function HasSubMenu Lib "Tandelo.ocx" (ByVal App As Variant, Result As Variant,
//     ByVal MenuName As Variant, ByVal ParentPath As Variant) As Boolean
TDL_EXPORT(LONG, HasSubMenu, (VARIANT app, VARIANT* result, VARIANT menu_name, VARIANT parent_path)) {
  return tdl::ScalarExport<LONG>(0, [&]() -> LONG {
    tdl::ArgCopy app_copy(app);
    IDispatch* application = tdl::ObjectOf(*app_copy);
    if (application == nullptr || result == nullptr) return 0;
    tdl::ArgCopy name_copy(menu_name);
    tdl::ArgCopy parent_copy(parent_path);
    const std::u16string parent = tdl::IsText(*parent_copy) ? parent_copy.Text() : std::u16string();
    const tdl::ComPtr<IDispatch> found = tdl::FindMenu(application, name_copy.Text(), parent);
    if (!found) return 0;
    tdl::ThrowIfFailed(VariantClear(result));
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = tdl::ComPtr<IDispatch>(found).Detach();
    return static_cast<LONG>(static_cast<USHORT>(tdl::kTrue16));
  });
}

// Declare Sub DeleteMenu Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Parent As Variant, Name As Variant)
TDL_EXPORT(void, DeleteMenuAX, (VARIANT app, VARIANT parent, VARIANT* name)) {
  tdl::ProcedureExport([&] {
    tdl::ArgCopy app_copy(app);
    IDispatch* application = tdl::ObjectOf(*app_copy);
    if (application == nullptr || name == nullptr) return;
    tdl::ArgCopy parent_copy(parent);
    tdl::ArgCopy name_copy(*name);
    IDispatch* owner = tdl::ObjectOf(*parent_copy);
    if (owner == nullptr) {
      tdl::DeleteCommandBar(application, name_copy.Text());
      return;
    }
    tdl::ClearArgs();
    tdl::ScopedVariant controls;
    if (!tdl::GetProp(owner, controls.Get(), u"Controls", tdl::imSilent)) return;
    tdl::ClearArgs();
    tdl::AddArgVariant(u"Index", tdl::kArgBorrowed, *name_copy);
    tdl::ScopedVariant item;
    const bool found = tdl::GetProp(*controls, item.Get(), u"Item", tdl::imSilent);
    tdl::ClearArgs();
    if (found) tdl::CallProc(*item, u"Delete", tdl::imSilent);
  });
}
