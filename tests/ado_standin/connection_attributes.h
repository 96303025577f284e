// The attributes of an ADO connection text, read the way OLE DB and ODBC read them: pairs
// `key=value` separated by ";", keys trimmed and compared without regard to letter case, values
// trimmed. A value may be quoted: OLE DB style between double or single quotes (a doubled quote
// inside stands for one), ODBC style between braces (a doubled "}" stands for one). The first
// pair of a key wins, as with the real providers. A leading "OLEDB;" or "ODBC;" (the connection
// type that Excel query tables put in front) is dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdl::ado {

class ConnectionAttributes {
 public:
  ConnectionAttributes() = default;
  explicit ConnectionAttributes(std::u16string_view text);

  // The value of `key` (any letter case), or nothing when the text has no such pair.
  std::optional<std::u16string> Find(std::u16string_view key) const;
  // The value of `key`, or the empty text.
  std::u16string Value(std::u16string_view key) const;
  bool Has(std::u16string_view key) const { return Find(key).has_value(); }
  // Adds `key=value` unless the key is already there.
  void AddMissing(std::u16string_view key, std::u16string_view value);

  struct Pair {
    std::u16string key;
    std::u16string value;
  };
  const std::vector<Pair>& Pairs() const { return pairs_; }

 private:
  std::vector<Pair> pairs_;
};

// Letter case of ASCII letters only, for keys, names and keywords.
std::u16string AsciiUpper(std::u16string_view text);
bool SameAscii(std::u16string_view a, std::u16string_view b);
bool ContainsAscii(std::u16string_view text, std::u16string_view part);
std::u16string_view Trimmed(std::u16string_view text);

}  // namespace tdl::ado
