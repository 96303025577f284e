// The demonstration: loads Tandelo.ocx and calls it exactly as a workbook's VBA code would through
// its Declare statements, printing what it sent and what came back.
//
//   Declare Function UnicodeToTCVN3 Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
//   Declare Function VND Lib "Tandelo.ocx" (ByVal Amount As Double, ByVal Coding As Long, _
//                                         ByVal Unit As Variant, ByVal Separator As Long) As Variant
#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "frame/text.h"
#include "tests/host/vba_host.h"

using namespace tdl;
using namespace tdl::host;

namespace {

void Print(const std::string& line) {
  const std::string out = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

// Legacy text is shown as its code units, the way a cell without the legacy font would show them.
std::string Units(std::u16string_view text) {
  std::string out;
  char buffer[8];
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buffer, sizeof buffer, "<%02X>", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

std::u16string Call(const char* name, const VARIANT& text) {
  ScopedVariant result;
  VbaCall(name).Variant(text).IntoVariant(result.Get());
  return V_VT(result.Get()) == VT_BSTR ? TextOf(*result) : u"";
}

void Conversions() {
  Print("== Vietnamese text between TCVN3, VNI and Unicode");
  const std::u16string phrase = u"Cộng hòa xã hội chủ nghĩa Việt Nam - Đường Trần Hưng Đạo";
  ScopedVariant unicode = Text(phrase);
  Print("Unicode text          : " + Utf8(phrase));

  const std::u16string tcvn3 = Call("UnicodeToTCVN3", *unicode);
  Print("UnicodeToTCVN3        : " + Units(tcvn3));
  const std::u16string vni = Call("UnicodeToVni", *unicode);
  Print("UnicodeToVni          : " + Units(vni));

  ScopedVariant tcvn3Arg = Text(tcvn3);
  ScopedVariant vniArg = Text(vni);
  Print("Tcvn3ToUnicode        : " + Utf8(Call("Tcvn3ToUnicode", *tcvn3Arg)));
  Print("VniToUnicode          : " + Utf8(Call("VniToUnicode", *vniArg)));
  Print("Tcvn3ToVNI            : " + Units(Call("Tcvn3ToVNI", *tcvn3Arg)));
  Print("VniToTcvn3            : " + Units(Call("VniToTcvn3", *vniArg)));

  ScopedVariant message = Text(u"Kh\u00abng t\u00d7m th\u00cay t\u00d6p");
  Print("UNC of a TCVN3 message: " + Units(BstrView(V_BSTR(message.Get()))) + " -> " + Utf8(Call("UNC", *message)));
  ScopedVariant number = Number(123.5);
  Print("Tcvn3ToUnicode(123.5) : " + Utf8(Call("Tcvn3ToUnicode", *number)));
  ScopedVariant null = Null();
  Print("Tcvn3ToUnicode(Null)  : \"" + Utf8(Call("Tcvn3ToUnicode", *null)) + "\"");
}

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
    std::snprintf(number, sizeof number, "%.2f", amount);
    Print(std::string("VND(") + number + ", cvUNICODE, \"\", True): " + Utf8(Vnd(amount, 3, *defaultUnit, true)));
  }
  Print("VND(1, cvTCVN3)               : " + Units(Vnd(1, 1, *defaultUnit, false)));
  Print("VND(21, cvVNI)                : " + Units(Vnd(21, 2, *defaultUnit, false)));
  Print("VND(2500.75, cvUNICODE, \"USD\"): " + Utf8(Vnd(2500.75, 3, *usd, false)));
  ScopedVariant noCurrency = Text(u"");
  for (double amount : {1234.5, 115.0, 1000000.5, 0.5}) {
    char number[64];
    std::snprintf(number, sizeof number, "%.2f", amount);
    Print(std::string("USD(") + number + "): " + Utf8(Usd(amount, *noCurrency)));
  }
  Print("USD(1000, \"USD\"): " + Utf8(Usd(1000, *usd)));
}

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
  Print("Statement      : " + Utf8(sql));
  for (const char* clause : {"GetSELECT", "GetFROM", "GetWHERE", "GetGROUPBY", "GetORDERBY"}) {
    Print(std::string(clause) + std::string(15 - std::string(clause).size(), ' ') + ": " +
          Utf8(CallText(clause, {statement.Get()})));
  }
  Print("ConvertJOIN    : " + Utf8(CallText("ConvertJOIN", {statement.Get()})));
  ScopedVariant settings = Text(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Ke toan\\SoLieu.mdb;User ID=admin;");
  ScopedVariant key = Text(u"Data Source");
  Print("GetPropertyValue(..., \"Data Source\"): " + Utf8(CallText("GetPropertyValue", {settings.Get(), key.Get()})));
  Print("GetCharList    : " + std::to_string(VbaCall("GetCharList").Scalar() & 0xFFFF) +
        " (the separator of arguments in this machine's worksheet formulas)");
}

}  // namespace

int wmain() {
  if (Ocx() == nullptr) return 1;
  Conversions();
  Amounts();
  SqlTextTools();
  return 0;
}
