// GetFuncFromStr with its FuncParams record and PropertyToArray with the caller's string array,
// through the VBA calling convention; their messages through the message box observer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "frame/text.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;

// The text a message box must show when a call has no closing parenthesis. Both GetFuncFromStr and
// PropertyToArray are checked against it.
const std::u16string kNoClosingParen = u"Không có ngoặc đóng \")\" của hàm.";
// The text shown when VTC is given fewer than three arguments, as checked in the -4 test.
const std::u16string kMissingArgument = u"Thiếu tham số trong hàm ValuesToColumns (VTC).";

// The elements of a one-dimensional array of BSTRs.
std::vector<std::u16string> Elements(SAFEARRAY* array) {
  // A null array gives an empty list. A dynamic array that was never dimensioned arrives as null.
  std::vector<std::u16string> items;
  if (array == nullptr) return items;
  LONG lower = 0;
  // Starting at -1 means a failed UBound query leaves lower 0 and upper -1, so the loop runs no
  // times.
  LONG upper = -1;
  EXPECT_EQ(SafeArrayGetLBound(array, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &upper), S_OK);
  EXPECT_EQ(lower, 0);
  for (LONG i = lower; i <= upper; ++i) {
    BSTR element = nullptr;
    // SafeArrayGetElement hands back its own copy of the BSTR. It is converted first and then
    // freed on the next lines.
    EXPECT_EQ(SafeArrayGetElement(array, &i, &element), S_OK);
    items.emplace_back(BstrView(element));
    SysFreeString(element);
  }
  return items;
}

SAFEARRAY* StringArray(const std::vector<std::u16string>& items) {
  // Builds a zero-based vector of BSTRs. SafeArrayPutElement stores a copy of each string, so the
  // temporary Bstr can release its own string at the end of each pass.
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(items.size()));
  for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
    Bstr element(items[static_cast<size_t>(i)]);
    SafeArrayPutElement(array, &i, element.Get());
  }
  return array;
}

// The FuncParams record exactly as VBA lays out
//   Type FuncParams: Name As Variant, Args() As String, ArgCount As Byte,
//                    CallText As Variant, DateFormat As Variant, NamePos As Long: End Type
// with its 4-byte member alignment (x64: 24-byte Variants, an 8-byte array pointer, natural
// alignment), built from byte offsets rather than from the library's own declaration. VBA starts a
// record with Empty Variants, no array and zeros.
class VbaFuncParams {
 public:
  // All-zero bytes make the three Variants Empty (VT_EMPTY is 0), leave Args without an array, and
  // set ArgCount and NamePos to zero, matching a fresh VBA record.
  VbaFuncParams() { std::memset(bytes_, 0, sizeof bytes_); }
  ~VbaFuncParams() {
    // Frees whatever the fields hold at the end, whether the test or the library put it there.
    // This includes an Args array the library replaced.
    for (size_t offset : {kName, kCallText, kDateFormat}) VariantClear(VariantAt(offset));
    if (Args() != nullptr) SafeArrayDestroy(Args());
  }
  // Copying the raw bytes would give two owners of the same Variants and array, which would then
  // be freed twice.
  VbaFuncParams(const VbaFuncParams&) = delete;
  VbaFuncParams& operator=(const VbaFuncParams&) = delete;

  // The record's address, passed to the library the way VBA passes a ByRef record.
  void* Address() { return bytes_; }
  VARIANT* Name() { return VariantAt(kName); }
  // Returns a reference so tests can assign the field directly, as FillStale and
  // RecordThatCannotBeFilled do.
  SAFEARRAY*& Args() { return *reinterpret_cast<SAFEARRAY**>(bytes_ + kArgs); }
  BYTE& ArgCount() { return bytes_[kArgCount]; }
  VARIANT* CallText() { return VariantAt(kCallText); }
  VARIANT* DateFormat() { return VariantAt(kDateFormat); }
  LONG& NamePos() { return *reinterpret_cast<LONG*>(bytes_ + kNamePos); }
  // The padding after ArgCount and the bytes after the record stay as they were.
  bool PaddingAndTailUntouched() const {
    // Reads the 0xA5 marker back from three padding bytes after ArgCount and from the two bytes
    // just past kSize. A write that spills outside the fields changes one of them.
    return bytes_[kArgCount + 1] == 0xA5 && bytes_[kArgCount + 2] == 0xA5 && bytes_[kArgCount + 3] == 0xA5 &&
           bytes_[kSize] == 0xA5 && bytes_[kSize + 1] == 0xA5;
  }
  // Call this before the library call, so that PaddingAndTailUntouched has markers to compare
  // against.
  void MarkPaddingAndTail() {
    bytes_[kArgCount + 1] = bytes_[kArgCount + 2] = bytes_[kArgCount + 3] = bytes_[kSize] = bytes_[kSize + 1] = 0xA5;
  }

  // Values left over from an earlier call, to see which fields a call reaches.
  void FillStale() {
    // Every field gets a value that differs from the zero start. Afterwards, each field shows
    // whether the call wrote it or left it alone.
    SetText(Name(), u"OLD");
    SetText(CallText(), u"old call");
    SetText(DateFormat(), u"old format");
    Args() = StringArray({u"x", u"y", u"z"});
    ArgCount() = 3;
    NamePos() = 77;
  }

 private:
  // Name is at offset 0 on both platforms, so it sits outside Layout.
  static constexpr size_t kName = 0;
  // Byte offsets of Args, ArgCount, CallText, DateFormat and NamePos, and the record's size.
  struct Layout {
    size_t args, arg_count, call_text, date_format, name_pos, size;
  };
#if defined(_WIN64)
  // On x64, Name fills bytes 0–23 and the Args pointer 24–31. ArgCount is at 32, padded to 40 so
  // CallText is 8-aligned. CallText fills 40–63, DateFormat 64–87 and NamePos 88–91, and the size
  // is rounded up to 96.
  static constexpr Layout kAt{24, 32, 40, 64, 88, 96};
#else
  // On 32-bit, the Variants are 16 bytes and the pointer is 4 bytes, with 4-byte alignment.
  // ArgCount is at 20 and padded to 24, and NamePos at 56 ends the record at 60.
  static constexpr Layout kAt{16, 20, 24, 40, 56, 60};
#endif
  static constexpr size_t kArgs = kAt.args, kArgCount = kAt.arg_count, kCallText = kAt.call_text,
                          kDateFormat = kAt.date_format, kNamePos = kAt.name_pos, kSize = kAt.size;
  VARIANT* VariantAt(size_t offset) { return reinterpret_cast<VARIANT*>(bytes_ + offset); }
  // Clears the old value first, so that replacing a BSTR set by FillStale or by the library does
  // not leak it.
  static void SetText(VARIANT* v, std::u16string_view text) {
    VariantClear(v);
    V_VT(v) = VT_BSTR;
    V_BSTR(v) = Bstr(text).Release();
  }

  // The 8 spare bytes hold the tail markers past kSize. alignas(8) places the Variants and the
  // pointer where VBA would.
  alignas(8) unsigned char bytes_[kSize + 8];
};

// "ByVal x As String": VBA passes ANSI text in the system code page.
std::string Ansi(std::u16string_view text) {
  // The first call only measures the byte count in the system ANSI code page, and the second fills
  // a buffer of that size. Empty text makes both calls return 0 and gives an empty string.
  const int n = WideCharToMultiByte(CP_ACP, 0, AsWide(text.data()), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, AsWide(text.data()), static_cast<int>(text.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

int32_t GetFuncFromStr(const char* name, const std::string& text, VbaFuncParams& params) {
  // Name and text go in as ANSI char pointers, as for ByVal String, and the record goes by
  // address. The cast makes the -1, -3 and -4 results compare as signed numbers.
  return static_cast<int32_t>(VbaCall("GetFuncFromStr").Pointer(name).Pointer(text.c_str()).Pointer(params.Address()).Scalar());
}

// The record's ArgCount is a Byte: with more than 255 arguments it says 255 and Args holds them all.
TEST(GetFuncFromStr, ArgCountOfACallWithMoreThan255ArgumentsIs255) {
  // Covers the boundary itself (255) and two counts past it. The text is "SELECT F(a0, a1, …) FROM
  // t"; for 300 the last argument is "a299".
  for (const int count : {255, 256, 300}) {
    std::string text = "SELECT F(";
    for (int i = 0; i < count; ++i) {
      text.append(i == 0 ? "a" : ", a");
      text.append(std::to_string(i));
    }
    text += ") FROM t";
    VbaFuncParams params;
    EXPECT_EQ(GetFuncFromStr("F", text, params), 0) << count;
    EXPECT_EQ(params.ArgCount(), 255) << count;
    const std::vector<std::u16string> args = Elements(params.Args());
    ASSERT_EQ(args.size(), static_cast<size_t>(count));
    const std::string last = std::to_string(count - 1);
    EXPECT_EQ(args.back(), u"a" + std::u16string(last.begin(), last.end()));
  }
}

// VTC needs a third argument. With two, the call returns -4 after filling the record. NamePos 8 is
// the one-based position of the V in "SELECT VTC". The name passed as "Vtc" comes back as it
// appears in the text.
TEST(GetFuncFromStr, VtcWithoutThirdArgumentShowsTheMessageAndGivesMinusFour) {
  MessageBoxObserver boxes;
  VbaFuncParams params;
  params.MarkPaddingAndTail();
  EXPECT_EQ(GetFuncFromStr("Vtc", "SELECT VTC(a,b) FROM t", params), -4);
  EXPECT_EQ(TextOf(*params.Name()), u"VTC");
  EXPECT_EQ(params.NamePos(), 8);
  EXPECT_EQ(params.ArgCount(), 2);
  EXPECT_EQ(Elements(params.Args()), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(TextOf(*params.CallText()), u"VTC(a,b)");
  EXPECT_EQ(TextOf(*params.DateFormat()), u"");
  EXPECT_TRUE(params.PaddingAndTailUntouched());

  ASSERT_EQ(boxes.Seen().size(), 1u);
  const ObservedBox& box = boxes.Seen()[0];
  EXPECT_EQ(box.caption, u"VTC");
  EXPECT_EQ(box.text, kMissingArgument);
  EXPECT_EQ(box.icon, BoxIcon::Information);
  ASSERT_EQ(box.buttons.size(), 1u);
  EXPECT_EQ(box.buttons[0].id, IDOK);
}

// The call sits inside quotes. CallText keeps them, and NamePos 9 counts the quote at position 8.
// The #dd/mm/yy# argument sets DateFormat and also appears without its hashes as the fourth
// argument. The stale values are all replaced.
TEST(GetFuncFromStr, QuotedCallWithDateFormat) {
  MessageBoxObserver boxes;
  VbaFuncParams params;
  params.FillStale();
  EXPECT_EQ(GetFuncFromStr("VTC", "SELECT 'VTC(f, g, h, #dd/mm/yy#)' FROM t", params), 0);
  EXPECT_EQ(TextOf(*params.CallText()), u"'VTC(f, g, h, #dd/mm/yy#)'");
  EXPECT_EQ(TextOf(*params.DateFormat()), u"dd/mm/yy");
  EXPECT_EQ(params.ArgCount(), 4);
  EXPECT_EQ(Elements(params.Args()), (std::vector<std::u16string>{u"f", u"g", u"h", u"dd/mm/yy"}));
  EXPECT_EQ(params.NamePos(), 9);
  EXPECT_TRUE(boxes.Seen().empty());
}

// "RANGE (A1:B2)" has a space before the parenthesis and is not taken as a call. The result is -1:
// Name is set in upper case, NamePos 0, ArgCount and DateFormat are reset, and CallText and Args
// keep their stale values.
TEST(GetFuncFromStr, NotFoundSetsNameAndPositionOnly) {
  MessageBoxObserver boxes;
  VbaFuncParams params;
  params.FillStale();
  EXPECT_EQ(GetFuncFromStr("range", "SELECT * FROM RANGE (A1:B2)", params), -1);
  EXPECT_EQ(TextOf(*params.Name()), u"RANGE");
  EXPECT_EQ(params.NamePos(), 0);
  EXPECT_EQ(params.ArgCount(), 0);
  EXPECT_EQ(TextOf(*params.DateFormat()), u"");
  EXPECT_EQ(TextOf(*params.CallText()), u"old call") << "not reached";
  EXPECT_EQ(Elements(params.Args()), (std::vector<std::u16string>{u"x", u"y", u"z"})) << "not reached";
  EXPECT_TRUE(boxes.Seen().empty());
}

// Empty text resets only ArgCount and DateFormat. A null text pointer also gives -1.
TEST(GetFuncFromStr, EmptyTextResetsCountAndFormatOnly) {
  VbaFuncParams params;
  params.FillStale();
  EXPECT_EQ(GetFuncFromStr("VTC", "", params), -1);
  EXPECT_EQ(params.ArgCount(), 0);
  EXPECT_EQ(TextOf(*params.DateFormat()), u"");
  EXPECT_EQ(TextOf(*params.Name()), u"OLD");
  EXPECT_EQ(params.NamePos(), 77);
  EXPECT_EQ(VbaCall("GetFuncFromStr").Pointer("VTC").Pointer(nullptr).Pointer(params.Address()).Scalar(),
            static_cast<uint32_t>(-1));
}

// The call stops at the end of the text with no closing parenthesis, so the result is -3. Counting
// one-based, the R of RANGE is at 15. CallText is not reached. The caption is the name exactly as
// passed, followed by "?".
TEST(GetFuncFromStr, UnclosedCallShowsTheMessageCaptionedWithTheNameAsPassed) {
  MessageBoxObserver boxes;
  VbaFuncParams params;
  params.FillStale();
  EXPECT_EQ(GetFuncFromStr("range", "SELECT * FROM RANGE(A1:B2 WHERE x", params), -3);
  EXPECT_EQ(params.NamePos(), 15);
  EXPECT_EQ(TextOf(*params.CallText()), u"old call");
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"range?");
  EXPECT_EQ(boxes.Seen()[0].text, kNoClosingParen);
  EXPECT_EQ(boxes.Seen()[0].icon, BoxIcon::Information);
}

// The box belongs to the window that is active on the caller's thread, as a VBA UserForm would be.
TEST(GetFuncFromStr, MessageBoxIsOwnedByTheActiveWindow) {
  // A visible top-level window made active on this thread, to act as the form.
  HWND form = CreateWindowExW(0, L"STATIC", L"Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(form, nullptr);
  SetActiveWindow(form);
  ASSERT_EQ(GetActiveWindow(), form);
  {
    MessageBoxObserver boxes;
    VbaFuncParams params;
    EXPECT_EQ(GetFuncFromStr("VTC", "VTC(a", params), -3);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].owner, form);
  }
  // Destroyed only after the inner block ends, so the observer and record are gone while the
  // window still exists.
  DestroyWindow(form);
}

TEST(GetFuncFromStr, TextArrivesInTheSystemCodePage) {
  const std::u16string word = u"café";
  BOOL lossy = FALSE;
  // WC_NO_BEST_FIT_CHARS makes a best-fit substitute for é count as lossy, which skips the test
  // instead of comparing changed text.
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, AsWide(word.data()), 4, nullptr, 0, nullptr, &lossy);
  if (lossy) GTEST_SKIP() << "the prefix's code page has no é";
  VbaFuncParams params;
  // The text comes in as ANSI. Arguments come back with é intact, and the lower-case "fieldif" in
  // the text is reported as "FIELDIF".
  EXPECT_EQ(GetFuncFromStr("FIELDIF", Ansi(u"SELECT fieldif(x='café', 1) FROM t"), params), 0);
  EXPECT_EQ(Elements(params.Args()), (std::vector<std::u16string>{u"x='café'", u"1"}));
  EXPECT_EQ(TextOf(*params.Name()), u"FIELDIF");
}

// Args that cannot take the library's array: the call fails with -1, touches nothing and shows
// nothing.
TEST(GetFuncFromStr, RecordThatCannotBeFilled) {
  MessageBoxObserver boxes;
  VbaFuncParams locked;
  locked.FillStale();
  // A locked array cannot be destroyed or replaced. The call must then give -1 and leave Name and
  // ArgCount as FillStale set them.
  ASSERT_EQ(SafeArrayLock(locked.Args()), S_OK);
  EXPECT_EQ(GetFuncFromStr("VTC", "VTC(a)", locked), -1);
  EXPECT_EQ(TextOf(*locked.Name()), u"OLD");
  EXPECT_EQ(locked.ArgCount(), 3);
  // Unlocked before the record's destructor calls SafeArrayDestroy on it.
  ASSERT_EQ(SafeArrayUnlock(locked.Args()), S_OK);

  VbaFuncParams variants;
  // A Variant array instead of a String array is also refused with -1.
  variants.Args() = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  EXPECT_EQ(GetFuncFromStr("F", "F(a)", variants), -1);

  // A null record pointer gives -1.
  EXPECT_EQ(VbaCall("GetFuncFromStr").Pointer("F").Pointer("F(a)").Pointer(nullptr).Scalar(),
            static_cast<uint32_t>(-1));
  EXPECT_TRUE(boxes.Seen().empty());
}

// ------------------------------------------------------------------------------- PropertyToArray

struct Split {
  // The function's return value. The Elements read afterwards show what the array holds.
  int32_t count;
  std::vector<std::u16string> items;
};

// The list goes by value as a Variant. The array, separator and name go by address, as ByRef
// parameters do. Elements reads items after the call, so it sees any array the library put there.
Split PropertyToArray(const VARIANT& list, SAFEARRAY*& items, VARIANT& separator, VARIANT& funcName) {
  Split split;
  split.count = static_cast<int32_t>(
      VbaCall("PropertyToArray").Variant(list).Pointer(&items).Pointer(&separator).Pointer(&funcName).Scalar());
  split.items = Elements(items);
  return split;
}

Split PropertyToArray(std::u16string_view list, std::u16string_view separator, std::u16string_view funcName) {
  ScopedVariant listArg = Text(list);
  ScopedVariant separatorArg = Text(separator);
  ScopedVariant nameArg = Text(funcName);
  SAFEARRAY* items = nullptr;  // a dynamic array never dimensioned
  // items may come back holding a new array. The caller destroys it on the next line.
  Split split = PropertyToArray(*listArg, items, *separatorArg, *nameArg);
  if (items != nullptr) SafeArrayDestroy(items);
  return split;
}

TEST(PropertyToArray, SplitsIntoTrimmedItems) {
  MessageBoxObserver boxes;
  // Spaces around each item are trimmed.
  const Split spaced = PropertyToArray(u"a, b ,c", u",", u"");
  EXPECT_EQ(spaced.count, 3);
  EXPECT_EQ(spaced.items, (std::vector<std::u16string>{u"a", u"b", u"c"}));
  // Two adjacent separators keep an empty item between them.
  const Split doubled = PropertyToArray(u"a,,b", u",", u"");
  EXPECT_EQ(doubled.items, (std::vector<std::u16string>{u"a", u"", u"b"}));
  // With funcName RANGE, the comma inside Range(…) does not split. The text after the closing
  // parenthesis, " x", is dropped from that item.
  const Split nested = PropertyToArray(u"Range(A1, B2) x, y", u",", u"RANGE");
  EXPECT_EQ(nested.items, (std::vector<std::u16string>{u"Range(A1, B2)", u"y"}));
  // An empty separator gives a count of 0 and no array.
  const Split none = PropertyToArray(u"a,b", u"", u"");
  EXPECT_EQ(none.count, 0);
  EXPECT_TRUE(none.items.empty());
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST(PropertyToArray, UnclosedCallEndsTheListAfterItsMessage) {
  MessageBoxObserver boxes;
  // The list ends at the unclosed call. "a" and the piece up to the next separator, "vtc(b", are
  // returned, and one box names "vtc?".
  const Split split = PropertyToArray(u"a, vtc(b, c", u",", u"vtc");
  EXPECT_EQ(split.count, 2);
  EXPECT_EQ(split.items, (std::vector<std::u16string>{u"a", u"vtc(b"}));
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].caption, u"vtc?");
  EXPECT_EQ(boxes.Seen()[0].text, kNoClosingParen);
}

// VBA passes a String variable to a ByRef Variant parameter as a Variant that refers to it.
TEST(PropertyToArray, ByReferenceArgumentsAndAnExistingArray) {
  Bstr separatorText(u";");
  BSTR separatorVariable = separatorText.Get();
  VARIANT separator;
  VariantInit(&separator);
  V_VT(&separator) = VT_BYREF | VT_BSTR;
  V_BSTRREF(&separator) = &separatorVariable;
  ScopedVariant funcName = Empty();
  ScopedVariant list = Text(u"1;2");
  // An array that already exists is replaced by the result. The two-item result shows that the
  // three old items are gone.
  SAFEARRAY* items = StringArray({u"old", u"older", u"oldest"});
  const Split split = PropertyToArray(*list, items, separator, *funcName);
  EXPECT_EQ(split.count, 2);
  EXPECT_EQ(split.items, (std::vector<std::u16string>{u"1", u"2"}));
  // Compares pointers, not text: the BSTR variable the separator refers to still holds the same
  // string.
  EXPECT_EQ(separatorVariable, separatorText.Get()) << "the caller's string is left alone";
  EXPECT_EQ(TextOf(*list), u"1;2");
  SafeArrayDestroy(items);

  // A number as the list gives its text as the one item.
  ScopedVariant number = Int(5);
  ScopedVariant comma = Text(u",");
  // Reset after destroying, so the next call gets an array that was never dimensioned.
  items = nullptr;
  EXPECT_EQ(PropertyToArray(*number, items, *comma, *funcName).items, (std::vector<std::u16string>{u"5"}));
  SafeArrayDestroy(items);
}

TEST(PropertyToArray, ArraysAndArgumentsThatCannotBeUsed) {
  ScopedVariant list = Text(u"a,b");
  ScopedVariant comma = Text(u",");
  ScopedVariant name = Empty();
  ScopedVariant null = Null();

  SAFEARRAY* fixed = StringArray({u"keep"});
  // A fixed-size array cannot be redimensioned. The call gives 0 and keeps both the pointer and
  // the contents.
  fixed->fFeatures |= FADF_FIXEDSIZE;
  SAFEARRAY* items = fixed;
  EXPECT_EQ(PropertyToArray(*list, items, *comma, *name).count, 0);
  EXPECT_EQ(items, fixed);
  EXPECT_EQ(Elements(items), (std::vector<std::u16string>{u"keep"}));
  // The flag set above is cleared before the array is destroyed.
  fixed->fFeatures &= static_cast<USHORT>(~FADF_FIXEDSIZE);
  SafeArrayDestroy(fixed);

  // An array of Variants is refused with 0 and left in place.
  SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 0);
  items = variants;
  EXPECT_EQ(VbaCall("PropertyToArray").Variant(*list).Pointer(&items).Pointer(comma.Get()).Pointer(name.Get()).Scalar(),
            0u);
  EXPECT_EQ(items, variants);
  SafeArrayDestroy(variants);

  items = nullptr;
  // A Null list gives 0 and leaves items null.
  EXPECT_EQ(VbaCall("PropertyToArray").Variant(*null).Pointer(&items).Pointer(comma.Get()).Pointer(name.Get()).Scalar(),
            0u);
  EXPECT_EQ(items, nullptr);
  // A Null separator gives 0.
  EXPECT_EQ(VbaCall("PropertyToArray").Variant(*list).Pointer(&items).Pointer(null.Get()).Pointer(name.Get()).Scalar(),
            0u);
  // A null pointer for the array or for the separator gives 0.
  EXPECT_EQ(VbaCall("PropertyToArray").Variant(*list).Pointer(nullptr).Pointer(comma.Get()).Pointer(name.Get()).Scalar(),
            0u);
  EXPECT_EQ(VbaCall("PropertyToArray").Variant(*list).Pointer(&items).Pointer(nullptr).Pointer(name.Get()).Scalar(),
            0u);
  // None of the failed calls created an array.
  EXPECT_EQ(items, nullptr);
}

}  // namespace
