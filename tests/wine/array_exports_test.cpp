// Sum, GetSafeArray, GetSafeArrayInt and PropertyToSA through the VBA-call host: the caller's
// Variants and array variables are passed by address, as VBA passes ByRef arguments.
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
using office::InjectedFailure;
using office::OfficeDouble;
using office::Range;
using office::Shared;

LONG Sum(VARIANT* values, VARIANT* target) {
  return static_cast<LONG>(VbaCall("Sum").Pointer(values).Pointer(target).Scalar());
}
LONG GetSafeArray(SAFEARRAY** array, int32_t count, const char* name = "GetSafeArray") {
  return static_cast<LONG>(VbaCall(name).Pointer(array).Long(count).Scalar());
}
LONG PropertyToSA(const VARIANT& text, SAFEARRAY** array, VARIANT* separator) {
  return static_cast<LONG>(VbaCall("PropertyToSA").Variant(text).Pointer(array).Pointer(separator).Scalar());
}

// A one-dimensional array of Variants from lower bound `low`, the caller's own.
SAFEARRAY* VariantVector(std::vector<ScopedVariant*> values, LONG low = 0) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, low, static_cast<ULONG>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    LONG at = low + static_cast<LONG>(i);
    SafeArrayPutElement(array, &at, values[i]->Get());
  }
  return array;
}

struct Bounds {
  LONG low;
  LONG high;
};
Bounds BoundsOf(SAFEARRAY* array) {
  Bounds b{0, -1};
  SafeArrayGetLBound(array, 1, &b.low);
  SafeArrayGetUBound(array, 1, &b.high);
  return b;
}
VARIANT ElementOf(SAFEARRAY* array, LONG index) {
  VARIANT v;
  VariantInit(&v);
  SafeArrayGetElement(array, &index, &v);
  return v;
}

class ArrayExports : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(office::LiveReferences(), references_before_) << "every reference the library took is released";
  }
  long references_before_ = office::LiveReferences();
};

TEST_F(ArrayExports, SumOfARangeWhateverItsCellsHold) {
  OfficeDouble excel(12);
  office::Worksheet& sheet = excel.Sheet();
  sheet.SetNumber(1, 1, 1);
  sheet.SetNumber(2, 1, 2);
  sheet.SetText(3, 1, u"3");
  sheet.SetText(1, 2, u"abc");
  sheet.SetBool(3, 2, true);  // (2, 2) stays blank
  sheet.SetError(4, 1, office::kErrorNA);
  MessageBoxObserver boxes;
  ScopedVariant values(ObjectVariant(sheet.RangeAt(u"A1:B4").Get()));
  ScopedVariant target;
  EXPECT_EQ(Sum(values.Get(), target.Get()), 0);
  ASSERT_EQ(target.Type(), VT_R8);
  EXPECT_EQ(V_R8(target.Get()), 5.0) << "1 + 2 + 3 + 0 - 1; texts that are not numbers and errors pass";
  // The sum into a range's Value.
  ScopedVariant into(ObjectVariant(sheet.RangeAt(u"D1").Get()));
  EXPECT_EQ(Sum(values.Get(), into.Get()), 0);
  EXPECT_EQ(V_VT(&sheet.Cell(1, 4)), VT_R8);
  EXPECT_EQ(V_R8(&sheet.Cell(1, 4)), 5.0);
  EXPECT_EQ(into.Type(), VT_DISPATCH);
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ArrayExports, SumFailsOnASingleValueThatIsNoNumber) {
  OfficeDouble excel(12);
  excel.Sheet().SetText(1, 1, u"abc");
  excel.Sheet().SetNumber(1, 2, 4);
  ScopedVariant cell(ObjectVariant(excel.Sheet().RangeAt(u"A1").Get()));
  ScopedVariant target = Text(u"kept");
  EXPECT_EQ(Sum(cell.Get(), target.Get()), -1);
  EXPECT_EQ(TextOf(*target), u"kept") << "Target stays as it was";
  ScopedVariant number_cell(ObjectVariant(excel.Sheet().RangeAt(u"B1").Get()));
  EXPECT_EQ(Sum(number_cell.Get(), target.Get()), 0);
  EXPECT_EQ(V_R8(target.Get()), 4.0);
  struct Case {
    ScopedVariant value;
    LONG result;
    double sum;
  };
  Case cases[] = {{Text(u"2.5"), 0, 2.5}, {Int(-3), 0, -3}, {Empty(), 0, 0}, {Bool(true), 0, -1},
                  {Null(), -1, 0},        {Text(u"x"), -1, 0}};
  for (Case& c : cases) {
    ScopedVariant into;
    EXPECT_EQ(Sum(c.value.Get(), into.Get()), c.result);
    if (c.result == 0) {
      EXPECT_EQ(V_R8(into.Get()), c.sum);
    }
  }
}

TEST_F(ArrayExports, SumOfArrays) {
  ScopedVariant one = Number(1), two = Text(u"2"), junk = Text(u"junk"), empty = Empty(), yes = Bool(true);
  // An array of Variants held in a Variant, and the same array passed by reference.
  SAFEARRAY* array = VariantVector({&one, &two, &junk, &empty, &yes});
  VARIANT holder;
  VariantInit(&holder);
  V_VT(&holder) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&holder) = array;
  ScopedVariant held(holder);
  ScopedVariant target;
  EXPECT_EQ(Sum(held.Get(), target.Get()), 0);
  EXPECT_EQ(V_R8(target.Get()), 2.0);
  VARIANT by_reference;
  VariantInit(&by_reference);
  V_VT(&by_reference) = VT_ARRAY | VT_VARIANT | VT_BYREF;
  V_ARRAYREF(&by_reference) = &array;
  EXPECT_EQ(Sum(&by_reference, target.Get()), 0);
  EXPECT_EQ(V_R8(target.Get()), 2.0);
  // The caller's array and its elements are not changed.
  ScopedVariant second(ElementOf(array, 1));
  EXPECT_EQ(TextOf(*second), u"2");
  // The other array forms that are read as arrays of Variants.
  V_VT(&by_reference) = VT_ARRAY;
  V_ARRAY(&by_reference) = array;
  EXPECT_EQ(Sum(&by_reference, target.Get()), 0);
  V_VT(&by_reference) = 27;
  EXPECT_EQ(Sum(&by_reference, target.Get()), 0);
  EXPECT_EQ(V_R8(target.Get()), 2.0);
  // A two-dimensional array counts every element.
  SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, 1}};
  SAFEARRAY* grid = SafeArrayCreate(VT_VARIANT, 2, bounds);
  for (LONG r = 1; r <= 2; ++r) {
    for (LONG c = 1; c <= 3; ++c) {
      LONG at[2] = {r, c};
      ScopedVariant v = Number(r * 10 + c);
      SafeArrayPutElement(grid, at, v.Get());
    }
  }
  VARIANT grid_value;
  VariantInit(&grid_value);
  V_VT(&grid_value) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&grid_value) = grid;
  ScopedVariant grid_owner(grid_value);
  EXPECT_EQ(Sum(grid_owner.Get(), target.Get()), 0);
  EXPECT_EQ(V_R8(target.Get()), 11 + 12 + 13 + 21 + 22 + 23);
}

// Arrays whose elements are not Variants are not read as if they were.
TEST_F(ArrayExports, SumRefusesArraysThatAreNotOfVariants) {
  SAFEARRAY* doubles = SafeArrayCreateVector(VT_R8, 0, 3);
  VARIANT typed;
  VariantInit(&typed);
  V_VT(&typed) = VT_ARRAY | VT_R8;
  V_ARRAY(&typed) = doubles;
  ScopedVariant owner(typed);
  ScopedVariant target = Number(7);
  EXPECT_EQ(Sum(owner.Get(), target.Get()), -1);
  VARIANT mislabelled;
  VariantInit(&mislabelled);
  V_VT(&mislabelled) = VT_ARRAY;
  V_ARRAY(&mislabelled) = doubles;
  EXPECT_EQ(Sum(&mislabelled, target.Get()), -1);
  V_VT(&mislabelled) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&mislabelled) = nullptr;
  EXPECT_EQ(Sum(&mislabelled, target.Get()), -1) << "no array";
  EXPECT_EQ(V_R8(target.Get()), 7.0);
  EXPECT_EQ(Sum(nullptr, target.Get()), -1);
  EXPECT_EQ(Sum(target.Get(), nullptr), -1);
}

TEST_F(ArrayExports, SumReportsAFailedReadOrAssignment) {
  OfficeDouble excel(12);
  Shared<Range> cell = excel.Sheet().RangeAt(u"A1");
  InjectedFailure failure;
  failure.code = DISP_E_EXCEPTION;
  failure.error_code = 1004;
  failure.source = u"Microsoft Office Excel";
  failure.description = u"Locked";
  cell->FailMember(u"Value", failure);
  ScopedVariant failing(ObjectVariant(cell.Get()));
  ScopedVariant number = Number(3);
  ScopedVariant target = Number(1);
  MessageBoxObserver boxes;
  EXPECT_EQ(Sum(failing.Get(), target.Get()), -1);
  EXPECT_EQ(Sum(number.Get(), failing.Get()), -1);
  ASSERT_EQ(boxes.Seen().size(), 2u);
  EXPECT_EQ(boxes.Seen()[0].text, u"Value: Error 1004: \r\nMicrosoft Office Excel: Locked");
  EXPECT_EQ(boxes.Seen()[0].caption, u"Error number 1004");
  EXPECT_EQ(boxes.Seen()[1].text, u"Value: Error 1004: \r\nMicrosoft Office Excel: Locked");
  // An object with no Value to put.
  ScopedVariant book(ObjectVariant(&excel.Book()));
  EXPECT_EQ(Sum(number.Get(), book.Get()), -1);
  ASSERT_EQ(boxes.Seen().size(), 3u);
  EXPECT_EQ(boxes.Seen()[2].text, u"Value: Unknown name or named argument.\r\n: ");
  EXPECT_EQ(V_R8(target.Get()), 1.0);
}

TEST_F(ArrayExports, GetSafeArrayIndexNumbers) {
  for (const char* name : {"GetSafeArray", "GetSafeArrayInt"}) {
    SCOPED_TRACE(name);
    const VARTYPE type = std::string(name) == "GetSafeArray" ? VT_R8 : VT_I4;
    SAFEARRAY* array = nullptr;
    EXPECT_EQ(GetSafeArray(&array, 3, name), 0);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(BoundsOf(array).low, 0);
    EXPECT_EQ(BoundsOf(array).high, 2);
    for (LONG i = 0; i < 3; ++i) {
      ScopedVariant element(ElementOf(array, i));
      ASSERT_EQ(element.Type(), type);
      EXPECT_EQ(type == VT_R8 ? V_R8(element.Get()) : V_I4(element.Get()), i);
    }
    // The same variable again: resized.
    EXPECT_EQ(GetSafeArray(&array, 5, name), 0);
    EXPECT_EQ(BoundsOf(array).high, 4);
    EXPECT_EQ(GetSafeArray(&array, 0, name), 0);
    EXPECT_EQ(BoundsOf(array).high, -1);
    EXPECT_EQ(GetSafeArray(&array, -1, name), -1);
    EXPECT_EQ(BoundsOf(array).high, -1);
    SafeArrayDestroy(array);
    // A caller's array from lower bound 1 holding texts and an object: from 0, elements replaced.
    TestObject object;
    ScopedVariant a = Text(u"a"), o(ObjectVariant(&object));
    SAFEARRAY* texts = VariantVector({&a, &o}, 1);
    EXPECT_EQ(object.References(), 3u);  // its own, the test's Variant's, the array's
    EXPECT_EQ(GetSafeArray(&texts, 2, name), 0);
    EXPECT_EQ(BoundsOf(texts).low, 0);
    EXPECT_EQ(object.References(), 2u) << "the element it held was released";
    ScopedVariant first(ElementOf(texts, 0));
    EXPECT_EQ(first.Type(), type);
    SafeArrayDestroy(texts);
    EXPECT_EQ(GetSafeArray(nullptr, 3, name), -1);
  }
}

// Arrays that cannot take the index numbers are left as they are.
TEST_F(ArrayExports, GetSafeArrayLeavesArraysItCannotSize) {
  SAFEARRAY* doubles = SafeArrayCreateVector(VT_R8, 0, 2);
  SAFEARRAY* fixed = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  fixed->fFeatures |= FADF_FIXEDSIZE;
  SAFEARRAY* locked = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  SafeArrayLock(locked);
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  SAFEARRAY* grid = SafeArrayCreate(VT_VARIANT, 2, bounds);
  for (SAFEARRAY* array : {doubles, fixed, locked, grid}) {
    SAFEARRAY* variable = array;
    EXPECT_EQ(GetSafeArray(&variable, 5), -1);
    EXPECT_EQ(GetSafeArray(&variable, 5, "GetSafeArrayInt"), -1);
    EXPECT_EQ(variable, array);
    EXPECT_EQ(BoundsOf(array).high, 1);
  }
  ScopedVariant text = Text(u"a;b;");
  ScopedVariant separator = Text(u";");
  SAFEARRAY* variable = doubles;
  EXPECT_EQ(PropertyToSA(*text, &variable, separator.Get()), 0);
  EXPECT_EQ(BoundsOf(doubles).high, 1);
  SafeArrayUnlock(locked);
  fixed->fFeatures &= static_cast<USHORT>(~FADF_FIXEDSIZE);
  for (SAFEARRAY* array : {doubles, fixed, locked, grid}) SafeArrayDestroy(array);
}

// A count whose size in bytes does not fit 32 bits (Count x 16 wraps) is refused before anything is
// allocated: the caller's variable is left as it was. Counts that fit but cannot be allocated fail
// as well, without writing anywhere.
TEST_F(ArrayExports, GetSafeArrayRefusesCountsWhoseSizeDoesNotFit) {
  for (const char* name : {"GetSafeArray", "GetSafeArrayInt"}) {
    SCOPED_TRACE(name);
    for (const int32_t count : {0x10000001, 0x10000000, 0x7FFFFFFF, 0x0FFFFFFF}) {
      SAFEARRAY* fresh = nullptr;
      EXPECT_EQ(GetSafeArray(&fresh, count, name), -1) << count;
      EXPECT_EQ(fresh, nullptr) << count;
      SAFEARRAY* existing = SafeArrayCreateVector(VT_VARIANT, 0, 2);
      SAFEARRAY* variable = existing;
      EXPECT_EQ(GetSafeArray(&variable, count, name), -1) << count;
      EXPECT_EQ(variable, existing);
      EXPECT_EQ(BoundsOf(existing).high, 1) << "the caller's array keeps its size";
      EXPECT_EQ(existing->cLocks, 0u);
      EXPECT_EQ(SafeArrayDestroy(existing), S_OK);
    }
    // The library and the heap are sound afterwards.
    SAFEARRAY* array = nullptr;
    EXPECT_EQ(GetSafeArray(&array, 1000, name), 0);
    EXPECT_EQ(BoundsOf(array).high, 999);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  }
}

// Whatever ends Sum while it reads the caller's array (an element whose text faults when it is
// read, an element object whose default value faults), the array is left unlocked: it can be
// resized and destroyed, and every object reference is given back.
TEST_F(ArrayExports, SumLeavesTheCallersArrayUnlockedAfterAFaultInsideIt) {
  OfficeDouble excel(12);
  excel.Sheet().SetNumber(1, 1, 7);
  Shared<Range> faulting = excel.Sheet().RangeAt(u"A1");
  InjectedFailure failure;
  failure.fault = true;
  faulting->FailMember(u"_Default", failure);
  Shared<Range> counted = excel.Sheet().RangeAt(u"A1");
  ScopedVariant one = Number(1), object(ObjectVariant(faulting.Get())), good(ObjectVariant(counted.Get()));
  const ULONG held = faulting->References();
  {
    SAFEARRAY* array = VariantVector({&one, &object, &good});
    ScopedVariant values;
    V_VT(values.Get()) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(values.Get()) = array;
    ScopedVariant target;
    EXPECT_EQ(Sum(values.Get(), target.Get()), 0) << "an element whose value cannot be read is passed over";
    EXPECT_EQ(V_R8(target.Get()), 8.0);
    EXPECT_EQ(array->cLocks, 0u);
    EXPECT_EQ(faulting->References(), held + 1) << "its own and the array's";
  }
  EXPECT_EQ(faulting->References(), held);
  // A text element whose string lies in unmapped memory faults inside the conversion.
  ScopedVariant bad;
  V_VT(bad.Get()) = VT_BSTR;
  V_BSTR(bad.Get()) = reinterpret_cast<BSTR>(static_cast<uintptr_t>(0x10));
  SAFEARRAY* array = VariantVector({&one});
  LONG last = 0;
  SAFEARRAYBOUND two{2, 0};
  ASSERT_EQ(SafeArrayRedim(array, &two), S_OK);
  last = 1;
  VARIANT* elements = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&elements)), S_OK);
  elements[last] = *bad;  // placed by hand: copying it would fault here
  SafeArrayUnaccessData(array);
  ScopedVariant values;
  V_VT(values.Get()) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(values.Get()) = array;
  ScopedVariant target = Text(u"kept");
  EXPECT_EQ(Sum(values.Get(), target.Get()), -1);
  EXPECT_EQ(TextOf(*target), u"kept");
  EXPECT_EQ(array->cLocks, 0u) << "the lock was given back on the fault's path";
  VariantInit(&elements[last]);  // not the caller's to free
  SAFEARRAYBOUND three{3, 0};
  EXPECT_EQ(SafeArrayRedim(array, &three), S_OK) << "VBA's ReDim works";
  V_VT(bad.Get()) = VT_EMPTY;
}

struct SplitCase {
  std::u16string text;
  std::u16string separator;
  LONG count;
  std::vector<std::u16string> items;
};

TEST_F(ArrayExports, PropertyToSASplitsAtClosingSeparators) {
  const SplitCase cases[] = {
      {u"a;b;c;", u";", 3, {u"a", u"b", u"c"}},
      {u"a;b;c", u";", 2, {u"a", u"b"}},
      {u"a;;b;", u";", 2, {u"a", u"b"}},
      {u";a;", u";", 1, {u"a"}},
      {u"x, y, ", u", ", 2, {u"x", u"y"}},
      {u"x; y;", u";", 2, {u"x", u" y"}},
      {u"AxBXc", u"X", 1, {u"AxB"}},
      {u"Ti\u1ebfng Vi\u1ec7t;", u";", 1, {u"Ti\u1ebfng Vi\u1ec7t"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    ScopedVariant text = Text(c.text);
    ScopedVariant separator = Text(c.separator);
    SAFEARRAY* array = nullptr;
    EXPECT_EQ(PropertyToSA(*text, &array, separator.Get()), c.count);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(BoundsOf(array).low, 0);
    EXPECT_EQ(BoundsOf(array).high, c.count - 1);
    for (size_t i = 0; i < c.items.size(); ++i) {
      ScopedVariant item(ElementOf(array, static_cast<LONG>(i)));
      EXPECT_EQ(TextOf(*item), c.items[i]);
    }
    EXPECT_EQ(TextOf(*separator), c.separator);
    SafeArrayDestroy(array);
  }
}

TEST_F(ArrayExports, PropertyToSAWithoutItemsOrWithoutText) {
  ScopedVariant separator = Text(u";");
  // No item: a new array of one Empty element.
  ScopedVariant empty_text = Text(u"");
  SAFEARRAY* array = nullptr;
  EXPECT_EQ(PropertyToSA(*empty_text, &array, separator.Get()), 0);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(BoundsOf(array).high, 0);
  ScopedVariant only(ElementOf(array, 0));
  EXPECT_EQ(only.Type(), VT_EMPTY);
  SafeArrayDestroy(array);
  // A caller's array of three is cut to one element, which keeps its value; then grows.
  ScopedVariant a = Text(u"old"), b = Text(u"b"), c = Text(u"c");
  SAFEARRAY* own = VariantVector({&a, &b, &c});
  ScopedVariant number = Int(12);
  EXPECT_EQ(PropertyToSA(*number, &own, separator.Get()), 0) << "12 is taken as the text \"12\"";
  EXPECT_EQ(BoundsOf(own).high, 0);
  ScopedVariant kept(ElementOf(own, 0));
  EXPECT_EQ(TextOf(*kept), u"old");
  ScopedVariant items = Text(u"p;q;r;s;");
  EXPECT_EQ(PropertyToSA(*items, &own, separator.Get()), 4);
  EXPECT_EQ(BoundsOf(own).high, 3);
  ScopedVariant last(ElementOf(own, 3));
  EXPECT_EQ(TextOf(*last), u"s");
  // A separator given by reference to a text, a number as separator, an empty separator.
  VARIANT by_reference;
  VariantInit(&by_reference);
  V_VT(&by_reference) = VT_BSTR | VT_BYREF;
  BSTR semicolon = SysAllocString(L";");
  V_BSTRREF(&by_reference) = &semicolon;
  ScopedVariant two = Text(u"1;2;");
  EXPECT_EQ(PropertyToSA(*two, &own, &by_reference), 2);
  SysFreeString(semicolon);
  ScopedVariant zero_separated = Text(u"10203");
  ScopedVariant zero = Int(0);
  EXPECT_EQ(PropertyToSA(*zero_separated, &own, zero.Get()), 2);
  ScopedVariant nothing = Text(u"");
  EXPECT_EQ(PropertyToSA(*two, &own, nothing.Get()), 0);
  // A text or separator that cannot be taken as text: 0, the array untouched.
  ScopedVariant null = Null();
  SAFEARRAY* untouched = nullptr;
  EXPECT_EQ(PropertyToSA(*null, &untouched, separator.Get()), 0);
  EXPECT_EQ(untouched, nullptr);
  EXPECT_EQ(PropertyToSA(*two, &untouched, null.Get()), 0);
  EXPECT_EQ(untouched, nullptr);
  EXPECT_EQ(PropertyToSA(*two, &untouched, nullptr), 0);
  EXPECT_EQ(PropertyToSA(*two, nullptr, separator.Get()), 0);
  SafeArrayDestroy(own);
}

}  // namespace
