// Turns fuzzer bytes into the arguments of the SQL text tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "sql/core/sql_message_sink.h"

namespace tdl::fuzz {

class SqlFuzzInput {
 public:
  SqlFuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // One byte, or 0 when the input is used up.
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

  // The rest of the input as text. Bytes 0x80 to 0x97 stand for the words
  // the SQL text tools look for, so that the fuzzer meets them often; the
  // byte 0xFF followed by two more bytes gives any code unit, NUL and
  // surrogates included; every other byte is one code unit.
  std::u16string RestAsText() {
    static constexpr std::u16string_view kWords[] = {
        u"SELECT ", u" FROM ",   u" WHERE ",     u" HAVING ",   u" GROUP BY ", u" ORDER BY ",
        u"\r\n",    u"\n",      u"INNER JOIN ", u"LEFT JOIN ", u"RIGHT JOIN ", u"FULL JOIN ",
        u"RECNO()", u"'RECNO()'", u" AS ",       u"VTC(",       u"RANGE(",     u"FIELDIF(",
        u"VALUESTOCOLUMNS(", u"#dd/mm/yy#", u"', '", u"(",  u")",          u", "};
    static_assert(std::size(kWords) == 0x18);
    std::u16string text;
    while (pos_ < size_) {
      const std::uint8_t b = data_[pos_++];
      if (b == 0xFF && pos_ + 1 < size_) {
        text.push_back(static_cast<char16_t>(data_[pos_] | (data_[pos_ + 1] << 8)));
        pos_ += 2;
      } else if (b >= 0x80 && b < 0x80 + std::size(kWords)) {
        text.append(kWords[b - 0x80]);
      } else {
        text.push_back(static_cast<char16_t>(b));
      }
    }
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Counts the messages instead of showing them.
class CountingSink : public SqlMessageSink {
 public:
  void Show(std::u16string_view, std::u16string_view) override { ++count; }
  int count = 0;
};

// Aborts the run (and so reports the input) when an invariant fails.
inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace tdl::fuzz
