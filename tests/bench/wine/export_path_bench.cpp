// The export path on Wine: each conversion export and UNC, called the way a VBA Declare calls
// them, against CopyText (copy_only.dll), an export that only copies its text argument into a new
// BSTR result. Prints, per export, the cost of one call on a 40-character cell as a multiple of
// CopyText's, and the throughput on 1 MB of text as a share of CopyText's, with their targets.
#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "vietnamese/core/conversions.h"

namespace {

using TextExport = VARIANT*(__stdcall*)(VARIANT* result, VARIANT text);

constexpr std::u16string_view kParagraph =
    u"Tiếng Việt là ngôn ngữ chính thức của Việt Nam, được hơn chín mươi triệu người sử dụng "
    u"hằng ngày. Chữ Quốc ngữ dùng bảng chữ cái Latinh với năm dấu thanh: sắc, huyền, hỏi, ngã "
    u"và nặng. Những người đã từng học tiếng Việt đều thấy rằng phát âm đúng các thanh điệu là "
    u"điều khó khăn nhất. Ở Hà Nội, Huế và Thành phố Hồ Chí Minh, giọng nói mỗi vùng miền mang "
    u"những nét riêng, nhưng người ta vẫn hiểu nhau dễ dàng.\r\n";

enum class Coding { kUnicode, kTcvn3, kVni };

std::u16string InCoding(Coding coding, const std::u16string& unicode) {
  switch (coding) {
    case Coding::kTcvn3: return tdl::UnicodeToTcvn3Text(unicode);
    case Coding::kVni: return tdl::UnicodeToVniText(unicode);
    default: return unicode;
  }
}

// `units` units of text in `coding`, cut from repeated prose.
std::u16string Sample(Coding coding, std::size_t units) {
  std::u16string unicode;
  std::u16string text;
  while (text.size() < units) {
    unicode += kParagraph;
    text = InCoding(coding, unicode);
  }
  text.resize(units);
  return text;
}

double Seconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

// The best time of one call over `rounds` rounds of `calls` calls, the result cleared after each
// call as a VBA assignment does.
double TimePerCall(TextExport function, const VARIANT& argument, int calls, int rounds) {
  double best = 1e30;
  VARIANT result;
  VariantInit(&result);
  for (int round = 0; round < rounds; ++round) {
    const double start = Seconds();
    for (int i = 0; i < calls; ++i) {
      function(&result, argument);
      VariantClear(&result);
    }
    best = std::min(best, (Seconds() - start) / calls);
  }
  return best;
}

struct Direction {
  const char* call;  // as a VBA caller writes it
  const char* name;
  Coding source;
  double throughput_target;  // share of CopyText's on 1 MB
};

constexpr Direction kDirections[] = {
    {"Tcvn3ToUnicode(Text)", "Tcvn3ToUnicode", Coding::kTcvn3, 0.5},
    {"UnicodeToTCVN3(Text)", "UnicodeToTCVN3", Coding::kUnicode, 0.5},
    {"UNC(Text)", "UNC", Coding::kTcvn3, 0.5},
    {"Tcvn3ToVNI(Text)", "Tcvn3ToVNI", Coding::kTcvn3, 0.3},
    {"UnicodeToVni(Text)", "UnicodeToVni", Coding::kUnicode, 0.3},
    {"VniToUnicode(Text)", "VniToUnicode", Coding::kVni, 0.3},
    {"VniToTcvn3(Text)", "VniToTcvn3", Coding::kVni, 0.3},
};
constexpr double kPerCallTarget = 2.0;  // at most, times CopyText's call on a 40-character cell

VARIANT TextVariant(const std::u16string& text) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
  return v;
}

}  // namespace

int wmain() {
  HMODULE ocx = LoadLibraryW(L"" TDL_OCX_NAME);
  HMODULE yardstick = LoadLibraryW(L"copy_only.dll");
  if (ocx == nullptr || yardstick == nullptr) {
    std::fprintf(stderr, TDL_OCX_NAME " or copy_only.dll did not load\n");
    return 1;
  }
  const auto copy_text = reinterpret_cast<TextExport>(reinterpret_cast<void*>(GetProcAddress(yardstick, "CopyText")));

  constexpr std::size_t kCellUnits = 40;
  constexpr std::size_t kLargeUnits = (1u << 20) / sizeof(char16_t);  // 1 MB of UTF-16
  constexpr int kCellCalls = 20000, kCellRounds = 15, kLargeCalls = 3, kLargeRounds = 7;

  std::printf("Export path on Wine, %s (%d-bit): each export against CopyText (copies its text into a new BSTR)\n",
              TDL_OCX_NAME, static_cast<int>(8 * sizeof(void*)));
  std::printf("%-22s %14s %14s %8s %7s | %12s %12s %7s %7s\n", "VBA call", "40 chars ns", "CopyText ns", "ratio",
              "target", "1 MB MB/s", "CopyText", "share", "target");
  {
    VARIANT warm_up = TextVariant(Sample(Coding::kUnicode, kCellUnits));
    TimePerCall(copy_text, warm_up, kCellCalls, 3);
    VariantClear(&warm_up);
  }
  bool all_met = true;
  for (const Direction& d : kDirections) {
    const auto convert = reinterpret_cast<TextExport>(reinterpret_cast<void*>(GetProcAddress(ocx, d.name)));
    VARIANT cell = TextVariant(Sample(d.source, kCellUnits));
    VARIANT large = TextVariant(Sample(d.source, kLargeUnits));
    // Interleaved so that both sides meet the same machine load.
    double cell_convert = 1e30, cell_copy = 1e30, large_convert = 1e30, large_copy = 1e30;
    for (int pass = 0; pass < 3; ++pass) {
      cell_copy = std::min(cell_copy, TimePerCall(copy_text, cell, kCellCalls, kCellRounds / 3));
      cell_convert = std::min(cell_convert, TimePerCall(convert, cell, kCellCalls, kCellRounds / 3));
      large_copy = std::min(large_copy, TimePerCall(copy_text, large, kLargeCalls, kLargeRounds));
      large_convert = std::min(large_convert, TimePerCall(convert, large, kLargeCalls, kLargeRounds));
    }
    const double per_call = cell_convert / cell_copy;
    const double share = large_copy / large_convert;
    const bool met = per_call <= kPerCallTarget && share >= d.throughput_target;
    all_met = all_met && met;
    const double megabytes = 1.0;
    std::printf("%-22s %14.0f %14.0f %7.2fx %6.1fx | %12.0f %12.0f %6.2fx %6.1fx %s\n", d.call, cell_convert * 1e9,
                cell_copy * 1e9, per_call, kPerCallTarget, megabytes / large_convert, megabytes / large_copy, share,
                d.throughput_target, met ? "" : "(target missed)");
    VariantClear(&cell);
    VariantClear(&large);
  }
  std::printf("%s\n", all_met ? "All targets met." : "Some targets missed.");
  return 0;
}
