// The pending argument list and the by-name calls, through a probe DLL that exports them one to
// one: each append, the list's bounds, the invoke modes, property puts and ReleaseValue, against
// the Office double.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/text.h"
#include "tests/double/office_double.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using office::OfficeDouble;
using office::Range;
using office::Shared;

constexpr LONG kOwned = 0;
constexpr LONG kBorrowed = 1;
constexpr LONG kReport = 0;   // imReport
constexpr LONG kNoArgs = 1;   // imNoArgs
constexpr LONG kSilent = 2;   // imSilent

VbaCall Probe(const char* name) {
  static HMODULE probe = LoadLibraryW(L"late_bound_probe.dll");
  FARPROC function = GetProcAddress(probe, name);
  EXPECT_NE(function, nullptr) << name;
  return VbaCall(function);
}

void ClearArgs() { Probe("ProbeClearArgs").Procedure(); }
LONG ArgCount() { return static_cast<LONG>(Probe("ProbeArgCount").Scalar()); }
LONG NamedArgCount() { return static_cast<LONG>(Probe("ProbeNamedArgCount").Scalar()); }
const VARIANT& Slot(LONG index) {
  return *reinterpret_cast<const VARIANT*>(Probe("ProbeArgSlot").Long(index).ScalarLongPtr());
}
const wchar_t* NameEntry(LONG index) {
  return reinterpret_cast<const wchar_t*>(Probe("ProbeArgName").Long(index).ScalarLongPtr());
}
bool AddShort(const wchar_t* name, LONG value, LONG flag = kOwned) {
  return Probe("ProbeAddArgShort").Pointer(name).Long(flag).Long(value).Scalar() != 0;
}
bool AddBool(const wchar_t* name, bool value) {
  return Probe("ProbeAddArgBool").Pointer(name).Long(kOwned).Long(value ? 1 : 0).Scalar() != 0;
}
bool AddText(const wchar_t* name, const wchar_t* text) {
  return Probe("ProbeAddArgText").Pointer(name).Long(kOwned).Pointer(text).Scalar() != 0;
}
bool AddVariant(const wchar_t* name, const VARIANT& value, LONG flag) {
  return Probe("ProbeAddArgVariant").Pointer(name).Long(flag).Variant(value).Scalar() != 0;
}
bool AddObject(const wchar_t* name, IDispatch* object, LONG flag) {
  return Probe("ProbeAddArgObject").Pointer(name).Long(flag).Pointer(object).Scalar() != 0;
}
bool GetProp(const VARIANT& object, VARIANT* result, const wchar_t* name, LONG mode) {
  return Probe("ProbeGetProp").Pointer(&object).Pointer(result).Pointer(name).Long(mode).Scalar() != 0;
}
bool CallMethod(const VARIANT& object, VARIANT* result, const wchar_t* name, LONG mode) {
  return Probe("ProbeCallMethod").Pointer(&object).Pointer(result).Pointer(name).Long(mode).Scalar() != 0;
}
bool CallProc(const VARIANT& object, const wchar_t* name, LONG mode) {
  return Probe("ProbeCallProc").Pointer(&object).Pointer(name).Long(mode).Scalar() != 0;
}
bool PutProp(const VARIANT& object, const wchar_t* name, LONG mode) {
  return Probe("ProbePutProp").Pointer(&object).Pointer(name).Long(mode).Scalar() != 0;
}
bool PutPropValue(const VARIANT& object, const wchar_t* name, const VARIANT& value) {
  return Probe("ProbePutPropValue").Pointer(&object).Pointer(name).Pointer(&value).Scalar() != 0;
}

class LateBoundCall : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearArgs();
    office::ClearInvokeLog();
  }
  void TearDown() override {
    ClearArgs();
    EXPECT_EQ(office::LiveReferences(), references_before_) << "every reference was released";
  }
  long references_before_ = office::LiveReferences();
};

TEST_F(LateBoundCall, EachAppendStoresItsTypeFlagAndName) {
  EXPECT_TRUE(AddShort(L"ReferenceStyle", -4150));
  EXPECT_TRUE(AddBool(L"External", true));
  EXPECT_TRUE(AddBool(nullptr, false));
  EXPECT_TRUE(AddText(nullptr, L"abc"));
  EXPECT_TRUE(AddText(nullptr, nullptr));
  EXPECT_EQ(ArgCount(), 5);
  EXPECT_EQ(NamedArgCount(), 2);
  EXPECT_EQ(V_VT(&Slot(0)), VT_I2);
  EXPECT_EQ(V_I2(&Slot(0)), -4150);
  EXPECT_EQ(V_VT(&Slot(1)), VT_BOOL);
  EXPECT_EQ(V_BOOL(&Slot(1)), VARIANT_TRUE);
  EXPECT_EQ(V_BOOL(&Slot(2)), VARIANT_FALSE);
  EXPECT_EQ(V_VT(&Slot(3)), VT_BSTR);
  EXPECT_EQ(BstrView(V_BSTR(&Slot(3))), u"abc");
  EXPECT_EQ(V_VT(&Slot(4)), VT_BSTR);
  EXPECT_EQ(SysStringLen(V_BSTR(&Slot(4))), 0u);
  EXPECT_STREQ(NameEntry(1), L"ReferenceStyle");
  EXPECT_STREQ(NameEntry(2), L"External");
  ClearArgs();
  EXPECT_EQ(ArgCount(), 0);
  EXPECT_EQ(NamedArgCount(), 0);
  EXPECT_EQ(V_VT(&Slot(0)), VT_EMPTY);
  EXPECT_EQ(NameEntry(1), nullptr);
}

// Texts are copied; AddArgTextRef keeps the caller's own string and never frees it.
TEST_F(LateBoundCall, TextsAreCopiedOrReferred) {
  ScopedVariant text = Text(u"caller's text");
  EXPECT_TRUE(AddVariant(nullptr, *text, kOwned));
  EXPECT_NE(V_BSTR(&Slot(0)), V_BSTR(text.Get()));
  EXPECT_EQ(BstrView(V_BSTR(&Slot(0))), u"caller's text");
  Bstr own(u"kept by the caller");
  EXPECT_TRUE(Probe("ProbeAddArgTextRef").Pointer(L"Sql").Pointer(own.Get()).Scalar() != 0);
  EXPECT_EQ(V_BSTR(&Slot(1)), own.Get());
  EXPECT_EQ(NamedArgCount(), 1);
  ClearArgs();
  EXPECT_EQ(BstrView(own.Get()), u"kept by the caller") << "the list never frees a referred string";
  EXPECT_EQ(BstrView(V_BSTR(text.Get())), u"caller's text");
}

// The list owns what is appended with flag 0 and releases it when cleared; borrowed objects are
// only forgotten. Objects are appended without a reference of the list's own.
TEST_F(LateBoundCall, OwnedObjectsAreReleasedAtClear) {
  TestObject owned;
  TestObject borrowed;
  owned.AddRef();  // the reference handed to the list
  EXPECT_TRUE(AddObject(nullptr, &owned, kOwned));
  EXPECT_TRUE(AddObject(nullptr, &borrowed, kBorrowed));
  VARIANT by_variant;
  VariantInit(&by_variant);
  V_VT(&by_variant) = VT_DISPATCH;
  V_DISPATCH(&by_variant) = &borrowed;
  EXPECT_TRUE(AddVariant(nullptr, by_variant, kBorrowed));
  EXPECT_EQ(owned.References(), 2u);
  EXPECT_EQ(borrowed.References(), 1u);
  EXPECT_EQ(V_VT(&Slot(0)), VT_DISPATCH);
  ClearArgs();
  EXPECT_EQ(owned.References(), 1u);
  EXPECT_EQ(borrowed.References(), 1u);
}

// The list holds 65536 arguments. One more is refused and nothing is written past the list.
TEST_F(LateBoundCall, AppendBeyondTheListFailsCleanly) {
  for (LONG i = 0; i < 65536; ++i) ASSERT_TRUE(AddShort(nullptr, static_cast<SHORT>(i)));
  EXPECT_EQ(ArgCount(), 65536);
  EXPECT_FALSE(AddShort(nullptr, 1));
  EXPECT_FALSE(AddText(nullptr, L"one too many"));
  EXPECT_FALSE(AddShort(L"Named", 1));
  EXPECT_EQ(ArgCount(), 65536);
  EXPECT_EQ(NamedArgCount(), 0);
  EXPECT_EQ(V_I2(&Slot(65535)), static_cast<SHORT>(65535));
  ClearArgs();
  // Names entry 0 is the member's: 65535 named arguments at the most.
  for (LONG i = 0; i < 65535; ++i) ASSERT_TRUE(AddShort(L"Named", 0));
  EXPECT_FALSE(AddShort(L"Named", 0));
  EXPECT_EQ(NamedArgCount(), 65535);
  EXPECT_TRUE(AddShort(nullptr, 0)) << "a positional argument still fits";
  EXPECT_EQ(ArgCount(), 65536);
  ClearArgs();
  // The list works as before.
  OfficeDouble excel(12);
  ScopedVariant range(ObjectVariant(excel.Sheet().RangeAt(u"B2").Get()));
  ScopedVariant address;
  EXPECT_TRUE(GetProp(*range, address.Get(), L"Address", kReport));
  EXPECT_EQ(TextOf(*address), u"$B$2");
}

// Named arguments reach the object by their names, in whatever order they were appended.
TEST_F(LateBoundCall, NamedArgumentsInAnyOrder) {
  OfficeDouble excel(12);
  ScopedVariant names;
  ScopedVariant book(ObjectVariant(&excel.Book()));
  ASSERT_TRUE(GetProp(*book, names.Get(), L"Names", kNoArgs));
  MessageBoxObserver boxes;
  ClearArgs();
  EXPECT_TRUE(AddText(L"RefersToR1C1", L"=Sheet1!R2C2:R3C3"));
  EXPECT_TRUE(AddBool(L"Visible", true));
  EXPECT_TRUE(AddText(L"Name", L"Orders"));
  ScopedVariant added;
  EXPECT_TRUE(CallMethod(*names, added.Get(), L"Add", kReport));
  EXPECT_EQ(added.Type(), VT_DISPATCH);
  EXPECT_TRUE(boxes.Seen().empty());
  const office::InvokeRecord& call = office::InvokeLog().back();
  EXPECT_EQ(call.member, u"Add");
  EXPECT_EQ(call.flags, DISPATCH_METHOD);
  EXPECT_EQ(call.locale, 2048u);
  EXPECT_EQ(call.named, (std::vector<std::u16string>{u"RefersToR1C1", u"Visible", u"Name"}));
  ASSERT_NE(excel.Book().Names().Find(u"Orders", nullptr), nullptr);
  EXPECT_EQ(excel.Book().Names().Find(u"Orders", nullptr)->RefersToR1C1(), u"=Sheet1!R2C2:R3C3");
  // Named and positional together: the positional ones last first after the named ones.
  ClearArgs();
  EXPECT_TRUE(AddShort(L"ColumnOffset", 2));
  EXPECT_TRUE(AddShort(nullptr, 3));  // RowOffset, the first positional argument
  ScopedVariant range(ObjectVariant(excel.Sheet().RangeAt(u"A1").Get()));
  ScopedVariant shifted;
  EXPECT_TRUE(GetProp(*range, shifted.Get(), L"Offset", kReport));
  ClearArgs();
  ScopedVariant address;
  EXPECT_TRUE(GetProp(*shifted, address.Get(), L"Address", kReport));
  EXPECT_EQ(TextOf(*address), u"$C$4");
}

TEST_F(LateBoundCall, ModesReportSilenceOrClearFirst) {
  OfficeDouble excel(12);
  ScopedVariant range(ObjectVariant(excel.Sheet().RangeAt(u"A1:B3").Get()));
  MessageBoxObserver boxes;
  ScopedVariant value;
  // imSilent: no box.
  EXPECT_FALSE(GetProp(*range, value.Get(), L"Vlaue", kSilent));
  EXPECT_TRUE(boxes.Seen().empty());
  // imReport: the box with the member name.
  EXPECT_FALSE(GetProp(*range, value.Get(), L"Vlaue", kReport));
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, u"Vlaue: Unknown name or named argument.\r\n: ");
  EXPECT_EQ(boxes.Seen()[0].caption, u"Error number 0");
  // A pending argument makes Count fail (too many arguments, without a box);
  // imNoArgs clears the list first.
  EXPECT_TRUE(AddShort(nullptr, 1));
  ScopedVariant count;
  EXPECT_FALSE(GetProp(*range, count.Get(), L"Count", kReport));
  EXPECT_EQ(boxes.Seen().size(), 1u) << "a wrong number of arguments shows no box";
  EXPECT_EQ(ArgCount(), 1) << "a call leaves the list as it was";
  EXPECT_TRUE(GetProp(*range, count.Get(), L"Count", kNoArgs));
  EXPECT_EQ(V_I4(count.Get()), 6);
  EXPECT_EQ(ArgCount(), 0);
}

TEST_F(LateBoundCall, NullObjectsAndNonObjectsDoNothing) {
  MessageBoxObserver boxes;
  VARIANT nothing;
  VariantInit(&nothing);
  V_VT(&nothing) = VT_DISPATCH;
  V_DISPATCH(&nothing) = nullptr;
  ScopedVariant text = Text(u"not an object");
  ScopedVariant result;
  for (const VARIANT* object : {static_cast<const VARIANT*>(&nothing), static_cast<const VARIANT*>(text.Get())}) {
    EXPECT_FALSE(GetProp(*object, result.Get(), L"Value", kReport));
    EXPECT_FALSE(CallMethod(*object, result.Get(), L"Value", kReport));
    EXPECT_FALSE(CallProc(*object, L"Value", kReport));
    EXPECT_FALSE(PutProp(*object, L"Value", kReport));
    EXPECT_FALSE(PutPropValue(*object, L"Value", *text));
  }
  EXPECT_TRUE(boxes.Seen().empty());
}

// A put makes the pending value its one named argument; the count stays 1 until cleared.
TEST_F(LateBoundCall, PropertyPuts) {
  OfficeDouble excel(12);
  ScopedVariant range(ObjectVariant(excel.Sheet().RangeAt(u"A1:A2").Get()));
  EXPECT_TRUE(AddText(nullptr, L"written"));
  EXPECT_TRUE(PutProp(*range, L"Value", kReport));
  EXPECT_EQ(BstrView(V_BSTR(&excel.Sheet().Cell(2, 1))), u"written");
  EXPECT_EQ(NamedArgCount(), 1);
  EXPECT_EQ(ArgCount(), 1);
  EXPECT_EQ(office::InvokeLog().back().flags, DISPATCH_PROPERTYPUT);
  ClearArgs();
  EXPECT_EQ(NamedArgCount(), 0);
  // PutPropValue takes its own copy: the caller's text stays as it is.
  ScopedVariant text = Text(u"copied");
  EXPECT_TRUE(PutPropValue(*range, L"Value", *text));
  EXPECT_EQ(BstrView(V_BSTR(text.Get())), u"copied");
  EXPECT_NE(V_BSTR(&Slot(0)), V_BSTR(text.Get()));
  EXPECT_EQ(BstrView(V_BSTR(&excel.Sheet().Cell(1, 1))), u"copied");
  // An object given to PutPropValue keeps its reference count.
  ScopedVariant source(ObjectVariant(excel.Sheet().RangeAt(u"A1").Get()));
  EXPECT_TRUE(PutPropValue(*range, L"Value", *source));
  ClearArgs();
  // A refused put reports its failure.
  MessageBoxObserver boxes;
  ScopedVariant app(ObjectVariant(&excel.Application()));
  ScopedVariant five = Int(5);
  EXPECT_FALSE(PutPropValue(*app, L"Calculation", *five));
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text,
            u"Calculation: Error 0: \r\nMicrosoft Office Excel: Unable to set the Calculation property of the "
            u"Application class");
  EXPECT_EQ(boxes.Seen()[0].caption, u"Error number 0");
}

// Workbook code that Office runs inside a call (a recalculated worksheet function) may use the list
// again: it starts from an empty list, and neither its ClearArgs nor its own arguments reach the
// running call, which afterwards finds the list as it left it.
TEST_F(LateBoundCall, ANestedUseInsideTheCallStartsCleanAndLeavesTheRunningCallIntact) {
  OfficeDouble excel(12);
  excel.Sheet().SetText(1, 2, u"nested read");
  Shared<Range> target = excel.Sheet().RangeAt(u"A1");
  ScopedVariant other(ObjectVariant(excel.Sheet().RangeAt(u"B1").Get()));
  ScopedVariant range(ObjectVariant(target.Get()));
  LONG seen_inside = -1;
  std::u16string nested_value;
  target->DuringInvoke(u"Value", [&] {
    seen_inside = ArgCount();
    ClearArgs();
    AddText(nullptr, L"nested argument");
    ScopedVariant value;
    EXPECT_TRUE(GetProp(*other, value.Get(), L"Value", kReport));
    nested_value = std::u16string(BstrView(V_BSTR(value.Get())));
  });
  EXPECT_TRUE(AddText(nullptr, L"outer text"));
  EXPECT_TRUE(PutProp(*range, L"Value", kReport));
  target->DuringInvoke(u"Value", nullptr);
  EXPECT_EQ(seen_inside, 0) << "the nested use starts from an empty list";
  EXPECT_EQ(nested_value, u"nested read");
  EXPECT_EQ(BstrView(V_BSTR(&excel.Sheet().Cell(1, 1))), u"outer text") << "the running call kept its argument";
  // The list holds the outer call's argument again, with the property put's count.
  ASSERT_EQ(ArgCount(), 1);
  EXPECT_EQ(NamedArgCount(), 1);
  EXPECT_EQ(BstrView(V_BSTR(&Slot(0))), u"outer text");
  // Named arguments and their names come back as well.
  ClearArgs();
  target->DuringInvoke(u"Address", [&] { ClearArgs(); });
  AddShort(L"ReferenceStyle", 1);
  AddBool(L"External", false);
  ScopedVariant address;
  EXPECT_TRUE(GetProp(*range, address.Get(), L"Address", kReport));
  target->DuringInvoke(u"Address", nullptr);
  EXPECT_EQ(TextOf(*address), u"$A$1");
  EXPECT_EQ(ArgCount(), 2);
  EXPECT_EQ(NamedArgCount(), 2);
  EXPECT_STREQ(NameEntry(1), L"ReferenceStyle");
  EXPECT_STREQ(NameEntry(2), L"External");
}

// CallProc releases whatever the method returned; CallMethod hands it to the caller.
TEST_F(LateBoundCall, MethodsAndTheirResults) {
  OfficeDouble excel(12);
  ScopedVariant names;
  ScopedVariant book(ObjectVariant(&excel.Book()));
  ASSERT_TRUE(GetProp(*book, names.Get(), L"Names", kNoArgs));
  ClearArgs();
  EXPECT_TRUE(AddText(L"Name", L"First"));
  EXPECT_TRUE(AddText(L"RefersToR1C1", L"=Sheet1!R1C1"));
  const long objects = office::LiveObjects();
  EXPECT_TRUE(CallProc(*names, L"Add", kReport));
  EXPECT_EQ(office::LiveObjects(), objects) << "the returned Name was released";
  // The result Variant is set to Empty once the member is found, before Invoke.
  ClearArgs();
  EXPECT_TRUE(AddText(L"Index", L"Missing"));
  VARIANT result;
  VariantInit(&result);
  V_VT(&result) = VT_I4;
  V_I4(&result) = 7;
  EXPECT_FALSE(CallMethod(*names, &result, L"Item", kSilent));
  EXPECT_EQ(V_VT(&result), VT_EMPTY);
  ClearArgs();
  EXPECT_TRUE(AddText(L"Index", L"First"));
  EXPECT_TRUE(CallMethod(*names, &result, L"Item", kSilent));
  EXPECT_EQ(V_VT(&result), VT_DISPATCH);
  Probe("ProbeReleaseValue").Pointer(&result).Procedure();
  EXPECT_EQ(V_VT(&result), VT_EMPTY);
}

// ReleaseValue: texts freed, objects released, arrays of Variants with their elements; Empty after.
TEST_F(LateBoundCall, ReleaseValue) {
  TestObject element;
  TestObject object;
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  LONG at = 1;
  VARIANT inside;
  VariantInit(&inside);
  V_VT(&inside) = VT_DISPATCH;
  V_DISPATCH(&inside) = &element;
  SafeArrayPutElement(array, &at, &inside);  // the array holds a reference of its own
  EXPECT_EQ(element.References(), 2u);
  VARIANT values[4];
  for (VARIANT& v : values) VariantInit(&v);
  V_VT(&values[0]) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&values[0]) = array;
  V_VT(&values[1]) = VT_BSTR;
  V_BSTR(&values[1]) = SysAllocString(L"text");
  values[2] = ObjectVariant(&object);
  V_VT(&values[3]) = VT_R8;
  V_R8(&values[3]) = 1.5;
  for (VARIANT& v : values) {
    Probe("ProbeReleaseValue").Pointer(&v).Procedure();
    EXPECT_EQ(V_VT(&v), VT_EMPTY);
  }
  EXPECT_EQ(element.References(), 1u);
  EXPECT_EQ(object.References(), 1u);
}

}  // namespace
