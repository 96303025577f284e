// The font makers: bold 8-point Tahoma for a device context, and a font from face, size and styles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/double/excel_windows.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;

// Goes through uintptr_t so the pointer-sized integer the export returns keeps its bits when it
// becomes a handle.
HFONT AsFont(intptr_t value) { return reinterpret_cast<HFONT>(static_cast<uintptr_t>(value)); }

// Vertical pixels per inch of the screen's device context, released at once; the expected height
// is -MulDiv(points, this, 72), e.g. 8 points at 96 gives -11, since MulDiv rounds 10.67 to the
// nearest integer.
int ScreenPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  const int pixels = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The font's description; the test deletes the font (the caller owns it).
LOGFONTW DescriptionOf(HFONT font) {
  LOGFONTW description{};
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  EXPECT_EQ(GetObjectW(font, sizeof description, &description), static_cast<int>(sizeof description));
  return description;
}

// Fields both exports set the same way whatever face, size or style was asked for.
void ExpectCommonParts(const LOGFONTW& font) {
  EXPECT_EQ(font.lfWidth, 0);
  EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(font.lfOutPrecision, OUT_DEFAULT_PRECIS);
  EXPECT_EQ(font.lfClipPrecision, CLIP_DEFAULT_PRECIS);
  EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
  EXPECT_EQ(font.lfPitchAndFamily, VARIABLE_PITCH | FF_ROMAN);
}

TEST(CreateHFont, BoldEightPointTahomaForTheScreen) {
  HFONT font = AsFont(VbaCall("CreateHFont").LongPtr(0).ScalarLongPtr());
  ASSERT_NE(font, nullptr);
  const LOGFONTW d = DescriptionOf(font);
  // A negative height asks GDI for the character height in pixels rather than the cell height.
  EXPECT_EQ(d.lfHeight, -MulDiv(8, ScreenPixelsPerInch(), 72));
  EXPECT_EQ(d.lfWeight, 700);
  EXPECT_EQ(d.lfItalic, 0);
  EXPECT_EQ(d.lfUnderline, 0);
  EXPECT_EQ(d.lfStrikeOut, 0);
  // The comparison is case-sensitive, so the face must be stored in lower case exactly.
  EXPECT_STREQ(d.lfFaceName, L"tahoma");
  ExpectCommonParts(d);
  DeleteObject(font);
}

TEST(CreateHFont, UsesTheGivenDeviceContextAndLeavesIt) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = AsFont(VbaCall("CreateHFont").Handle(dc).ScalarLongPtr());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(DescriptionOf(font).lfHeight, -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72));
  // Reading the context after the call shows the export did not delete it; the test deletes it
  // itself below.
  EXPECT_NE(GetDeviceCaps(dc, LOGPIXELSY), 0) << "the caller's context is still usable";
  DeleteObject(font);
  DeleteDC(dc);
}

// Arguments in the order the export reads them: window handle, ANSI face, size in points, then
// bold, italic, underline and strike-out as Longs.
HFONT CreateFontEx(HWND window, const char* face, int32_t size, int32_t bold, int32_t italic, int32_t underline,
                   int32_t strike_out) {
  return AsFont(VbaCall("CreateFontEx")
                    .Handle(window)
                    .Pointer(face)
                    .Long(size)
                    .Long(bold)
                    .Long(italic)
                    .Long(underline)
                    .Long(strike_out)
                    .ScalarLongPtr());
}

TEST(CreateFontEx, FaceSizeAndStyles) {
  struct Case {
    int32_t size, bold, italic, underline, strike_out;
    LONG height_points, weight;
    BYTE italic_byte, underline_byte, strike_out_byte;
  };
  // Worked rows: size -1 keeps its low byte 255 as points; bold 0x10000 has zero low 16 bits so
  // weight 400, while 0x8000 gives 700; italic 0x100 has a zero low byte, underline 0x201 gives 1,
  // strike-out 0x3FF gives 255.
  const Case cases[] = {
      {12, 1, 1, 1, 1, 12, 700, 1, 1, 1},
      {10, 0, 0, 0, 0, 10, 400, 0, 0, 0},
      {-1, -1, -1, 0, 0, 255, 700, 255, 0, 0},                    // VBA's True; the low byte of the size
      {0x10C, 0x10000, 0x100, 0x201, 0x3FF, 12, 400, 0, 1, 255},  // bold: low 16 bits; the rest: low byte
      {0x109, 0x8000, 2, 0, 0, 9, 700, 2, 0, 0},
  };
  for (const Case& c : cases) {
    HFONT font = CreateFontEx(nullptr, "Arial", c.size, c.bold, c.italic, c.underline, c.strike_out);
    ASSERT_NE(font, nullptr);
    const LOGFONTW d = DescriptionOf(font);
    EXPECT_EQ(d.lfHeight, -MulDiv(c.height_points, ScreenPixelsPerInch(), 72)) << "size " << c.size;
    EXPECT_EQ(d.lfWeight, c.weight) << "bold " << c.bold;
    EXPECT_EQ(d.lfItalic, c.italic_byte);
    EXPECT_EQ(d.lfUnderline, c.underline_byte);
    EXPECT_EQ(d.lfStrikeOut, c.strike_out_byte);
    EXPECT_STREQ(d.lfFaceName, L"Arial");
    ExpectCommonParts(d);
    DeleteObject(font);
  }
}

TEST(CreateFontEx, FaceNameIsWidenedAndCutTo31Characters) {
  // The expected wide name depends on the ANSI code page used to widen the face, so the test
  // requires 1252.
  ASSERT_EQ(GetACP(), 1252u);
  HFONT font = CreateFontEx(nullptr, "Caf\xe9 Sans", 9, 0, 0, 0, 0);
  EXPECT_STREQ(DescriptionOf(font).lfFaceName, L"Caf\u00e9 Sans");
  DeleteObject(font);
  const std::string longest(40, 'F');
  font = CreateFontEx(nullptr, longest.c_str(), 9, 0, 0, 0, 0);
  // LOGFONTW holds 32 wide characters including the terminator, so 40 characters come back as 31.
  EXPECT_EQ(std::wstring(DescriptionOf(font).lfFaceName), std::wstring(31, L'F'));
  DeleteObject(font);
}

TEST(CreateFontEx, WithoutAFaceTheDefaultGuiFont) {
  // The stock object itself comes back, not a new font, so none of these results is deleted.
  HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
  EXPECT_EQ(CreateFontEx(nullptr, "", 12, 1, 1, 1, 1), stock);
  EXPECT_EQ(CreateFontEx(nullptr, nullptr, 0, 0, 0, 0, 0), stock);
  EXPECT_EQ(CreateFontEx(reinterpret_cast<HWND>(0x1234), "", 12, 1, 1, 1, 1), stock) << "whatever the window";
}

TEST(CreateFontEx, UsesTheWindowsDeviceContext) {
  office::UserFormWindow form(office::FormClass::DFrame, u"Fonts");
  HFONT font = CreateFontEx(form.Handle(), "Arial", 14, 0, 0, 0, 0);
  ASSERT_NE(font, nullptr);
  HDC dc = GetDC(form.Handle());
  EXPECT_EQ(DescriptionOf(font).lfHeight, -MulDiv(14, GetDeviceCaps(dc, LOGPIXELSY), 72));
  ReleaseDC(form.Handle(), dc);
  DeleteObject(font);
  // A window that is gone has no device context: no font.
  HWND gone = office::UserFormWindow(office::FormClass::DFrame, u"Gone").Handle();
  // gone comes from a temporary form destroyed at the end of its statement, so its handle names no
  // window.
  EXPECT_EQ(CreateFontEx(gone, "Arial", 14, 0, 0, 0, 0), nullptr);
}

}  // namespace
