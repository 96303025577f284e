/*
 * Binds the core's connection-text builders to the live settings. Each call reads the current
 * server settings and header flag afresh and makes its own FileSystemPaths, so a change made
 * through SetServerSettings shows in the next text.
 */
#include "sql/connection_text.h"

#include "frame/variant_args.h"
#include "sql/connection_settings.h"
#include "sql/db_key_profiles.h"
#include "sql/file_system_paths.h"

namespace tdl {

std::u16string PasswordText(const VARIANT& password) {
  const VARTYPE type = V_VT(&password);
  // Checked before ArgCopy, so that these three types never reach the text conversion.
  if (type == VT_EMPTY || type == VT_NULL || type == VT_ERROR) return {};
  ArgCopy copy(password);
  return copy.Text();
}

BuiltConnection BuildConnectionString(std::u16string_view source, const VARIANT& password, bool forQueryTable) {
  const FileSystemPaths paths;
  const ConnectionEnvironment environment{CurrentServerSettings(), ExcelNoHeader(), paths,
                                          &CompanionDbKeyProfileReader()};
  return BuildConnectionString(source, PasswordText(password), forQueryTable, environment);
}

DatabaseKind FinishProfileWithSettings(ADBKey& profile, bool forQueryTable) {
  const FileSystemPaths paths;
  // No profile reader is passed here, unlike the overload above, which gives the companion
  // database's reader.
  const ConnectionEnvironment environment{CurrentServerSettings(), ExcelNoHeader(), paths, nullptr};
  return FinishDbKeyProfile(profile, forQueryTable, environment);
}

}  // namespace tdl
