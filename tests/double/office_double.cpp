/*
 * Sets up an Excel application of the given version with workbook Book1 and its default sheets,
 * closes it when destroyed, and finds active-workbook sheets by name.
 */
#include "tests/double/office_double.h"

#include <stdexcept>

namespace tdl::office {

OfficeDouble::OfficeDouble(int version) : app_(MakeShared<ExcelApplication>(version)) {
  app_->AddWorkbook(u"Book1", app_->DefaultSheets());
}

OfficeDouble::~OfficeDouble() { app_->Close(); }

Worksheet& OfficeDouble::Sheet(std::u16string_view name) const {
  Worksheet* sheet = Book().FindSheet(name);
  // A name not in the active workbook throws instead of returning a null reference.
  if (sheet == nullptr) throw std::invalid_argument("no such sheet");
  return *sheet;
}

}  // namespace tdl::office
