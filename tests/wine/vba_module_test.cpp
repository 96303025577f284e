// vba/Tandelo.bas against the built library: the committed module is the generated one, every
// Declare reaches an export and pushes exactly the bytes the export removes, every catalogue row
// is declared or left out, and every Type lays its fields where the C++ record has them. The
// module is read as the VBA of the Office that loads this build reads it: VBA7, Win64 for a 64-bit
// build; the form for older VBA (#If VBA7 ... #Else) is checked against it in a 32-bit build.
#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sql/func_params_record.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/vba_host.h"
#include "vba/vba_type_layouts.h"
#include "windows/dialog_records.h"

namespace {

using tdl::host::VbaCall;

std::string ReadFile(const std::string& path) {
  // Opened in binary so CRLF ends reach the comparison and the parser unchanged.
  std::ifstream in(path, std::ios::binary);
  // A missing file records a failure and yields empty text rather than stopping the test.
  EXPECT_TRUE(in) << "cannot open " << path;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The module's logical lines: CRLF ends removed, " _" continuations joined.
std::vector<std::string> LogicalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string pending;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // The CR of a CRLF line is dropped before the continuation check.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, " _") == 0) {
      // Only the underscore is cut and its space stays, so 'Lib "x" _' followed by '    (ByVal a
      // As Long)' joins into 'Lib "x" (ByVal a As Long)' once the continuation's indent is
      // stripped.
      pending += line.substr(0, line.size() - 1);
      continue;
    }
    // The first piece keeps its own text; each later piece loses its leading spaces.
    pending += pending.empty() ? line : line.substr(line.find_first_not_of(' '));
    lines.push_back(pending);
    pending.clear();
  }
  return lines;
}

struct Parameter {
  // True only for a ByVal scalar; a ByVal array counts as not by value.
  bool by_value;
  bool array;
  std::string type;
};

struct Declare {
  std::string vba_name;
  std::string export_name;  // the alias, or the VBA name
  bool function;
  std::string result;
  std::vector<Parameter> parameters;
};

struct Module {
  std::vector<Declare> declares;
  std::set<std::string> enums;
  std::set<std::string> types;
  std::string comments;  // every comment line, joined
};

// The conditional compilation constants VBA defines: VBA7 (Office 2010 and later), Win64.
struct Constants {
  bool vba7;
  bool win64;
};
// VBA7 is always assumed; Win64 follows the pointer width of this build.
constexpr Constants kThisOffice{true, sizeof(void*) == 8};

Module ParseModule(const std::string& text, Constants constants = kThisOffice) {
  // Groups: 1 PtrSafe, 2 Function or Sub, 3 VBA name, 4 library file, 5 alias, 6 parameter list, 7
  // result type; for 'Public Declare PtrSafe Function A Lib "f" Alias "B" (ByVal x As Long) As
  // Long' they are PtrSafe, Function, A, f, B, 'ByVal x As Long', Long.
  static const std::regex kDeclare(
      R"re(^Public Declare (?:(PtrSafe) )?(Function|Sub) (\w+) Lib "([^"]+)"(?: Alias "([^"]+)")? \((.*)\)(?: As (\w+))?$)re");
  static const std::regex kIf(R"(^#If (VBA7|Win64) Then$)");
  // Optional is accepted and dropped; a parameter with neither ByVal nor ByRef leaves group 1
  // unmatched and so counts as by reference, as VBA's default is.
  static const std::regex kParameter(R"(^(?:Optional )?(?:(ByVal|ByRef) )?(\w+)(\(\))? As (\w+)$)");
  static const std::regex kEnum(R"(^Public Enum (\w+)$)");
  static const std::regex kType(R"(^Public Type (\w+)$)");
  Module module;
  struct Branch {
    bool taken;   // the #If's condition
    bool active;  // the lines now read are compiled
  };
  // A stack of open #If blocks; an #If inside a skipped block is still pushed so each #End If pops
  // its own #If.
  std::vector<Branch> branches;
  for (const std::string& line : LogicalLines(text)) {
    std::smatch m;
    if (std::regex_match(line, m, kIf)) {
      // Only VBA7 and Win64 are read as conditions; any other #If falls through to the
      // unexpected-directive check.
      const bool condition = m[1] == "VBA7" ? constants.vba7 : constants.win64;
      branches.push_back({condition, condition});
      continue;
    }
    if (line == "#Else" || line == "#End If") {
      if (branches.empty()) {
        ADD_FAILURE() << line << " without #If";
      } else if (line == "#Else") {
        // #Else turns to the other side of the nearest #If: active becomes the opposite of its
        // condition.
        branches.back().active = !branches.back().taken;
      } else {
        branches.pop_back();
      }
      continue;
    }
    if (!line.empty() && line[0] == '#') ADD_FAILURE() << "unexpected directive: " << line;
    bool compiled = true;
    // A line is compiled only if every enclosing block is active.
    for (const Branch& b : branches) compiled = compiled && b.active;
    if (!compiled) continue;
    if (!line.empty() && line[0] == '\'') {
      module.comments += line + "\n";
    } else if (std::regex_match(line, m, kEnum)) {
      module.enums.insert(m[1]);
    } else if (std::regex_match(line, m, kType)) {
      module.types.insert(m[1]);
    } else if (std::regex_match(line, m, kDeclare)) {
      // The export name is the alias when one is given, else the VBA name; the result type stays
      // empty for a Sub.
      Declare d{m[3], m[5].matched ? std::string(m[5]) : std::string(m[3]), m[2] == "Function", m[7], {}};
      EXPECT_EQ(m[1].matched, constants.vba7) << d.vba_name << ": PtrSafe exactly in the VBA7 forms";
      // A Win64 build expects the 64-bit library file, any other build the 32-bit one.
      EXPECT_EQ(m[4], constants.win64 ? "Tandelo64.ocx" : "Tandelo.ocx") << d.vba_name << ": the file of this Office";
      std::istringstream list(m[6]);
      // An empty list '()' yields no items, so a Declare without parameters gets an empty vector.
      for (std::string item; std::getline(list, item, ',');) {
        item = item.substr(item.find_first_not_of(' '));
        std::smatch p;
        EXPECT_TRUE(std::regex_match(item, p, kParameter)) << d.vba_name << ": " << item;
        d.parameters.push_back({p[1] == "ByVal" && !p[3].matched, p[3].matched, p[4]});
      }
      module.declares.push_back(d);
    } else if (line.rfind("Public Declare", 0) == 0) {
      ADD_FAILURE() << "unreadable Declare: " << line;
    }
  }
  EXPECT_TRUE(branches.empty()) << "#If without #End If";
  return module;
}

const Module& TheModule() {
  // Parsed once per process and kept; failures found while parsing are charged to whichever test
  // first asks for it.
  static const Module module = ParseModule(ReadFile("Tandelo.bas"));
  return module;
}

TEST(VbaModule, CommittedCopiesAreTheGeneratedOnes) {
  // The copies under committed/ must equal the freshly generated files byte for byte.
  EXPECT_EQ(ReadFile("committed/Tandelo.bas"), ReadFile("Tandelo.bas"))
      << "vba/Tandelo.bas is out of date: copy build/win/bin/Tandelo.bas over it";
  EXPECT_EQ(ReadFile("committed/reference.md"), ReadFile("reference.md"))
      << "docs/reference.md is out of date: copy build/win/bin/reference.md over it";
}

// In 32-bit Office the VBA7 forms and the forms for older VBA declare the same entries with the
// same arguments (LongPtr is Long there), and both sets of Types lay out alike.
TEST(VbaModule, OlderVbaFormsMatchTheVba7Forms) {
  if (sizeof(void*) == 8) GTEST_SKIP() << "older VBA is 32-bit only";
  // Both constants false selects every #Else branch.
  const Module older = ParseModule(ReadFile("Tandelo.bas"), Constants{false, false});
  ASSERT_EQ(older.declares.size(), TheModule().declares.size());
  for (size_t i = 0; i < older.declares.size(); ++i) {
    const Declare& a = older.declares[i];
    const Declare& b = TheModule().declares[i];
    EXPECT_EQ(a.vba_name, b.vba_name);
    EXPECT_EQ(a.export_name, b.export_name);
    EXPECT_EQ(a.function, b.function);
    // LongPtr is Long in 32-bit VBA, so each VBA7 LongPtr is mapped to Long before comparing;
    // declares must also come in the same order.
    EXPECT_EQ(a.result, b.result == "LongPtr" ? "Long" : b.result) << a.vba_name;
    ASSERT_EQ(a.parameters.size(), b.parameters.size()) << a.vba_name;
    for (size_t j = 0; j < a.parameters.size(); ++j) {
      EXPECT_EQ(a.parameters[j].by_value, b.parameters[j].by_value) << a.vba_name;
      EXPECT_EQ(a.parameters[j].array, b.parameters[j].array) << a.vba_name;
      EXPECT_EQ(a.parameters[j].type, b.parameters[j].type == "LongPtr" ? "Long" : b.parameters[j].type) << a.vba_name;
    }
  }
  EXPECT_EQ(older.types, TheModule().types);
  EXPECT_EQ(older.enums, TheModule().enums);
}

TEST(VbaModule, EveryDeclareNamesAnExport) {
  // A floor on the count catches a parse that silently read too few Declares.
  ASSERT_GT(TheModule().declares.size(), 80u);
  std::set<std::string> names;
  for (const Declare& d : TheModule().declares) {
    EXPECT_TRUE(names.insert(d.vba_name).second) << d.vba_name << " is declared twice";
    // GetProcAddress on the loaded library confirms that the alias, or the VBA name, is a real
    // export.
    EXPECT_NE(GetProcAddress(tdl::host::Ocx(), d.export_name.c_str()), nullptr)
        << d.vba_name << ": no export named " << d.export_name;
  }
}

struct CatalogueRow {
  unsigned ordinal;
  std::string name, function;
  bool described;
};

// A row is an ordinal, a name and a function, then an optional '|' with the VBA signature; '#'
// starts a comment.
std::vector<CatalogueRow> ReadCatalogue() {
  std::vector<CatalogueRow> rows;
  std::istringstream in(ReadFile("exports.catalogue"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t bar = line.find('|');
    // The head ends at '|' or '#', whichever comes first; std::min with npos keeps the whole line
    // when neither is present.
    std::istringstream head(line.substr(0, std::min(bar, line.find('#'))));
    CatalogueRow r{};
    // Rows whose head does not read as a number and two words are skipped.
    if (!(head >> r.ordinal >> r.name >> r.function)) continue;
    // Described when anything but spaces and bars follows the first bar: '7 Foo foo | ByVal x As
    // Long' is, '7 Foo foo |' is not.
    r.described = bar != std::string::npos && line.find_first_not_of(" |", bar) != std::string::npos;
    rows.push_back(r);
  }
  return rows;
}

TEST(VbaModule, EveryBuiltRowIsDeclaredOrLeftOut) {
  std::set<std::string> declared;
  for (const Declare& d : TheModule().declares) declared.insert(d.export_name);
  // Only comments from the "' Left out" heading onward are searched, so a name mentioned earlier
  // does not count as left out.
  const std::string left_out = TheModule().comments.substr(TheModule().comments.find("' Left out"));
  for (const CatalogueRow& r : ReadCatalogue()) {
    // A function of '-' marks a row that is not built, so it need be neither declared nor left
    // out.
    if (r.function == "-") continue;
    EXPECT_TRUE(r.described) << "ordinal " << r.ordinal << " " << r.name
                             << " is built but the catalogue gives no VBA signature for it";
    // A left-out entry must read exactly "' Name (ordinal N)", e.g. "' Foo (ordinal 7)".
    const bool is_left_out = left_out.find("' " + r.name + " (ordinal " + std::to_string(r.ordinal) + ")") !=
                             std::string::npos;
    EXPECT_TRUE(declared.count(r.name) || is_left_out)
        << "ordinal " << r.ordinal << " " << r.name << " is neither declared nor left out";
  }
}

// Every Declare called through the VBA-call host with harmless arguments made from its signature;
// the host fails the test when the export removes other than the bytes pushed. Text and value
// arguments get a Variant that has no text (an empty array), so that exports that would show a
// window fail at once; numbers and handles are 0; by-reference arguments point at fresh variables.
// A box shown all the same (an about box takes no arguments) is answered with Cancel.
class DeclaredCall {
 public:
  explicit DeclaredCall(const Declare& d) : declare_(d) {}
  // Releases whatever the callee left in the Variants and arrays; the byte buffers free
  // themselves.
  ~DeclaredCall() {
    for (VARIANT& v : variants_) VariantClear(&v);
    for (SAFEARRAY* a : arrays_) {
      if (a != nullptr) SafeArrayDestroy(a);
    }
  }

  unsigned Run() {
    VbaCall call(tdl::host::Export(declare_.export_name.c_str()));
    // A Variant result counts 4 bytes for its hidden result pointer; the total is in 32-bit
    // stdcall terms and appears only in failure messages.
    unsigned pushed = declare_.function && declare_.result == "Variant" ? 4 : 0;
    for (const Parameter& p : declare_.parameters) pushed += Push(call, p);
    // A Sub, a Variant Function and any other Function each use the host call matching their
    // return.
    if (!declare_.function) {
      call.Procedure();
    } else if (declare_.result == "Variant") {
      tdl::ScopedVariant result;
      call.IntoVariant(result.Get());
    } else {
      call.Scalar();
    }
    return pushed;
  }

 private:
  static VARIANT NoText() {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_ARRAY | VT_VARIANT;
    // Lower bound 0 and no elements give an array that holds nothing.
    V_ARRAY(&v) = SafeArrayCreateVector(VT_VARIANT, 0, 0);
    return v;
  }

  // Returns the bytes a 32-bit caller pushes: 16 for a Variant by value, 8 for Double, Currency
  // and Date, a pointer's width for LongPtr, and 4 for everything else, by-reference arguments
  // included.
  unsigned Push(VbaCall& call, const Parameter& p) {
    if (p.by_value) {
      if (p.type == "Variant") {
        variants_.push_back(NoText());
        call.Variant(variants_.back());
        return 16;
      }
      if (p.type == "Double" || p.type == "Currency" || p.type == "Date") {
        call.Double(0);
        return 8;
      }
      if (p.type == "String") {
        // A ByVal String goes as a pointer to an empty string.
        call.Pointer("");
        return 4;
      }
      if (p.type == "LongPtr") {
        call.Pointer(nullptr);
        return sizeof(void*);
      }
      call.Long(0);
      return 4;
    }
    if (p.array) {
      // A ByRef array goes as the address of a null SAFEARRAY pointer the callee may fill; the
      // destructor destroys whatever it leaves there.
      arrays_.push_back(nullptr);
      call.Pointer(&arrays_.back());
    } else if (p.type == "Variant") {
      variants_.push_back(NoText());
      call.Pointer(&variants_.back());
    } else {
      buffers_.emplace_back(256, 0);  // a record, an object variable or a number, zeroed
      call.Pointer(buffers_.back().data());
    }
    return 4;
  }

  const Declare& declare_;
  // Deques, because push_back on a deque keeps earlier elements in place, so addresses already
  // handed to the call stay valid where a vector could move them.
  std::deque<VARIANT> variants_;
  std::deque<SAFEARRAY*> arrays_;
  std::deque<std::vector<uint8_t>> buffers_;
};

bool SavedFontsKeyExists() {
  HKEY key;
  // Counts as present only if the key opens for reading; it is closed at once, since only its
  // existence matters.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Corvane\\SysFont", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The host's findings during one call, reported with the Declare they belong to.
std::vector<std::string>& HostFindings() {
  // Cleared before each Declare, so every reported finding belongs to the Declare just called.
  static std::vector<std::string> findings;
  return findings;
}

TEST(VbaModule, EveryDeclarePushesWhatItsExportRemoves) {
  // The system font exports act on the session: SaveFontSys's saved faces are removed again, and
  // RestoreFontSys is called only when there are none to put back.
  const bool fonts_saved_before = SavedFontsKeyExists();
  // Host reports are collected instead of failing at once, so each can be prefixed with its
  // Declare and pushed byte count.
  tdl::host::SetFailureReporter([](const std::string& message) { HostFindings().push_back(message); });
  for (const Declare& d : TheModule().declares) {
    if (d.vba_name == "RestoreFontSys" && SavedFontsKeyExists()) continue;
    HostFindings().clear();
    // Lives for one Declare: any message box that Declare shows is answered with Cancel.
    tdl::host::MessageBoxObserver boxes(IDCANCEL);
    DeclaredCall call(d);
    const unsigned pushed = call.Run();
    for (const std::string& finding : HostFindings()) {
      ADD_FAILURE() << d.vba_name << " (its Declare pushes " << pushed << " bytes): " << finding;
    }
    if (d.vba_name == "SaveFontSys" && !fonts_saved_before) RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Corvane\\SysFont");
  }
  // The failing reporter is put back so later tests fail directly on host reports.
  tdl::host::SetFailureReporter([](const std::string& message) { ADD_FAILURE() << message; });
}

TEST(VbaModule, UsesOnlyItsOwnEnumsAndTypes) {
  // VBA's built-in types, plus the message box enums VBA itself supplies.
  const std::set<std::string> vba_own = {"Variant", "Double", "Currency", "Date",    "Long",          "Single",
                                         "String",  "Object", "Integer",  "Boolean", "Byte",          "Any", "LongPtr",
                                         "VbMsgBoxStyle", "VbMsgBoxResult"};
  for (const Declare& d : TheModule().declares) {
    for (const Parameter& p : d.parameters) {
      EXPECT_TRUE(vba_own.count(p.type) || TheModule().enums.count(p.type) || TheModule().types.count(p.type))
          << d.vba_name << ": " << p.type;
      if (TheModule().types.count(p.type)) {
        // A Type passed by value is rejected, since VBA passes user-defined Types only by
        // reference.
        EXPECT_FALSE(p.by_value) << d.vba_name << ": a Type goes by reference";
      }
    }
  }
  // These enums must be declared by the module itself.
  for (const char* e : {"cvFont", "StrInput", "ActionConvert", "MsgButtonID", "InputBoxButtonID", "TCreateOn"}) {
    EXPECT_TRUE(TheModule().enums.count(e)) << e;
  }
}

// The C++ records' fields, by the names the VBA Types give them.
struct RecordField {
  const char* type;
  const char* field;
  size_t offset;
};

// Stringizes the C++ member as the VBA field name; entries written out in full map a differently
// named C++ member to its VBA name.
#define TDL_FIELD(vba_type, record, field) {vba_type, #field, offsetof(record, field)}
// FuncParams.Alignment has no C++ member; it is expected one byte past ArgCount's offset.
const RecordField kRecordFields[] = {
    TDL_FIELD("TMsgTimerStruct", tdl::TMsgTimerStruct, DisabledButtons),
    TDL_FIELD("TMsgTimerStruct", tdl::TMsgTimerStruct, ShowProgress),
    {"TMsgTimerStruct", "Alignment", offsetof(tdl::TMsgTimerStruct, alignment)},
    TDL_FIELD("TMsgTimerStruct", tdl::TMsgTimerStruct, Owner),
    TDL_FIELD("TMsgTimerStruct", tdl::TMsgTimerStruct, TimeOut),
    TDL_FIELD("TMsgTimerStruct", tdl::TMsgTimerStruct, StartCount),
    TDL_FIELD("TMsgTimerStruct", tdl::TMsgTimerStruct, Interval),
    TDL_FIELD("TMsgTimerStruct", tdl::TMsgTimerStruct, DefaultButton),
    TDL_FIELD("TMsgTimerStruct", tdl::TMsgTimerStruct, CounterControl),
    TDL_FIELD("TMsgTimerStruct", tdl::TMsgTimerStruct, OnTick),
    TDL_FIELD("TMsgTimerStruct", tdl::TMsgTimerStruct, ManualProgress),
    {"TMsgTimerStruct", "Reserved", offsetof(tdl::TMsgTimerStruct, reserved)},
    TDL_FIELD("TMsgBoxSetup", tdl::TMsgBoxSetup, Icon),
    TDL_FIELD("TMsgBoxSetup", tdl::TMsgBoxSetup, BackColor),
    TDL_FIELD("TMsgBoxSetup", tdl::TMsgBoxSetup, TextColor),
    TDL_FIELD("TMsgBoxSetup", tdl::TMsgBoxSetup, Font),
    TDL_FIELD("TMsgBoxSetup", tdl::TMsgBoxSetup, InputType),
    {"TMsgBoxSetup", "Alignment", offsetof(tdl::TMsgBoxSetup, alignment)},
    TDL_FIELD("TMsgBoxSetup", tdl::TMsgBoxSetup, Timer),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, CaptionOK),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, CaptionCancel),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, CaptionHelp),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, DisabledButtons),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, PasswordChar),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, BackColor),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, TextColor),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, Font),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, CenterVertical),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, CenterHorizontal),
    {"TInputBoxSetup", "Alignment", offsetof(tdl::TInputBoxSetup, alignment)},
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, Interval),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, TimeOut),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, DefaultButton),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, CounterControl),
    TDL_FIELD("TInputBoxSetup", tdl::TInputBoxSetup, OnTick),
    TDL_FIELD("FuncParams", tdl::FuncParamsRecord, Name),
    TDL_FIELD("FuncParams", tdl::FuncParamsRecord, Args),
    TDL_FIELD("FuncParams", tdl::FuncParamsRecord, ArgCount),
    {"FuncParams", "Alignment", offsetof(tdl::FuncParamsRecord, ArgCount) + 1},
    TDL_FIELD("FuncParams", tdl::FuncParamsRecord, CallText),
    TDL_FIELD("FuncParams", tdl::FuncParamsRecord, DateFormat),
    TDL_FIELD("FuncParams", tdl::FuncParamsRecord, NamePos),
};
#undef TDL_FIELD

TEST(VbaModule, TypesLayFieldsWhereTheRecordsHaveThem) {
  std::map<std::pair<std::string, std::string>, size_t> record;
  // Keyed by Type and field, so each VBA field finds its record offset.
  for (const RecordField& f : kRecordFields) record[{f.type, f.field}] = f.offset;
  std::set<std::pair<std::string, std::string>> seen;
  for (const tdl::vba::TypeField& f : tdl::vba::kTypeFields) {
    const auto key = std::make_pair(std::string(f.type), std::string(f.field));
    seen.insert(key);
    ASSERT_TRUE(record.count(key)) << f.type << "." << f.field << " has no field in the C++ record";
    EXPECT_EQ(f.offset, record[key]) << f.type << "." << f.field;
  }
  // Every VBA field has already been found in the map, so equal counts mean no record field is
  // missing from its VBA Type.
  EXPECT_EQ(seen.size(), record.size()) << "a record field has no field in its VBA Type";
  const std::map<std::string, size_t> sizes = {{"TMsgTimerStruct", sizeof(tdl::TMsgTimerStruct)},
                                               {"TMsgBoxSetup", sizeof(tdl::TMsgBoxSetup)},
                                               {"TInputBoxSetup", sizeof(tdl::TInputBoxSetup)},
                                               {"FuncParams", sizeof(tdl::FuncParamsRecord)}};
  // Each VBA Type's size must equal sizeof its C++ record, so the whole record, padding included,
  // matches.
  for (const tdl::vba::TypeSize& t : tdl::vba::kTypeSizes) {
    ASSERT_TRUE(sizes.count(t.type)) << t.type;
    EXPECT_EQ(t.size, sizes.at(t.type)) << t.type;
  }
}

}  // namespace
