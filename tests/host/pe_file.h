// Reads the export and import directories of a PE32 file on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tdl::host {

struct PeExports {
  std::string dll_name;
  uint32_t ordinal_base = 0;
  std::vector<uint32_t> addresses;  // by ordinal - base; 0 where the ordinal is unused
  struct Name {
    std::string name;
    uint32_t ordinal;  // biased by the base, as stored
  };
  std::vector<Name> names;  // in table order
};

struct PeFile {
  uint16_t machine = 0;
  bool is_dll = false;
  PeExports exports;
  std::vector<std::string> imported_dlls;
};

// Throws std::runtime_error when the file is not a well-formed PE32 image.
PeFile ReadPeFile(const std::string& path);

// The loader's binary search of the name table; -1 when absent.
int FindName(const PeExports& exports, const std::string& name);

}  // namespace tdl::host
