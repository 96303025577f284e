// The export table of the built files against their catalogues, and what the Wine loader finds in
// them by name and by ordinal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/host/pe_file.h"
#include "tests/host/vba_host.h"

namespace {

using tdl::host::kOcxName;

using tdl::host::FindName;
using tdl::host::PeFile;
using tdl::host::ReadPeFile;

struct Row {
  unsigned ordinal;
  std::string name;
  std::string function;  // "-" while not built
  bool byname;
};

std::vector<Row> ReadCatalogue(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot open " << path;
  std::vector<Row> rows;
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, std::min(line.find('#'), line.find('|')));
    std::istringstream fields(line);
    Row r{};
    std::string flag;
    if (!(fields >> r.ordinal >> r.name >> r.function)) continue;
    fields >> flag;
    r.byname = flag == "byname";
    rows.push_back(r);
  }
  return rows;
}

std::vector<Row> Built(const std::vector<Row>& rows) {
  std::vector<Row> out;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(out), [](const Row& r) { return r.function != "-"; });
  return out;
}

// The row that a lookup by `name` must reach: the flagged one, or any row of the (one) function.
const Row& ByNameTarget(const std::vector<Row>& built, const std::string& name) {
  const Row* first = nullptr;
  for (const Row& r : built) {
    if (r.name != name) continue;
    if (r.byname) return r;
    if (first == nullptr) first = &r;
  }
  return *first;
}

// Checks one built file against its catalogue.
void CheckTable(const std::string& file, const std::string& catalogue, const std::string& dll_name) {
  const PeFile pe = ReadPeFile(file);
  const std::vector<Row> all = ReadCatalogue(catalogue);
  const std::vector<Row> built = Built(all);
  ASSERT_FALSE(built.empty());

#if defined(_WIN64)
  EXPECT_EQ(pe.machine, IMAGE_FILE_MACHINE_AMD64) << "an x64 image";
#else
  EXPECT_EQ(pe.machine, IMAGE_FILE_MACHINE_I386) << "a 32-bit x86 image";
#endif
  EXPECT_TRUE(pe.is_dll);
  EXPECT_EQ(pe.exports.dll_name, dll_name);
  EXPECT_EQ(pe.exports.ordinal_base, 1u);

  // Addresses: every built ordinal has one; rows of one function share it; no other ordinal has one.
  std::map<std::string, uint32_t> address_of_function;
  std::set<unsigned> built_ordinals;
  for (const Row& r : built) {
    built_ordinals.insert(r.ordinal);
    ASSERT_LT(r.ordinal - 1, pe.exports.addresses.size()) << r.name;
    const uint32_t address = pe.exports.addresses[r.ordinal - 1];
    EXPECT_NE(address, 0u) << r.name << " at " << r.ordinal;
    auto [it, inserted] = address_of_function.emplace(r.function, address);
    EXPECT_EQ(it->second, address) << r.function << " must be one function at all its ordinals";
  }
  std::set<uint32_t> distinct;
  for (const auto& [function, address] : address_of_function) distinct.insert(address);
  EXPECT_EQ(distinct.size(), address_of_function.size()) << "different functions share an address";
  for (size_t i = 0; i < pe.exports.addresses.size(); ++i) {
    if (!built_ordinals.count(static_cast<unsigned>(i + 1))) {
      EXPECT_EQ(pe.exports.addresses[i], 0u) << "ordinal " << i + 1;
    }
  }

  // Names: one per built row, sorted in byte order, each naming its own ordinal.
  std::multiset<std::pair<std::string, unsigned>> expected, actual;
  for (const Row& r : built) expected.insert({r.name, r.ordinal});
  for (const auto& n : pe.exports.names) actual.insert({n.name, n.ordinal + 1});
  EXPECT_EQ(actual, expected);
  EXPECT_TRUE(std::is_sorted(pe.exports.names.begin(), pe.exports.names.end(),
                             [](const auto& a, const auto& b) { return a.name < b.name; }));

  // The loader's binary search meets the right row for every name.
  for (const Row& r : built) {
    const int at = FindName(pe.exports, r.name);
    ASSERT_GE(at, 0) << r.name;
    const Row& target = ByNameTarget(built, r.name);
    EXPECT_EQ(pe.exports.addresses[pe.exports.names[at].ordinal], address_of_function[target.function]) << r.name;
    if (target.byname) {
      EXPECT_EQ(pe.exports.names[at].ordinal + 1, target.ordinal) << r.name;
    }
  }
}

TEST(ExportTable, TandeloMatchesCatalogue) { CheckTable(kOcxName, "exports.catalogue", kOcxName); }

TEST(ExportTable, RepeatedNamesCaseMatchesCatalogue) {
  CheckTable("dupnames.dll", "dupnames.catalogue", "dupnames.dll");
}

TEST(ExportTable, CatalogueListsEveryOrdinalOnce) {
  const std::vector<Row> rows = ReadCatalogue("exports.catalogue");
  std::set<unsigned> ordinals;
  for (const Row& r : rows) EXPECT_TRUE(ordinals.insert(r.ordinal).second) << "ordinal " << r.ordinal;
  const std::set<unsigned> unused = {1, 3, 4, 5, 6, 7, 8, 27, 32};
  for (unsigned o = 1; o <= 150; ++o) EXPECT_EQ(ordinals.count(o), unused.count(o) ? 0u : 1u) << "ordinal " << o;
}

TEST(ExportTable, ImportsOnlySystemDlls) {
  const PeFile pe = ReadPeFile(kOcxName);
  const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll",   "advapi32.dll",
                                        "ole32.dll",    "oleaut32.dll", "shell32.dll", "comctl32.dll",
                                        "comdlg32.dll", "msvcrt.dll",   "ntdll.dll",   "odbccp32.dll"};
  ASSERT_FALSE(pe.imported_dlls.empty());
  for (std::string dll : pe.imported_dlls) {
    std::transform(dll.begin(), dll.end(), dll.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(system.count(dll)) << "imports " << dll;
  }
}

// What the Wine loader gives for names and ordinals: the same code for every ordinal of one
// function, and the flagged row for a name given to two different functions.
TEST(ExportLookup, RepeatedNamesOnWine) {
  HMODULE dll = LoadLibraryW(L"dupnames.dll");
  ASSERT_NE(dll, nullptr);
  auto run = [](FARPROC p) { return p == nullptr ? -1 : reinterpret_cast<int(__stdcall*)()>(reinterpret_cast<void*>(p))(); };
  EXPECT_EQ(run(GetProcAddress(dll, "Twice")), 37);
  EXPECT_EQ(run(GetProcAddress(dll, MAKEINTRESOURCEA(3))), 37);
  EXPECT_EQ(run(GetProcAddress(dll, MAKEINTRESOURCEA(7))), 37);
  EXPECT_EQ(run(GetProcAddress(dll, "Clash")), 9) << "a lookup by name reaches the flagged ordinal";
  EXPECT_EQ(run(GetProcAddress(dll, MAKEINTRESOURCEA(5))), 5) << "the other is reached by ordinal";
  EXPECT_EQ(run(GetProcAddress(dll, MAKEINTRESOURCEA(9))), 9);
  for (const char* name : {"Alpha", "Omega", "Zed"}) EXPECT_NE(GetProcAddress(dll, name), nullptr) << name;
  EXPECT_EQ(GetProcAddress(dll, MAKEINTRESOURCEA(4)), nullptr) << "unused ordinals stay empty";
  FreeLibrary(dll);
}

TEST(ExportLookup, TandeloNamesReachTheirOrdinalsOnWine) {
  const std::vector<Row> built = Built(ReadCatalogue("exports.catalogue"));
  for (const Row& r : built) {
    EXPECT_EQ(tdl::host::Export(r.name.c_str()), tdl::host::Export(static_cast<WORD>(ByNameTarget(built, r.name).ordinal)))
        << r.name;
  }
}

}  // namespace
