// Source texts, key=value pairs, connection texts and password masking on arbitrary text: no
// crash, no read outside the text, and the pieces handed back come from the text given.
#include <array>
#include <string>

#include "sql/core/connection_string.h"
#include "sql/core/connection_text_mask.h"
#include "sql/core/property_value.h"
#include "sql/core/source_text.h"
#include "sql/core/sql_text_ops.h"
#include "tests/fuzz/sql_fuzz_input.h"

namespace {

using namespace tdl;

// Answers existence questions from two bits of the input, whatever the path.
class FuzzedPaths : public PathProbe {
 public:
  explicit FuzzedPaths(std::uint8_t bits) : bits_(bits) {}
  bool FileExists(std::u16string_view) const override { return (bits_ & 1) != 0; }
  bool FolderExists(std::u16string_view) const override { return (bits_ & 2) != 0; }

 private:
  std::uint8_t bits_;
};

class NoProfiles : public DbKeyProfileReader {
 public:
  DatabaseKind ReadDbKeyProfile(ADBKey& profile, std::u16string_view key, bool) override {
    profile.ConnText = key;
    return DatabaseKind::None;
  }
};

bool Contains(std::u16string_view text, std::u16string_view piece) {
  return text.find(piece) != std::u16string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SqlFuzzInput input(data, size);
  const std::uint8_t switches = input.Byte();
  const std::size_t keyLength = input.Byte() % 8;
  const std::u16string text = input.RestAsText();

  // A key cut from the text itself finds something whenever a ";" follows it.
  const std::u16string key = text.substr(0, keyLength);
  const std::u16string value = GetPropertyValue(text, key);
  fuzz::Check(Contains(text, value));
  fuzz::Check(sqltext::Trim(value).size() == value.size());
  for (std::u16string_view fixedKey : {u"DBKEY", u"FILE", u"ODBC"}) {
    fuzz::Check(Contains(text, GetPropertyValue(text, fixedKey)));
  }

  const ClassifiedSource classified = ClassifySourceText(text);
  if (classified.Form == SourceForm::OdbcText) fuzz::Check(Contains(text, classified.Value));
  const std::u16string extension(PathExtension(classified.Value));
  fuzz::Check(Contains(classified.Value, extension) && Contains(classified.Value, FolderPart(classified.Value)));
  FileFormatOfExtension(extension);

  ServerSettings server = MakeServerSettings(u"Srv", u"sa", key, (switches & 4) != 0);
  FuzzedPaths paths(switches);
  NoProfiles profiles;
  const ConnectionEnvironment environment{server, (switches & 8) != 0, paths, &profiles};
  const BuiltConnection built = BuildConnectionString(text, key, (switches & 16) != 0, environment);
  fuzz::Check(built.Kind != DatabaseKind::None || (built.Text.empty() || classified.Form == SourceForm::DbKeyProfile));

  const std::u16string masked = MaskConnectionPasswords(built.Text);
  fuzz::Check(MaskConnectionPasswords(masked) == masked);
  const std::u16string maskedText = MaskConnectionPasswords(text);
  fuzz::Check(MaskConnectionPasswords(maskedText) == maskedText);
  return 0;
}
