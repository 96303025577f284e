/*
 * Keeps a workbook's defined names in a flat list in DefinedNames, where each entry is either an
 * area of a sheet or a literal formula, and exposes them through the Names collection and Name
 * objects. Names::Add parses RefersTo or RefersToR1C1 text into an entry and stores it through
 * Define, which overwrites an existing name of the same scope in place. Item and Count work on the
 * list that InOrder returns, sorted by full name. Each Name object holds a shared pointer to its
 * entry and checks on every access that the entry is still listed, so a deleted name raises
 * instead of giving stale values.
 */
#include "tests/double/excel_names.h"

#include <algorithm>
#include <cwchar>

#include "tests/double/joined_text.h"
#include "tests/double/excel_range.h"
#include "tests/double/excel_workbook.h"
#include "tests/double/excel_worksheet.h"

namespace tdl::office {
namespace {

// Excel lists names by their full names ("Sheet2!Local" after "Gamma"), letter case not counting.
bool LessByName(const std::shared_ptr<DefinedName>& a, const std::shared_ptr<DefinedName>& b) {
  const std::u16string first = a->FullName();
  const std::u16string second = b->FullName();
  // CompareStringOrdinal with its case flag set to TRUE ignores letter case, so "alpha" sorts
  // before "Beta"; names that compare equal return CSTR_EQUAL, which is not "less", so stable_sort
  // keeps them in insertion order.
  return CompareStringOrdinal(reinterpret_cast<LPCWCH>(first.data()), static_cast<int>(first.size()),
                              reinterpret_cast<LPCWCH>(second.data()), static_cast<int>(second.size()),
                              TRUE) == CSTR_LESS_THAN;
}

std::u16string Address(const DefinedName& name, ReferenceStyle style) {
  AddressForm form;
  form.style = style;
  // The prefix names the sheet that the area lies on, which need not be the scope sheet: a
  // workbook name over Sheet2 still reads with a Sheet2 prefix.
  return Join(u"=", SheetPrefix(u"", name.sheet->Name()), FormatArea(name.area, form, name.sheet->Size()));
}

// A formula that is a number or a quoted text; the double keeps such names as they are written.
bool IsConstantFormula(std::u16string_view body) {
  // Any text that begins and ends with a quote counts, whatever lies between; a lone quote
  // character fails the size check and goes on to number parsing.
  if (body.size() >= 2 && body.front() == u'"' && body.back() == u'"') return true;
  if (body.empty()) return false;
  // wcstod needs a null-terminated wide string, so each char16_t unit is widened into a
  // std::wstring.
  const std::wstring wide(body.begin(), body.end());
  wchar_t* end = nullptr;
  std::wcstod(wide.c_str(), &end);
  // The text is a constant only when wcstod consumed every character: "5" and "1e3" pass, while
  // "5x" stops early and fails.
  return end == wide.c_str() + wide.size();
}

}  // namespace

// Only local names carry the sheet prefix; a workbook name's full name is its bare name.
std::u16string DefinedName::FullName() const { return scope ? Join(SheetPrefix(u"", scope->Name()), name) : name; }
std::u16string DefinedName::RefersTo() const { return IsReference() ? Address(*this, ReferenceStyle::A1) : formula; }
std::u16string DefinedName::RefersToR1C1() const {
  return IsReference() ? Address(*this, ReferenceStyle::R1C1) : formula;
}

std::shared_ptr<DefinedName> DefinedNames::Define(DefinedName name) {
  // Matching is by name and exact scope, so a local name and a workbook name with the same text
  // are kept as two entries. The existing shared entry is updated in place, so Name objects that
  // already hold it see the new reference.
  if (std::shared_ptr<DefinedName> existing = Find(name.name, name.scope.Get())) {
    existing->sheet = std::move(name.sheet);
    existing->area = name.area;
    existing->formula = std::move(name.formula);
    return existing;
  }
  // A new name goes to the end of the list; sorting happens only when InOrder is called.
  names_.push_back(std::make_shared<DefinedName>(std::move(name)));
  return names_.back();
}

std::shared_ptr<DefinedName> DefinedNames::Find(std::u16string_view name, const Worksheet* scope) const {
  for (const std::shared_ptr<DefinedName>& n : names_) {
    if (n->scope.Get() == scope && SameName(n->name, name)) return n;
  }
  return nullptr;
}

std::shared_ptr<DefinedName> DefinedNames::Lookup(std::u16string_view text, const Worksheet* from) const {
  // Text containing "!" can only match a local name by its full name, so "Sheet1!Total" never
  // finds a workbook name called Total.
  if (text.find(u'!') != std::u16string_view::npos) {
    for (const std::shared_ptr<DefinedName>& n : names_) {
      if (n->scope && SameName(n->FullName(), text)) return n;
    }
    return nullptr;
  }
  // The local name is tried first, so when seen from that sheet a sheet's local name hides a
  // workbook name of the same name.
  if (from != nullptr) {
    if (std::shared_ptr<DefinedName> local = Find(text, from)) return local;
  }
  return Find(text, nullptr);
}

bool DefinedNames::Remove(const DefinedName& name) {
  // Matching is by the identity of the entry, not by name, so a copy with equal fields is not
  // removed; the method returns false when the entry is not listed.
  const auto found =
      std::find_if(names_.begin(), names_.end(), [&](const std::shared_ptr<DefinedName>& n) { return n.get() == &name; });
  if (found == names_.end()) return false;
  names_.erase(found);
  return true;
}

std::vector<std::shared_ptr<DefinedName>> DefinedNames::InOrder(const Worksheet* scope) const {
  std::vector<std::shared_ptr<DefinedName>> listed;
  for (const std::shared_ptr<DefinedName>& n : names_) {
    // A null scope lists every name, workbook and local alike; a given scope lists only that
    // sheet's local names, so a worksheet's Names never includes workbook names.
    if (scope == nullptr || n->scope.Get() == scope) listed.push_back(n);
  }
  std::stable_sort(listed.begin(), listed.end(), LessByName);
  return listed;
}

Names::Names(Shared<ExcelApplication> app, Shared<Workbook> book, Shared<Worksheet> scope)
    : ExcelObject<Names>(std::move(app)), book_(std::move(book)), scope_(std::move(scope)) {}

const std::vector<Member<Names>>& Names::Members() {
  using N = Names;
  static const std::vector<Member<N>> members = {
      {.name = u"Application", .id = 0x94, .get = &N::GetApplication},
      {.name = u"Parent", .id = 0x96, .get = &N::GetParent},
      {.name = u"Count", .id = 0x76, .get = &N::GetCount},
      {.name = u"Add", .id = 0xB5,
       .parameters = {u"Name", u"RefersTo", u"Visible", u"MacroType", u"ShortcutKey", u"Category", u"NameLocal",
                      u"RefersToLocal", u"CategoryLocal", u"RefersToR1C1", u"RefersToR1C1Local"},
       .call = &N::Add},
      {.name = u"Item", .id = 0xAA, .parameters = {u"Index", u"IndexLocal", u"RefersTo"}, .call = &N::Item},
      {.name = u"_Default", .id = DISPID_VALUE, .parameters = {u"Index", u"IndexLocal", u"RefersTo"},
       .call = &N::Item},
  };
  return members;
}

// Recomputed on every call, so numeric indexes follow the current sorted order, not the order in
// which names were added.
std::vector<std::shared_ptr<DefinedName>> Names::Listed() const { return book_->Names().InOrder(scope_.Get()); }

VARIANT Names::GetCount(const Arguments&) { return LongValue(static_cast<LONG>(Listed().size())); }

VARIANT Names::GetParent(const Arguments&) {
  // A worksheet's collection reports the sheet as its parent; the workbook's collection reports
  // the workbook.
  return scope_ ? ObjectValue(scope_.Get()) : ObjectValue(book_.Get());
}

VARIANT Names::Add(const Arguments& args) {
  // Name (position 0) wins over NameLocal (position 6); when both are absent, the empty text is
  // what gets validated.
  const std::u16string name = args.Has(0) ? args.Text(0, u"") : args.Text(6, u"");
  if (!IsValidDefinedName(name, App().Size())) RaiseAutomationError(u"The name that you entered is not valid.");
  // The R1C1 arguments are checked first, so when both RefersTo and RefersToR1C1 are given, the
  // R1C1 text is used; style switches to A1 only in the RefersTo branch.
  ReferenceStyle style = ReferenceStyle::R1C1;
  std::u16string formula;
  if (args.Has(9) || args.Has(10)) {
    formula = args.Has(9) ? args.Text(9, u"") : args.Text(10, u"");
  } else if (args.Has(1) || args.Has(7)) {
    style = ReferenceStyle::A1;
    formula = args.Has(1) ? args.Text(1, u"") : args.Text(7, u"");
  } else {
    // A name with neither RefersTo form raises the object-defined error.
    RaiseObjectDefinedError();
  }
  DefinedName entry;
  entry.name = name;
  entry.scope = scope_;
  // Inner quotes are doubled: the text ab"c becomes the formula ="ab""c", and empty text becomes
  // ="".
  if (formula.empty() || formula.front() != u'=') {
    // Without "=" the text is a text constant.
    std::u16string quoted = u"=\"";
    for (char16_t c : formula) quoted += c == u'"' ? std::u16string(u"\"\"") : std::u16string(1, c);
    entry.formula = Join(quoted, u"\"");
  } else {
    const std::u16string_view body = std::u16string_view(formula).substr(1);
    AddressForm form;
    form.style = style;
    // A parse that fails is not yet an error, because the body may still be a number or a quoted
    // text.
    if (const auto parsed = ParseReference(body, form, App().Size())) {
      // A workbook qualifier must name this same workbook, letter case not counting.
      if (!parsed->workbook.empty() && !SameName(parsed->workbook, book_->Name())) {
        RaiseAutomationError(u"The double keeps a name's reference inside the name's own workbook.");
      }
      // An unqualified reference lands on the collection's sheet for a worksheet's Names, and
      // otherwise on whichever sheet is active when Add runs; a qualified sheet that the workbook
      // lacks gives a null pointer and raises.
      Worksheet* sheet = parsed->qualified ? book_->FindSheet(parsed->sheet)
                                           : (scope_ ? scope_.Get() : &book_->ActiveSheet());
      if (sheet == nullptr) RaiseAutomationError(u"There is a problem with this formula.");
      entry.sheet = Shared<Worksheet>::From(sheet);
      entry.area = parsed->area;
    } else if (IsConstantFormula(body)) {
      entry.formula = formula;
    } else {
      RaiseAutomationError(u"There is a problem with this formula.");
    }
  }
  // The new Name wraps the stored entry returned by Define rather than the local copy, so it sees
  // later redefinition and deletion.
  return ObjectValue(MakeShared<Name>(Shared<ExcelApplication>::From(&App()), book_, book_->Names().Define(entry)).Get());
}

VARIANT Names::Item(const Arguments& args) {
  const std::vector<std::shared_ptr<DefinedName>> listed = Listed();
  std::shared_ptr<DefinedName> found;
  // Index (0) takes precedence over IndexLocal (1); RefersTo (2) is consulted only when neither is
  // given.
  const size_t by = args.Has(0) ? 0 : 1;
  if (args.Has(by)) {
    const VARIANT& index = *args.Find(by);
    if (V_VT(&index) == VT_BSTR) {
      const std::u16string text = TextOf(V_BSTR(&index));
      // A text index is looked up in exactly this collection's scope; only the workbook's
      // collection, which has no scope, also accepts a full name like "Sheet1!Local" through
      // Lookup.
      found = book_->Names().Find(text, scope_.Get());
      if (!found && !scope_) found = book_->Names().Lookup(text, nullptr);
    } else {
      const LONG number = args.Long(by, 0);
      // A number counts from 1 into the sorted list; an index out of range leaves found empty and
      // raises the object-defined error below, not DISP_E_BADINDEX.
      if (number >= 1 && static_cast<size_t>(number) <= listed.size()) found = listed[static_cast<size_t>(number - 1)];
    }
  } else if (args.Has(2)) {
    const std::u16string refers_to = args.Text(2, u"");
    // Every match overwrites found, so when several names refer to the same text, the last one in
    // sort order is returned; the comparison uses the A1 form.
    for (const std::shared_ptr<DefinedName>& n : listed) {
      if (SameName(n->RefersTo(), refers_to)) found = n;
    }
  } else {
    throw DispatchFault{DISP_E_PARAMNOTOPTIONAL};
  }
  if (!found) RaiseObjectDefinedError();
  return ObjectValue(MakeShared<Name>(Shared<ExcelApplication>::From(&App()), book_, found).Get());
}

Name::Name(Shared<ExcelApplication> app, Shared<Workbook> book, std::shared_ptr<DefinedName> entry)
    : ExcelObject<Name>(std::move(app)), book_(std::move(book)), entry_(std::move(entry)) {}

const std::vector<Member<Name>>& Name::Members() {
  using N = Name;
  static const std::vector<Member<N>> members = {
      {.name = u"Application", .id = 0x94, .get = &N::GetApplication},
      {.name = u"Parent", .id = 0x96, .get = &N::GetParent},
      {.name = u"Name", .id = 0x6E, .get = &N::GetName},
      {.name = u"_Default", .id = DISPID_VALUE, .get = &N::GetRefersTo},
      {.name = u"Value", .id = 0x6, .get = &N::GetRefersTo},
      {.name = u"RefersTo", .id = 0x3AA, .get = &N::GetRefersTo},
      {.name = u"RefersToR1C1", .id = 0x3AD, .get = &N::GetRefersToR1C1},
      {.name = u"RefersToRange", .id = 0x488, .get = &N::GetRefersToRange},
      {.name = u"Delete", .id = 0x75, .call = &N::Delete},
  };
  return members;
}

// A deleted name's object fails as Excel's does.
const DefinedName& Name::Entry() const {
  // The search runs over the whole workbook list, local names included, so a Name object of a
  // local name stays valid until that entry is removed.
  const auto listed = book_->Names().InOrder(nullptr);
  if (std::find(listed.begin(), listed.end(), entry_) == listed.end()) RaiseObjectDefinedError();
  return *entry_;
}

VARIANT Name::GetName(const Arguments&) { return TextValue(Entry().FullName()); }
VARIANT Name::GetRefersTo(const Arguments&) { return TextValue(Entry().RefersTo()); }
VARIANT Name::GetRefersToR1C1(const Arguments&) { return TextValue(Entry().RefersToR1C1()); }

VARIANT Name::GetRefersToRange(const Arguments&) {
  const DefinedName& entry = Entry();
  // Only a name that refers to an area has a range; a name holding a constant formula raises.
  if (!entry.IsReference()) RaiseObjectDefinedError();
  return ObjectValue(MakeShared<Range>(entry.sheet, entry.area).Get());
}

VARIANT Name::GetParent(const Arguments&) {
  // Entry() runs first, so a deleted name raises before its scope is read.
  return Entry().scope ? ObjectValue(entry_->scope.Get()) : ObjectValue(book_.Get());
}

VARIANT Name::Delete(const Arguments&) {
  // Entry() raises for a name that was already deleted, so a second Delete fails instead of
  // returning true.
  book_->Names().Remove(Entry());
  return BoolValue(true);
}

}  // namespace tdl::office
