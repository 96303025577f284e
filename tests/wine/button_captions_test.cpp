// The button caption exports through the VBA-call host: the process-wide list that the
// customised message boxes put on their buttons, its defaults, and its saved copy.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"
#include "vietnamese/core/conversions.h"

namespace {

using namespace tdl;
using namespace tdl::host;

// The library keeps its captions in TCVN3, so each Unicode literal is passed through the library's
// own conversion before it is compared with what GetButtonText returns.
std::u16string Tcvn3(std::u16string_view unicode) { return UnicodeToTcvn3Text(unicode); }

// Variants made for one call, cleared together.
class Variants {
 public:
  Variants() = default;
  // Copying is deleted because two copies would each VariantClear the same VARIANTs and free their
  // strings or objects twice.
  Variants(const Variants&) = delete;
  Variants& operator=(const Variants&) = delete;
  // Each held VARIANT is cleared here, so whatever Add or a direct assignment put in the list is
  // freed exactly once.
  ~Variants() {
    for (VARIANT& v : values_) VariantClear(&v);
  }
  // Release detaches the VARIANT from the ScopedVariant, so from here on only this list clears it.
  Variants& Add(ScopedVariant value) {
    values_.push_back(value.Release());
    return *this;
  }
  // A caller that overwrites an element must VariantClear it first, or the old contents leak.
  VARIANT& operator[](std::size_t i) { return values_[i]; }
  // VariantArray copies each element with VariantCopy, so this list still owns and clears its own
  // VARIANTs.
  const std::vector<VARIANT>& All() const { return values_; }

 private:
  // push_back can reallocate, so a reference taken with operator[] is valid only until the next
  // Add.
  std::vector<VARIANT> values_;
};

// A zero english value reads the Vietnamese list and 1 the English one. An index the list does not
// hold answers "Loi", as the tests below expect.
std::u16string Caption(int32_t index, int32_t english = 0) {
  ScopedVariant result;
  VbaCall("GetButtonText").Long(index).Long(english).IntoVariant(result.Get());
  return TextOf(*result);
}

// The second argument 1 forces DefButton, so an existing list is replaced by the defaults in the
// chosen language.
void Defaults(int32_t english) { VbaCall("DefButton").Long(english).Long(1).Procedure(); }

// Runs first in this program: the list is absent until something creates it.
TEST(ButtonCaptionList, IsAbsentUntilFirstNeeded) {
  // Before any list exists, every index answers "Loi" in both languages.
  EXPECT_EQ(Caption(1), u"Loi");
  EXPECT_EQ(Caption(1, 1), u"Loi");
  VbaCall("SaveButtons").Procedure();  // nothing to save
  VbaCall("RestoreButtons").Procedure();
  EXPECT_EQ(Caption(1), u"Loi");
  // The force flag is 0 here, yet the absent list is created with the Vietnamese defaults.
  VbaCall("DefButton").Long(0).Long(0).Procedure();  // absent: created even without force
  EXPECT_EQ(Caption(1), Tcvn3(u"&Chấp nhận"));
}

// The list is process-wide, so each test starts and ends on the forced Vietnamese defaults; a
// caption set in one test cannot reach the next.
class ButtonCaptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { Defaults(0); }
  void TearDown() override { Defaults(0); }
};

TEST_F(ButtonCaptionsTest, DefaultsAreKeptInTcvn3AndTheEnglishOnesAnswerTheEnglishFlag) {
  // Both tables are in button id order: element id - 1 is the caption of button id, for ids 1 to
  // 13.
  const std::u16string vietnamese[] = {u"&Chấp nhận", u"&Hủy bỏ",  u"Bỏ &dở",     u"&Làm lại",   u"&Bỏ qua",
                                       u"Đồ&ng ý",    u"&Không",   u"Đóng",       u"Trợ giú&p",  u"&Thử lại",
                                       u"&Tiếp tục",  u"Đồng ý tất", u"Bỏ tất cả"};
  const std::u16string english[] = {u"OK",   u"Cancel", u"&Abort",     u"&Retry",    u"&Ignore",  u"&Yes",   u"&No",
                                    u"Close", u"Help",  u"&Try Again", u"&Continue", u"YesToAll", u"NoToAll"};
  for (int32_t id = 1; id <= 13; ++id) {
    EXPECT_EQ(Caption(id), Tcvn3(vietnamese[id - 1])) << id;
    EXPECT_EQ(Caption(id, 1), english[id - 1]) << id;
    // 0x10000 has zero in its low 16 bits, so it selects the Vietnamese list exactly as 0 does.
    EXPECT_EQ(Caption(id, 0x10000), Tcvn3(vietnamese[id - 1])) << "only the low 16 bits are the flag";
  }
  // 0 and 14 lie just outside 1..13, and -1 checks that a negative index is refused as well.
  for (int32_t index : {0, 14, -1}) {
    EXPECT_EQ(Caption(index), u"Loi") << index;
    EXPECT_EQ(Caption(index, 1), u"Loi") << index;
  }
}

TEST_F(ButtonCaptionsTest, DefButtonReplacesAListOnlyWhenForced) {
  // Caption 1 is customised first, so a DefButton call that is not forced can be seen to keep it.
  VbaCall("SetButtonText").Long(1).Variant(*Text(u"Mine")).Procedure();
  VbaCall("DefButton").Long(1).Long(0x100).Procedure();  // low byte 0: not forced
  EXPECT_EQ(Caption(1), u"Mine");
  VbaCall("DefButton").Long(1).Long(1).Procedure();
  EXPECT_EQ(Caption(1), u"OK");
  VbaCall("DefButton").Long(0x200).Long(1).Procedure();  // low byte 0: Vietnamese
  EXPECT_EQ(Caption(1), Tcvn3(u"&Chấp nhận"));
  // RestoreButtonText puts back the English defaults with 1 and the Vietnamese ones with 0, as the
  // two following captions show.
  VbaCall("RestoreButtonText").Long(1).Procedure();
  EXPECT_EQ(Caption(2), u"Cancel");
  VbaCall("RestoreButtonText").Long(0).Procedure();
  EXPECT_EQ(Caption(2), Tcvn3(u"&Hủy bỏ"));
}

TEST_F(ButtonCaptionsTest, SetButtonTextTakesAnyVariantAsTextAndIgnoresIndexesOutside) {
  VbaCall("SetButtonText").Long(13).Variant(*Text(u"Thirteen")).Procedure();
  // A number is turned into text: 2.5 is stored as "2.5", and Null below is stored as the empty
  // text.
  VbaCall("SetButtonText").Long(3).Variant(*Number(2.5)).Procedure();
  VbaCall("SetButtonText").Long(4).Variant(*Null()).Procedure();
  VbaCall("SetButtonText").Long(0).Variant(*Text(u"x")).Procedure();
  // Indexes 0 and 14 are ignored without growing the list, so Caption(14) still answers "Loi".
  VbaCall("SetButtonText").Long(14).Variant(*Text(u"x")).Procedure();
  EXPECT_EQ(Caption(13), u"Thirteen");
  EXPECT_EQ(Caption(3), u"2.5");
  EXPECT_EQ(Caption(4), u"");
  EXPECT_EQ(Caption(14), u"Loi");
}

TEST_F(ButtonCaptionsTest, SetButtonTextExtKeepsEarlierCaptionsForEmptyAndMissingArguments) {
  VbaCall("SetButtonText").Long(13).Variant(*Text(u"Thirteen")).Procedure();
  ScopedVariant missing;
  V_VT(missing.Get()) = VT_ERROR;
  V_ERROR(missing.Get()) = DISP_E_PARAMNOTFOUND;  // VBA's missing optional argument
  Variants texts;
  // Builds "Ta" to "Tl" for buttons 1 to 12: i = 1 gives 'a' and i = 12 gives 'l'.
  for (int i = 1; i <= 12; ++i) texts.Add(Text(u"T" + std::u16string(1, static_cast<char16_t>(u'a' + i - 1))));
  VariantClear(&texts[5]);
  texts[5] = Text(u"").Release();  // sixth: empty
  VariantClear(&texts[6]);
  V_VT(&texts[6]) = VT_NULL;  // seventh: Null
  VariantClear(&texts[7]);    // eighth: Empty
  VbaCall call("SetButtonTextExt");
  // The twelfth argument is the missing marker in place of "Tl", so caption 12 keeps its default.
  for (std::size_t i = 0; i < 12; ++i) call.Variant(i == 11 ? *missing : texts[i]);
  call.Procedure();
  EXPECT_EQ(Caption(1), u"Ta");
  EXPECT_EQ(Caption(5), u"Te");
  // The empty text, Null and Empty of arguments six to eight leave captions 6 to 8 at their
  // defaults.
  EXPECT_EQ(Caption(6), Tcvn3(u"Đồ&ng ý"));
  EXPECT_EQ(Caption(7), Tcvn3(u"&Không"));
  EXPECT_EQ(Caption(8), Tcvn3(u"Đóng"));
  EXPECT_EQ(Caption(11), u"Tk");
  EXPECT_EQ(Caption(12), Tcvn3(u"Đồng ý tất"));
  // Button 13 is not among the twelve arguments, so it keeps the caption set at the start of the
  // test.
  EXPECT_EQ(Caption(13), u"Thirteen");
}

// A Variant array (VT_ARRAY | VT_VARIANT) with the given bounds per dimension.
ScopedVariant VariantArray(const std::vector<SAFEARRAYBOUND>& bounds, const std::vector<VARIANT>& values) {
  // Each SAFEARRAYBOUND is {element count, lower bound}. The VT_VARIANT array starts with every
  // element empty, so any element without a value stays VT_EMPTY.
  SAFEARRAY* array =
      SafeArrayCreate(VT_VARIANT, static_cast<UINT>(bounds.size()), const_cast<SAFEARRAYBOUND*>(bounds.data()));
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // VariantCopy gives the array its own copies, so the caller's values stay owned by the caller.
    VariantCopy(static_cast<VARIANT*>(data) + i, const_cast<VARIANT*>(&values[i]));
  }
  SafeArrayUnaccessData(array);
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&v) = array;
  // The returned ScopedVariant owns the array and destroys it when cleared.
  return ScopedVariant(v);
}

int32_t SetFromArray(VARIANT* captions) {
  // The Variant is passed by reference. The result is -1 on refusal, and otherwise one less than
  // the element count: 15 elements give 14 and 6 give 5.
  return static_cast<int32_t>(VbaCall("SetButtonTextArr").Pointer(captions).Scalar());
}

TEST_F(ButtonCaptionsTest, SetButtonTextArrTakesEveryElementAndFillsEmptyOnesWithTheDefault) {
  std::vector<VARIANT> values;
  ScopedVariant one = Text(u"One");
  ScopedVariant number = Int(42);
  ScopedVariant fifteen = Text(u"Fifteen");
  values.push_back(*one);
  values.push_back(*number);
  for (int i = 2; i < 14; ++i) values.push_back(*Empty());
  values.push_back(*fifteen);
  // Element 3 becomes Null, so caption 4 is filled from the default just like the Empty ones.
  values[3] = *Null();  // what cannot be text counts as empty
  // One dimension of 15 elements with lower bound 1, so the elements become captions 1 to 15.
  ScopedVariant captions = VariantArray({{15, 1}}, values);
  EXPECT_EQ(SetFromArray(captions.Get()), 14);
  EXPECT_EQ(Caption(1), u"One");
  EXPECT_EQ(Caption(2), u"42");
  EXPECT_EQ(Caption(3), Tcvn3(u"Bỏ &dở"));
  EXPECT_EQ(Caption(4), Tcvn3(u"&Làm lại"));
  EXPECT_EQ(Caption(13), Tcvn3(u"Bỏ tất cả"));
  // Button 14 has no default caption, so its empty element becomes the empty text.
  EXPECT_EQ(Caption(14), u"");
  EXPECT_EQ(Caption(15), u"Fifteen");
  EXPECT_EQ(Caption(16), u"Loi");
}

TEST_F(ButtonCaptionsTest, SetButtonTextArrCountsEveryDimension) {
  Variants values;
  for (int i = 0; i < 6; ++i) values.Add(Text(u"C" + std::u16string(1, static_cast<char16_t>(u'0' + i))));
  // A 3 by 2 array: elements from every dimension are taken in order, all six becoming captions 1
  // to 6.
  ScopedVariant captions = VariantArray({{3, 0}, {2, 0}}, values.All());
  EXPECT_EQ(SetFromArray(captions.Get()), 5);
  EXPECT_EQ(Caption(1), u"C0");
  EXPECT_EQ(Caption(6), u"C5");
  EXPECT_EQ(Caption(7), u"Loi");
}

TEST_F(ButtonCaptionsTest, SetButtonTextArrRefusesWhatIsNotAnArrayOfVariants) {
  ScopedVariant text = Text(u"OK");
  EXPECT_EQ(SetFromArray(text.Get()), -1);
  // An array of BSTR is still not an array of Variants and is refused.
  SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 0, 2);
  ScopedVariant string_array;
  V_VT(string_array.Get()) = VT_ARRAY | VT_BSTR;
  V_ARRAY(string_array.Get()) = strings;
  EXPECT_EQ(SetFromArray(string_array.Get()), -1);
  EXPECT_EQ(SetFromArray(reinterpret_cast<VARIANT*>(0x10)), -1);  // unreadable
  EXPECT_EQ(Caption(1), Tcvn3(u"&Chấp nhận"));                   // untouched

  // An array with no elements is refused too, and leaves the list unchanged.
  ScopedVariant empty_array = VariantArray({{0, 0}}, {});
  EXPECT_EQ(SetFromArray(empty_array.Get()), -1);
  EXPECT_EQ(Caption(1), Tcvn3(u"&Chấp nhận")) << "an empty array changes nothing";
}

// The array is read locked; an element that faults fails the call, and the caller's array is
// unlocked again (VBA could not ReDim or Erase it otherwise) and the captions are unchanged.
TEST_F(ButtonCaptionsTest, SetButtonTextArrWithAFaultingElementLeavesTheArrayUnlockedAndTheListAsItWas) {
  MisbehavingObject object(FaultOnWrite);  // its default member faults
  ScopedVariant first = Text(u"First");
  ScopedVariant element(ObjectVariant(&object));
  ScopedVariant captions = VariantArray({{2, 0}}, {*first, *element});
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(SetFromArray(captions.Get()), -1);
    // A lock count of zero shows that the array lock taken for reading was released on the fault
    // path.
    EXPECT_EQ(V_ARRAY(captions.Get())->cLocks, 0u) << "round " << round;
    EXPECT_EQ(Caption(1), Tcvn3(u"&Chấp nhận"));
  }
  // SafeArrayDestroy succeeds only on an unlocked array. Setting VT_EMPTY afterwards keeps the
  // ScopedVariant from destroying the array a second time.
  EXPECT_EQ(SafeArrayDestroy(V_ARRAY(captions.Get())), S_OK);
  V_VT(captions.Get()) = VT_EMPTY;
}

TEST_F(ButtonCaptionsTest, SaveButtonsThenDefaultsThenRestoreButtonsGivesTheListBackOnce) {
  VbaCall("SetButtonText").Long(3).Variant(*Text(u"Three")).Procedure();
  VbaCall("SaveButtons").Procedure();
  // The forced English defaults overwrite the custom caption that was just saved.
  VbaCall("DefButton").Long(1).Long(1).Procedure();
  EXPECT_EQ(Caption(3), u"&Abort");
  VbaCall("RestoreButtons").Procedure();
  EXPECT_EQ(Caption(3), u"Three");
  VbaCall("SetButtonText").Long(3).Variant(*Text(u"Later")).Procedure();
  VbaCall("RestoreButtons").Procedure();  // the saved copy is used up
  EXPECT_EQ(Caption(3), u"Later");
}

TEST_F(ButtonCaptionsTest, SetButtonTextIgnoresACaptionThatIsNoText) {
  ScopedVariant array = VariantArray({{1, 0}}, {*Text(u"x")});
  VbaCall("SetButtonText").Long(1).Variant(*array).Procedure();  // an array is no text: ignored
  EXPECT_EQ(Caption(1), Tcvn3(u"&Chấp nhận"));
}

}  // namespace
