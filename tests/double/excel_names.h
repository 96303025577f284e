// Defined names of the Office double: the names a workbook keeps (for the whole workbook or
// local to one sheet), the `Names` collection that adds and finds them, and the `Name` object.
//
// A name refers to a rectangular area of a sheet, or to another formula ("=5", "=\"text\"").
// `Names.Add` reads `RefersToR1C1` in R1C1 and `RefersTo` in A1; a reference without a sheet is
// on the active sheet; a text that does not begin with "=" is a text constant. The collection
// lists names in Excel's order (by full name, letter case not counting).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/double/cell_reference.h"
#include "tests/double/excel_application.h"

namespace tdl::office {

class Worksheet;

struct DefinedName {
  std::u16string name;
  Shared<Worksheet> scope;  // the sheet a local name belongs to; none for a workbook name
  Shared<Worksheet> sheet;  // the sheet of a reference; none for another formula
  CellArea area;
  std::u16string formula;   // the formula of a name that is not a reference

  bool IsReference() const { return static_cast<bool>(sheet); }
  // "Sheet1!Local" for a local name, the name itself otherwise.
  std::u16string FullName() const;
  // "=Sheet1!$A$1:$C$10" and "=Sheet1!R1C1:R10C3"; the formula itself for other formulas.
  std::u16string RefersTo() const;
  std::u16string RefersToR1C1() const;
};

class DefinedNames {
 public:
  // Adds the name, or gives an existing name of the same scope its new formula; returns it.
  std::shared_ptr<DefinedName> Define(DefinedName name);
  // A name by its own name in exactly this scope (nullptr: the workbook's).
  std::shared_ptr<DefinedName> Find(std::u16string_view name, const Worksheet* scope) const;
  // What a text means as a name seen from `from` (nullptr: from no sheet): a local name of `from`
  // first, then a workbook name; "Sheet1!Local" names a local name directly.
  std::shared_ptr<DefinedName> Lookup(std::u16string_view text, const Worksheet* from) const;
  bool Remove(const DefinedName& name);
  // In Excel's order; only the names local to `scope` when it is given.
  std::vector<std::shared_ptr<DefinedName>> InOrder(const Worksheet* scope) const;
  size_t Size() const { return names_.size(); }
  void Clear() { names_.clear(); }

 private:
  std::vector<std::shared_ptr<DefinedName>> names_;
};

// The `Names` collection of a workbook (all its names) or of a worksheet (its local names).
class Names : public ExcelObject<Names> {
 public:
  Names(Shared<ExcelApplication> app, Shared<Workbook> book, Shared<Worksheet> scope);
  static const std::vector<Member<Names>>& Members();
  std::u16string_view TypeName() const override { return u"Names"; }

 private:
  VARIANT Add(const Arguments& args);
  VARIANT Item(const Arguments& args);
  VARIANT GetCount(const Arguments&);
  VARIANT GetParent(const Arguments&);
  std::vector<std::shared_ptr<DefinedName>> Listed() const;

  Shared<Workbook> book_;
  Shared<Worksheet> scope_;
};

// One defined name.
class Name : public ExcelObject<Name> {
 public:
  Name(Shared<ExcelApplication> app, Shared<Workbook> book, std::shared_ptr<DefinedName> entry);
  static const std::vector<Member<Name>>& Members();
  std::u16string_view TypeName() const override { return u"Name"; }

 private:
  const DefinedName& Entry() const;
  VARIANT GetName(const Arguments&);
  VARIANT GetRefersTo(const Arguments&);
  VARIANT GetRefersToR1C1(const Arguments&);
  VARIANT GetRefersToRange(const Arguments&);
  VARIANT GetParent(const Arguments&);
  VARIANT Delete(const Arguments&);

  Shared<Workbook> book_;
  std::shared_ptr<DefinedName> entry_;
};

}  // namespace tdl::office
