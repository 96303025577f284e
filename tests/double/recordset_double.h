// A small ADO recordset double: the `Fields` of a recordset, each with its `Name` and `Value`,
// reached late bound under ADO's member names. `Fields.Item` takes a position from 0 or a field
// name; one that names no field fails as ADO does (DISP_E_EXCEPTION, source "ADODB.Fields").
#pragma once

#include <string>
#include <vector>

#include "tests/double/dispatch_object.h"
#include "tests/double/owned_variant.h"

namespace tdl::office {

struct FieldData {
  std::u16string name;
  OwnedVariant value;
};

class Recordset : public Dispatchable<Recordset> {
 public:
  explicit Recordset(std::vector<std::u16string> field_names);
  static const std::vector<Member<Recordset>>& Members();
  std::u16string_view TypeName() const override { return u"Recordset"; }

  std::vector<FieldData>& FieldList() { return fields_; }

 protected:
  std::u16string ExceptionSource() const override { return u"ADODB.Recordset"; }

 private:
  VARIANT GetFields(const Arguments& args);

  std::vector<FieldData> fields_;
};

class Fields : public Dispatchable<Fields> {
 public:
  explicit Fields(Shared<Recordset> recordset);
  static const std::vector<Member<Fields>>& Members();
  std::u16string_view TypeName() const override { return u"Fields"; }

 protected:
  std::u16string ExceptionSource() const override { return u"ADODB.Fields"; }

 private:
  VARIANT GetCount(const Arguments&);
  VARIANT GetItem(const Arguments& args);

  Shared<Recordset> recordset_;
};

class Field : public Dispatchable<Field> {
 public:
  Field(Shared<Recordset> recordset, size_t index);
  static const std::vector<Member<Field>>& Members();
  std::u16string_view TypeName() const override { return u"Field"; }

 protected:
  std::u16string ExceptionSource() const override { return u"ADODB.Field"; }

 private:
  VARIANT GetName(const Arguments&);
  VARIANT GetValue(const Arguments&);
  VARIANT GetType(const Arguments&);

  Shared<Recordset> recordset_;
  size_t index_;
};

}  // namespace tdl::office
