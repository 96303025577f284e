// The RECNO() rewrite of a select list and of a statement on arbitrary text:
// no crash, no read outside the text, a count that matches the positions,
// positions in rising order, and untouched text when nothing was rewritten.
#include "sql/core/sql_recno.h"
#include "tests/fuzz/sql_fuzz_input.h"

namespace {

void CheckRewrite(const tdl::RecNoRewrite& rewrite, const std::u16string& input) {
  using tdl::fuzz::Check;
  Check(rewrite.Count == static_cast<std::int32_t>(rewrite.Positions.size()));
  for (std::size_t i = 0; i < rewrite.Positions.size(); ++i) {
    Check(rewrite.Positions[i] >= 0);
    if (i > 0) Check(rewrite.Positions[i] > rewrite.Positions[i - 1]);
  }
  if (rewrite.Count == 0) Check(rewrite.Text == input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tdl::fuzz::SqlFuzzInput input(data, size);
  const std::u16string text = input.RestAsText();
  CheckRewrite(tdl::RewriteRecNo(text), text);
  CheckRewrite(tdl::RewriteRecNoInSql(text), text);
  return 0;
}
