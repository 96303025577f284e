// The system fonts that show legacy Vietnamese text in captions, menus and message boxes: a
// workbook switches the caption, small caption, menu and message fonts to one face, keeps the
// user's own faces under "Software\Corvane\SysFont" and puts them back.
#include <windows.h>

#include <cwchar>
#include <string>

#include "frame/boundary.h"
#include "frame/export.h"
#include "frame/variant_args.h"
#include "frame/registry_key.h"

namespace tdl {
namespace {

constexpr wchar_t kSavedFontsKey[] = L"Software\\Corvane\\SysFont";
constexpr UINT kMetricsSize = 500;  // the non-client metrics without the padded border
constexpr std::size_t kLongestFace = LF_FACESIZE - 1;
constexpr int kChangedCaptionHeight = 18;
// How long the notice waits for each window: a window whose thread does not pump messages must
// not hold Office up (a hung one is passed over at once).
constexpr UINT kNoticeTimeoutMs = 500;

// The saved fonts, in the order they are saved and restored.
struct SavedFont {
  const wchar_t* value_name;
  LOGFONTW NONCLIENTMETRICSW::*font;
};
constexpr SavedFont kSavedFonts[] = {{L"lfCaptionFont", &NONCLIENTMETRICSW::lfCaptionFont},
                                     {L"lfSmCaptionFont", &NONCLIENTMETRICSW::lfSmCaptionFont},
                                     {L"lfMenuFont", &NONCLIENTMETRICSW::lfMenuFont},
                                     {L"lfMessageFont", &NONCLIENTMETRICSW::lfMessageFont},
                                     {L"lfStatusFont", &NONCLIENTMETRICSW::lfStatusFont}};

// The fonts that ChangeFont gives the new face, in its order; the status font keeps its own.
constexpr LOGFONTW NONCLIENTMETRICSW::*kChangedFonts[] = {
    &NONCLIENTMETRICSW::lfCaptionFont, &NONCLIENTMETRICSW::lfMessageFont, &NONCLIENTMETRICSW::lfMenuFont,
    &NONCLIENTMETRICSW::lfSmCaptionFont};

BOOL ReadMetrics(NONCLIENTMETRICSW& metrics) {
  metrics = NONCLIENTMETRICSW{};
  metrics.cbSize = kMetricsSize;
  return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, kMetricsSize, &metrics, 0);
}

// Writes the metrics and tells the window (every top-level window for 0) that they changed. The
// notice waits a bounded time for each window and none for a hung one.
BOOL WriteMetrics(NONCLIENTMETRICSW& metrics, HWND window) {
  metrics.cbSize = kMetricsSize;
  const BOOL written = SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, kMetricsSize, &metrics, SPIF_SENDCHANGE);
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window != nullptr ? window : HWND_BROADCAST, WM_WININICHANGE, SPI_SETNONCLIENTMETRICS, 0,
                      SMTO_NORMAL | SMTO_ABORTIFHUNG, kNoticeTimeoutMs, &answer);
  return written;
}

// A face name as the font record holds it: at most 31 characters.
std::wstring FaceName(const wchar_t* face, std::size_t longest) {
  return std::wstring(face, wcsnlen(face, longest));
}

bool SetFace(LOGFONTW& font, const std::wstring& face) {
  if (FaceName(font.lfFaceName, LF_FACESIZE) == face) return false;
  wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE);
  font.lfFaceName[LF_FACESIZE - 1] = L'\0';
  return true;
}

// A saved face name; empty when the value is missing or no text.
std::wstring SavedFace(HKEY key, const wchar_t* value_name) {
  wchar_t face[LF_FACESIZE + 1] = {};
  DWORD type = 0;
  DWORD size = sizeof face - sizeof(wchar_t);
  const LONG read = RegQueryValueExW(key, value_name, nullptr, &type, reinterpret_cast<BYTE*>(face), &size);
  if ((read != ERROR_SUCCESS && read != ERROR_MORE_DATA) || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  return FaceName(face, kLongestFace);
}

// The caption face before the last ChangeFont; ChangeFont hands out its address.
wchar_t g_previous_caption_face[LF_FACESIZE];

}  // namespace
}  // namespace tdl

using namespace tdl;

// Declare Function SaveFontSys Lib "Tandelo.ocx" (ByVal Unused As Long) As Long
TDL_EXPORT(LONG, SaveFontSys, (LONG /*unused*/)) {
  ProcedureExport([] {
    NONCLIENTMETRICSW metrics;
    ReadMetrics(metrics);
    RegistryKey key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSavedFontsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Out(),
                        nullptr) != ERROR_SUCCESS) {
      return;
    }
    for (const SavedFont& saved : kSavedFonts) {
      const std::wstring face = FaceName((metrics.*saved.font).lfFaceName, LF_FACESIZE);
      RegSetValueExW(key.Get(), saved.value_name, 0, REG_SZ, reinterpret_cast<const BYTE*>(face.c_str()),
                     static_cast<DWORD>((face.size() + 1) * sizeof(wchar_t)));
    }
  });
  return -1;
}

// Declare Function RestoreFontSys Lib "Tandelo.ocx" (ByVal hWnd As Long) As Long
TDL_EXPORT(LONG, RestoreFontSys, (HWND window)) {
  return ScalarExport<LONG>(0, [&]() -> LONG {
    NONCLIENTMETRICSW metrics;
    const BOOL read = ReadMetrics(metrics);
    RegistryKey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSavedFontsKey, 0, KEY_QUERY_VALUE, key.Out()) != ERROR_SUCCESS) return read;
    bool changed = false;
    for (const SavedFont& saved : kSavedFonts) {
      const std::wstring face = SavedFace(key.Get(), saved.value_name);
      if (!face.empty() && SetFace(metrics.*saved.font, face)) changed = true;
    }
    return changed ? WriteMetrics(metrics, window) : read;
  });
}

// Declare Function ChangeFont Lib "Tandelo.ocx" (ByVal FaceName As Long, ByRef OldCaptionFace As Long,
//     ByVal hWnd As Long) As Long
// FaceName points to UTF-16 text (StrPtr); OldCaptionFace receives the address of a UTF-16 text
// that holds the caption face from before the call, valid until the next call.
TDL_EXPORT(LONG, ChangeFont, (const wchar_t* face, const wchar_t** previous_caption_face, HWND window)) {
  return ScalarExport<LONG>(0, [&]() -> LONG {
    if (face == nullptr) throw ComFailure{E_POINTER};
    NONCLIENTMETRICSW metrics;
    const BOOL read = ReadMetrics(metrics);
    const std::wstring old_face = FaceName(metrics.lfCaptionFont.lfFaceName, LF_FACESIZE);
    wcsncpy(g_previous_caption_face, old_face.c_str(), LF_FACESIZE);
    g_previous_caption_face[LF_FACESIZE - 1] = L'\0';
    if (previous_caption_face != nullptr) *previous_caption_face = g_previous_caption_face;
    const std::wstring new_face = FaceName(face, kLongestFace);
    bool changed = false;
    for (LOGFONTW NONCLIENTMETRICSW::*font : kChangedFonts) {
      if (SetFace(metrics.*font, new_face)) changed = true;
    }
    if (!changed) return read;
    metrics.iCaptionHeight = kChangedCaptionHeight;
    return WriteMetrics(metrics, window);
  });
}
