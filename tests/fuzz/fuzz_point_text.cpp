// Fuzzes the point-text and point-file readers with arbitrary text. The two point lists always
// stay parallel, and a text that reads completely reads the same after its lines are re-joined as
// a file with carriage returns.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "windows/core/point_text.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

void CheckShape(const tdl::PointReading& r) {
  Check(!r.points.x.empty(), "there is always a first point");
  Check(r.points.x.size() == r.points.y.size(), "the lists are parallel");
  Check(r.points.LastIndex() == static_cast<std::int32_t>(r.points.x.size()) - 1, "the last index");
}

std::u16string ConsumeText(FuzzedDataProvider& in) {
  // Mostly the characters that the format gives a meaning to, sometimes any code unit.
  static constexpr char16_t kAlphabet[] = u"0123456789,|\n\r-+# x";
  std::u16string text;
  while (in.remaining_bytes() > 0) {
    const auto pick = in.ConsumeIntegral<std::uint8_t>();
    text += pick < 240 ? kAlphabet[pick % (sizeof kAlphabet / sizeof kAlphabet[0] - 1)]
                       : static_cast<char16_t>(in.ConsumeIntegral<std::uint16_t>());
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::u16string text = ConsumeText(in);

  const tdl::PointReading as_text = tdl::ReadPointText(text);
  CheckShape(as_text);
  const tdl::PointReading as_file = tdl::ReadPointFile(text);
  CheckShape(as_file);

  // A complete text without empty lines, each line given a carriage return, reads the same as a file.
  if (as_text.complete && text.find(u'\r') == std::u16string::npos) {
    std::u16string file;
    bool has_empty_line = false;
    std::size_t start = 0;
    for (std::size_t end = text.find(u'\n'); end != std::u16string::npos; end = text.find(u'\n', start)) {
      has_empty_line = has_empty_line || end == start;
      file += text.substr(start, end - start) + u"\r\n";
      start = end + 1;
    }
    if (!has_empty_line) {
      const tdl::PointReading again = tdl::ReadPointFile(file);
      Check(again.complete, "the same lines read completely as a file");
      Check(again.points.x == as_text.points.x && again.points.y == as_text.points.y, "the same points");
    }
  }
  return 0;
}
