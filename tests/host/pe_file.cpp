/*
 * Reads a PE image from disk into a PeFile. Image holds the whole file in memory and throws
 * std::runtime_error on any read past its end. After MapSections, Image turns relative virtual
 * addresses into file offsets and reads null-terminated names. ReadPeFile checks the MZ and PE
 * signatures and picks the 32-bit or 64-bit header layout from the optional header's magic.
 * ReadDirectories then copies the machine, the DLL flag, the export tables and the names of the
 * imported DLLs. FindName searches the export names the way the loader does.
 */
#include "tests/host/pe_file.h"

#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tdl::host {
namespace {

class Image {
 public:
  // The whole file is read at once, and a file that cannot be opened throws.
  explicit Image(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    bytes_.assign(std::istreambuf_iterator<char>(in), {});
  }

  // Every read is bounds-checked. For a 100-byte file, At<uint32_t>(97) needs bytes up to 101 and
  // throws. The memcpy reads values from any alignment.
  template <typename T>
  T At(size_t offset) const {
    if (offset + sizeof(T) > bytes_.size()) throw std::runtime_error("read past the end of the file");
    T value;
    std::memcpy(&value, bytes_.data() + offset, sizeof(T));
    return value;
  }

  // Must run before Offset or TextAt, which search only the sections recorded here.
  void MapSections(size_t section_table, unsigned count) {
    for (unsigned i = 0; i < count; ++i) sections_.push_back(At<IMAGE_SECTION_HEADER>(section_table + i * sizeof(IMAGE_SECTION_HEADER)));
  }

  // A section covers the larger of its virtual and raw sizes. For example, with VirtualAddress
  // 0x1000, PointerToRawData 0x400 and size 0x200, RVA 0x1010 maps to offset 0x410. An RVA that
  // falls in no section throws.
  size_t Offset(uint32_t rva) const {
    for (const auto& s : sections_) {
      const uint32_t size = std::max(s.Misc.VirtualSize, s.SizeOfRawData);
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + size) return rva - s.VirtualAddress + s.PointerToRawData;
    }
    throw std::runtime_error("address outside every section");
  }

  // Reads one bounds-checked byte at a time, so a name that runs off the end of the file throws
  // instead of reading past the buffer.
  std::string TextAt(uint32_t rva) const {
    std::string out;
    for (size_t at = Offset(rva);; ++at) {
      const char c = At<char>(at);
      if (c == '\0') return out;
      out += c;
    }
  }

 private:
  std::vector<char> bytes_;
  std::vector<IMAGE_SECTION_HEADER> sections_;
};

}  // namespace

namespace {
// The directories of a PE32 (32-bit) or PE32+ (x64) image: the optional headers differ in size
// before their data directories.
template <typename NtHeaders>
void ReadDirectories(Image& image, const IMAGE_DOS_HEADER& dos, PeFile& pe) {
  // The section table follows the optional header at the size the file header declares, not at
  // sizeof of the struct.
  const auto nt = image.At<NtHeaders>(dos.e_lfanew);
  image.MapSections(dos.e_lfanew + offsetof(NtHeaders, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader,
                    nt.FileHeader.NumberOfSections);
  pe.machine = nt.FileHeader.Machine;
  pe.is_dll = (nt.FileHeader.Characteristics & IMAGE_FILE_DLL) != 0;

  const auto& export_dir = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (export_dir.VirtualAddress != 0) {
    const auto dir = image.At<IMAGE_EXPORT_DIRECTORY>(image.Offset(export_dir.VirtualAddress));
    pe.exports.dll_name = image.TextAt(dir.Name);
    pe.exports.ordinal_base = dir.Base;
    // Entry i belongs to ordinal Base + i.
    for (DWORD i = 0; i < dir.NumberOfFunctions; ++i)
      pe.exports.addresses.push_back(image.At<uint32_t>(image.Offset(dir.AddressOfFunctions + 4 * i)));
    for (DWORD i = 0; i < dir.NumberOfNames; ++i) {
      const auto name_rva = image.At<uint32_t>(image.Offset(dir.AddressOfNames + 4 * i));
      // Each name's ordinal is an index into the address table, parallel to the name table.
      const auto ordinal = image.At<uint16_t>(image.Offset(dir.AddressOfNameOrdinals + 2 * i));
      pe.exports.names.push_back({image.TextAt(name_rva), ordinal});
    }
  }

  const auto& import_dir = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (import_dir.VirtualAddress != 0) {
    // The descriptor array ends at the first entry whose Name is 0.
    for (size_t at = image.Offset(import_dir.VirtualAddress);; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
      const auto desc = image.At<IMAGE_IMPORT_DESCRIPTOR>(at);
      if (desc.Name == 0) break;
      pe.imported_dlls.push_back(image.TextAt(desc.Name));
    }
  }
}
}  // namespace

// The 32-bit header struct is read first only to check the signature and the magic. Both layouts
// agree on these fields up to Magic, so the check is valid for PE32+ images as well.
PeFile ReadPeFile(const std::string& path) {
  Image image(path);
  const auto dos = image.At<IMAGE_DOS_HEADER>(0);
  if (dos.e_magic != IMAGE_DOS_SIGNATURE) throw std::runtime_error("no MZ header");
  const auto nt = image.At<IMAGE_NT_HEADERS32>(dos.e_lfanew);
  if (nt.Signature != IMAGE_NT_SIGNATURE) throw std::runtime_error("not a PE image");
  PeFile pe;
  if (nt.OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
    ReadDirectories<IMAGE_NT_HEADERS32>(image, dos, pe);
  } else if (nt.OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
    ReadDirectories<IMAGE_NT_HEADERS64>(image, dos, pe);
  } else {
    throw std::runtime_error("neither a PE32 nor a PE32+ image");
  }
  return pe;
}

// Binary search with strcmp. It finds a name only when the names are sorted in ascending byte
// order. For names [A, B, C] and "C": middle 1 ("B") compares low, so low becomes 2; middle 2
// matches and the function returns 2. The result is an index into names, not an ordinal.
int FindName(const PeExports& exports, const std::string& name) {
  int low = 0;
  int high = static_cast<int>(exports.names.size()) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int c = std::strcmp(exports.names[middle].name.c_str(), name.c_str());
    if (c == 0) return middle;
    if (c > 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return -1;
}

}  // namespace tdl::host
