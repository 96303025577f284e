// The criterion of Recordset.Find: one comparison "Field op value", with op one of = <> < > <= >=
// LIKE, the field's name as written or in [brackets], and the value a text in single quotes (''
// inside for one quote), a date between # signs, or a number. Texts compare without regard to
// letter case, as Jet compares them; LIKE takes * or % at either end of its pattern.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <optional>
#include <string>
#include <string_view>

#include "tests/double/owned_variant.h"

namespace tdl::ado {

struct FindCriterion {
  std::u16string field;
  std::u16string op;  // "=", "<>", "<", ">", "<=", ">=", "LIKE"
  office::OwnedVariant value;
  // Whether a field's value satisfies the criterion (Null satisfies nothing).
  bool Matches(const VARIANT& field_value) const;
};

// Nothing when the text is not such a criterion.
std::optional<FindCriterion> ParseFindCriterion(std::u16string_view text);

}  // namespace tdl::ado
