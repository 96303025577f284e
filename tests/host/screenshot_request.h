// With TDL_SCREENSHOT_DIR set (scripts/dialog-screenshots.sh), asks for a picture of a screen
// rectangle: writes NAME.request there and waits for NAME.png, pumping the thread's messages so
// that the windows keep painting. Without it, does nothing.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tdl::host {

// False when no picture came within 15 seconds.
inline bool RequestScreenshot(const char* name, const RECT& r) {
  const char* dir = std::getenv("TDL_SCREENSHOT_DIR");
  if (dir == nullptr || *dir == '\0') return true;
  const std::string base = std::string(dir) + "\\" + name;
  const std::string request = base + ".request";
  const std::string picture = base + ".png";
  DeleteFileA(picture.c_str());
  if (FILE* f = std::fopen((request + ".part").c_str(), "w")) {
    std::fprintf(f, "%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::fclose(f);
    MoveFileExA((request + ".part").c_str(), request.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  const DWORD start = GetTickCount();
  while (GetFileAttributesA(picture.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount() - start > 15000) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(20);
  }
  return true;
}

}  // namespace tdl::host
