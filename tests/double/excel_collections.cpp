/*
 * Serves the Workbooks and Worksheets collections to automation, each through a static member
 * table that maps dispatch names and ids to handlers. Neither collection keeps a list of its own:
 * Count and Item read the application's workbooks or the held workbook's sheets at the moment of
 * the call. Item resolves its Index through CollectionIndex, which the query-table collections
 * also use. Add on Workbooks derives the new book's name from the current count and has the
 * application create it with its default number of sheets.
 */
#include "tests/double/excel_collections.h"

#include "tests/double/joined_text.h"
#include "tests/double/excel_workbook.h"
#include "tests/double/excel_worksheet.h"

namespace tdl::office {

size_t CollectionIndex(const Arguments& args, const std::vector<std::u16string>& names) {
  const VARIANT& index = args.Required(0);
  // A text index is matched only as a name, never converted to a number, so the text "2" looks for
  // an item called "2", not for the second item.
  if (V_VT(&index) == VT_BSTR) {
    const std::u16string wanted = TextOf(V_BSTR(&index));
    for (size_t i = 0; i < names.size(); ++i) {
      if (SameName(names[i], wanted)) return i;
    }
    throw DispatchFault{DISP_E_BADINDEX};
  }
  // Any other variant is converted to a Long by Arguments, and the index counts from 1: with three
  // names, 3 gives position 2, while 0 and 4 raise DISP_E_BADINDEX.
  const LONG number = args.Long(0, 0);
  // The check that number is at least 1 comes before the cast to size_t, so a negative index
  // cannot wrap into a large position.
  if (number < 1 || static_cast<size_t>(number) > names.size()) throw DispatchFault{DISP_E_BADINDEX};
  return static_cast<size_t>(number - 1);
}

Workbooks::Workbooks(Shared<ExcelApplication> app) : ExcelObject<Workbooks>(std::move(app)) {}

// _Default and Item share one handler, so Workbooks(1) and Workbooks.Item(1) behave alike; Parent
// answers with the application, the same as Application.
const std::vector<Member<Workbooks>>& Workbooks::Members() {
  using C = Workbooks;
  static const std::vector<Member<C>> members = {
      {.name = u"Application", .id = 0x94, .get = &C::GetApplication},
      {.name = u"Parent", .id = 0x96, .get = &C::GetApplication},
      {.name = u"Count", .id = 0x76, .get = &C::GetCount},
      {.name = u"_Default", .id = DISPID_VALUE, .parameters = {u"Index"}, .required = 1, .get = &C::Item},
      {.name = u"Item", .id = 0xAA, .parameters = {u"Index"}, .required = 1, .get = &C::Item},
      {.name = u"Add", .id = 0xB5, .parameters = {u"Template"}, .call = &C::Add},
  };
  return members;
}

VARIANT Workbooks::GetCount(const Arguments&) { return LongValue(static_cast<LONG>(App().WorkbookCount())); }

VARIANT Workbooks::Item(const Arguments& args) {
  std::vector<std::u16string> names;
  // The names are gathered afresh on each call, so a workbook added since the last call is found.
  for (size_t i = 0; i < App().WorkbookCount(); ++i) names.push_back(App().WorkbookAt(i).Name());
  return ObjectValue(&App().WorkbookAt(CollectionIndex(args, names)));
}

// A new workbook "BookN"; it becomes the active one.
VARIANT Workbooks::Add(const Arguments&) {
  // The number is the count plus one: with two workbooks open, the new one is called Book3.
  const std::u16string name = Join(u"Book", Decimal(static_cast<long>(App().WorkbookCount() + 1)));
  return ObjectValue(&App().AddWorkbook(name, App().DefaultSheets()));
}

Worksheets::Worksheets(Shared<ExcelApplication> app, Shared<Workbook> book)
    : ExcelObject<Worksheets>(std::move(app)), book_(std::move(book)) {}

const std::vector<Member<Worksheets>>& Worksheets::Members() {
  using C = Worksheets;
  static const std::vector<Member<C>> members = {
      {.name = u"Application", .id = 0x94, .get = &C::GetApplication},
      {.name = u"Parent", .id = 0x96, .get = &C::GetParent},
      {.name = u"Count", .id = 0x76, .get = &C::GetCount},
      {.name = u"_Default", .id = DISPID_VALUE, .parameters = {u"Index"}, .required = 1, .get = &C::Item},
      {.name = u"Item", .id = 0xAA, .parameters = {u"Index"}, .required = 1, .get = &C::Item},
  };
  return members;
}

VARIANT Worksheets::GetCount(const Arguments&) { return LongValue(static_cast<LONG>(book_->SheetCount())); }
// The parent is the workbook this collection was made for, not the application.
VARIANT Worksheets::GetParent(const Arguments&) { return ObjectValue(book_.Get()); }

VARIANT Worksheets::Item(const Arguments& args) {
  std::vector<std::u16string> names;
  // The sheet names are read at call time, in the workbook's own sheet order, which is also the
  // order used for numeric indexes.
  for (size_t i = 0; i < book_->SheetCount(); ++i) names.push_back(book_->SheetAt(i).Name());
  return ObjectValue(&book_->SheetAt(CollectionIndex(args, names)));
}

}  // namespace tdl::office
