// Exports of the library that other parts of it call as ordinary functions; such a call behaves
// exactly as a call from VBA.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "frame/export.h"

#define TDL_CALLED_EXPORT(result_type, function, parameters) \
  extern "C" result_type __stdcall function parameters __asm__(TDL_EXPORT_LINK_NAME(function))

// Window finders.
TDL_CALLED_EXPORT(HWND, GetHwndStatusXLS, (VARIANT application));
TDL_CALLED_EXPORT(HWND, GetHwndFml, ());
TDL_CALLED_EXPORT(HWND, GetHwndMenubar, ());
TDL_CALLED_EXPORT(HWND, GetHwndTraybar, ());
TDL_CALLED_EXPORT(HWND, GetHwndTrayClock, ());
TDL_CALLED_EXPORT(HWND, GetHwndTrayIcon, ());

// Font makers.
TDL_CALLED_EXPORT(HFONT, CreateHFont, (HDC dc));
TDL_CALLED_EXPORT(HFONT, CreateFontEx, (HWND window, const char* face, LONG size, LONG bold, LONG italic,
                                        LONG underline, LONG strike_out));

// The input box's hook procedure, window procedure and controls.
TDL_CALLED_EXPORT(LRESULT, InputBoxHookProc, (int code, WPARAM wparam, LPARAM lparam));
TDL_CALLED_EXPORT(LRESULT, InputBoxProc, (HWND dialog, UINT message, WPARAM wparam, LPARAM lparam));
TDL_CALLED_EXPORT(HWND, CreateEditUni, (HWND parent, LONG left, LONG top, LONG right, LONG bottom,
                                        const wchar_t* text));
TDL_CALLED_EXPORT(LONG, SetCtrlTextW, (HWND dialog, LONG id, const wchar_t* text));

#undef TDL_CALLED_EXPORT
