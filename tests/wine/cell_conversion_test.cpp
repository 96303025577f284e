// UNC_: TCVN3 to Unicode of a text, or of an object's Value read through the late-bound calls,
// with the reading of the argument in place and the error boxes of a failed read.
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

const std::u16string kTcvn3 = u"Kh\u00abng t\u00d7m th\u00cay t\u00d6p";
const std::u16string kUnicode = u"Không tìm thấy tệp";

std::u16string UncInPlace(const VARIANT& arg) {
  ScopedVariant result;
  VbaCall("UNC_").Variant(arg).IntoVariant(result.Get());
  return TextOf(*result);
}

class CellConversion : public ::testing::Test {
 protected:
  void SetUp() override { office::ClearInvokeLog(); }
  void TearDown() override {
    EXPECT_EQ(office::LiveReferences(), references_before_) << "every reference the library took is released";
  }
  long references_before_ = office::LiveReferences();
};

TEST_F(CellConversion, TextIsConvertedWhereItStands) {
  MessageBoxObserver boxes;
  ScopedVariant text = Text(kTcvn3);
  EXPECT_EQ(UncInPlace(*text), kUnicode);
  ScopedVariant by_ordinal;
  VbaCall(Export(static_cast<WORD>(12))).Variant(*text).IntoVariant(by_ordinal.Get());
  EXPECT_EQ(TextOf(*by_ordinal), kUnicode);
  // A text Variant with a null string is the empty text.
  VARIANT null_text;
  VariantInit(&null_text);
  V_VT(&null_text) = VT_BSTR;
  V_BSTR(&null_text) = nullptr;
  EXPECT_EQ(UncInPlace(null_text), u"");
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(CellConversion, OneCellRangeIsReadWithoutACopyOfTheArgument) {
  OfficeDouble excel(12);
  excel.Sheet().SetText(2, 3, kTcvn3);
  Shared<Range> cell = excel.Sheet().RangeAt(u"C2");
  MessageBoxObserver boxes;
  {
    ScopedVariant arg(ObjectVariant(cell.Get()));
    const ULONG held = cell->References();
    EXPECT_EQ(UncInPlace(*arg), kUnicode);
    EXPECT_EQ(cell->References(), held);
    EXPECT_EQ(cell->PeakReferences(), held) << "the argument was read in place: no reference of UNC_'s own";
  }
  EXPECT_TRUE(boxes.Seen().empty());
  // The read: the property "Value", a property get, with the system default locale.
  ASSERT_EQ(office::InvokeLog().size(), 1u);
  EXPECT_EQ(office::InvokeLog()[0].member, u"Value");
  EXPECT_EQ(office::InvokeLog()[0].flags, DISPATCH_PROPERTYGET);
  EXPECT_EQ(office::InvokeLog()[0].locale, 2048u);
  EXPECT_EQ(office::InvokeLog()[0].arguments, 0u);
}

// Values that are not text, and arguments that UNC_ does not convert: the empty text, no box.
TEST_F(CellConversion, EverythingElseGivesTheEmptyText) {
  OfficeDouble excel(12);
  excel.Sheet().SetNumber(1, 1, 12.5);
  excel.Sheet().SetText(1, 2, kTcvn3);
  MessageBoxObserver boxes;
  for (const char16_t* reference : {u"A1", u"D4", u"A1:B1"}) {
    ScopedVariant arg(ObjectVariant(excel.Sheet().RangeAt(reference).Get()));
    EXPECT_EQ(UncInPlace(*arg), u"") << Utf8(reference);
  }
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  VARIANT array_arg;
  VariantInit(&array_arg);
  V_VT(&array_arg) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&array_arg) = array;
  ScopedVariant array_owner(array_arg);
  ScopedVariant null = Null();
  ScopedVariant empty = Empty();
  ScopedVariant number = Number(5);
  ScopedVariant boolean = Bool(true);
  for (const VARIANT* arg : {null.Get(), empty.Get(), number.Get(), boolean.Get(), array_owner.Get()}) {
    EXPECT_EQ(UncInPlace(*arg), u"") << V_VT(arg);
  }
  // An object reference that is null reads nothing.
  VARIANT nothing;
  VariantInit(&nothing);
  V_VT(&nothing) = VT_DISPATCH;
  V_DISPATCH(&nothing) = nullptr;
  EXPECT_EQ(UncInPlace(nothing), u"");
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(CellConversion, ObjectWithoutValueShowsTheErrorBox) {
  OfficeDouble excel(12);
  MessageBoxObserver boxes;
  ScopedVariant book(ObjectVariant(&excel.Book()));
  EXPECT_EQ(UncInPlace(*book), u"");
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"Error number 0");
  EXPECT_EQ(boxes.Seen()[0].text, u"Value: Unknown name or named argument.\r\n: ");
  EXPECT_EQ(boxes.Seen()[0].icon, BoxIcon::Error);
  ASSERT_EQ(boxes.Seen()[0].buttons.size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].buttons[0].id, IDOK);
}

// Every failure of the read, as the object reports it, and the box that UNC_ shows for it.
TEST_F(CellConversion, EveryFailureOfTheReadHasItsMessage) {
  struct Case {
    HRESULT code;
    UINT argument_error;
    WORD error_code;
    const char16_t* source;
    const char16_t* description;
    std::u16string text;  // empty: no box
    std::u16string caption;
  };
  const Case cases[] = {
      {DISP_E_MEMBERNOTFOUND, 0, 0, u"", u"", u"Value: method or property not found.\r\n: ", u"Error number 0"},
      {DISP_E_PARAMNOTFOUND, 2, 0, u"", u"", u"Value: Argument not found, argument 2.\r\n: ", u"Error number 0"},
      {DISP_E_TYPEMISMATCH, 1, 0, u"", u"", u"Value: Type mismatch, argument 1.\r\n: ", u"Error number 0"},
      {DISP_E_UNKNOWNNAME, 0, 0, u"", u"", u"Value: Unknown name or named argument.\r\n: ", u"Error number 0"},
      {DISP_E_NONAMEDARGS, 0, 0, u"", u"",
       u"Value: Object implementation does not support named arguments.\r\n: ", u"Error number 0"},
      {DISP_E_BADVARTYPE, 3, 0, u"", u"",
       u"Value: One of the arguments in rgvarg is not a valid variant type., argument 3.\r\n: ", u"Error number 0"},
      {DISP_E_EXCEPTION, 0, 1004, u"Microsoft Office Excel", u"Unable to get the Value property",
       u"Value: Error 1004: \r\nMicrosoft Office Excel: Unable to get the Value property", u"Error number 1004"},
      {DISP_E_EXCEPTION, 0, 9, u"Src", u"", u"Value: Error 9: <<No Description>>\r\nSrc: ", u"Error number 9"},
      {DISP_E_OVERFLOW, 0, 0, u"", u"", u"Value: Overflow while coercing argument values.\r\n: ", u"Error number 0"},
      {DISP_E_UNKNOWNLCID, 0, 0, u"", u"", u"Value: The locale ID is unknown.\r\n: ", u"Error number 0"},
      {DISP_E_BADPARAMCOUNT, 0, 0, u"", u"", u"", u""},
      {DISP_E_PARAMNOTOPTIONAL, 0, 0, u"", u"", u"Value: Missing a required parameter.\r\n: ", u"Error number 0"},
      {E_FAIL, 4, 0, u"", u"", u"Value: Unknown error occured, argument 4.\r\n: ", u"Error number 0"},
  };
  OfficeDouble excel(12);
  excel.Sheet().SetText(1, 1, kTcvn3);
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    Shared<Range> cell = excel.Sheet().RangeAt(u"A1");
    InjectedFailure failure;
    failure.code = c.code;
    failure.argument_error = c.argument_error;
    failure.error_code = c.error_code;
    failure.source = c.source;
    failure.description = c.description;
    cell->FailMember(u"Value", failure);
    MessageBoxObserver boxes;
    ScopedVariant arg(ObjectVariant(cell.Get()));
    EXPECT_EQ(UncInPlace(*arg), u"");
    if (c.text.empty()) {
      EXPECT_TRUE(boxes.Seen().empty());
      continue;
    }
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, c.text);
    EXPECT_EQ(boxes.Seen()[0].caption, c.caption);
    EXPECT_EQ(boxes.Seen()[0].icon, BoxIcon::Error);
  }
}

// A fault inside the object's Invoke does not leave the call: its own box, then the empty text.
TEST_F(CellConversion, FaultInsideTheCallIsContained) {
  OfficeDouble excel(12);
  Shared<Range> cell = excel.Sheet().RangeAt(u"A1");
  InjectedFailure failure;
  failure.fault = true;
  cell->FailMember(u"Value", failure);
  MessageBoxObserver boxes;
  {
    ScopedVariant arg(ObjectVariant(cell.Get()));
    EXPECT_EQ(UncInPlace(*arg), u"");
  }
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, u"Loi ham Invoke, szMember: \"Value\"");
  EXPECT_EQ(boxes.Seen()[0].caption, u"Error");
  EXPECT_EQ(boxes.Seen()[0].icon, BoxIcon::Error);
  // The library still works after it.
  excel.Sheet().SetText(2, 2, kTcvn3);
  ScopedVariant other(ObjectVariant(excel.Sheet().RangeAt(u"B2").Get()));
  EXPECT_EQ(UncInPlace(*other), kUnicode);
}

// UNC takes a copy of an object argument and reads its default value: when the object's code
// faults there, UNC gives the empty text and holds no reference afterwards, however often it
// happens.
TEST_F(CellConversion, UncOfAnObjectWhoseDefaultValueFaultsKeepsNoReference) {
  OfficeDouble excel(12);
  excel.Sheet().SetText(1, 1, kTcvn3);
  Shared<Range> cell = excel.Sheet().RangeAt(u"A1");
  InjectedFailure failure;
  failure.fault = true;
  cell->FailMember(u"_Default", failure);
  ScopedVariant arg(ObjectVariant(cell.Get()));
  const ULONG held = cell->References();
  for (int round = 0; round < 3; ++round) {
    ScopedVariant result;
    VbaCall("UNC").Variant(*arg).IntoVariant(result.Get());
    EXPECT_EQ(V_VT(result.Get()), VT_BSTR);
    EXPECT_EQ(BstrView(V_BSTR(result.Get())), u"");
    EXPECT_EQ(cell->References(), held) << "round " << round << ": every reference UNC took is released";
  }
  // Another object for the same cell, without the fault, converts.
  Shared<Range> other = excel.Sheet().RangeAt(u"A1");
  ScopedVariant good(ObjectVariant(other.Get()));
  ScopedVariant converted;
  VbaCall("UNC").Variant(*good).IntoVariant(converted.Get());
  EXPECT_EQ(TextOf(*converted), kUnicode);
  EXPECT_EQ(cell->References(), held);
}

// Excel recalculates a worksheet function that calls UNC_ while the library is inside a call into
// Excel (a cell written by Sum, a name added by CreateName): the nested UNC_ works, and the outer
// call still passes its own arguments, which the nested use of the argument list must not free.
TEST_F(CellConversion, UncInPlaceInsideAnotherCallIntoExcelLeavesThatCallIntact) {
  OfficeDouble excel(12);
  excel.Sheet().SetText(5, 5, kTcvn3);
  Shared<Range> formula_cell = excel.Sheet().RangeAt(u"E5");
  std::vector<std::u16string> nested_results;
  auto recalculate = [&] {
    ScopedVariant arg(ObjectVariant(formula_cell.Get()));
    nested_results.push_back(UncInPlace(*arg));
  };
  MessageBoxObserver boxes;

  // Sum writes its result into a range's Value.
  Shared<Range> target = excel.Sheet().RangeAt(u"A1");
  target->DuringInvoke(u"Value", recalculate);
  ScopedVariant values = Number(2.5);
  ScopedVariant into(ObjectVariant(target.Get()));
  EXPECT_EQ(VbaCall("Sum").Pointer(values.Get()).Pointer(into.Get()).Scalar(), 0u);
  target->DuringInvoke(u"Value", nullptr);
  ASSERT_EQ(V_VT(&excel.Sheet().Cell(1, 1)), VT_R8) << "the sum, not what the nested call left";
  EXPECT_EQ(V_R8(&excel.Sheet().Cell(1, 1)), 2.5);

  // CreateName adds a name with two named text arguments.
  office::DuringInvokeOfEvery(u"Names", u"Add", recalculate);
  ScopedVariant book(ObjectVariant(&excel.Book()));
  ScopedVariant name = Text(u"DATA");
  ScopedVariant refers = Text(u"Sheet1!R1C1:R10C3");
  VbaCall("CreateName").Variant(*book).Variant(*name).Variant(*refers).Procedure();
  office::DuringInvokeOfEvery(u"Names", u"Add", nullptr);
  const auto added = excel.Book().Names().Find(u"DATA", nullptr);
  ASSERT_TRUE(added != nullptr) << "the name was added with the outer call's arguments";
  EXPECT_EQ(added->RefersToR1C1(), u"=Sheet1!R1C1:R10C3");

  EXPECT_EQ(nested_results, (std::vector<std::u16string>{kUnicode, kUnicode}));
  EXPECT_TRUE(boxes.Seen().empty());
}

// Other objects with a Value: the host's own test object reads its default property only.
TEST_F(CellConversion, ForeignObjectWithoutNamedValue) {
  TestObject object(kTcvn3);
  MessageBoxObserver boxes;
  {
    ScopedVariant arg(ObjectVariant(&object));
    EXPECT_EQ(UncInPlace(*arg), u"");
  }
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text, u"Value: Unknown name or named argument.\r\n: ");
  EXPECT_EQ(object.References(), 1u);
}

}  // namespace
