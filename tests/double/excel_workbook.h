// A workbook of the Office double: its name and path, its worksheets and its defined names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/double/excel_application.h"
#include "tests/double/excel_names.h"

namespace tdl::office {

class Worksheet;

class Workbook : public ExcelObject<Workbook> {
 public:
  Workbook(Shared<ExcelApplication> app, std::u16string name);
  static const std::vector<Member<Workbook>>& Members();
  std::u16string_view TypeName() const override { return u"Workbook"; }

  // "Book1" until saved; a saved workbook's name has its extension ("Book1.xlsx").
  const std::u16string& Name() const { return name_; }
  void SetName(std::u16string name) { name_ = std::move(name); }
  // The folder it was saved in; empty until saved.
  void SetPath(std::u16string path) { path_ = std::move(path); }
  // The path and the name ("C:\Data\Book1.xlsx"), or the name alone while unsaved.
  std::u16string FullName() const;

  Worksheet& AddWorksheet(std::u16string name);
  size_t SheetCount() const { return sheets_.size(); }
  Worksheet& SheetAt(size_t index) const { return *sheets_.at(index); }
  Worksheet* FindSheet(std::u16string_view name) const;
  // 1-based, as Excel counts; 0 for a sheet of another workbook.
  long IndexOf(const Worksheet& sheet) const;
  Worksheet& ActiveSheet() const { return *active_; }
  void Activate(Worksheet& sheet) { active_ = &sheet; }

  DefinedNames& Names() { return names_; }
  const DefinedNames& Names() const { return names_; }

  void Close();

 private:
  VARIANT GetName(const Arguments&);
  VARIANT GetFullName(const Arguments&);
  VARIANT GetPath(const Arguments&);
  VARIANT GetNames(const Arguments& args);
  VARIANT GetWorksheets(const Arguments& args);
  VARIANT GetActiveSheet(const Arguments&);
  VARIANT GetParent(const Arguments&);

  std::u16string name_;
  std::u16string path_;
  std::vector<Shared<Worksheet>> sheets_;
  Worksheet* active_ = nullptr;
  DefinedNames names_;
};

}  // namespace tdl::office
