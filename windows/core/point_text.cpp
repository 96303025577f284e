/*
 * Parses point texts and point files into a PointList, splitting them into lines that one
 * PointCollector reads in turn. ReadPointText reads only lines ended by a line feed. ReadPointFile
 * also drops a carriage return, reads a last line that has no line feed and stops at an empty
 * line. Every coordinate goes through ParseDecimalInt32, and the first invalid one ends the
 * reading with complete set to false.
 */
#include "windows/core/point_text.h"

#include <utility>

namespace tdl {

namespace {

constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kItemEnd = u'|';
constexpr char16_t kCoordinateSeparator = u',';

// Collects the items of successive lines; the first item replaces the initial point (0, 0).
class PointCollector {
 public:
  // Reads the items of one line (without its line feed). False when a number is not valid; the
  // points of the line read before it are kept.
  bool ReadLine(std::u16string_view line) {
    // An empty line has no marker and adds no points.
    if (line.empty()) return true;
    std::size_t start = 1;  // the marker
    // Text after the last "|" is never read. For example, "P1,2|3,4|x" gives (1,2) and (3,4).
    for (std::size_t end = line.find(kItemEnd, start); end != std::u16string_view::npos;
         end = line.find(kItemEnd, start)) {
      if (!ReadItem(line.substr(start, end - start))) return false;
      start = end + 1;
    }
    return true;
  }

  // Moves the points out, so a collector serves for one reading only.
  PointReading Finish(bool complete) { return PointReading{std::move(points_), complete}; }

 private:
  bool ReadItem(std::u16string_view item) {
    const std::size_t separator = item.find(kCoordinateSeparator);
    const std::u16string_view x_text = item.substr(0, separator);
    const std::u16string_view y_text =
        separator == std::u16string_view::npos ? std::u16string_view{} : item.substr(separator + 1);
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!ParseDecimalInt32(x_text, x) || !ParseDecimalInt32(y_text, y)) return false;
    // The first point overwrites the (0,0) that PointList starts with, so x and y keep equal
    // lengths of at least one.
    if (first_) {
      points_.x.front() = x;
      points_.y.front() = y;
      first_ = false;
    } else {
      points_.x.push_back(x);
      points_.y.push_back(y);
    }
    return true;
  }

  PointList points_;
  bool first_ = true;
};

}  // namespace

bool ParseDecimalInt32(std::u16string_view text, std::int32_t& value) {
  bool negative = false;
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  // 2^31 is accepted only for a negative value, giving the range -2147483648 to 2147483647.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // magnitude of the smallest value
  std::int64_t magnitude = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    magnitude = magnitude * 10 + (c - u'0');
    // The limit is checked after each digit, so a long run of digits fails before the int64 could
    // overflow.
    if (magnitude > kLimit) return false;
  }
  if (!negative && magnitude == kLimit) return false;
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

PointReading ReadPointText(std::u16string_view text) {
  PointCollector collector;
  std::size_t start = 0;
  // A trailing piece without a line feed is never passed to the collector.
  for (std::size_t end = text.find(kLineFeed); end != std::u16string_view::npos; end = text.find(kLineFeed, start)) {
    if (!collector.ReadLine(text.substr(start, end - start))) return collector.Finish(false);
    start = end + 1;
  }
  return collector.Finish(true);
}

PointReading ReadPointFile(std::u16string_view contents) {
  PointCollector collector;
  while (!contents.empty()) {
    const std::size_t end = contents.find(kLineFeed);
    std::u16string_view line = contents.substr(0, end);
    // Consumes the line and its line feed, or the whole rest when there is no line feed.
    contents.remove_prefix(end == std::u16string_view::npos ? contents.size() : end + 1);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    // An empty line, a bare "\r" included, ends the reading as complete.
    if (line.empty()) break;
    if (!collector.ReadLine(line)) return collector.Finish(false);
  }
  return collector.Finish(true);
}

}  // namespace tdl
