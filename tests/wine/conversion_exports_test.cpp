// The conversion exports through the VBA calling convention.
#include <gtest/gtest.h>

#include "frame/text.h"
#include "tests/host/test_objects.h"
#include "tests/host/vba_host.h"
#include "vietnamese/core/conversions.h"

namespace {

using namespace tdl;
using namespace tdl::host;

// Tests the text conversion exports by calling them through the VBA host with Variant arguments
// and comparing the returned text with the core conversion functions or with fixed expectations.
// Convert wraps each call: it passes one Variant, collects the result into a ScopedVariant and
// reads it back as UTF-16 text. The tests cover sample texts, short and long inputs passed
// directly and by reference, non-text arguments, empty text, replacing a value the caller already
// held, ConvertStr's numbered actions, and the register-convention AtoW and WtoA exports.
// kConversionExports names the exports run against every non-text argument.
const char* const kConversionExports[] = {"Tcvn3ToUnicode", "UnicodeToTCVN3", "Tcvn3ToVNI", "UnicodeToVni",
                                          "VniToUnicode",   "VniToTcvn3",     "UNC"};

// The result Variant starts empty on each call, so any text read back came from the export alone.
std::u16string Convert(const char* name, const VARIANT& arg) {
  ScopedVariant result;
  VbaCall(name).Variant(arg).IntoVariant(result.Get());
  return TextOf(*result);
}

struct Sample {
  const char* name;
  std::u16string input;
  std::u16string expected;
};

TEST(ConversionExports, ConvertText) {
  // The last sample expects the output to end at the embedded NUL, so only "abc" comes back.
  const Sample samples[] = {
      {"UNC", u"Kh\u00abng t\u00d7m th\u00cay t\u00d6p", u"Không tìm thấy tệp"},
      {"Tcvn3ToUnicode", u"\u00a7\u00adêng", u"Đường"},
      {"UnicodeToTCVN3", u"Ấấ Ââ", u"\u00ca\u00ca \u00a2\u00a9"},
      {"UnicodeToVni", u"ừù", u"\u00f6\u00f8u\u00f8"},
      {"Tcvn3ToVNI", u"\u00f5", u"\u00f6\u00f8"},
      {"VniToUnicode", u"\u00f1a\u00f5 \u00d1\u00f6\u00f4\u00f8ng A\u00d9 A\u00f9", u"đã Đường Á A\u00f9"},
      {"VniToTcvn3", u"\u00cd\u00cc\u00c6\u00ce", u"\u00dd\u00d7\u00d8\u00fe"},
      {"Tcvn3ToUnicode", u"abc\u0000def", u"abc"},
  };
  for (const Sample& s : samples) {
    ScopedVariant arg = Text(s.input);
    // Streaming the export name and the UTF-8 input tells which sample failed.
    EXPECT_EQ(Convert(s.name, *arg), s.expected) << s.name << " of " << Utf8(s.input);
  }
}

// Texts of every length the export path treats apart: results short enough to be written on the
// stack, and long ones written straight into their BSTR (VNI results in room estimated from the
// text and trimmed after), with a NUL near the end; each equals the core's conversion, and the
// caller's text Variant, also one that refers to a text, is left as it was (the host checks it).
TEST(ConversionExports, ShortAndLongTextsEqualTheCore) {
  struct Direction {
    const char* name;
    std::u16string (*core)(std::u16string_view);
    std::u16string (*source)(std::u16string_view);
  };
  // Identity for directions that read Unicode; every other source converts Unicode into the
  // encoding the export reads, so each input is well formed for its direction.
  const auto unicode = [](std::u16string_view t) { return std::u16string(t); };
  const Direction directions[] = {
      {"Tcvn3ToUnicode", Tcvn3ToUnicodeText, UnicodeToTcvn3Text}, {"UnicodeToTCVN3", UnicodeToTcvn3Text, unicode},
      {"Tcvn3ToVNI", Tcvn3ToVniText, UnicodeToTcvn3Text},         {"UnicodeToVni", UnicodeToVniText, unicode},
      {"VniToUnicode", VniToUnicodeText, UnicodeToVniText},       {"VniToTcvn3", VniToTcvn3Text, UnicodeToVniText},
      {"UNC", Tcvn3ToUnicodeText, UnicodeToTcvn3Text}};
  const std::u16string phrase = u"Cộng hòa xã hội chủ nghĩa Việt Nam, Đường Trần Hưng Đạo. ";
  std::u16string prose;
  while (prose.size() < 9000) prose += phrase;
  std::u16string with_nul = prose;
  // The NUL sits ten units before the end, inside the long path's output.
  with_nul[with_nul.size() - 10] = u'\0';
  for (const Direction& d : directions) {
    for (const std::u16string& unicode_text : {phrase, prose.substr(0, 1023), prose.substr(0, 1025), prose, with_nul}) {
      const std::u16string input = d.source(unicode_text);
      SCOPED_TRACE(testing::Message() << d.name << ", " << input.size() << " units");
      ScopedVariant arg = Text(input);
      EXPECT_EQ(Convert(d.name, *arg), d.core(input));
      // text is a local copy of the BSTR pointer that arg still owns; by_reference is never
      // cleared, so the string is freed only once, by arg.
      BSTR text = V_BSTR(arg.Get());
      VARIANT by_reference;
      VariantInit(&by_reference);
      V_VT(&by_reference) = VT_BYREF | VT_BSTR;
      V_BSTRREF(&by_reference) = &text;
      ScopedVariant result;
      VbaCall(d.name).Variant(by_reference).IntoVariant(result.Get());
      EXPECT_EQ(TextOf(*result), d.core(input)) << "a Variant that refers to the text";
      // The export must neither replace nor free the string it reached through the reference.
      EXPECT_EQ(text, V_BSTR(arg.Get()));
      EXPECT_EQ(BstrView(text), input);
    }
  }
}

// Arguments that are not text: numbers are converted to text first; values that cannot be
// converted give the empty text, as does every failure.
TEST(ConversionExports, NonTextArguments) {
  TestObject withDefault(u"Kh\u00abng");
  TestObject withoutDefault;
  // Two empty Variant elements; arrayOwner takes over arrayArg at its declaration and destroys the
  // array with it.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  VARIANT arrayArg;
  VariantInit(&arrayArg);
  V_VT(&arrayArg) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(&arrayArg) = array;
  {
    ScopedVariant number = Number(123);
    ScopedVariant fraction = Number(2.5);
    ScopedVariant integer = Int(-7);
    ScopedVariant null = Null();
    ScopedVariant empty = Empty();
    ScopedVariant boolean = Bool(true);
    ScopedVariant object(ObjectVariant(&withDefault));
    ScopedVariant objectWithout(ObjectVariant(&withoutDefault));
    ScopedVariant arrayOwner(arrayArg);
    for (const char* name : kConversionExports) {
      SCOPED_TRACE(name);
      EXPECT_EQ(Convert(name, *number), u"123");
      EXPECT_EQ(Convert(name, *integer), u"-7");
      EXPECT_EQ(Convert(name, *fraction), u"2.5");
      EXPECT_EQ(Convert(name, *boolean), u"-1");  // the platform's conversion, without VARIANT_ALPHABOOL
      EXPECT_EQ(Convert(name, *null), u"");
      EXPECT_EQ(Convert(name, *empty), u"");
      EXPECT_EQ(Convert(name, *arrayOwner), u"");
      EXPECT_EQ(Convert(name, *objectWithout), u"");
    }
    // Only the object with a default value yields text, and only UNC is checked with it.
    EXPECT_EQ(Convert("UNC", *object), u"Không");
  }
  // A count of 1 is the test object's own reference.
  EXPECT_EQ(withDefault.References(), 1u) << "the library released every reference it took";
  EXPECT_EQ(withoutDefault.References(), 1u);
}

TEST(ConversionExports, EmptyTextIsATextWithoutString) {
  ScopedVariant arg = Text(u"");
  ScopedVariant result;
  VbaCall("UNC").Variant(*arg).IntoVariant(result.Get());
  EXPECT_EQ(V_VT(result.Get()), VT_BSTR);
  // Empty text comes back typed as text but with a null BSTR, not an allocated empty string.
  EXPECT_EQ(V_BSTR(result.Get()), nullptr);
}

TEST(ConversionExports, ResultReplacesWhatTheCallerHeld) {
  ScopedVariant arg = Text(u"\u00a7");
  ScopedVariant result = Text(u"old text the export must free");
  VbaCall("UNC").Variant(*arg).IntoVariant(result.Get());
  EXPECT_EQ(TextOf(*result), u"Đ");
}

TEST(ConvertStr, ActionsNameTheConversions) {
  const std::u16string input = u"\u00f1a\u00f5 \u00a7\u00adêng Việt ừ";
  using Conversion = std::u16string (*)(std::u16string_view);
  const std::pair<int32_t, Conversion> actions[] = {{1, Tcvn3ToVniText},   {2, UnicodeToTcvn3Text},
                                                    {3, UnicodeToVniText}, {4, VniToUnicodeText},
                                                    {5, VniToTcvn3Text},   {6, Tcvn3ToUnicodeText}};
  ScopedVariant arg = Text(input);
  for (const auto& [action, convert] : actions) {
    ScopedVariant result;
    // The action is passed as a Long second argument after the text Variant.
    VbaCall("ConvertStr").Variant(*arg).Long(action).IntoVariant(result.Get());
    EXPECT_EQ(TextOf(*result), convert(input)) << "action " << action;
  }
  ScopedVariant viaUnc;
  VbaCall("UNC").Variant(*arg).IntoVariant(viaUnc.Get());
  ScopedVariant viaAction6;
  VbaCall("ConvertStr").Variant(*arg).Long(6).IntoVariant(viaAction6.Get());
  // Action 6 and UNC must agree on the same input.
  EXPECT_EQ(TextOf(*viaAction6), TextOf(*viaUnc));
}

TEST(ConvertStr, UnknownActionLeavesTheResultAlone) {
  ScopedVariant arg = Text(u"abc");
  // Each value lies outside 1 to 6, the actions tested above.
  for (int32_t action : {0, 7, -1, 1000}) {
    ScopedVariant result;
    VbaCall("ConvertStr").Variant(*arg).Long(action).IntoVariant(result.Get());
    EXPECT_EQ(V_VT(result.Get()), VT_EMPTY) << "action " << action;
    // A value already in the result survives an unknown action untouched.
    ScopedVariant held = Int(42);
    VbaCall("ConvertStr").Variant(*arg).Long(action).IntoVariant(held.Get());
    EXPECT_EQ(V_VT(held.Get()), VT_I4);
    EXPECT_EQ(V_I4(held.Get()), 42);
  }
}

// AtoW and WtoA use the register convention: source in EAX, the result variable's address in EDX.
using RegisterConversion = void(__attribute__((regparm(3))) *)(const void* source, BSTR* target);

TEST(AnsiConversions, AtoWAndWtoAUseTheSystemCodePage) {
  auto atow = ExportAs<RegisterConversion>("AtoW");
  auto wtoa = ExportAs<RegisterConversion>("WtoA");
  ASSERT_NE(atow, nullptr);
  ASSERT_NE(wtoa, nullptr);
  // The expected bytes below hold only for code page 1252.
  ASSERT_EQ(GetACP(), 1252u) << "the test prefix runs with the Western code page";

  // wide holds a string before the call, so the check shows atow writing its result over it.
  BSTR wide = SysAllocString(L"stale");
  atow("Caf\xe9 \x80", &wide);
  EXPECT_STREQ(wide, L"Caf\u00e9 \u20ac");

  BSTR ansi = nullptr;
  wtoa(L"Caf\u00e9 \u20ac \u1ea1", &ansi);
  ASSERT_NE(ansi, nullptr);
  // The length comes from SysStringByteLen because the BSTR holds single-byte text; the last
  // character lies outside the code page and becomes '?'.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ansi), SysStringByteLen(ansi)), "Caf\xe9 \x80 ?")
      << "characters outside the code page become the default character";

  // A null source and an empty wide source each leave a null BSTR in the target.
  atow(nullptr, &wide);
  EXPECT_EQ(wide, nullptr);
  wtoa(L"", &ansi);
  EXPECT_EQ(ansi, nullptr);
}

}  // namespace
