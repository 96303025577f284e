// The records that VBA passes by address to the customised message and input boxes. Their byte
// layouts are part of the library's interface: VBA lays out its user-defined types the same way.
//
// On x64 (Tandelo64.ocx, VBA7 64-bit) the same fields come in the same order in their natural
// 64-bit form: a Variant is 24 bytes, the window, font and callback fields (Owner, Font, OnTick,
// PasswordChar) are pointer-sized (LongPtr in VBA), every field sits on a multiple of its own size
// and a record's size is a multiple of 8. The padding fields keep their places; the x64 offsets
// are asserted beside the 32-bit ones.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstddef>

namespace tdl {

// A countdown's tick: (reserved, dialog, timer ID, TimeOut, elapsed ticks), standard calling convention.
// It is called through frame/workbook_callback.h: one declared otherwise stops the countdown.
using TMsgTimerProc = void(__stdcall*)(LONG reserved, HWND dialog, LONG timer_id, LONG time_out, LONG elapsed);

// The countdown of a message box.
struct TMsgTimerStruct {
  VARIANT DisabledButtons;  // one button ID, or an array of Variants holding IDs
  BYTE ShowProgress;        // non-zero: a progress bar counts down (when TimeOut is 0 or more)
  BYTE alignment[3];
  HWND Owner;           // owner of the box shown by MsgBoxTimer; 0: the active window
  LONG TimeOut;         // ticks until DefaultButton is pressed; negative: never
  LONG StartCount;      // the elapsed count to start from
  LONG Interval;        // milliseconds per tick; 0 or less: no timer
  LONG DefaultButton;   // control pressed at time-out; 0: none
  LONG CounterControl;  // control showing the remaining ticks; 0: none
  TMsgTimerProc OnTick;
  BYTE ManualProgress;  // non-zero: only OnTick moves the progress bar
  BYTE reserved[7];
};
#if defined(_WIN64)
static_assert(sizeof(TMsgTimerStruct) == 80);
static_assert(offsetof(TMsgTimerStruct, DisabledButtons) == 0);
static_assert(offsetof(TMsgTimerStruct, ShowProgress) == 24);
static_assert(offsetof(TMsgTimerStruct, Owner) == 32);
static_assert(offsetof(TMsgTimerStruct, TimeOut) == 40);
static_assert(offsetof(TMsgTimerStruct, StartCount) == 44);
static_assert(offsetof(TMsgTimerStruct, Interval) == 48);
static_assert(offsetof(TMsgTimerStruct, DefaultButton) == 52);
static_assert(offsetof(TMsgTimerStruct, CounterControl) == 56);
static_assert(offsetof(TMsgTimerStruct, OnTick) == 64);
static_assert(offsetof(TMsgTimerStruct, ManualProgress) == 72);
#else
static_assert(sizeof(TMsgTimerStruct) == 56);
static_assert(offsetof(TMsgTimerStruct, DisabledButtons) == 0);
static_assert(offsetof(TMsgTimerStruct, ShowProgress) == 16);
static_assert(offsetof(TMsgTimerStruct, Owner) == 20);
static_assert(offsetof(TMsgTimerStruct, TimeOut) == 24);
static_assert(offsetof(TMsgTimerStruct, StartCount) == 28);
static_assert(offsetof(TMsgTimerStruct, Interval) == 32);
static_assert(offsetof(TMsgTimerStruct, DefaultButton) == 36);
static_assert(offsetof(TMsgTimerStruct, CounterControl) == 40);
static_assert(offsetof(TMsgTimerStruct, OnTick) == 44);
static_assert(offsetof(TMsgTimerStruct, ManualProgress) == 48);
#endif

// What StartHookMsgBoxEx sets up for the message boxes that follow.
struct TMsgBoxSetup {
  VARIANT Icon;         // file name, icon resource name or icon handle (the caller's, never destroyed)
  COLORREF BackColor;   // 0: none
  COLORREF TextColor;   // 0: none
  HFONT Font;           // font of the message text, the caller's (never deleted); 0 or no font: Tahoma 8 pt
  BYTE InputType;       // StrInput; 0: strTCVN3
  BYTE alignment[3];
  TMsgTimerStruct Timer;
};
#if defined(_WIN64)
static_assert(sizeof(TMsgBoxSetup) == 128);
static_assert(offsetof(TMsgBoxSetup, Icon) == 0);
static_assert(offsetof(TMsgBoxSetup, BackColor) == 24);
static_assert(offsetof(TMsgBoxSetup, TextColor) == 28);
static_assert(offsetof(TMsgBoxSetup, Font) == 32);
static_assert(offsetof(TMsgBoxSetup, InputType) == 40);
static_assert(offsetof(TMsgBoxSetup, Timer) == 48);
#else
static_assert(sizeof(TMsgBoxSetup) == 88);
static_assert(offsetof(TMsgBoxSetup, Icon) == 0);
static_assert(offsetof(TMsgBoxSetup, BackColor) == 16);
static_assert(offsetof(TMsgBoxSetup, TextColor) == 20);
static_assert(offsetof(TMsgBoxSetup, Font) == 24);
static_assert(offsetof(TMsgBoxSetup, InputType) == 28);
static_assert(offsetof(TMsgBoxSetup, Timer) == 32);
#endif

// What StartHookInputBox sets up for the input boxes that follow.
struct TInputBoxSetup {
  VARIANT CaptionOK;        // only a text counts
  VARIANT CaptionCancel;
  VARIANT CaptionHelp;
  VARIANT DisabledButtons;  // as in TMsgTimerStruct
  const wchar_t* PasswordChar;  // its first character masks the edit; 0: none
  COLORREF BackColor;       // 0: none
  COLORREF TextColor;       // 0: none
  HFONT Font;               // font of the prompt, the caller's (never deleted); 0 or no font: Tahoma 8 pt
  BYTE CenterVertical;      // non-zero: centre over the owner vertically
  BYTE CenterHorizontal;    // non-zero: centre over the owner horizontally
  BYTE alignment[2];
  LONG Interval;            // milliseconds per tick; 0 or less: no timer
  LONG TimeOut;             // ticks until DefaultButton is pressed; negative: never
  LONG DefaultButton;
  LONG CounterControl;
  TMsgTimerProc OnTick;
};
#if defined(_WIN64)
static_assert(sizeof(TInputBoxSetup) == 152);
static_assert(offsetof(TInputBoxSetup, CaptionOK) == 0);
static_assert(offsetof(TInputBoxSetup, CaptionCancel) == 24);
static_assert(offsetof(TInputBoxSetup, CaptionHelp) == 48);
static_assert(offsetof(TInputBoxSetup, DisabledButtons) == 72);
static_assert(offsetof(TInputBoxSetup, PasswordChar) == 96);
static_assert(offsetof(TInputBoxSetup, BackColor) == 104);
static_assert(offsetof(TInputBoxSetup, TextColor) == 108);
static_assert(offsetof(TInputBoxSetup, Font) == 112);
static_assert(offsetof(TInputBoxSetup, CenterVertical) == 120);
static_assert(offsetof(TInputBoxSetup, CenterHorizontal) == 121);
static_assert(offsetof(TInputBoxSetup, Interval) == 124);
static_assert(offsetof(TInputBoxSetup, TimeOut) == 128);
static_assert(offsetof(TInputBoxSetup, DefaultButton) == 132);
static_assert(offsetof(TInputBoxSetup, CounterControl) == 136);
static_assert(offsetof(TInputBoxSetup, OnTick) == 144);
#else
static_assert(sizeof(TInputBoxSetup) == 104);
static_assert(offsetof(TInputBoxSetup, CaptionOK) == 0);
static_assert(offsetof(TInputBoxSetup, CaptionCancel) == 16);
static_assert(offsetof(TInputBoxSetup, CaptionHelp) == 32);
static_assert(offsetof(TInputBoxSetup, DisabledButtons) == 48);
static_assert(offsetof(TInputBoxSetup, PasswordChar) == 64);
static_assert(offsetof(TInputBoxSetup, BackColor) == 68);
static_assert(offsetof(TInputBoxSetup, TextColor) == 72);
static_assert(offsetof(TInputBoxSetup, Font) == 76);
static_assert(offsetof(TInputBoxSetup, CenterVertical) == 80);
static_assert(offsetof(TInputBoxSetup, CenterHorizontal) == 81);
static_assert(offsetof(TInputBoxSetup, Interval) == 84);
static_assert(offsetof(TInputBoxSetup, TimeOut) == 88);
static_assert(offsetof(TInputBoxSetup, DefaultButton) == 92);
static_assert(offsetof(TInputBoxSetup, CounterControl) == 96);
static_assert(offsetof(TInputBoxSetup, OnTick) == 100);
#endif

}  // namespace tdl
