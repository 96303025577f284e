// The type library embedded in Tandelo.ocx, loaded from the built file and compared with the
// catalogue of its 34 type descriptions: names, identifiers, kinds, flags, documentation strings,
// default and source interfaces of the classes, enumeration values, and the members of every
// interface with their dispatch IDs in vtable order.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/vba_host.h"

namespace {

using namespace tdl::host;

// Returns the full path of the module whose handle Ocx() gives, so the test loads the type library
// from the built file rather than from the registry; the Office libraries are located relative to
// the same directory.
std::wstring OcxPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(Ocx(), path, MAX_PATH);
  return path;
}

// Converts a BSTR to UTF-8, reading it as 16-bit characters (wchar_t is 16 bits on Windows); a
// null BSTR gives an empty string, which is what GetDocumentation leaves when an entry has no
// string.
std::string Text(BSTR b) { return b != nullptr ? Utf8(reinterpret_cast<const char16_t*>(b)) : std::string(); }

// Formats a GUID in its braced form; 40 characters hold the 38 of that form plus the terminator.
std::string GuidString(REFGUID guid) {
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  return Utf8(reinterpret_cast<const char16_t*>(text));
}

// The Office type libraries that the library refers to, registered in the prefix for the time of
// the test (Office registers the real ones).
class OfficeTypeLibraries : public ::testing::Environment {
 public:
  // Each library is looked for beside the build output: the file name is cut from the OCX path and
  // "..\generated\idl\" appended, then GetFullPathNameW folds the "..". For example
  // C:\b\bin\Tandelo.ocx leads to C:\b\generated\idl\addin_designer.tlb.
  void SetUp() override {
    for (const wchar_t* name : {L"addin_designer.tlb", L"office_interfaces.tlb"}) {
      std::wstring path = OcxPath();
      path = path.substr(0, path.rfind(L'\\')) + L"\\..\\generated\\idl\\" + name;
      wchar_t full[MAX_PATH] = {};
      GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
      ITypeLib* library = nullptr;
      // REGKIND_REGISTER writes the library into the registry, so references from Tandelo's
      // library to these types can be resolved while the tests run; a load failure stops the loop
      // and leaves that library out of registered_.
      ASSERT_HRESULT_SUCCEEDED(LoadTypeLibEx(full, REGKIND_REGISTER, &library)) << Utf8(reinterpret_cast<const char16_t*>(full));
      TLIBATTR* attributes = nullptr;
      library->GetLibAttr(&attributes);
      // The attributes are copied by value because the pointer belongs to the library and is
      // invalid after ReleaseTLibAttr; the copy holds the GUID, version, locale and system kind
      // that TearDown needs to unregister.
      registered_.push_back(*attributes);
      library->ReleaseTLibAttr(attributes);
      library->Release();
    }
  }
  // Unregisters only the libraries that SetUp registered, using the same identity each was
  // registered under.
  void TearDown() override {
    for (const TLIBATTR& a : registered_) UnRegisterTypeLib(a.guid, a.wMajorVerNum, a.wMinorVerNum, a.lcid, a.syskind);
  }

 private:
  std::vector<TLIBATTR> registered_;
};
// gtest takes ownership of the environment and runs its SetUp before the first test and its
// TearDown after the last; the variable exists so the registration happens during static
// initialisation.
const auto* const kOfficeLibraries = ::testing::AddGlobalTestEnvironment(new OfficeTypeLibraries);

// Each test gets its own copy of the library, loaded from the OCX with REGKIND_NONE so that
// loading writes nothing to the registry.
class TypeLibrary : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_HRESULT_SUCCEEDED(LoadTypeLibEx(OcxPath().c_str(), REGKIND_NONE, &library_)); }
  // library_ stays null when the load in SetUp failed, so it is released only when it was loaded.
  void TearDown() override {
    if (library_ != nullptr) library_->Release();
  }
  // Widens the ASCII GUID text character by character, parses it and looks up its type
  // description. A failure is recorded without stopping the test and yields null, which callers
  // check with ASSERT_NE; on success the caller owns a reference and must Release it.
  ITypeInfo* Info(const char* guid) {
    GUID id{};
    std::wstring wide(guid, guid + strlen(guid));
    EXPECT_HRESULT_SUCCEEDED(CLSIDFromString(wide.c_str(), &id));
    ITypeInfo* info = nullptr;
    EXPECT_HRESULT_SUCCEEDED(library_->GetTypeInfoOfGuid(id, &info)) << guid;
    return info;
  }
  ITypeLib* library_ = nullptr;
};

// The TYPEATTR fields the tests compare, copied out so the TYPEATTR can be released at once.
struct Attributes {
  TYPEKIND kind;
  WORD flags;
  std::string guid;
  WORD functions;
  WORD variables;
  WORD implemented;
};
Attributes AttributesOf(ITypeInfo* info) {
  TYPEATTR* a = nullptr;
  info->GetTypeAttr(&a);
  Attributes out{a->typekind, a->wTypeFlags, GuidString(a->guid), a->cFuncs, a->cVars, a->cImplTypes};
  info->ReleaseTypeAttr(a);
  return out;
}
// With MEMBERID_NIL this gives the name of the type itself; with a member ID it gives that
// member's name.
std::string NameOf(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
  BSTR name = nullptr;
  info->GetDocumentation(id, &name, nullptr, nullptr, nullptr);
  std::string out = Text(name);
  SysFreeString(name);
  return out;
}
// Documentation string of the type itself, or an empty string when there is none.
std::string DocOf(ITypeInfo* info) {
  BSTR doc = nullptr;
  info->GetDocumentation(MEMBERID_NIL, nullptr, &doc, nullptr, nullptr);
  std::string out = Text(doc);
  SysFreeString(doc);
  return out;
}

TEST_F(TypeLibrary, NameIdentifierVersionLocaleAndControlsFlag) {
  TLIBATTR* a = nullptr;
  ASSERT_HRESULT_SUCCEEDED(library_->GetLibAttr(&a));
  EXPECT_EQ(GuidString(a->guid), "{A7A58333-BD35-422A-9048-FC0AF4C4C6CE}");
  EXPECT_EQ(a->wMajorVerNum, 2);
  EXPECT_EQ(a->wMinorVerNum, 0);
  EXPECT_EQ(a->lcid, 1033u);
#if defined(_WIN64)
  EXPECT_EQ(a->syskind, SYS_WIN64);
#else
  EXPECT_EQ(a->syskind, SYS_WIN32);
#endif
  // LIBFLAG_FCONTROL marks the library as one describing controls.
  EXPECT_TRUE(a->wLibFlags & LIBFLAG_FCONTROL);
  library_->ReleaseTLibAttr(a);
  BSTR name = nullptr;
  BSTR doc = nullptr;
  // Index -1 asks for the documentation of the library itself rather than of one of its types.
  library_->GetDocumentation(-1, &name, &doc, nullptr, nullptr);
  EXPECT_EQ(Text(name), "Tandelo");
  // rfind from position 0 is a prefix test: the documentation only has to begin with this text.
  EXPECT_EQ(Text(doc).rfind("Tandelo Library for Office VBA programming", 0), 0u) << Text(doc);
  SysFreeString(name);
  SysFreeString(doc);
}

// widl copies the platform's and Office's interfaces that a class lists (IDTExtensibility2,
// ICustomTaskPaneConsumer, IRibbonExtensibility, _CustomTaskPaneEvents, IEnumVARIANT) into the
// library, besides its own 34 type descriptions; registration leaves those to their owners.
const std::set<std::string> kCopiedPlatformInterfaces = {"IDTExtensibility2", "ICustomTaskPaneConsumer",
                                                         "IRibbonExtensibility", "_CustomTaskPaneEvents",
                                                         "IEnumVARIANT"};

// Counts the library's type descriptions by kind after setting aside, by name, the interfaces widl
// copies in. The 11 interfaces are the rows of kInterfaces, and together with the classes,
// enumerations and module they make up the 34.
TEST_F(TypeLibrary, HoldsElevenInterfacesSevenClassesFifteenEnumerationsAndOneModule) {
  std::map<TYPEKIND, int> kinds;
  std::set<std::string> copies;
  for (UINT i = 0; i < library_->GetTypeInfoCount(); ++i) {
    BSTR name = nullptr;
    library_->GetDocumentation(static_cast<INT>(i), &name, nullptr, nullptr, nullptr);
    const std::string text = Text(name);
    SysFreeString(name);
    if (kCopiedPlatformInterfaces.count(text) != 0) {
      copies.insert(text);
      continue;
    }
    TYPEKIND kind{};
    library_->GetTypeInfoType(i, &kind);
    ++kinds[kind];
  }
  EXPECT_EQ(copies, kCopiedPlatformInterfaces);
  // Dual interfaces report TKIND_DISPATCH and the custom one reports TKIND_INTERFACE, so the two
  // kinds are summed.
  EXPECT_EQ(kinds[TKIND_DISPATCH] + kinds[TKIND_INTERFACE], 11);
  EXPECT_EQ(kinds[TKIND_COCLASS], 7);
  EXPECT_EQ(kinds[TKIND_ENUM], 15);
  EXPECT_EQ(kinds[TKIND_MODULE], 1);
  EXPECT_EQ(kinds.size(), 5u);  // dispatch and vtable interfaces, classes, enumerations, the module
}

// --- Classes ---

struct ClassRow {
  const char* name;
  const char* clsid;
  const char* doc;
  // Expected state of TYPEFLAG_FCONTROL, checked in both directions.
  bool control;
  // Expected state of TYPEFLAG_FHIDDEN, checked in both directions.
  bool hidden;
  // Implemented interfaces by name, with "*" for the default and "<" for a source.
  std::vector<std::string> interfaces;
};

// Interface lists are compared in the class's implementation order. For example,
// "*<ITrackBarEvents" is the default source interface, while "<_CustomTaskPaneEvents" is a source
// interface that is not the default.
const ClassRow kClasses[] = {
    {"Progress", "{5D7F9021-911A-4573-99C9-8B7D1E1309C7}", "Progress", false, false, {"*IProgress"}},
    {"TrackBar", "{242DE5EB-E3D5-4B49-8A6F-3508E54F3907}", "TrackBar Control", true, false,
     {"*ITrackBar", "*<ITrackBarEvents"}},
    {"clsTimer", "{3BB5DAFE-216D-4717-9990-A11BFB88AB24}", "Timer Control", true, false, {"*ITimer", "*<ITimerEvents"}},
    {"KavTaskPaneCOM", "{6FFEC02D-B4EB-463A-9ABF-A98872ACFB0A}", "KavTaskPaneCOM Object", false, true,
     {"*IKavTaskPaneCOM", "IDTExtensibility2", "ICustomTaskPaneConsumer", "IRibbonExtensibility"}},
    {"KavTaskPaneClient", "{31CE4109-4A1E-41D5-9543-67545D207F01}", "KavTaskPaneClient Control", true, false,
     {"*IKavTaskPaneClient", "*<IKavTaskPaneClientEvents"}},
    {"KavTaskPane", "{515036A7-9FC8-47DE-8D34-D8438C1B65AB}", "KavTaskPane Object", false, false,
     {"*IKavTaskPane", "*<IKavTaskPaneEvents", "<_CustomTaskPaneEvents"}},
    {"KavTaskPanes", "{1B4E9B72-E239-4795-971A-092E1E2ED140}", "KavTaskPanes Object", false, false,
     {"*IKavTaskPanes", "IEnumVARIANT"}},
};

// Every class must be a creatable coclass. Each implemented type is rebuilt as its marker prefix
// plus its name, and the whole list must match the row's entries, count and order.
TEST_F(TypeLibrary, Classes) {
  for (const ClassRow& row : kClasses) {
    SCOPED_TRACE(row.name);
    ITypeInfo* info = Info(row.clsid);
    ASSERT_NE(info, nullptr);
    const Attributes a = AttributesOf(info);
    EXPECT_EQ(a.kind, TKIND_COCLASS);
    EXPECT_EQ(NameOf(info), row.name);
    EXPECT_EQ(DocOf(info), row.doc);
    EXPECT_TRUE(a.flags & TYPEFLAG_FCANCREATE);
    EXPECT_EQ((a.flags & TYPEFLAG_FCONTROL) != 0, row.control);
    EXPECT_EQ((a.flags & TYPEFLAG_FHIDDEN) != 0, row.hidden);
    std::vector<std::string> interfaces;
    for (UINT i = 0; i < a.implemented; ++i) {
      INT flags = 0;
      HREFTYPE ref = 0;
      info->GetImplTypeFlags(i, &flags);
      info->GetRefTypeOfImplType(i, &ref);
      ITypeInfo* implemented = nullptr;
      ASSERT_HRESULT_SUCCEEDED(info->GetRefTypeInfo(ref, &implemented));
      std::string entry = std::string(flags & IMPLTYPEFLAG_FDEFAULT ? "*" : "") +
                          (flags & IMPLTYPEFLAG_FSOURCE ? "<" : "") + NameOf(implemented);
      interfaces.push_back(entry);
      implemented->Release();
    }
    EXPECT_EQ(interfaces, row.interfaces);
    info->Release();
  }
}

// --- Enumerations ---

struct EnumRow {
  // Names are stored as UTF-16 and converted with Utf8 before any comparison.
  const char16_t* name;
  const char* guid;
  std::vector<std::pair<std::u16string, int>> members;
};

// Member values are matched by name, so the order of a row's members need not follow the library's
// order.
const EnumRow kEnums[] = {
    {u"TBarOrientation", "{49025BE7-27F4-4DCB-8207-6A2C8824AA87}", {{u"pbHorizontal", 0}, {u"pbVertical", 1}}},
    {u"TCreateOn", "{C662F610-E354-40F5-9FE2-18EE384E813B}", {{u"Xl_Status", 0}, {u"XL_Formula", 1}, {u"XL_Menubar_OnRight", 2}, {u"TrayBar_NotificationArea", 3}, {u"TrayBar_Clock", 4}, {u"TrayBar_Icon", 5}}},
    {u"TxDragMode", "{FB50A3B1-D142-4B2C-8958-30A26301C6D4}", {{u"dmManual", 0}, {u"dmAutomatic", 1}}},
    {u"TxTrackBarOrientation", "{78B41F4B-F7DF-4E42-911C-7C16E68593E4}", {{u"trHorizontal", 0}, {u"trVertical", 1}}},
    {u"TxTickMark", "{9E2520C6-0ECA-4630-8034-03888ACBEDDB}", {{u"tmBottomRight", 0}, {u"tmTopLeft", 1}, {u"tmBoth", 2}}},
    {u"TxTickStyle", "{5EF8F35B-0D11-4800-92D6-2DCBD7A22BC2}", {{u"tsNone", 0}, {u"tsAuto", 1}, {u"tsManual", 2}}},
    {u"cvFont", "{60C58108-625D-46C2-A2DB-B728C60A6531}", {{u"cvTCVN3", 1}, {u"cvVNI", 2}, {u"cvUNICODE", 3}}},
    {u"ActionConvert", "{864A2D40-0369-4B01-A24B-C8B83A791167}", {{u"AcTcvn3ToVni", 1}, {u"AcUnicodeToTcvn3", 2}, {u"AcUnicodeToVni", 3}, {u"AcVniToUnicode", 4}, {u"AcVniToTcvn3", 5}, {u"AcTcvn3ToUnicode", 6}}},
    {u"StrInput", "{C696705A-0B34-4A0A-868F-3A2C540FC9B4}", {{u"strVNI", 1}, {u"strUNICODE", 2}, {u"strTCVN3", 3}}},
    {u"MsgButtonID", "{E29C2DE1-2959-4BB4-885B-283FF6577F54}", {{u"ID_OK", 1}, {u"ID_CANCEL", 2}, {u"ID_ABORT", 3}, {u"ID_RETRY", 4}, {u"ID_IGNORE", 5}, {u"ID_YES", 6}, {u"ID_NO", 7}, {u"ID_CLOSE", 8}, {u"ID_HELP", 9}, {u"ID_TRYAGAIN", 10}, {u"ID_CONTINUE", 11}, {u"YesToAll", 12}, {u"NoToAll", 13}, {u"ID_PROMPT", 65535}}},
    {u"TxActiveFormBorderStyle", "{B37F8EEE-F77C-4950-B49A-A730C4F7BCF7}", {{u"afbNone", 0}, {u"afbSingle", 1}, {u"afbSunken", 2}, {u"afbRaised", 3}}},
    {u"TxPrintScale", "{947B7DBD-193C-4832-8853-389FB034E1D8}", {{u"poNone", 0}, {u"poProportional", 1}, {u"poPrintToFit", 2}}},
    {u"TxMouseButton", "{41E5BA84-9B55-4F26-AF8A-CA77C20A8D00}", {{u"mbLeft", 0}, {u"mbRight", 1}, {u"mbMiddle", 2}}},
    {u"TxPopupMode", "{1F731F5D-E4B9-4E32-AF6F-18FD9F7D8CC3}", {{u"pmNone", 0}, {u"pmAuto", 1}, {u"pmExplicit", 2}}},
    {u"InputBoxButtonID", "{146AB1E3-105D-47BB-929B-9BB279F753A8}", {{u"ID_IPB_OK", 1}, {u"ID_IPB_CANCEL", 2}, {u"ID_IPB_PROMPT", 4901}, {u"ID_IPB_HELP", 4902}, {u"ID_IPB_TextEdit", 4904}}},
};

// Checks each enumeration's member values by name, and that the library lists members in
// case-insensitive alphabetical order. For TCreateOn that order is TrayBar_Clock, TrayBar_Icon,
// TrayBar_NotificationArea, XL_Formula, XL_Menubar_OnRight, Xl_Status.
TEST_F(TypeLibrary, EnumerationsWithTheirValuesInAlphabeticalOrder) {
  for (const EnumRow& row : kEnums) {
    SCOPED_TRACE(Utf8(row.name));
    ITypeInfo* info = Info(row.guid);
    ASSERT_NE(info, nullptr);
    const Attributes a = AttributesOf(info);
    EXPECT_EQ(a.kind, TKIND_ENUM);
    EXPECT_EQ(NameOf(info), Utf8(row.name));
    std::map<std::string, int> expected;
    for (const auto& [name, value] : row.members) expected[Utf8(name)] = value;
    // Comparing the counts first means every row member must appear in the library, not only a
    // matching subset.
    ASSERT_EQ(a.variables, row.members.size());
    std::vector<std::string> order;
    for (UINT i = 0; i < a.variables; ++i) {
      VARDESC* v = nullptr;
      info->GetVarDesc(i, &v);
      const std::string name = NameOf(info, v->memid);
      order.push_back(name);
      // Every enumeration constant must be stored as a 4-byte integer variant.
      EXPECT_EQ(V_VT(v->lpvarValue), VT_I4) << name;
      EXPECT_EQ(V_I4(v->lpvarValue), expected[name]) << name;
      info->ReleaseVarDesc(v);
    }
    std::vector<std::string> sorted = order;
    // _stricmp ignores case, so "XL_Formula" sorts before "Xl_Status" at the fourth letter (f
    // before s).
    std::sort(sorted.begin(), sorted.end(), [](const std::string& x, const std::string& y) {
      return _stricmp(x.c_str(), y.c_str()) < 0;
    });
    EXPECT_EQ(order, sorted);
    info->Release();
  }
}

// --- Interfaces ---

struct InterfaceRow {
  const char* name;
  const char* iid;
  const char* doc;
  // kCustom is a vtable-only interface, kDual an IDispatch interface with a vtable half, kEvents a
  // pure dispinterface whose base is not checked.
  enum Kind { kCustom, kDual, kEvents } kind;
  bool hidden;
  // Expected name of the first type the vtable interface implements; left empty for event
  // interfaces.
  const char* base;
  // Members in vtable order: "Name id kinds" separated by ";", kinds m (method), g (get), p (put),
  // r (put by reference), one vtable slot for each letter.
  const char* members;
};

// Each member entry expands into one expected slot per kind letter. "Min 104 gp" gives "Min 104 g"
// then "Min 104 p", and "Font -512 gpr" gives three slots.
const InterfaceRow kInterfaces[] = {
    {"IProgress", "{40F068C8-946E-45BC-854D-75B60B6FF349}", "Interface for Progress Object", InterfaceRow::kCustom,
     false, "IUnknown",
     "Create 101 m; Destroy 102 m; StepIt 103 m; Min 104 gp; Max 105 gp; Position 106 gp; Smooth 108 gp;"
     "Orientation 109 gp; Handle 111 g; StepBy 107 gp; Step 110 gp; Backcolor 112 gp; Barcolor 113 gp;"
     "Caption 114 gp; App 115 gp"},
    {"ITrackBar", "{861BD649-0895-4D6C-B35F-C51385770194}", "Dispatch interface for TrackBar Control",
     InterfaceRow::kDual, false, "IDispatch",
     "SetTick 201 m; Enabled -514 gp; LineSize 205 gp; Max 206 gp; Min 207 gp; Orientation 208 gp; PageSize 210 gp;"
     "Frequency 211 gp; Position 212 gp; SliderVisible 213 gp; SelEnd 214 gp; SelStart 215 gp; ThumbLength 216 gp;"
     "TickMarks 217 gp; TickStyle 218 gp; Visible 219 gp; InitiateAction 224 m; AboutBox -552 m; hWndParent 229 gp;"
     "Left 230 gp; Top 231 gp; Width 232 gp; Height 233 gp; Create 234 m; Backcolor 202 gp"},
    {"ITrackBarEvents", "{5C48CE51-A439-4B00-BBD4-37241C351C06}", "Events interface for TrackBar Control",
     InterfaceRow::kEvents, false, "", "OnChange 201 m; OnKeyPress 202 m"},
    {"ITimer", "{AAC271FC-B7F6-4903-AD28-3C0949DA4355}", "Dispatch interface for Timer Control", InterfaceRow::kDual,
     false, "IDispatch",
     "Visible 201 gp; Enabled -514 gp; InitiateAction 206 m; AboutBox -552 m; Interval 202 gp; GetTimerFunc 203 m"},
    {"ITimerEvents", "{762E4D71-3DD5-41B8-BB6E-AC89387CB806}", "Events interface for Timer Control",
     InterfaceRow::kEvents, false, "", "OnTimer 201 m"},
    {"IKavTaskPaneCOM", "{B5D9C703-7BE8-4864-B063-48CDA6A2A621}", "Dispatch interface for KavTaskPaneCOM Object",
     InterfaceRow::kDual, true, "IDTExtensibility2", "DoClick 201 m"},
    {"IKavTaskPaneClient", "{7CE166DA-914D-42A5-860D-93AF896B33BA}", "Dispatch interface for KavTaskPaneClient Control",
     InterfaceRow::kDual, false, "IDispatch",
     "Visible 201 gp; AutoScroll 202 gp; AutoSize 203 gp; AxBorderStyle 204 gp; Caption -518 gp; Backcolor -501 gp;"
     "Font -512 gpr; KeyPreview 205 gp; PixelsPerInch 206 gp; PrintScale 207 gp; Scaled 208 gp; Active 209 g;"
     "DropTarget 210 gp; HelpFile 211 gp; PopupMode 212 gp; ScreenSnap 213 gp; SnapBuffer 214 gp; DockSite 215 gp;"
     "DoubleBuffered 216 gp; AlignDisabled 217 g; MouseInClient 218 g; VisibleDockClientCount 219 g;"
     "UseDockManager 220 gp; Enabled -514 gp; ExplicitLeft 221 g; ExplicitTop 222 g; ExplicitWidth 223 g;"
     "ExplicitHeight 224 g; AlignWithMargins 225 gp; ClientHandle 227 g; ShowAuthor 226 gp; ClientHandle2 229 g;"
     "UserControl 230 gp"},
    {"IKavTaskPaneClientEvents", "{B910F5F6-8AC0-4535-87D6-B13E56388076}",
     "Events interface for KavTaskPaneClient Control", InterfaceRow::kEvents, false, "",
     "OnActivate 201 m; OnClick 202 m; OnCreate 203 m; OnDblClick 204 m; OnDestroy 205 m; OnDeactivate 206 m;"
     "OnKeyPress 207 m; OnMouseEnter 208 m; OnMouseLeave 209 m; OnPaint 210 m"},
    {"IKavTaskPane", "{E0048EAF-A7B7-4E4E-AE9D-BFFF862C33FF}", "Dispatch interface for KavTaskPane Object",
     InterfaceRow::kDual, false, "IDispatch",
     "CTP 201 g; Handle 202 g; ClientHandle 203 g; ControlHandle 204 g; Index 205 g; Parent 206 g; Name 207 g;"
     "Client 208 g; Delete 209 m; GetUserControl 210 m; RemoveUserControl 211 m; DestroyCtrlWhenRemove 212 gp;"
     "Visible 213 gp; DockPosition 214 gp; Width 215 gp; Height 216 gp"},
    {"IKavTaskPaneEvents", "{BC4E1722-A1FB-40F2-A766-86908D59D655}", "Events interface for KavTaskPane Object",
     InterfaceRow::kEvents, false, "", "OnVisible 201 m; OnDockChange 202 m"},
    {"IKavTaskPanes", "{3B961DA6-0913-4E16-AC1A-EB4330EEDE9B}", "Dispatch interface for KavTaskPanes Object",
     InterfaceRow::kDual, false, "IDispatch",
     "Add 201 m; Remove 202 m; Clear 203 m; Count 204 g; _NewEnum -4 g; Item 0 g; Application 206 gpr; IndexOf 205 m;"
     "ActiveTaskPane 207 g; lpfnGetTypeName 208 gp; ResizeWithUserControl 209 gp; Key 210 gp"},
};

// The slots a member row stands for, as "Name id kind".
std::vector<std::string> ExpectedSlots(const char* members) {
  // Splits the member text at ";", then each entry at whitespace, which also absorbs the space
  // after each ";". For example "Add 201 m; Count 204 g" yields "Add 201 m" and "Count 204 g".
  std::vector<std::string> slots;
  std::stringstream rows(members);
  std::string row;
  while (std::getline(rows, row, ';')) {
    std::stringstream fields(row);
    std::string name;
    std::string id;
    std::string kinds;
    fields >> name >> id >> kinds;
    for (char k : kinds) slots.push_back(name + " " + id + " " + k);
  }
  return slots;
}

// INVOKE_FUNC and any other invocation kind fall to 'm'.
char KindLetter(const FUNCDESC* f) {
  switch (f->invkind) {
    case INVOKE_PROPERTYGET: return 'g';
    case INVOKE_PROPERTYPUT: return 'p';
    case INVOKE_PROPERTYPUTREF: return 'r';
    default: return 'm';
  }
}

// Checks each interface's name, documentation, hidden flag and kind, its base, and each function's
// name, dispatch ID, invocation kind and vtable offset in order.
TEST_F(TypeLibrary, InterfacesWithTheirMembersInVtableOrder) {
  for (const InterfaceRow& row : kInterfaces) {
    SCOPED_TRACE(row.name);
    ITypeInfo* info = Info(row.iid);
    ASSERT_NE(info, nullptr);
    Attributes a = AttributesOf(info);
    EXPECT_EQ(NameOf(info), row.name);
    EXPECT_EQ(DocOf(info), row.doc);
    EXPECT_EQ((a.flags & TYPEFLAG_FHIDDEN) != 0, row.hidden);
    // Functions are read from the vtable view. For a dual that is the paired interface, reached
    // through the implemented-type index -1.
    ITypeInfo* vtable = info;
    if (row.kind == InterfaceRow::kCustom) {
      EXPECT_EQ(a.kind, TKIND_INTERFACE);
      EXPECT_TRUE(a.flags & TYPEFLAG_FOLEAUTOMATION);
      EXPECT_FALSE(a.flags & TYPEFLAG_FDUAL);
    } else if (row.kind == InterfaceRow::kDual) {
      EXPECT_EQ(a.kind, TKIND_DISPATCH);
      EXPECT_TRUE(a.flags & TYPEFLAG_FDUAL);
      HREFTYPE ref = 0;
      ASSERT_HRESULT_SUCCEEDED(info->GetRefTypeOfImplType(-1, &ref));
      ASSERT_HRESULT_SUCCEEDED(info->GetRefTypeInfo(ref, &vtable));
      // The attributes are reread from the vtable half, so the function count used below is that
      // interface's own count.
      a = AttributesOf(vtable);
      EXPECT_EQ(a.kind, TKIND_INTERFACE);
    } else {
      EXPECT_EQ(a.kind, TKIND_DISPATCH);
      EXPECT_FALSE(a.flags & TYPEFLAG_FDUAL);
    }
    if (row.kind != InterfaceRow::kEvents) {
      HREFTYPE base_ref = 0;
      // Implemented type 0 of a vtable interface is the interface it derives from.
      ASSERT_HRESULT_SUCCEEDED(vtable->GetRefTypeOfImplType(0, &base_ref));
      ITypeInfo* base = nullptr;
      ASSERT_HRESULT_SUCCEEDED(vtable->GetRefTypeInfo(base_ref, &base));
      EXPECT_EQ(NameOf(base), row.base);
      base->Release();
    }
    std::vector<std::string> slots;
    for (UINT i = 0; i < a.functions; ++i) {
      FUNCDESC* f = nullptr;
      ASSERT_HRESULT_SUCCEEDED(vtable->GetFuncDesc(i, &f));
      slots.push_back(NameOf(vtable, f->memid) + " " + std::to_string(f->memid) + " " + KindLetter(f));
      if (row.kind != InterfaceRow::kEvents) {
        constexpr int kSlot = sizeof(void*);  // a vtable entry
        // Offsets start after the 3 IUnknown slots for custom interfaces and after the 7 IUnknown
        // and IDispatch slots for duals, plus the 5 IDTExtensibility2 methods when that is the
        // base. Each FUNCDESC takes one pointer-sized slot, so ITrackBar's third entry, LineSize
        // get, is expected at (7+2)*8 = 72 on 64-bit.
        EXPECT_EQ(f->oVft, static_cast<SHORT>((row.kind == InterfaceRow::kCustom ? 3 : 7 + (row.base == std::string("IDTExtensibility2") ? 5 : 0) + 0) * kSlot + static_cast<int>(i) * kSlot)) << slots.back();
      }
      vtable->ReleaseFuncDesc(f);
    }
    // The comparison covers order as well as content, so reordering members in the IDL fails here.
    EXPECT_EQ(slots, ExpectedSlots(row.members));
    // The vtable half is a separate reference only for duals; for other kinds it is the same
    // object as info.
    if (vtable != info) vtable->Release();
    info->Release();
  }
}

// Function 0 of IProgress is Create, its first vtable member. It must return nothing and all of
// its 7 parameters must be optional.
TEST_F(TypeLibrary, ProgressCreateTakesOptionalArgumentsAndReturnsNothing) {
  ITypeInfo* info = Info("{40F068C8-946E-45BC-854D-75B60B6FF349}");
  ASSERT_NE(info, nullptr);
  FUNCDESC* f = nullptr;
  ASSERT_HRESULT_SUCCEEDED(info->GetFuncDesc(0, &f));
  EXPECT_EQ(f->elemdescFunc.tdesc.vt, VT_VOID);
  ASSERT_EQ(f->cParams, 7);
  for (int i = 0; i < f->cParams; ++i) EXPECT_TRUE(f->lprgelemdescParam[i].paramdesc.wParamFlags & PARAMFLAG_FOPT) << i;
  info->ReleaseFuncDesc(f);
  info->Release();
}

// The Const module is checked only for its kind and name.
TEST_F(TypeLibrary, ModuleConst) {
  ITypeInfo* info = Info("{D618DA26-C9DC-41C2-B97B-B3D67C5C9FFA}");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(AttributesOf(info).kind, TKIND_MODULE);
  EXPECT_EQ(NameOf(info), "Const");
  info->Release();
}

}  // namespace
