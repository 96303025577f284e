// The demonstration: loads Tandelo.ocx and calls it exactly as a workbook's VBA code would through
// the Declare statements of vba/Tandelo.bas, printing each call as VBA code writes it and what
// came back. Legacy text is printed as it looks in a cell without its font, next to its bytes.
// The countdown message box is captured into msgbox-countdown.bmp in the current directory.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "frame/text.h"
#include "tests/host/unmanaged_windows.h"  // Wine draws the box's caption itself: no window manager here
#include "tests/host/vba_host.h"
#include "windows/dialog_records.h"

using namespace tdl;
using namespace tdl::host;

namespace {

// Writes the line's UTF-8 bytes straight to the standard output handle with WriteFile and appends
// a newline; the written count is not checked.
void Print(const std::string& line) {
  const std::string out = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

// Legacy text as it looks without its font: each byte drawn by a Western font (code page 1252),
// the way a cell formatted with Arial shows TCVN3 or VNI text.
std::string LooksLike(std::u16string_view text) {
  std::string bytes;
  // Each UTF-16 unit becomes one byte, and a unit above 0xFF, which cannot be one byte, is shown
  // as '?'.
  for (char16_t c : text) bytes += static_cast<char>(c <= 0xFF ? c : '?');
  // Code page 1252 is single-byte, so each byte yields exactly one UTF-16 unit and a buffer of the
  // byte count is enough.
  std::u16string shown(bytes.size(), u'\0');
  const int n = MultiByteToWideChar(1252, 0, bytes.data(), static_cast<int>(bytes.size()), reinterpret_cast<wchar_t*>(shown.data()),
                                    static_cast<int>(shown.size()));
  // A failed conversion returns 0, which leaves the empty text rather than a negative size.
  shown.resize(static_cast<size_t>(n > 0 ? n : 0));
  return Utf8(shown);
}

std::string Hex(std::u16string_view text) {
  std::string out;
  char buffer[8];
  for (char16_t c : text) {
    // Units are separated by one space, none before the first; a unit above 0xFF prints four
    // digits, e.g. 0x1EA1 gives "1EA1", which still fits the 8-byte buffer.
    std::snprintf(buffer, sizeof buffer, out.empty() ? "%02X" : " %02X", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

// A legacy result: as it looks without its font, then its bytes.
void PrintLegacy(const std::string& call, std::u16string_view text) {
  Print(call);
  Print("    looks like (no legacy font): " + LooksLike(text));
  Print("    bytes                      : " + Hex(text));
}

std::u16string Call(const char* name, const VARIANT& text) {
  ScopedVariant result;
  VbaCall(name).Variant(text).IntoVariant(result.Get());
  // Any result that is not a BSTR, such as Empty, is printed as the empty text.
  return V_VT(result.Get()) == VT_BSTR ? TextOf(*result) : u"";
}

void Conversions() {
  Print("== Vietnamese text between TCVN3, VNI and Unicode");
  const std::u16string phrase = u"Cộng hòa xã hội chủ nghĩa Việt Nam - Đường Trần Hưng Đạo";
  ScopedVariant unicode = Text(phrase);
  Print("Text = \"" + Utf8(phrase) + "\"");

  const std::u16string tcvn3 = Call("UnicodeToTCVN3", *unicode);
  PrintLegacy("UnicodeToTCVN3(Text)", tcvn3);
  const std::u16string vni = Call("UnicodeToVni", *unicode);
  PrintLegacy("UnicodeToVni(Text)", vni);

  // The legacy results are wrapped back into text Variants so that each can be passed on as the
  // argument of the reverse conversion.
  ScopedVariant tcvn3Arg = Text(tcvn3);
  ScopedVariant vniArg = Text(vni);
  Print("Tcvn3ToUnicode(UnicodeToTCVN3(Text)) = \"" + Utf8(Call("Tcvn3ToUnicode", *tcvn3Arg)) + "\"");
  Print("VniToUnicode(UnicodeToVni(Text))     = \"" + Utf8(Call("VniToUnicode", *vniArg)) + "\"");
  PrintLegacy("Tcvn3ToVNI(UnicodeToTCVN3(Text))", Call("Tcvn3ToVNI", *tcvn3Arg));
  PrintLegacy("VniToTcvn3(UnicodeToVni(Text))", Call("VniToTcvn3", *vniArg));

  // The escapes are a legacy-encoded string given as its bytes; it is printed as it looks without
  // its font, next to what UNC makes of it.
  ScopedVariant message = Text(u"Kh\u00abng t\u00d7m th\u00cay t\u00d6p");
  Print("UNC(\"" + LooksLike(BstrView(V_BSTR(message.Get()))) + "\")  ' a TCVN3 message = \"" +
        Utf8(Call("UNC", *message)) + "\"");
  ScopedVariant number = Number(123.5);
  Print("Tcvn3ToUnicode(123.5) = \"" + Utf8(Call("Tcvn3ToUnicode", *number)) + "\"  ' numbers are taken as text");
  ScopedVariant null = Null();
  Print("Tcvn3ToUnicode(Null)  = \"" + Utf8(Call("Tcvn3ToUnicode", *null)) + "\"  ' a bad argument gives the empty text");
}

// The coding is passed as a Long, as the printed calls name them: 1 cvTCVN3, 2 cvVNI, 3 cvUNICODE.
// The separator flag goes as the Long 1 or 0.
std::u16string Vnd(double amount, int coding, const VARIANT& unit, bool separator) {
  ScopedVariant result;
  VbaCall("VND").Double(amount).Long(coding).Variant(unit).Long(separator ? 1 : 0).IntoVariant(result.Get());
  return TextOf(*result);
}

std::u16string Usd(double amount, const VARIANT& currency) {
  ScopedVariant result;
  VbaCall("USD").Double(amount).Variant(currency).IntoVariant(result.Get());
  return TextOf(*result);
}

void Amounts() {
  Print("== Amounts in words");
  ScopedVariant defaultUnit = Text(u"");
  ScopedVariant usd = Text(u"USD");
  for (double amount : {0.0, 1234567.0, 1000005.0, -1234.5, 1234567890123.0}) {
    char number[64];
    // %.15g writes the amount as the printed VBA literal, with no trailing zeros: 1234567890123.0
    // gives "1234567890123" and -1234.5 gives "-1234.5".
    std::snprintf(number, sizeof number, "%.15g", amount);
    Print(std::string("VND(") + number + ", cvUNICODE, \"\", True) = \"" + Utf8(Vnd(amount, 3, *defaultUnit, true)) +
          "\"");
  }
  PrintLegacy("VND(1, cvTCVN3, \"\", False)", Vnd(1, 1, *defaultUnit, false));
  PrintLegacy("VND(21, cvVNI, \"\", False)", Vnd(21, 2, *defaultUnit, false));
  Print("VND(2500.75, cvUNICODE, \"USD\", False) = \"" + Utf8(Vnd(2500.75, 3, *usd, false)) + "\"");
  // 7 lies outside the codings 1 to 3 used above, showing what an unknown coding gives.
  Print("VND(1, 7, \"\", False) = \"" + Utf8(Vnd(1, 7, *defaultUnit, false)) + "\"  ' a coding outside cvFont");
  ScopedVariant noCurrency = Text(u"");
  for (double amount : {1234.5, 115.0, 1000000.5, 0.5}) {
    char number[64];
    std::snprintf(number, sizeof number, "%.15g", amount);
    Print(std::string("USD(") + number + ", \"\") = \"" + Utf8(Usd(amount, *noCurrency)) + "\"");
  }
  Print("USD(1000, \"USD\") = \"" + Utf8(Usd(1000, *usd)) + "\"");
}

// The arguments are pushed in the order given. A non-text result prints "(Empty)", unlike Call,
// which prints the empty text.
std::u16string CallText(const char* name, std::initializer_list<const VARIANT*> args) {
  VbaCall call(name);
  for (const VARIANT* arg : args) call.Variant(*arg);
  ScopedVariant result;
  call.IntoVariant(result.Get());
  return V_VT(result.Get()) == VT_BSTR ? TextOf(*result) : u"(Empty)";
}

void SqlTextTools() {
  Print("== SQL text tools");
  const std::u16string sql =
      u"SELECT MaKH, Sum(SoTien) FROM KhachHang INNER JOIN HoaDon ON KhachHang.Ma = HoaDon.Ma "
      u"LEFT JOIN Vung ON KhachHang.Vung = Vung.Ma WHERE Nam = 2026 GROUP BY MaKH ORDER BY MaKH";
  ScopedVariant statement = Text(sql);
  Print("Sql = \"" + Utf8(sql) + "\"");
  for (const char* clause : {"GetSELECT", "GetFROM", "GetWHERE", "GetGROUPBY", "GetORDERBY"}) {
    // Pads each clause name to 11 characters so the "=" signs line up: "GetSELECT" has 9 and gets
    // 2 spaces. A name longer than 11 characters must not be added here.
    Print(std::string(clause) + "(Sql)" + std::string(11 - std::string(clause).size(), ' ') + "= \"" +
          Utf8(CallText(clause, {statement.Get()})) + "\"");
  }
  Print("ConvertJOIN(Sql)     = \"" + Utf8(CallText("ConvertJOIN", {statement.Get()})) + "\"");
  ScopedVariant settings = Text(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Ke toan\\SoLieu.mdb;User ID=admin;");
  ScopedVariant key = Text(u"Data Source");
  Print("GetPropertyValue(\"" + Utf8(BstrView(V_BSTR(settings.Get()))) + "\", \"Data Source\") = \"" +
        Utf8(CallText("GetPropertyValue", {settings.Get(), key.Get()})) + "\"");
  // Only the low 16 bits of the scalar result are kept and printed as a number, the character code
  // of the separator.
  Print("GetCharList() = " + std::to_string(VbaCall("GetCharList").Scalar() & 0xFFFF) +
        "  ' the separator of arguments in this machine's worksheet formulas");
}

// The countdown's tick: on the second tick the box is on the screen. Its picture is asked of
// scripts/demo.sh, which takes it from the display: the box's rectangle goes into
// msgbox-countdown.request, and the picture appears as msgbox-countdown.png (waited for up to
// three seconds; the box stays as it is meanwhile).
bool g_captured = false;

// Acts only on the tick where elapsed is 2, once per run; if the box's rectangle cannot be read,
// no request is made.
void __stdcall OnTick(LONG, HWND dialog, LONG, LONG, LONG elapsed) {
  RECT r;
  if (elapsed != 2 || g_captured || !GetWindowRect(dialog, &r)) return;
  // Any earlier picture is deleted first, so the wait below sees only one made for this request.
  DeleteFileW(L"msgbox-countdown.png");
  {
    // The block closes the stream, and so flushes it, before the rename. Writing under a temporary
    // name and then renaming makes the request appear whole to the script.
    std::ofstream request("msgbox-countdown.request.tmp");
    request << r.left << ' ' << r.top << ' ' << (r.right - r.left) << ' ' << (r.bottom - r.top) << '\n';
  }
  MoveFileExW(L"msgbox-countdown.request.tmp", L"msgbox-countdown.request", MOVEFILE_REPLACE_EXISTING);
  // 30 waits of 100 ms make the three seconds. The tick blocks meanwhile, so the box is not
  // redrawn or counted down until it returns.
  for (int waited = 0; waited < 30 && !g_captured; ++waited) {
    Sleep(100);
    g_captured = GetFileAttributesW(L"msgbox-countdown.png") != INVALID_FILE_ATTRIBUTES;
  }
  // The request is removed whether or not a picture came, so none is left for the script to act on
  // later.
  DeleteFileW(L"msgbox-countdown.request");
}

void MessageBoxWithCountdown() {
  Print("== A Vietnamese message box that closes itself");
  // Zero-initialized, so every field not set below is 0.
  TMsgTimerStruct t{};
  t.ShowProgress = 1;
  t.TimeOut = 5;
  t.Interval = 1000;
  t.DefaultButton = IDOK;
  t.OnTick = OnTick;
  ScopedVariant prompt = Text(u"Sổ cái 2026 chưa được lưu.\nTự động lưu sau %d giây.");
  ScopedVariant title = Text(u"Tandelo - Thông báo");
  Print("Dim t As TMsgTimerStruct: t.ShowProgress = 1: t.TimeOut = 5: t.Interval = 1000: t.DefaultButton = ID_OK");
  Print("MsgBoxTimer(t, \"Sổ cái 2026 chưa được lưu.\" & vbLf & \"Tự động lưu sau %d giây.\", _");
  Print("            vbOKCancel + vbInformation, \"Tandelo - Thông báo\", strUNICODE, 0, 0, 0)");
  // The arguments follow the printed VBA call in order: the structure's address, the prompt, the
  // style flags, the title, the coding 2, then three zero Longs.
  const uint32_t pressed = VbaCall("MsgBoxTimer")
                               .Pointer(&t)
                               .Variant(*prompt)
                               .Long(MB_OKCANCEL | MB_ICONINFORMATION)
                               .Variant(*title)
                               .Long(2)  // strUNICODE
                               .Long(0)
                               .Long(0)
                               .Long(0)
                               .Scalar();
  // The "(vbOK, pressed by the countdown)" note is added only when IDOK, the structure's default
  // button, comes back.
  Print("    = " + std::to_string(pressed) + (pressed == IDOK ? " (vbOK, pressed by the countdown)" : ""));
  if (!g_captured) Print("    (no picture of the box: run through scripts/demo.sh to take one)");
}

}  // namespace

int wmain() {
  // If the library cannot be loaded, the demo returns 1 before making any call. The message box
  // runs last because it blocks until the countdown ends.
  if (Ocx() == nullptr) return 1;
  Conversions();
  Amounts();
  SqlTextTools();
  MessageBoxWithCountdown();
  return 0;
}
