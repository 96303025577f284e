#include "sql/connection_text.h"

#include "frame/variant_args.h"
#include "sql/connection_settings.h"
#include "sql/file_system_paths.h"

namespace tdl {
namespace {

// Stands in for the lookup while no reader is installed: no profile is ever found.
class NoDbKeyProfiles : public DbKeyProfileReader {
 public:
  DatabaseKind ReadDbKeyProfile(ADBKey& profile, std::u16string_view, bool) override {
    profile.ConnText.clear();
    return DatabaseKind::None;
  }
};

NoDbKeyProfiles g_noProfiles;
DbKeyProfileReader* g_profiles = &g_noProfiles;

}  // namespace

void InstallDbKeyProfileReader(DbKeyProfileReader* reader) {
  g_profiles = reader != nullptr ? reader : &g_noProfiles;
}

DbKeyProfileReader& CurrentDbKeyProfileReader() { return *g_profiles; }

std::u16string PasswordText(const VARIANT& password) {
  const VARTYPE type = V_VT(&password);
  if (type == VT_EMPTY || type == VT_NULL || type == VT_ERROR) return {};
  ArgCopy copy(password);
  return copy.Text();
}

BuiltConnection BuildConnectionString(std::u16string_view source, const VARIANT& password, bool forQueryTable) {
  const FileSystemPaths paths;
  const ConnectionEnvironment environment{CurrentServerSettings(), ExcelNoHeader(), paths, g_profiles};
  return BuildConnectionString(source, PasswordText(password), forQueryTable, environment);
}

}  // namespace tdl
