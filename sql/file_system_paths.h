// The builder's questions about files and folders, answered by the file system.
//
// Header-only so that the Wine tests run this very code against real files in the test prefix.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "frame/text.h"
#include "sql/core/connection_string.h"

namespace tdl {

class FileSystemPaths : public PathProbe {
 public:
  bool FileExists(std::u16string_view path) const override {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }
  bool FolderExists(std::u16string_view path) const override {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

 private:
  // A path with a NUL inside names nothing: the system would read only the part before it.
  static DWORD Attributes(std::u16string_view path) {
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos) return INVALID_FILE_ATTRIBUTES;
    const std::u16string terminated(path);
    return GetFileAttributesW(AsWide(terminated.c_str()));
  }
};

}  // namespace tdl
