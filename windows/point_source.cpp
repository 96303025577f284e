/*
 * Reads point lists from text or ANSI files and hands them out either as two Long arrays or as a
 * GDI region. StorePoints checks both of the caller's array variables before building
 * replacements. CreatePointRegion turns the first point into a rectangle from the origin and cuts
 * each later point out of it.
 */
#include "windows/point_source.h"

#include <string_view>
#include <vector>

#include "frame/com_handles.h"
#include "frame/core/checked_size.h"
#include "frame/safe_array_lock.h"
#include "frame/text.h"
#include "frame/variant_args.h"
#include "windows/gdi_handles.h"

namespace tdl {

namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

bool IsExistingFile(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(AsWide(path.c_str()));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The caller's array variable may be replaced: empty, or a dynamic array of Long that nothing holds.
void CheckReplaceable(SAFEARRAY* array) {
  if (array == nullptr) return;
  constexpr USHORT kNotReplaceable = FADF_AUTO | FADF_STATIC | FADF_EMBEDDED | FADF_FIXEDSIZE;
  VARTYPE type = VT_EMPTY;
  const bool long_elements = SUCCEEDED(SafeArrayGetVartype(array, &type)) ? type == VT_I4 : array->cbElements == 4;
  // An array that is locked, or whose features mark it automatic, static, embedded or fixed size,
  // cannot be swapped; when no element type is recorded, an element size of 4 counts as Long.
  if (array->cLocks != 0 || (array->fFeatures & kNotReplaceable) != 0 || !long_elements) {
    throw ComFailure{DISP_E_TYPEMISMATCH};
  }
}

SAFEARRAY* NewLongArray(const std::vector<std::int32_t>& values) {
  // A list whose byte size fails CheckedByteSize is refused before anything is allocated.
  if (!CheckedByteSize(values.size(), sizeof(LONG))) throw ComFailure{DISP_E_OVERFLOW};
  SafeArrayOwner array(SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size())));
  if (array.Get() == nullptr) throw ComFailure{E_OUTOFMEMORY};
  {
    const SafeArrayLock lock(array.Get());
    ThrowIfFailed(lock.status());
    LONG* elements = lock.elements<LONG>();
    for (std::size_t i = 0; i < values.size(); ++i) elements[i] = values[i];
  }
  return array.Release();
}

void Replace(SAFEARRAY** variable, SafeArrayOwner& array) {
  // The old array is destroyed before the variable takes the new one; if the destroy fails, the
  // exception leaves the new array with its owner.
  if (*variable != nullptr) ThrowIfFailed(SafeArrayDestroy(*variable));
  *variable = array.Release();
}

// One more than a coordinate, wrapping instead of overflowing at the largest value.
int NextCoordinate(std::int32_t value) { return static_cast<int>(static_cast<std::uint32_t>(value) + 1u); }

}  // namespace

std::optional<std::u16string> ReadAnsiTextFile(const std::u16string& path) {
  const FileHandle file(CreateFileW(AsWide(path.c_str()), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.Get() == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  DWORD read = 0;
  while (ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
  return AnsiToUnicode(bytes);
}

PointResult PointsFromText(const std::u16string& text) {
  PointReading reading = ReadPointText(text);
  // A text reading that did not complete gives last index 0, which CreatePointRegion treats as no
  // region.
  const std::int32_t last = reading.complete ? reading.points.LastIndex() : 0;
  return PointResult{std::move(reading.points), last};
}

std::optional<PointResult> PointsFromFile(const std::u16string& path) {
  const std::optional<std::u16string> contents = ReadAnsiTextFile(path);
  if (!contents) return std::nullopt;
  PointReading reading = ReadPointFile(*contents);
  const std::int32_t last = reading.points.LastIndex();
  return PointResult{std::move(reading.points), last};
}

void StorePoints(const PointList& points, SAFEARRAY** x, SAFEARRAY** y) {
  // The two variables must be distinct: with the same variable, the second Replace would destroy
  // the first new array.
  if (x == nullptr || y == nullptr || x == y) throw ComFailure{E_POINTER};
  // Both variables are checked and both arrays are built before either is replaced, so these
  // failures leave the caller's arrays as they were.
  CheckReplaceable(*x);
  CheckReplaceable(*y);
  SafeArrayOwner new_x(NewLongArray(points.x));
  SafeArrayOwner new_y(NewLongArray(points.y));
  Replace(x, new_x);
  Replace(y, new_y);
}

HRGN CreatePointRegion(const std::u16string& source) {
  PointResult read;
  // An existing file that is not a directory is read as a point file; any other source, including
  // a missing path, is parsed as point text.
  if (IsExistingFile(source)) {
    std::optional<PointResult> from_file = PointsFromFile(source);
    if (!from_file) return nullptr;
    read = std::move(*from_file);
  } else {
    read = PointsFromText(source);
  }
  if (read.last_index <= 0) return nullptr;

  const PointList& p = read.points;
  // The first point gives a rectangle from the origin: point (100, 50) makes a 100 by 50 region.
  RegionHandle region(CreateRectRgn(0, 0, p.x[0], p.y[0]));
  RegionHandle pixel(CreateRectRgn(0, 0, 1, 1));
  if (region.Get() == nullptr || pixel.Get() == nullptr) throw ComFailure{E_OUTOFMEMORY};
  for (std::int32_t i = 1; i <= read.last_index; ++i) {
    // Each point from index 1 through last_index is cut out as a one-pixel hole; NextCoordinate
    // wraps at the largest value instead of overflowing.
    SetRectRgn(pixel.Get(), p.x[i], p.y[i], NextCoordinate(p.x[i]), NextCoordinate(p.y[i]));
    if (CombineRgn(region.Get(), region.Get(), pixel.Get(), RGN_DIFF) == ERROR) throw ComFailure{E_FAIL};
  }
  return region.Release();
}

}  // namespace tdl
