// The Application's `Workbooks` and a workbook's `Worksheets`: Count, Item by 1-based index or by
// name (DISP_E_BADINDEX when there is no such item), Item as the default member.
#pragma once

#include <string>
#include <vector>

#include "tests/double/excel_application.h"

namespace tdl::office {

class Workbooks : public ExcelObject<Workbooks> {
 public:
  explicit Workbooks(Shared<ExcelApplication> app);
  static const std::vector<Member<Workbooks>>& Members();
  std::u16string_view TypeName() const override { return u"Workbooks"; }

 private:
  VARIANT GetCount(const Arguments&);
  VARIANT Item(const Arguments& args);
  VARIANT Add(const Arguments&);
};

class Worksheets : public ExcelObject<Worksheets> {
 public:
  Worksheets(Shared<ExcelApplication> app, Shared<Workbook> book);
  static const std::vector<Member<Worksheets>>& Members();
  std::u16string_view TypeName() const override { return u"Sheets"; }

 private:
  VARIANT GetCount(const Arguments&);
  VARIANT Item(const Arguments& args);
  VARIANT GetParent(const Arguments&);

  Shared<Workbook> book_;
};

// The position (from 0) of the item that the Index argument names among items called `names`: a
// number from 1, or a name in any letter case. DISP_E_BADINDEX when it names none.
size_t CollectionIndex(const Arguments& args, const std::vector<std::u16string>& names);

}  // namespace tdl::office
