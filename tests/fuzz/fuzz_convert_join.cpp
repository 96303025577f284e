// ConvertJOIN on arbitrary text: no crash, no read outside the text, and the
// rewrite only adds pairs of parentheses and moves blanks: the balance of
// parentheses and the number of other visible characters stay the same.
#include "sql/core/sql_join.h"
#include "tests/fuzz/sql_fuzz_input.h"

namespace {

struct Shape {
  long balance = 0;
  std::size_t visible = 0;
};

Shape ShapeOf(const std::u16string& text) {
  Shape shape;
  for (char16_t c : text) {
    if (c == u'(') {
      ++shape.balance;
    } else if (c == u')') {
      --shape.balance;
    } else if (c > u' ') {
      ++shape.visible;
    }
  }
  return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tdl::fuzz::SqlFuzzInput input(data, size);
  const std::u16string sql = input.RestAsText();
  const std::u16string result = tdl::ConvertJOIN(sql);
  const Shape before = ShapeOf(sql);
  const Shape after = ShapeOf(result);
  tdl::fuzz::Check(before.balance == after.balance);
  tdl::fuzz::Check(before.visible == after.visible);
  return 0;
}
