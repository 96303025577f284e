/*
 * Gives a workbook's state (name, save path, sheets and defined names) to automation callers
 * through the Members table, which maps each member name and dispatch ID to a getter. The workbook
 * keeps its sheets alive through Shared handles, and active_ is a plain pointer into them. The
 * Names and Worksheets objects are made new on each get, with the workbook passed in, so they read
 * the workbook's current state.
 */
#include "tests/double/excel_workbook.h"

#include "tests/double/joined_text.h"
#include "tests/double/excel_collections.h"
#include "tests/double/excel_worksheet.h"

namespace tdl::office {

Workbook::Workbook(Shared<ExcelApplication> app, std::u16string name)
    : ExcelObject<Workbook>(std::move(app)), name_(std::move(name)) {}

const std::vector<Member<Workbook>>& Workbook::Members() {
  using B = Workbook;
  // Built once, on the first call. Worksheets and Sheets share a getter, so both take the same
  // optional Index.
  static const std::vector<Member<B>> members = {
      {.name = u"Application", .id = 0x94, .get = &B::GetApplication},
      {.name = u"Parent", .id = 0x96, .get = &B::GetParent},
      {.name = u"Name", .id = 0x6E, .get = &B::GetName},
      {.name = u"FullName", .id = 0x121, .get = &B::GetFullName},
      {.name = u"Path", .id = 0x123, .get = &B::GetPath},
      {.name = u"Names", .id = 0x1BA, .get = &B::GetNames},
      {.name = u"Worksheets", .id = 0x1EE, .parameters = {u"Index"}, .get = &B::GetWorksheets},
      {.name = u"Sheets", .id = 0x1E5, .parameters = {u"Index"}, .get = &B::GetWorksheets},
      {.name = u"ActiveSheet", .id = 0x133, .get = &B::GetActiveSheet},
  };
  return members;
}

// For example, path "C:\Data" and name "Book1.xlsx" give "C:\Data\Book1.xlsx".
std::u16string Workbook::FullName() const { return path_.empty() ? name_ : Join(path_, u"\\", name_); }

Worksheet& Workbook::AddWorksheet(std::u16string name) {
  Shared<Worksheet> sheet = MakeShared<Worksheet>(Shared<ExcelApplication>::From(&App()),
                                                  Shared<Workbook>::From(this), std::move(name));
  sheets_.push_back(sheet);
  // Only the first sheet added becomes active; later additions leave the active sheet as it is.
  if (active_ == nullptr) active_ = sheet.Get();
  return *sheet;
}

Worksheet* Workbook::FindSheet(std::u16string_view name) const {
  for (const Shared<Worksheet>& sheet : sheets_) {
    if (SameName(sheet->Name(), name)) return sheet.Get();
  }
  return nullptr;
}

long Workbook::IndexOf(const Worksheet& sheet) const {
  for (size_t i = 0; i < sheets_.size(); ++i) {
    // For example, the third sheet gives 3.
    if (sheets_[i].Get() == &sheet) return static_cast<long>(i + 1);
  }
  return 0;
}

void Workbook::Close() {
  names_.Clear();
  std::vector<Shared<Worksheet>> sheets;
  // The sheets are moved out first, so the workbook already has no sheets and no active sheet
  // while each one closes. The local vector keeps them alive until the loop ends.
  sheets.swap(sheets_);
  active_ = nullptr;
  for (Shared<Worksheet>& sheet : sheets) sheet->Close();
}

VARIANT Workbook::GetName(const Arguments&) { return TextValue(name_); }
VARIANT Workbook::GetFullName(const Arguments&) { return TextValue(FullName()); }
VARIANT Workbook::GetPath(const Arguments&) { return TextValue(path_); }
VARIANT Workbook::GetParent(const Arguments&) { return ObjectValue(&App()); }
VARIANT Workbook::GetActiveSheet(const Arguments&) { return ObjectValue(active_); }

VARIANT Workbook::GetNames(const Arguments&) {
  return ObjectValue(MakeShared<office::Names>(Shared<ExcelApplication>::From(&App()), Shared<Workbook>::From(this),
                                       Shared<Worksheet>())
                         .Get());
}

VARIANT Workbook::GetWorksheets(const Arguments& args) {
  // With no Index, returns the whole collection.
  if (!args.Has(0)) {
    return ObjectValue(
        MakeShared<Worksheets>(Shared<ExcelApplication>::From(&App()), Shared<Workbook>::From(this)).Get());
  }
  std::vector<std::u16string> names;
  for (const Shared<Worksheet>& sheet : sheets_) names.push_back(sheet->Name());
  // With an Index, the sheets' names are passed in sheet order, so the index CollectionIndex
  // returns points into sheets_ directly.
  return ObjectValue(sheets_[CollectionIndex(args, names)].Get());
}

}  // namespace tdl::office
