/*
 * Parses a Recordset.Find text into a field name, an operator and a typed value, then tests field
 * values against it. ParseFindCriterion stores the value as a BSTR for a quoted text, a DATE for a
 * #...# literal, or a double for anything else. Matches picks its comparison from that stored
 * type: invariant-locale, case-insensitive text comparison for a BSTR, or a numeric comparison
 * after coercing the field value to double. LIKE only handles wildcards at the ends of its
 * pattern.
 */
#include "tests/ado_standin/find_criterion.h"

#include "tests/ado_standin/connection_attributes.h"
#include "tests/ado_standin/jet_dialect.h"
#include "tests/ado_standin/sqlite_database.h"

namespace tdl::ado {
namespace {

using office::OwnedVariant;

// Any VARIANT is coerced to text under the invariant locale; a value that cannot be converted
// becomes an empty text instead of an error.
std::u16string TextOfValue(const VARIANT& v) {
  OwnedVariant text;
  if (FAILED(VariantChangeTypeEx(text.Out(), const_cast<VARIANT*>(&v), LOCALE_INVARIANT, 0, VT_BSTR))) return {};
  return office::TextOf(V_BSTR(&text.Get()));
}

// CompareStringW returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN, so subtracting
// CSTR_EQUAL turns these into a negative, zero or positive order.
int CompareText(const std::u16string& a, const std::u16string& b) {
  const int r = CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, reinterpret_cast<LPCWSTR>(a.c_str()),
                               static_cast<int>(a.size()), reinterpret_cast<LPCWSTR>(b.c_str()),
                               static_cast<int>(b.size()));
  return r - CSTR_EQUAL;
}

// Only a wildcard at the very front or back counts; one in the middle is compared literally. For
// example, "*son" drops the star and tests whether the upper-cased text ends with "SON", so
// "Jackson" matches. A lone "*" leaves an empty pattern that every text ends with.
bool Like(const std::u16string& text, std::u16string pattern) {
  const auto wild = [](char16_t c) { return c == u'*' || c == u'%'; };
  const bool head = !pattern.empty() && wild(pattern.front());
  if (head) pattern.erase(0, 1);
  const bool tail = !pattern.empty() && wild(pattern.back());
  if (tail) pattern.pop_back();
  const std::u16string t = AsciiUpper(text), p = AsciiUpper(pattern);
  if (head && tail) return t.find(p) != std::u16string::npos;
  if (head) return t.size() >= p.size() && t.compare(t.size() - p.size(), p.size(), p) == 0;
  if (tail) return t.compare(0, p.size(), p) == 0;
  return CompareText(text, pattern) == 0;
}

}  // namespace

// Any malformed part yields nothing. The field is either the bracketed name up to the first ']' or
// the run of characters up to a space or an operator character.
std::optional<FindCriterion> ParseFindCriterion(std::u16string_view text) {
  text = Trimmed(text);
  FindCriterion c;
  size_t i = 0;
  if (!text.empty() && text[0] == u'[') {
    const size_t close = text.find(u']');
    if (close == std::u16string_view::npos) return std::nullopt;
    c.field = std::u16string(text.substr(1, close - 1));
    i = close + 1;
  } else {
    while (i < text.size() && text[i] != u' ' && text[i] != u'=' && text[i] != u'<' && text[i] != u'>') ++i;
    c.field = std::u16string(text.substr(0, i));
  }
  if (c.field.empty()) return std::nullopt;
  std::u16string_view rest = Trimmed(text.substr(i));
  // Two-character operators are tried first so "<=" is not read as "<" followed by "=".
  for (std::u16string_view op : {u"<=", u">=", u"<>", u"=", u"<", u">"}) {
    if (rest.starts_with(op)) {
      c.op = std::u16string(op);
      break;
    }
  }
  if (c.op.empty()) {
    // LIKE must be followed by a space, so "LIKEx" or a bare "LIKE" is rejected.
    if (rest.size() < 5 || !SameAscii(rest.substr(0, 4), u"LIKE") || rest[4] != u' ') return std::nullopt;
    c.op = u"LIKE";
  }
  rest = Trimmed(rest.substr(c.op.size()));
  if (rest.empty()) return std::nullopt;
  VARIANT* out = c.value.Out();
  if (rest.front() == u'\'') {
    std::u16string literal;
    size_t k = 1;
    for (; k < rest.size(); ++k) {
      if (rest[k] == u'\'') {
        if (k + 1 < rest.size() && rest[k + 1] == u'\'') {
          literal += u'\'';
          ++k;
          continue;
        }
        break;
      }
      literal += rest[k];
    }
    // After the loop, k sits on the closing quote, which must be the last character.
    if (k + 1 != rest.size()) return std::nullopt;  // unclosed, or something after the closing quote
    V_VT(out) = VT_BSTR;
    V_BSTR(out) = office::NewText(literal);
  } else if (rest.front() == u'#' && rest.size() > 2 && rest.back() == u'#') {
    const auto iso = IsoDateOfJetLiteral(rest.substr(1, rest.size() - 2));
    DATE date = 0;
    if (!iso || !VariantDateOfIso(*iso, &date)) return std::nullopt;
    V_VT(out) = VT_DATE;
    V_DATE(out) = date;
  } else {
    // Anything unquoted must convert to a double, so "12.5" gives 12.5 and a bare word such as
    // Smith fails the parse.
    OwnedVariant text_value = OwnedVariant::Adopt(office::TextValue(rest));
    if (FAILED(VariantChangeTypeEx(out, const_cast<VARIANT*>(&text_value.Get()), LOCALE_INVARIANT, 0, VT_R8))) {
      return std::nullopt;
    }
  }
  // LIKE only works with a text pattern, so a date or number after LIKE is rejected.
  if (c.op == u"LIKE" && c.value.Type() != VT_BSTR) return std::nullopt;
  return c;
}

bool FindCriterion::Matches(const VARIANT& field_value) const {
  // Null and Empty never match, even with "<>".
  if (V_VT(&field_value) == VT_NULL || V_VT(&field_value) == VT_EMPTY) return false;
  if (op == u"LIKE") return Like(TextOfValue(field_value), office::TextOf(V_BSTR(&value.Get())));
  int order;
  if (value.Type() == VT_BSTR) {
    order = CompareText(TextOfValue(field_value), office::TextOf(V_BSTR(&value.Get())));
  } else {
    // Dates compare as their DATE doubles, and a date field coerces to the same scale. A field
    // value that cannot become a number makes the criterion fail rather than compare.
    OwnedVariant number;
    if (FAILED(VariantChangeTypeEx(number.Out(), const_cast<VARIANT*>(&field_value), LOCALE_INVARIANT, 0, VT_R8))) {
      return false;
    }
    const double a = V_R8(&number.Get());
    const double b = value.Type() == VT_DATE ? V_DATE(&value.Get()) : V_R8(&value.Get());
    order = a < b ? -1 : a > b ? 1 : 0;
  }
  if (op == u"=") return order == 0;
  if (op == u"<>") return order != 0;
  if (op == u"<") return order < 0;
  if (op == u">") return order > 0;
  if (op == u"<=") return order <= 0;
  // Only ">=" remains at this point.
  return order >= 0;
}

}  // namespace tdl::ado
