/*
 * Implements the ADO recordset double: a Recordset holding named fields whose values start Empty,
 * a Fields collection reached through its Fields property, and a Field made for each lookup.
 * Fields and Field each hold a shared reference to the Recordset and read its field list on every
 * call. Values set through FieldList after a Field was handed out therefore show through that
 * Field. Member tables map the ADO names and dispatch ids to the getters.
 */
#include "tests/double/recordset_double.h"

namespace tdl::office {

Recordset::Recordset(std::vector<std::u16string> field_names) {
  // Each name is moved out of the by-value vector and paired with an Empty value.
  for (std::u16string& name : field_names) fields_.push_back({std::move(name), OwnedVariant()});
}

const std::vector<Member<Recordset>>& Recordset::Members() {
  static const std::vector<Member<Recordset>> members = {
      {.name = u"Fields", .id = 0x0, .get = &Recordset::GetFields},
  };
  return members;
}

// Each read makes a new Fields object, which holds the recordset through
// Shared<Recordset>::From(this).
VARIANT Recordset::GetFields(const Arguments&) { return ObjectValue(MakeShared<Fields>(Shared<Recordset>::From(this)).Get()); }

Fields::Fields(Shared<Recordset> recordset) : recordset_(std::move(recordset)) {}

const std::vector<Member<Fields>>& Fields::Members() {
  static const std::vector<Member<Fields>> members = {
      {.name = u"Count", .id = 0x1, .get = &Fields::GetCount},
      {.name = u"Item", .id = DISPID_VALUE, .parameters = {u"Index"}, .required = 1, .get = &Fields::GetItem},
  };
  return members;
}

VARIANT Fields::GetCount(const Arguments&) { return LongValue(static_cast<LONG>(recordset_->FieldList().size())); }

VARIANT Fields::GetItem(const Arguments& args) {
  const std::vector<FieldData>& fields = recordset_->FieldList();
  const VARIANT& index = args.Required(0);
  // found starts at fields.size() as the not-found mark, and the loop stops at the first match, so
  // with duplicate names the earliest field wins.
  size_t found = fields.size();
  if (V_VT(&index) == VT_BSTR) {
    const std::u16string name = TextOf(V_BSTR(&index));
    for (size_t i = 0; i < fields.size() && found == fields.size(); ++i) {
      if (SameName(fields[i].name, name)) found = i;
    }
  } else {
    // Any index that is not text goes through args.Long; a position outside 0 to size-1, such as 3
    // with three fields, stays not found.
    const LONG position = args.Long(0, -1);
    if (position >= 0 && static_cast<size_t>(position) < fields.size()) found = static_cast<size_t>(position);
  }
  if (found == fields.size()) {
    // A missing name and an out-of-range position both end here, with the same message and code.
    throw AutomationError{u"Item cannot be found in the collection corresponding to the requested name or ordinal.",
                          static_cast<SCODE>(0x800A0CC1)};
  }
  // The Field stores only the index, not the data, so it reads the recordset's current value on
  // each call.
  return ObjectValue(MakeShared<Field>(recordset_, found).Get());
}

Field::Field(Shared<Recordset> recordset, size_t index) : recordset_(std::move(recordset)), index_(index) {}

const std::vector<Member<Field>>& Field::Members() {
  static const std::vector<Member<Field>> members = {
      {.name = u"Value", .id = DISPID_VALUE, .get = &Field::GetValue},
      {.name = u"Name", .id = 0x44C, .get = &Field::GetName},
      {.name = u"Type", .id = 0x44E, .get = &Field::GetType},
  };
  return members;
}

VARIANT Field::GetName(const Arguments&) { return TextValue(recordset_->FieldList()[index_].name); }
// The stored value is copied through OwnedVariant and released to the caller, so the recordset
// keeps its own value.
VARIANT Field::GetValue(const Arguments&) { return OwnedVariant(recordset_->FieldList()[index_].value).Release(); }
// adVarWChar: the double's fields are texts.
VARIANT Field::GetType(const Arguments&) { return LongValue(202); }

}  // namespace tdl::office
