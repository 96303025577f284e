Attribute VB_Name = "TandeloVBA"
' Tandelo.ocx for VBA: the declarations of its exports, the enumerations of its type library
' and the records its exports take by address. Import this file into a workbook's VBA project
' (File > Import File) as a standard module. One module for 32-bit and 64-bit Office: 32-bit
' Office uses Tandelo.ocx, 64-bit Office Tandelo64.ocx (#If Win64 picks the file), and each
' Declare and Type has its VBA7 form (Office 2010 and later: PtrSafe, LongPtr for handles and
' addresses) and its form for older VBA (#If VBA7). See docs/install.md and docs/64-bit.md.
' Windows must find the file each Declare names: put it next to the workbook's application,
' on the search path, or load it first (docs/install.md).
'
' Generated from frame/exports.catalogue, frame/typelib_enums.table and frame/vba_types.table
' by frame/gen_vba_module.py. Do not edit: edit those files and build.
Option Explicit

' ---------------------------------------------------------------------------------------------
' Enumerations of the type library

' orientation of the progress bar
Public Enum TBarOrientation
    pbHorizontal = 0
    pbVertical = 1
End Enum

' where a progress bar or track bar is placed
Public Enum TCreateOn
    Xl_Status = 0
    XL_Formula = 1
    XL_Menubar_OnRight = 2
    TrayBar_NotificationArea = 3
    TrayBar_Clock = 4
    TrayBar_Icon = 5
End Enum

' drag mode of the controls
Public Enum TxDragMode
    dmManual = 0
    dmAutomatic = 1
End Enum

' orientation of the track bar
Public Enum TxTrackBarOrientation
    trHorizontal = 0
    trVertical = 1
End Enum

' where the track bar draws its ticks
Public Enum TxTickMark
    tmBottomRight = 0
    tmTopLeft = 1
    tmBoth = 2
End Enum

' how the track bar places its ticks
Public Enum TxTickStyle
    tsNone = 0
    tsAuto = 1
    tsManual = 2
End Enum

' the coding of the words VND writes (not the same numbers as StrInput)
Public Enum cvFont
    cvTCVN3 = 1
    cvVNI = 2
    cvUNICODE = 3
End Enum

' the direction of ConvertStr
Public Enum ActionConvert
    AcTcvn3ToVni = 1
    AcUnicodeToTcvn3 = 2
    AcUnicodeToVni = 3
    AcVniToUnicode = 4
    AcVniToTcvn3 = 5
    AcTcvn3ToUnicode = 6
End Enum

' the coding of the texts given to the message and input boxes (not the same numbers as cvFont)
Public Enum StrInput
    strVNI = 1
    strUNICODE = 2
    strTCVN3 = 3
End Enum

' message box buttons, for the caption exports and the countdown
Public Enum MsgButtonID
    ID_OK = 1
    ID_CANCEL = 2
    ID_ABORT = 3
    ID_RETRY = 4
    ID_IGNORE = 5
    ID_YES = 6
    ID_NO = 7
    ID_CLOSE = 8
    ID_HELP = 9
    ID_TRYAGAIN = 10
    ID_CONTINUE = 11
    YesToAll = 12
    NoToAll = 13
    ID_PROMPT = 65535
End Enum

' border of the task pane client control
Public Enum TxActiveFormBorderStyle
    afbNone = 0
    afbSingle = 1
    afbSunken = 2
    afbRaised = 3
End Enum

' print scaling of the task pane client control
Public Enum TxPrintScale
    poNone = 0
    poProportional = 1
    poPrintToFit = 2
End Enum

' mouse buttons in control events
Public Enum TxMouseButton
    mbLeft = 0
    mbRight = 1
    mbMiddle = 2
End Enum

' popup mode of the task pane client control
Public Enum TxPopupMode
    pmNone = 0
    pmAuto = 1
    pmExplicit = 2
End Enum

' input box controls, for the input box countdown and SetCtrlTextW
Public Enum InputBoxButtonID
    ID_IPB_OK = 1
    ID_IPB_CANCEL = 2
    ID_IPB_PROMPT = 4901
    ID_IPB_HELP = 4902
    ID_IPB_TextEdit = 4904
End Enum

' ---------------------------------------------------------------------------------------------
' Records passed by address (ByRef). Offsets and sizes in bytes; the layout is the library's.
' "32 | 64": the offset in 32-bit Office, then in 64-bit Office.

#If VBA7 Then
' the countdown of MsgBoxTimer and of TMsgBoxSetup (56 bytes; 80 in 64-bit Office)
Public Type TMsgTimerStruct
    DisabledButtons As Variant      '   0 |   0: one MsgButtonID, or an array of them, greyed out while the box counts down
    ShowProgress As Byte            '  16 |  24: 1: a progress bar counts down (when TimeOut is 0 or more)
    Alignment(2) As Byte            '  17 |  25: padding
    Owner As LongPtr                '  20 |  32: window that owns the box shown by MsgBoxTimer; 0: the active window
    TimeOut As Long                 '  24 |  40: ticks until DefaultButton is pressed; negative: never
    StartCount As Long              '  28 |  44: the elapsed count to start from
    Interval As Long                '  32 |  48: milliseconds per tick; 0 or less: no timer
    DefaultButton As Long           '  36 |  52: MsgButtonID pressed at time-out; 0: none
    CounterControl As Long          '  40 |  56: control that shows the ticks left; 0: none
    OnTick As LongPtr               '  44 |  64: AddressOf Sub OnTick(ByVal Reserved As Long, ByVal hDlg As LongPtr, ByVal TimerID As Long, ByVal TimeOut As Long, ByVal Elapsed As Long), or 0
    ManualProgress As Byte          '  48 |  72: 1: only OnTick moves the progress bar
    Reserved(6) As Byte             '  49 |  73: padding
End Type
#Else
' the countdown of MsgBoxTimer and of TMsgBoxSetup (56 bytes)
Public Type TMsgTimerStruct
    DisabledButtons As Variant      '   0: one MsgButtonID, or an array of them, greyed out while the box counts down
    ShowProgress As Byte            '  16: 1: a progress bar counts down (when TimeOut is 0 or more)
    Alignment(2) As Byte            '  17: padding
    Owner As Long                   '  20: window that owns the box shown by MsgBoxTimer; 0: the active window
    TimeOut As Long                 '  24: ticks until DefaultButton is pressed; negative: never
    StartCount As Long              '  28: the elapsed count to start from
    Interval As Long                '  32: milliseconds per tick; 0 or less: no timer
    DefaultButton As Long           '  36: MsgButtonID pressed at time-out; 0: none
    CounterControl As Long          '  40: control that shows the ticks left; 0: none
    OnTick As Long                  '  44: AddressOf Sub OnTick(ByVal Reserved As Long, ByVal hDlg As Long, ByVal TimerID As Long, ByVal TimeOut As Long, ByVal Elapsed As Long), or 0
    ManualProgress As Byte          '  48: 1: only OnTick moves the progress bar
    Reserved(6) As Byte             '  49: padding
End Type
#End If

#If VBA7 Then
' what StartHookMsgBoxEx sets up for the message boxes that follow (88 bytes; 128 in 64-bit Office)
Public Type TMsgBoxSetup
    Icon As Variant                 '   0 |   0: icon file name, icon resource name or icon handle; Empty: the box's own
    BackColor As Long               '  16 |  24: RGB background; 0: unchanged
    TextColor As Long               '  20 |  28: RGB text colour; 0: unchanged
    Font As LongPtr                 '  24 |  32: font handle of the message text; 0: Tahoma 8 pt
    InputType As Byte               '  28 |  40: StrInput of the texts; 0: strTCVN3
    Alignment(2) As Byte            '  29 |  41: padding
    Timer As TMsgTimerStruct        '  32 |  48: countdown of the boxes
End Type
#Else
' what StartHookMsgBoxEx sets up for the message boxes that follow (88 bytes)
Public Type TMsgBoxSetup
    Icon As Variant                 '   0: icon file name, icon resource name or icon handle; Empty: the box's own
    BackColor As Long               '  16: RGB background; 0: unchanged
    TextColor As Long               '  20: RGB text colour; 0: unchanged
    Font As Long                    '  24: font handle of the message text; 0: Tahoma 8 pt
    InputType As Byte               '  28: StrInput of the texts; 0: strTCVN3
    Alignment(2) As Byte            '  29: padding
    Timer As TMsgTimerStruct        '  32: countdown of the boxes
End Type
#End If

#If VBA7 Then
' what StartHookInputBox sets up for the input boxes that follow (104 bytes; 152 in 64-bit Office)
Public Type TInputBoxSetup
    CaptionOK As Variant            '   0 |   0: caption of OK (only a text counts)
    CaptionCancel As Variant        '  16 |  24: caption of Cancel
    CaptionHelp As Variant          '  32 |  48: caption of Help
    DisabledButtons As Variant      '  48 |  72: as in TMsgTimerStruct, with InputBoxButtonID values
    PasswordChar As LongPtr         '  64 |  96: StrPtr of a text whose first character masks the answer; 0: none
    BackColor As Long               '  68 | 104: RGB background; 0: unchanged
    TextColor As Long               '  72 | 108: RGB text colour; 0: unchanged
    Font As LongPtr                 '  76 | 112: font handle of the prompt; 0: Tahoma 8 pt
    CenterVertical As Byte          '  80 | 120: 1: centred over the owner vertically
    CenterHorizontal As Byte        '  81 | 121: 1: centred over the owner horizontally
    Alignment(1) As Byte            '  82 | 122: padding
    Interval As Long                '  84 | 124: milliseconds per tick; 0 or less: no timer
    TimeOut As Long                 '  88 | 128: ticks until DefaultButton is pressed; negative: never
    DefaultButton As Long           '  92 | 132: InputBoxButtonID pressed at time-out
    CounterControl As Long          '  96 | 136: control that shows the ticks left; 0: none
    OnTick As LongPtr               ' 100 | 144: AddressOf a tick procedure as in TMsgTimerStruct, or 0
End Type
#Else
' what StartHookInputBox sets up for the input boxes that follow (104 bytes)
Public Type TInputBoxSetup
    CaptionOK As Variant            '   0: caption of OK (only a text counts)
    CaptionCancel As Variant        '  16: caption of Cancel
    CaptionHelp As Variant          '  32: caption of Help
    DisabledButtons As Variant      '  48: as in TMsgTimerStruct, with InputBoxButtonID values
    PasswordChar As Long            '  64: StrPtr of a text whose first character masks the answer; 0: none
    BackColor As Long               '  68: RGB background; 0: unchanged
    TextColor As Long               '  72: RGB text colour; 0: unchanged
    Font As Long                    '  76: font handle of the prompt; 0: Tahoma 8 pt
    CenterVertical As Byte          '  80: 1: centred over the owner vertically
    CenterHorizontal As Byte        '  81: 1: centred over the owner horizontally
    Alignment(1) As Byte            '  82: padding
    Interval As Long                '  84: milliseconds per tick; 0 or less: no timer
    TimeOut As Long                 '  88: ticks until DefaultButton is pressed; negative: never
    DefaultButton As Long           '  92: InputBoxButtonID pressed at time-out
    CounterControl As Long          '  96: control that shows the ticks left; 0: none
    OnTick As Long                  ' 100: AddressOf a tick procedure as in TMsgTimerStruct, or 0
End Type
#End If

' one call of a pseudo-function found by GetFuncFromStr (60 bytes; 96 in 64-bit Office)
Public Type FuncParams
    Name As Variant                 '   0 |   0: the function name searched for, in upper case
    Args() As String                '  16 |  24: its arguments, trimmed, from lower bound 0
    ArgCount As Byte                '  20 |  32: the number of arguments
    Alignment(2) As Byte            '  21 |  33: padding
    CallText As Variant             '  24 |  40: the call as written
    DateFormat As Variant           '  40 |  64: the date pattern of VTC and VALUESTOCOLUMNS
    NamePos As Long                 '  56 |  88: 1-based position of the name in the text, 0 when absent
End Type

' ---------------------------------------------------------------------------------------------
' Exports, by ordinal. After each: what a failure or a bad argument gives.

' UNC (ordinal 2): TCVN3 text to Unicode, the conversion the library uses for its own TCVN3 messages; the
' argument is taken as text. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function UNC Lib "Tandelo64.ocx" (ByVal Text As Variant) As Variant
#Else
Public Declare PtrSafe Function UNC Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If
#Else
Public Declare Function UNC Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If

' ConvertStr (ordinal 11): converts Text between TCVN3, VNI and Unicode in the direction that Action
' (ActionConvert 1 to 6) names. On failure: "" on failure; an Action outside 1 to 6 leaves the result Empty
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function ConvertStr Lib "Tandelo64.ocx" (ByVal Text As Variant, _
        ByVal Action As ActionConvert) As Variant
#Else
Public Declare PtrSafe Function ConvertStr Lib "Tandelo.ocx" (ByVal Text As Variant, _
        ByVal Action As ActionConvert) As Variant
#End If
#Else
Public Declare Function ConvertStr Lib "Tandelo.ocx" (ByVal Text As Variant, _
        ByVal Action As ActionConvert) As Variant
#End If

' UNC_ (ordinal 12): TCVN3 to Unicode of a text, or of each cell of a Range's Value, reading the argument
' in place. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function UNC_ Lib "Tandelo64.ocx" (ByVal Value As Variant) As Variant
#Else
Public Declare PtrSafe Function UNC_ Lib "Tandelo.ocx" (ByVal Value As Variant) As Variant
#End If
#Else
Public Declare Function UNC_ Lib "Tandelo.ocx" (ByVal Value As Variant) As Variant
#End If

' UnicodeToTCVN3 (ordinal 13): Unicode text to TCVN3. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function UnicodeToTCVN3 Lib "Tandelo64.ocx" (ByVal Text As Variant) As Variant
#Else
Public Declare PtrSafe Function UnicodeToTCVN3 Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If
#Else
Public Declare Function UnicodeToTCVN3 Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If

' UnicodeToVni (ordinal 14): Unicode text to VNI. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function UnicodeToVni Lib "Tandelo64.ocx" (ByVal Text As Variant) As Variant
#Else
Public Declare PtrSafe Function UnicodeToVni Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If
#Else
Public Declare Function UnicodeToVni Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If

' VniToUnicode (ordinal 15): VNI text to Unicode. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function VniToUnicode Lib "Tandelo64.ocx" (ByVal Text As Variant) As Variant
#Else
Public Declare PtrSafe Function VniToUnicode Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If
#Else
Public Declare Function VniToUnicode Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If

' VniToTcvn3 (ordinal 16): VNI text to TCVN3. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function VniToTcvn3 Lib "Tandelo64.ocx" (ByVal Text As Variant) As Variant
#Else
Public Declare PtrSafe Function VniToTcvn3 Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If
#Else
Public Declare Function VniToTcvn3 Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If

' Tcvn3ToVNI (ordinal 17): TCVN3 text to VNI. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function Tcvn3ToVNI Lib "Tandelo64.ocx" (ByVal Text As Variant) As Variant
#Else
Public Declare PtrSafe Function Tcvn3ToVNI Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If
#Else
Public Declare Function Tcvn3ToVNI Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If

' Tcvn3ToUnicode (ordinal 18): TCVN3 text to Unicode, numbers and dates taken as text in the user's locale
' first. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function Tcvn3ToUnicode Lib "Tandelo64.ocx" (ByVal Text As Variant) As Variant
#Else
Public Declare PtrSafe Function Tcvn3ToUnicode Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If
#Else
Public Declare Function Tcvn3ToUnicode Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant
#End If

' SaveFontSys (ordinal 19): saves the faces of the system's caption, menu, message and status fonts under
' HKCU\Software\Corvane\SysFont. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function SaveFontSys Lib "Tandelo64.ocx" (ByVal Unused As Long) As Long
#Else
Public Declare PtrSafe Function SaveFontSys Lib "Tandelo.ocx" (ByVal Unused As Long) As Long
#End If
#Else
Public Declare Function SaveFontSys Lib "Tandelo.ocx" (ByVal Unused As Long) As Long
#End If

' RestoreFontSys (ordinal 20): puts the saved system font faces back and repaints hWnd (0: all windows). On
' failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function RestoreFontSys Lib "Tandelo64.ocx" (ByVal hWnd As LongPtr) As Long
#Else
Public Declare PtrSafe Function RestoreFontSys Lib "Tandelo.ocx" (ByVal hWnd As LongPtr) As Long
#End If
#Else
Public Declare Function RestoreFontSys Lib "Tandelo.ocx" (ByVal hWnd As Long) As Long
#End If

' ChangeFont (ordinal 21): sets the system's non-client and message fonts to the face at FaceName (StrPtr
' of the name); OldCaptionFace receives the address of the old caption face (UTF-16). On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function ChangeFont Lib "Tandelo64.ocx" (ByVal FaceName As LongPtr, _
        ByRef OldCaptionFace As LongPtr, ByVal hWnd As LongPtr) As Long
#Else
Public Declare PtrSafe Function ChangeFont Lib "Tandelo.ocx" (ByVal FaceName As LongPtr, _
        ByRef OldCaptionFace As LongPtr, ByVal hWnd As LongPtr) As Long
#End If
#Else
Public Declare Function ChangeFont Lib "Tandelo.ocx" (ByVal FaceName As Long, _
        ByRef OldCaptionFace As Long, ByVal hWnd As Long) As Long
#End If

' SetServer (ordinal 22): stores the SQL Server settings used by the connection exports. On failure:
' nothing is changed
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub SetServer Lib "Tandelo64.ocx" (ByVal Server As Variant, _
        ByVal UserID As Variant, ByVal Password As Variant, ByVal WinNT As Boolean)
#Else
Public Declare PtrSafe Sub SetServer Lib "Tandelo.ocx" (ByVal Server As Variant, _
        ByVal UserID As Variant, ByVal Password As Variant, ByVal WinNT As Boolean)
#End If
#Else
Public Declare Sub SetServer Lib "Tandelo.ocx" (ByVal Server As Variant, ByVal UserID As Variant, _
        ByVal Password As Variant, ByVal WinNT As Boolean)
#End If

' GetServer (ordinal 23): the stored SQL Server name. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetServer Lib "Tandelo64.ocx" () As Variant
#Else
Public Declare PtrSafe Function GetServer Lib "Tandelo.ocx" () As Variant
#End If
#Else
Public Declare Function GetServer Lib "Tandelo.ocx" () As Variant
#End If

' GetSvrUserID (ordinal 24): the stored SQL Server user name. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetSvrUserID Lib "Tandelo64.ocx" () As Variant
#Else
Public Declare PtrSafe Function GetSvrUserID Lib "Tandelo.ocx" () As Variant
#End If
#Else
Public Declare Function GetSvrUserID Lib "Tandelo.ocx" () As Variant
#End If

' GetSvrPass (ordinal 25): the stored SQL Server password. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetSvrPass Lib "Tandelo64.ocx" () As Variant
#Else
Public Declare PtrSafe Function GetSvrPass Lib "Tandelo.ocx" () As Variant
#End If
#Else
Public Declare Function GetSvrPass Lib "Tandelo.ocx" () As Variant
#End If

' IsAuthSvrWinNT (ordinal 26): 1 when the stored settings use Windows authentication, else 0. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function IsAuthSvrWinNT Lib "Tandelo64.ocx" () As Byte
#Else
Public Declare PtrSafe Function IsAuthSvrWinNT Lib "Tandelo.ocx" () As Byte
#End If
#Else
Public Declare Function IsAuthSvrWinNT Lib "Tandelo.ocx" () As Byte
#End If

' GetPathZentra (ordinal 28): path of the companion product's database file, from
' HKCU\Software\Corvane\Zentra "Path". On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetPathZentra Lib "Tandelo64.ocx" () As Variant
#Else
Public Declare PtrSafe Function GetPathZentra Lib "Tandelo.ocx" () As Variant
#End If
#Else
Public Declare Function GetPathZentra Lib "Tandelo.ocx" () As Variant
#End If

' GetZentraVer (ordinal 29): the companion product's version text, "4.1.0". On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetZentraVer Lib "Tandelo64.ocx" () As Variant
#Else
Public Declare PtrSafe Function GetZentraVer Lib "Tandelo.ocx" () As Variant
#End If
#Else
Public Declare Function GetZentraVer Lib "Tandelo.ocx" () As Variant
#End If

' GetZentraUpdate (ordinal 30): the companion product's release date text, "17/09/08". On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetZentraUpdate Lib "Tandelo64.ocx" () As Variant
#Else
Public Declare PtrSafe Function GetZentraUpdate Lib "Tandelo.ocx" () As Variant
#End If
#Else
Public Declare Function GetZentraUpdate Lib "Tandelo.ocx" () As Variant
#End If

' AboutZentra (ordinal 31): about box of the companion product. On failure: no box
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub AboutZentra Lib "Tandelo64.ocx" ()
#Else
Public Declare PtrSafe Sub AboutZentra Lib "Tandelo.ocx" ()
#End If
#Else
Public Declare Sub AboutZentra Lib "Tandelo.ocx" ()
#End If

' ConvertJOIN (ordinal 33): the SQL text with chained JOIN clauses parenthesised for the Access engine. On
' failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function ConvertJOIN Lib "Tandelo64.ocx" (ByVal Sql As Variant) As Variant
#Else
Public Declare PtrSafe Function ConvertJOIN Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If
#Else
Public Declare Function ConvertJOIN Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If

' GetCharList (ordinal 34): 59 (";") or 44 (","): the character that separates arguments in worksheet
' formulas on this machine. On failure: 44
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetCharList Lib "Tandelo64.ocx" () As Integer
#Else
Public Declare PtrSafe Function GetCharList Lib "Tandelo.ocx" () As Integer
#End If
#Else
Public Declare Function GetCharList Lib "Tandelo.ocx" () As Integer
#End If

' GetSELECT (ordinal 35): the SELECT clause of an SQL text. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetSELECT Lib "Tandelo64.ocx" (ByVal Sql As Variant) As Variant
#Else
Public Declare PtrSafe Function GetSELECT Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If
#Else
Public Declare Function GetSELECT Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If

' GetFROM (ordinal 36): the FROM clause (table source) of an SQL text; the same function as GetTableSource.
' On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetFROM Lib "Tandelo64.ocx" (ByVal Sql As Variant) As Variant
#Else
Public Declare PtrSafe Function GetFROM Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If
#Else
Public Declare Function GetFROM Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If

' GetWHERE (ordinal 37): the WHERE clause of an SQL text. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetWHERE Lib "Tandelo64.ocx" (ByVal Sql As Variant) As Variant
#Else
Public Declare PtrSafe Function GetWHERE Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If
#Else
Public Declare Function GetWHERE Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If

' GetHAVING (ordinal 38): the HAVING clause of an SQL text. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHAVING Lib "Tandelo64.ocx" (ByVal Sql As Variant) As Variant
#Else
Public Declare PtrSafe Function GetHAVING Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If
#Else
Public Declare Function GetHAVING Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If

' GetGROUPBY (ordinal 39): the GROUP BY clause of an SQL text. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetGROUPBY Lib "Tandelo64.ocx" (ByVal Sql As Variant) As Variant
#Else
Public Declare PtrSafe Function GetGROUPBY Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If
#Else
Public Declare Function GetGROUPBY Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If

' GetORDERBY (ordinal 40): the ORDER BY clause of an SQL text. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetORDERBY Lib "Tandelo64.ocx" (ByVal Sql As Variant) As Variant
#Else
Public Declare PtrSafe Function GetORDERBY Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If
#Else
Public Declare Function GetORDERBY Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If

' GetTableSource (ordinal 41): the table source (FROM clause) of an SQL text. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetTableSource Lib "Tandelo64.ocx" (ByVal Sql As Variant) As Variant
#Else
Public Declare PtrSafe Function GetTableSource Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If
#Else
Public Declare Function GetTableSource Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant
#End If

' GetValueKeySQL (ordinal 42): one named clause of an SQL text; Key "SELECT", "FROM", "WHERE", "HAVING",
' "GROUPBY" or "ORDERBY". On failure: Empty
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetValueKeySQL Lib "Tandelo64.ocx" (ByVal Sql As Variant, _
        ByVal Key As Variant) As Variant
#Else
Public Declare PtrSafe Function GetValueKeySQL Lib "Tandelo.ocx" (ByVal Sql As Variant, _
        ByVal Key As Variant) As Variant
#End If
#Else
Public Declare Function GetValueKeySQL Lib "Tandelo.ocx" (ByVal Sql As Variant, ByVal Key As Variant) As Variant
#End If

' PropertyToSA (ordinal 43): splits Text at Separator into Items (lower bound 0); the number of items. On
' failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function PropertyToSA Lib "Tandelo64.ocx" (ByVal Text As Variant, _
        Items() As Variant, ByRef Separator As Variant) As Long
#Else
Public Declare PtrSafe Function PropertyToSA Lib "Tandelo.ocx" (ByVal Text As Variant, _
        Items() As Variant, ByRef Separator As Variant) As Long
#End If
#Else
Public Declare Function PropertyToSA Lib "Tandelo.ocx" (ByVal Text As Variant, Items() As Variant, _
        ByRef Separator As Variant) As Long
#End If

' GetPropertyValue (ordinal 44): the value of the pair Key=value in a text of pairs separated by ";". On
' failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetPropertyValue Lib "Tandelo64.ocx" (ByVal Text As Variant, _
        ByVal Key As Variant) As Variant
#Else
Public Declare PtrSafe Function GetPropertyValue Lib "Tandelo.ocx" (ByVal Text As Variant, _
        ByVal Key As Variant) As Variant
#End If
#Else
Public Declare Function GetPropertyValue Lib "Tandelo.ocx" (ByVal Text As Variant, ByVal Key As Variant) As Variant
#End If

' GetFuncFromStr (ordinal 45): finds a call of FuncName in an SQL text and splits it into Params; the
' 1-based position of the call. On failure: -1
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetFuncFromStr Lib "Tandelo64.ocx" (ByVal FuncName As String, _
        ByVal Text As String, ByRef Params As FuncParams) As Long
#Else
Public Declare PtrSafe Function GetFuncFromStr Lib "Tandelo.ocx" (ByVal FuncName As String, _
        ByVal Text As String, ByRef Params As FuncParams) As Long
#End If
#Else
Public Declare Function GetFuncFromStr Lib "Tandelo.ocx" (ByVal FuncName As String, _
        ByVal Text As String, ByRef Params As FuncParams) As Long
#End If

' PropertyToArray (ordinal 46): splits an argument list at Separator into Items, keeping nested calls
' whole; the number of items. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function PropertyToArray Lib "Tandelo64.ocx" (ByVal List As Variant, _
        Items() As String, ByRef Separator As Variant, ByRef FuncName As Variant) As Long
#Else
Public Declare PtrSafe Function PropertyToArray Lib "Tandelo.ocx" (ByVal List As Variant, _
        Items() As String, ByRef Separator As Variant, ByRef FuncName As Variant) As Long
#End If
#Else
Public Declare Function PropertyToArray Lib "Tandelo.ocx" (ByVal List As Variant, Items() As String, _
        ByRef Separator As Variant, ByRef FuncName As Variant) As Long
#End If

' GetSafeArray (ordinal 47): Items becomes (0, 1, ..., Count - 1) as Doubles from lower bound 0; the count.
' On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetSafeArray Lib "Tandelo64.ocx" (Items() As Variant, _
        ByVal Count As Long) As Long
#Else
Public Declare PtrSafe Function GetSafeArray Lib "Tandelo.ocx" (Items() As Variant, ByVal Count As Long) As Long
#End If
#Else
Public Declare Function GetSafeArray Lib "Tandelo.ocx" (Items() As Variant, ByVal Count As Long) As Long
#End If

' GetSafeArrayInt (ordinal 48): Items becomes (0, 1, ..., Count - 1) as Longs from lower bound 0; the
' count. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetSafeArrayInt Lib "Tandelo64.ocx" (Items() As Long, _
        ByVal Count As Long) As Long
#Else
Public Declare PtrSafe Function GetSafeArrayInt Lib "Tandelo.ocx" (Items() As Long, ByVal Count As Long) As Long
#End If
#Else
Public Declare Function GetSafeArrayInt Lib "Tandelo.ocx" (Items() As Long, ByVal Count As Long) As Long
#End If

' Sum (ordinal 49): sums a range's values, an array or a value into Target (its Value when Target holds a
' range); 0 on success. On failure: -1
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function Sum Lib "Tandelo64.ocx" (ByRef Values As Variant, _
        ByRef Target As Variant) As Long
#Else
Public Declare PtrSafe Function Sum Lib "Tandelo.ocx" (ByRef Values As Variant, ByRef Target As Variant) As Long
#End If
#Else
Public Declare Function Sum Lib "Tandelo.ocx" (ByRef Values As Variant, ByRef Target As Variant) As Long
#End If

' CreateName (ordinal 50): adds the workbook name NameText referring to the R1C1 reference RefersTo
' (without "=") in Obj's workbook. On failure: nothing is added
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub CreateName Lib "Tandelo64.ocx" (ByVal Obj As Variant, _
        ByVal NameText As Variant, ByVal RefersTo As Variant)
#Else
Public Declare PtrSafe Sub CreateName Lib "Tandelo.ocx" (ByVal Obj As Variant, _
        ByVal NameText As Variant, ByVal RefersTo As Variant)
#End If
#Else
Public Declare Sub CreateName Lib "Tandelo.ocx" (ByVal Obj As Variant, ByVal NameText As Variant, _
        ByVal RefersTo As Variant)
#End If

' CreateAutoNames (ordinal 51): names a range TableName and each of its columns after the recordset's
' fields (Prefix + field). On failure: nothing is added
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub CreateAutoNames Lib "Tandelo64.ocx" (ByVal Range As Object, _
        ByVal Recordset As Object, ByVal TableName As String, ByVal Prefix As String, _
        ByVal SkipHeader As Boolean)
#Else
Public Declare PtrSafe Sub CreateAutoNames Lib "Tandelo.ocx" (ByVal Range As Object, _
        ByVal Recordset As Object, ByVal TableName As String, ByVal Prefix As String, _
        ByVal SkipHeader As Boolean)
#End If
#Else
Public Declare Sub CreateAutoNames Lib "Tandelo.ocx" (ByVal Range As Object, ByVal Recordset As Object, _
        ByVal TableName As String, ByVal Prefix As String, ByVal SkipHeader As Boolean)
#End If

' DeleleName (ordinal 52): deletes the workbook name NameOrIndex (its text or index); a missing name is
' passed over. On failure: nothing is deleted
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub DeleleName Lib "Tandelo64.ocx" (ByVal Obj As Variant, ByVal NameOrIndex As Variant)
#Else
Public Declare PtrSafe Sub DeleleName Lib "Tandelo.ocx" (ByVal Obj As Variant, ByVal NameOrIndex As Variant)
#End If
#Else
Public Declare Sub DeleleName Lib "Tandelo.ocx" (ByVal Obj As Variant, ByVal NameOrIndex As Variant)
#End If

' RunSqlW (ordinal 53): runs SQL through an Excel query table at Dest (Dest then refers to the result); the
' rows of the result, header included. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function RunSqlW Lib "Tandelo64.ocx" (ByRef Dest As Object, _
        ByVal Sql As Variant, ByVal Source As Variant, ByVal RangeName As Variant, _
        ByVal FieldNames As Boolean, ByVal UseParams As Boolean) As Long
#Else
Public Declare PtrSafe Function RunSqlW Lib "Tandelo.ocx" (ByRef Dest As Object, ByVal Sql As Variant, _
        ByVal Source As Variant, ByVal RangeName As Variant, ByVal FieldNames As Boolean, _
        ByVal UseParams As Boolean) As Long
#End If
#Else
Public Declare Function RunSqlW Lib "Tandelo.ocx" (ByRef Dest As Object, ByVal Sql As Variant, _
        ByVal Source As Variant, ByVal RangeName As Variant, ByVal FieldNames As Boolean, _
        ByVal UseParams As Boolean) As Long
#End If

' RunSqlA (ordinal 54): runs SQL and copies the recordset into the worksheet at Dest (Dest then refers to
' the result); the number of records. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function RunSqlA Lib "Tandelo64.ocx" (ByRef Dest As Object, _
        ByVal Sql As Variant, ByVal Source As Variant, ByVal RangeName As Variant, _
        ByVal FieldNames As Boolean) As Long
#Else
Public Declare PtrSafe Function RunSqlA Lib "Tandelo.ocx" (ByRef Dest As Object, ByVal Sql As Variant, _
        ByVal Source As Variant, ByVal RangeName As Variant, ByVal FieldNames As Boolean) As Long
#End If
#Else
Public Declare Function RunSqlA Lib "Tandelo.ocx" (ByRef Dest As Object, ByVal Sql As Variant, _
        ByVal Source As Variant, ByVal RangeName As Variant, ByVal FieldNames As Boolean) As Long
#End If

' GetCTPFactory (ordinal 55): the Office custom task pane factory kept by the add-in; -1 when there is one.
' On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetCTPFactory Lib "Tandelo64.ocx" (ByRef Factory As Object) As Long
#Else
Public Declare PtrSafe Function GetCTPFactory Lib "Tandelo.ocx" (ByRef Factory As Object) As Long
#End If
#Else
Public Declare Function GetCTPFactory Lib "Tandelo.ocx" (ByRef Factory As Object) As Long
#End If

' GetTaskPane (ordinal 56): the add-in's own task pane (none in this design). On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetTaskPane Lib "Tandelo64.ocx" (ByRef Pane As Object) As Long
#Else
Public Declare PtrSafe Function GetTaskPane Lib "Tandelo.ocx" (ByRef Pane As Object) As Long
#End If
#Else
Public Declare Function GetTaskPane Lib "Tandelo.ocx" (ByRef Pane As Object) As Long
#End If

' CreateTaskPane (ordinal 57): creates a custom task pane hosting the client control; -1 when one was
' created. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function CreateTaskPane Lib "Tandelo64.ocx" (ByRef Pane As Object, _
        ByVal App As Variant, ByVal Title As Variant) As Long
#Else
Public Declare PtrSafe Function CreateTaskPane Lib "Tandelo.ocx" (ByRef Pane As Object, _
        ByVal App As Variant, ByVal Title As Variant) As Long
#End If
#Else
Public Declare Function CreateTaskPane Lib "Tandelo.ocx" (ByRef Pane As Object, ByVal App As Variant, _
        ByVal Title As Variant) As Long
#End If

' GetIRibbonUI (ordinal 58): the add-in's ribbon object (none in this design). On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetIRibbonUI Lib "Tandelo64.ocx" (ByRef Ribbon As Object) As Long
#Else
Public Declare PtrSafe Function GetIRibbonUI Lib "Tandelo.ocx" (ByRef Ribbon As Object) As Long
#End If
#Else
Public Declare Function GetIRibbonUI Lib "Tandelo.ocx" (ByRef Ribbon As Object) As Long
#End If

' GetAPP (ordinal 59): copies the Application kept by the add-in into App; -1 when it holds an object. On
' failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetAPP Lib "Tandelo64.ocx" (ByRef App As Variant) As Long
#Else
Public Declare PtrSafe Function GetAPP Lib "Tandelo.ocx" (ByRef App As Variant) As Long
#End If
#Else
Public Declare Function GetAPP Lib "Tandelo.ocx" (ByRef App As Variant) As Long
#End If

' RegisterDLL (ordinal 60): registers a COM server file (Path: StrPtr of the path) through its
' DllRegisterServer; that entry's result code. On failure: a failure code
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function RegisterDLL Lib "Tandelo64.ocx" (ByVal Path As LongPtr) As Long
#Else
Public Declare PtrSafe Function RegisterDLL Lib "Tandelo.ocx" (ByVal Path As LongPtr) As Long
#End If
#Else
Public Declare Function RegisterDLL Lib "Tandelo.ocx" (ByVal Path As Long) As Long
#End If

' UnRegisterDLL (ordinal 61): unregisters a COM server file (Path: StrPtr of the path) through its
' DllUnregisterServer; that entry's result code. On failure: a failure code
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function UnRegisterDLL Lib "Tandelo64.ocx" (ByVal Path As LongPtr) As Long
#Else
Public Declare PtrSafe Function UnRegisterDLL Lib "Tandelo.ocx" (ByVal Path As LongPtr) As Long
#End If
#Else
Public Declare Function UnRegisterDLL Lib "Tandelo.ocx" (ByVal Path As Long) As Long
#End If

' ShowMe (ordinal 62): message box with the author's details. On failure: no box
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub ShowMe Lib "Tandelo64.ocx" ()
#Else
Public Declare PtrSafe Sub ShowMe Lib "Tandelo.ocx" ()
#End If
#Else
Public Declare Sub ShowMe Lib "Tandelo.ocx" ()
#End If

' GetFuncPtr (ordinal 63): gives Value back: turns AddressOf a procedure into a number. On failure: -
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetFuncPtr Lib "Tandelo64.ocx" (ByVal Value As LongPtr) As LongPtr
#Else
Public Declare PtrSafe Function GetFuncPtr Lib "Tandelo.ocx" (ByVal Value As LongPtr) As LongPtr
#End If
#Else
Public Declare Function GetFuncPtr Lib "Tandelo.ocx" (ByVal Value As Long) As Long
#End If

' GetHwndXLS (ordinal 64): Excel's main window, through the Application kept by the add-in. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndXLS Lib "Tandelo64.ocx" () As LongPtr
#Else
Public Declare PtrSafe Function GetHwndXLS Lib "Tandelo.ocx" () As LongPtr
#End If
#Else
Public Declare Function GetHwndXLS Lib "Tandelo.ocx" () As Long
#End If

' GetHwndInXLS (ordinal 65): a window below Main (0: Excel's main window) whose class and caption contain
' the given parts. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndInXLS Lib "Tandelo64.ocx" (ByVal ClassPart As String, _
        ByVal CaptionPart As String, ByVal Main As LongPtr) As LongPtr
#Else
Public Declare PtrSafe Function GetHwndInXLS Lib "Tandelo.ocx" (ByVal ClassPart As String, _
        ByVal CaptionPart As String, ByVal Main As LongPtr) As LongPtr
#End If
#Else
Public Declare Function GetHwndInXLS Lib "Tandelo.ocx" (ByVal ClassPart As String, _
        ByVal CaptionPart As String, ByVal Main As Long) As Long
#End If

' GetHwndStatusXLS (ordinal 66): Excel's status bar window. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndStatusXLS Lib "Tandelo64.ocx" (ByVal App As Variant) As LongPtr
#Else
Public Declare PtrSafe Function GetHwndStatusXLS Lib "Tandelo.ocx" (ByVal App As Variant) As LongPtr
#End If
#Else
Public Declare Function GetHwndStatusXLS Lib "Tandelo.ocx" (ByVal App As Variant) As Long
#End If

' FindHwnd (ordinal 67): depth-first search below Start for a window whose class and caption contain the
' parts (StrPtr texts; 0 caption: any). On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function FindHwnd Lib "Tandelo64.ocx" (ByVal Start As LongPtr, _
        ByVal ClassPart As LongPtr, ByVal CaptionPart As LongPtr) As LongPtr
#Else
Public Declare PtrSafe Function FindHwnd Lib "Tandelo.ocx" (ByVal Start As LongPtr, _
        ByVal ClassPart As LongPtr, ByVal CaptionPart As LongPtr) As LongPtr
#End If
#Else
Public Declare Function FindHwnd Lib "Tandelo.ocx" (ByVal Start As Long, ByVal ClassPart As Long, _
        ByVal CaptionPart As Long) As Long
#End If

' GetHwnd (ordinal 68): a UserForm window by its caption. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwnd Lib "Tandelo64.ocx" (ByVal Caption As String, _
        ByVal FormKind As Long) As LongPtr
#Else
Public Declare PtrSafe Function GetHwnd Lib "Tandelo.ocx" (ByVal Caption As String, _
        ByVal FormKind As Long) As LongPtr
#End If
#Else
Public Declare Function GetHwnd Lib "Tandelo.ocx" (ByVal Caption As String, ByVal FormKind As Long) As Long
#End If

' GetHwndW (ordinal 69): a UserForm window by its caption (Unicode). On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndW Lib "Tandelo64.ocx" (ByVal Caption As Variant, _
        ByVal FormKind As Long) As LongPtr
#Else
Public Declare PtrSafe Function GetHwndW Lib "Tandelo.ocx" (ByVal Caption As Variant, _
        ByVal FormKind As Long) As LongPtr
#End If
#Else
Public Declare Function GetHwndW Lib "Tandelo.ocx" (ByVal Caption As Variant, ByVal FormKind As Long) As Long
#End If

' GetLoWord (ordinal 70): the high 16 bits of Value (bits 16 to 31), zero-extended. On failure: -
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetLoWord Lib "Tandelo64.ocx" (ByVal Value As Long) As Long
#Else
Public Declare PtrSafe Function GetLoWord Lib "Tandelo.ocx" (ByVal Value As Long) As Long
#End If
#Else
Public Declare Function GetLoWord Lib "Tandelo.ocx" (ByVal Value As Long) As Long
#End If

' GetHiWord (ordinal 71): the low 16 bits of Value (bits 0 to 15), zero-extended. On failure: -
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHiWord Lib "Tandelo64.ocx" (ByVal Value As Long) As Long
#Else
Public Declare PtrSafe Function GetHiWord Lib "Tandelo.ocx" (ByVal Value As Long) As Long
#End If
#Else
Public Declare Function GetHiWord Lib "Tandelo.ocx" (ByVal Value As Long) As Long
#End If

' IntegersToLong (ordinal 72): High shifted left by 16 plus the low 16 bits of Low. On failure: -
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function IntegersToLong Lib "Tandelo64.ocx" (ByVal Low As Long, _
        ByVal High As Long) As Long
#Else
Public Declare PtrSafe Function IntegersToLong Lib "Tandelo.ocx" (ByVal Low As Long, ByVal High As Long) As Long
#End If
#Else
Public Declare Function IntegersToLong Lib "Tandelo.ocx" (ByVal Low As Long, ByVal High As Long) As Long
#End If

' DragForm_ (ordinal 73): from a MouseDown handler: with the left button (1) the window is dragged as if by
' its caption. On failure: nothing happens
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub DragForm_ Lib "Tandelo64.ocx" (ByVal hWnd As LongPtr, ByVal Button As Long)
#Else
Public Declare PtrSafe Sub DragForm_ Lib "Tandelo.ocx" (ByVal hWnd As LongPtr, ByVal Button As Long)
#End If
#Else
Public Declare Sub DragForm_ Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal Button As Long)
#End If

' GetPointFromStr (ordinal 74): reads polygon points from a point text into X and Y; the number of points.
' On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetPointFromStr Lib "Tandelo64.ocx" (ByVal Text As String, X() As Long, _
        Y() As Long) As Long
#Else
Public Declare PtrSafe Function GetPointFromStr Lib "Tandelo.ocx" (ByVal Text As String, X() As Long, _
        Y() As Long) As Long
#End If
#Else
Public Declare Function GetPointFromStr Lib "Tandelo.ocx" (ByVal Text As String, X() As Long, _
        Y() As Long) As Long
#End If

' GetPointFromFile (ordinal 75): reads polygon points from a point file into X and Y; the number of points.
' On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetPointFromFile Lib "Tandelo64.ocx" (ByVal FileName As String, _
        X() As Long, Y() As Long) As Long
#Else
Public Declare PtrSafe Function GetPointFromFile Lib "Tandelo.ocx" (ByVal FileName As String, _
        X() As Long, Y() As Long) As Long
#End If
#Else
Public Declare Function GetPointFromFile Lib "Tandelo.ocx" (ByVal FileName As String, X() As Long, _
        Y() As Long) As Long
#End If

' CreateRgn (ordinal 76): a region handle from a point text or point file. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function CreateRgn Lib "Tandelo64.ocx" (ByVal Source As String) As LongPtr
#Else
Public Declare PtrSafe Function CreateRgn Lib "Tandelo.ocx" (ByVal Source As String) As LongPtr
#End If
#Else
Public Declare Function CreateRgn Lib "Tandelo.ocx" (ByVal Source As String) As Long
#End If

' SetWinSkin (ordinal 77): shapes a window to the region of a point text or file. On failure: the window is
' left as it was
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub SetWinSkin Lib "Tandelo64.ocx" (ByVal hWnd As LongPtr, _
        ByVal Source As String, ByVal Kind As String)
#Else
Public Declare PtrSafe Sub SetWinSkin Lib "Tandelo.ocx" (ByVal hWnd As LongPtr, ByVal Source As String, _
        ByVal Kind As String)
#End If
#Else
Public Declare Sub SetWinSkin Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal Source As String, _
        ByVal Kind As String)
#End If

' WindowStyle (ordinal 78): adds (Add <> 0) or removes a window style or extended style. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function WindowStyle Lib "Tandelo64.ocx" (ByVal hWnd As LongPtr, _
        ByVal Style As Long, ByVal Add As Long) As Long
#Else
Public Declare PtrSafe Function WindowStyle Lib "Tandelo.ocx" (ByVal hWnd As LongPtr, _
        ByVal Style As Long, ByVal Add As Long) As Long
#End If
#Else
Public Declare Function WindowStyle Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal Style As Long, _
        ByVal Add As Long) As Long
#End If

' GetHwndMenubar (ordinal 79): the "Worksheet Menu Bar" command bar window. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndMenubar Lib "Tandelo64.ocx" () As LongPtr
#Else
Public Declare PtrSafe Function GetHwndMenubar Lib "Tandelo.ocx" () As LongPtr
#End If
#Else
Public Declare Function GetHwndMenubar Lib "Tandelo.ocx" () As Long
#End If

' GetHwndFml (ordinal 80): Excel's formula bar window. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndFml Lib "Tandelo64.ocx" () As LongPtr
#Else
Public Declare PtrSafe Function GetHwndFml Lib "Tandelo.ocx" () As LongPtr
#End If
#Else
Public Declare Function GetHwndFml Lib "Tandelo.ocx" () As Long
#End If

' GetHwndShellTraybar (ordinal 81): the Windows taskbar. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndShellTraybar Lib "Tandelo64.ocx" () As LongPtr
#Else
Public Declare PtrSafe Function GetHwndShellTraybar Lib "Tandelo.ocx" () As LongPtr
#End If
#Else
Public Declare Function GetHwndShellTraybar Lib "Tandelo.ocx" () As Long
#End If

' GetHwndTrayIcon (ordinal 82): the taskbar's toolbar of notification icons. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndTrayIcon Lib "Tandelo64.ocx" () As LongPtr
#Else
Public Declare PtrSafe Function GetHwndTrayIcon Lib "Tandelo.ocx" () As LongPtr
#End If
#Else
Public Declare Function GetHwndTrayIcon Lib "Tandelo.ocx" () As Long
#End If

' GetHwndTraybar (ordinal 83): the taskbar's notification area. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndTraybar Lib "Tandelo64.ocx" () As LongPtr
#Else
Public Declare PtrSafe Function GetHwndTraybar Lib "Tandelo.ocx" () As LongPtr
#End If
#Else
Public Declare Function GetHwndTraybar Lib "Tandelo.ocx" () As Long
#End If

' GetHwndTrayClock (ordinal 84): the taskbar clock. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndTrayClock Lib "Tandelo64.ocx" () As LongPtr
#Else
Public Declare PtrSafe Function GetHwndTrayClock Lib "Tandelo.ocx" () As LongPtr
#End If
#Else
Public Declare Function GetHwndTrayClock Lib "Tandelo.ocx" () As Long
#End If

' SetFormNoCaption (ordinal 85): adds (CaptionWanted <> 0) or removes a window's caption and frame. On
' failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function SetFormNoCaption Lib "Tandelo64.ocx" (ByVal hWnd As LongPtr, _
        ByVal CaptionWanted As Long) As Long
#Else
Public Declare PtrSafe Function SetFormNoCaption Lib "Tandelo.ocx" (ByVal hWnd As LongPtr, _
        ByVal CaptionWanted As Long) As Long
#End If
#Else
Public Declare Function SetFormNoCaption Lib "Tandelo.ocx" (ByVal hWnd As Long, _
        ByVal CaptionWanted As Long) As Long
#End If

' MsgBoxW (ordinal 86): Unicode message box from TCVN3, VNI or Unicode texts (InputType), with colours and
' font; the button pressed. On failure: 0, no box
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function MsgBoxW Lib "Tandelo64.ocx" (ByVal Prompt As Variant, _
        ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant, ByVal InputType As StrInput, _
        ByVal TextColor As Long, ByVal BackColor As Long, ByVal Font As LongPtr) As VbMsgBoxResult
#Else
Public Declare PtrSafe Function MsgBoxW Lib "Tandelo.ocx" (ByVal Prompt As Variant, _
        ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant, ByVal InputType As StrInput, _
        ByVal TextColor As Long, ByVal BackColor As Long, ByVal Font As LongPtr) As VbMsgBoxResult
#End If
#Else
Public Declare Function MsgBoxW Lib "Tandelo.ocx" (ByVal Prompt As Variant, _
        ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant, ByVal InputType As StrInput, _
        ByVal TextColor As Long, ByVal BackColor As Long, ByVal Font As Long) As VbMsgBoxResult
#End If

' MsgBoxW2 (ordinal 87): Unicode message box from Unicode texts, without colours; the button pressed. On
' failure: 0, no box
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function MsgBoxW2 Lib "Tandelo64.ocx" (ByVal Prompt As Variant, _
        ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant, ByVal Unused As Long) As VbMsgBoxResult
#Else
Public Declare PtrSafe Function MsgBoxW2 Lib "Tandelo.ocx" (ByVal Prompt As Variant, _
        ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant, ByVal Unused As Long) As VbMsgBoxResult
#End If
#Else
Public Declare Function MsgBoxW2 Lib "Tandelo.ocx" (ByVal Prompt As Variant, _
        ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant, ByVal Unused As Long) As VbMsgBoxResult
#End If

' MsgBoxEx (ordinal 88): message box with the settings of the active StartHookMsgBox hook; the button
' pressed. On failure: 0, no box
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function MsgBoxEx Lib "Tandelo64.ocx" (ByVal Prompt As Variant, _
        ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant) As VbMsgBoxResult
#Else
Public Declare PtrSafe Function MsgBoxEx Lib "Tandelo.ocx" (ByVal Prompt As Variant, _
        ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant) As VbMsgBoxResult
#End If
#Else
Public Declare Function MsgBoxEx Lib "Tandelo.ocx" (ByVal Prompt As Variant, _
        ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant) As VbMsgBoxResult
#End If

' StartHookMsgBox (ordinal 89): customises the message boxes that follow (VBA's MsgBox too) until
' StopHookMsgBox. On failure: no hook
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub StartHookMsgBox Lib "Tandelo64.ocx" (ByVal InputType As StrInput, _
        ByVal English As Boolean, ByVal TextColor As Long, ByVal BackColor As Long, _
        ByVal Font As LongPtr)
#Else
Public Declare PtrSafe Sub StartHookMsgBox Lib "Tandelo.ocx" (ByVal InputType As StrInput, _
        ByVal English As Boolean, ByVal TextColor As Long, ByVal BackColor As Long, _
        ByVal Font As LongPtr)
#End If
#Else
Public Declare Sub StartHookMsgBox Lib "Tandelo.ocx" (ByVal InputType As StrInput, _
        ByVal English As Boolean, ByVal TextColor As Long, ByVal BackColor As Long, ByVal Font As Long)
#End If

' StartHookMsgBoxEx (ordinal 90): customises the message boxes that follow from a setup record until
' StopHookMsgBox. On failure: no hook
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub StartHookMsgBoxEx Lib "Tandelo64.ocx" (ByRef Setup As TMsgBoxSetup)
#Else
Public Declare PtrSafe Sub StartHookMsgBoxEx Lib "Tandelo.ocx" (ByRef Setup As TMsgBoxSetup)
#End If
#Else
Public Declare Sub StartHookMsgBoxEx Lib "Tandelo.ocx" (ByRef Setup As TMsgBoxSetup)
#End If

' StopHookMsgBox (ordinal 91): stops the message box hook. On failure: -
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub StopHookMsgBox Lib "Tandelo64.ocx" ()
#Else
Public Declare PtrSafe Sub StopHookMsgBox Lib "Tandelo.ocx" ()
#End If
#Else
Public Declare Sub StopHookMsgBox Lib "Tandelo.ocx" ()
#End If

' GetInputType (ordinal 92): the input coding last given to the dialog hooks. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetInputType Lib "Tandelo64.ocx" () As StrInput
#Else
Public Declare PtrSafe Function GetInputType Lib "Tandelo.ocx" () As StrInput
#End If
#Else
Public Declare Function GetInputType Lib "Tandelo.ocx" () As StrInput
#End If

' SetButtonText (ordinal 93): sets the caption of one message box button (Text in the input coding of the
' box). On failure: captions unchanged
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub SetButtonText Lib "Tandelo64.ocx" (ByVal Index As MsgButtonID, _
        ByVal Text As Variant)
#Else
Public Declare PtrSafe Sub SetButtonText Lib "Tandelo.ocx" (ByVal Index As MsgButtonID, ByVal Text As Variant)
#End If
#Else
Public Declare Sub SetButtonText Lib "Tandelo.ocx" (ByVal Index As MsgButtonID, ByVal Text As Variant)
#End If

' SetButtonTextExt (ordinal 94): sets the captions of the twelve buttons at once (a missing or non-text
' argument keeps its caption). On failure: captions unchanged
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub SetButtonTextExt Lib "Tandelo64.ocx" (Optional ByVal CapOK As Variant, _
        Optional ByVal CapCancel As Variant, Optional ByVal CapAbort As Variant, _
        Optional ByVal CapRetry As Variant, Optional ByVal CapIgnore As Variant, _
        Optional ByVal CapYes As Variant, Optional ByVal CapNo As Variant, _
        Optional ByVal CapClose As Variant, Optional ByVal CapHelp As Variant, _
        Optional ByVal CapTryAgain As Variant, Optional ByVal CapContinue As Variant, _
        Optional ByVal CapYesToAll As Variant)
#Else
Public Declare PtrSafe Sub SetButtonTextExt Lib "Tandelo.ocx" (Optional ByVal CapOK As Variant, _
        Optional ByVal CapCancel As Variant, Optional ByVal CapAbort As Variant, _
        Optional ByVal CapRetry As Variant, Optional ByVal CapIgnore As Variant, _
        Optional ByVal CapYes As Variant, Optional ByVal CapNo As Variant, _
        Optional ByVal CapClose As Variant, Optional ByVal CapHelp As Variant, _
        Optional ByVal CapTryAgain As Variant, Optional ByVal CapContinue As Variant, _
        Optional ByVal CapYesToAll As Variant)
#End If
#Else
Public Declare Sub SetButtonTextExt Lib "Tandelo.ocx" (Optional ByVal CapOK As Variant, _
        Optional ByVal CapCancel As Variant, Optional ByVal CapAbort As Variant, _
        Optional ByVal CapRetry As Variant, Optional ByVal CapIgnore As Variant, _
        Optional ByVal CapYes As Variant, Optional ByVal CapNo As Variant, _
        Optional ByVal CapClose As Variant, Optional ByVal CapHelp As Variant, _
        Optional ByVal CapTryAgain As Variant, Optional ByVal CapContinue As Variant, _
        Optional ByVal CapYesToAll As Variant)
#End If

' SetButtonTextArr (ordinal 95): sets button captions from an array of texts; 0 on success. On failure: -1
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function SetButtonTextArr Lib "Tandelo64.ocx" (ByRef Captions As Variant) As Long
#Else
Public Declare PtrSafe Function SetButtonTextArr Lib "Tandelo.ocx" (ByRef Captions As Variant) As Long
#End If
#Else
Public Declare Function SetButtonTextArr Lib "Tandelo.ocx" (ByRef Captions As Variant) As Long
#End If

' GetButtonText (ordinal 96): the current caption of a button. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetButtonText Lib "Tandelo64.ocx" (ByVal Index As MsgButtonID, _
        ByVal English As Boolean) As Variant
#Else
Public Declare PtrSafe Function GetButtonText Lib "Tandelo.ocx" (ByVal Index As MsgButtonID, _
        ByVal English As Boolean) As Variant
#End If
#Else
Public Declare Function GetButtonText Lib "Tandelo.ocx" (ByVal Index As MsgButtonID, _
        ByVal English As Boolean) As Variant
#End If

' RestoreButtonText (ordinal 97): reloads the default captions, English or Vietnamese. On failure: captions
' unchanged
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub RestoreButtonText Lib "Tandelo64.ocx" (ByVal English As Boolean)
#Else
Public Declare PtrSafe Sub RestoreButtonText Lib "Tandelo.ocx" (ByVal English As Boolean)
#End If
#Else
Public Declare Sub RestoreButtonText Lib "Tandelo.ocx" (ByVal English As Boolean)
#End If

' SaveButtons (ordinal 98): saves the current button captions. On failure: -
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub SaveButtons Lib "Tandelo64.ocx" ()
#Else
Public Declare PtrSafe Sub SaveButtons Lib "Tandelo.ocx" ()
#End If
#Else
Public Declare Sub SaveButtons Lib "Tandelo.ocx" ()
#End If

' RestoreButtons (ordinal 99): puts the saved button captions back. On failure: -
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub RestoreButtons Lib "Tandelo64.ocx" ()
#Else
Public Declare PtrSafe Sub RestoreButtons Lib "Tandelo.ocx" ()
#End If
#Else
Public Declare Sub RestoreButtons Lib "Tandelo.ocx" ()
#End If

' MsgBoxTimer (ordinal 100): MsgBoxW with a countdown that presses a button by itself ("%d" in the texts
' shows the ticks left); the button pressed. On failure: 0, no box
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function MsgBoxTimer Lib "Tandelo64.ocx" (ByRef Settings As TMsgTimerStruct, _
        ByVal Prompt As Variant, ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant, _
        ByVal InputType As StrInput, ByVal TextColor As Long, ByVal BackColor As Long, _
        ByVal Font As LongPtr) As VbMsgBoxResult
#Else
Public Declare PtrSafe Function MsgBoxTimer Lib "Tandelo.ocx" (ByRef Settings As TMsgTimerStruct, _
        ByVal Prompt As Variant, ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant, _
        ByVal InputType As StrInput, ByVal TextColor As Long, ByVal BackColor As Long, _
        ByVal Font As LongPtr) As VbMsgBoxResult
#End If
#Else
Public Declare Function MsgBoxTimer Lib "Tandelo.ocx" (ByRef Settings As TMsgTimerStruct, _
        ByVal Prompt As Variant, ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant, _
        ByVal InputType As StrInput, ByVal TextColor As Long, ByVal BackColor As Long, _
        ByVal Font As Long) As VbMsgBoxResult
#End If

' CreateHFont (ordinal 101): a bold 8-point Tahoma font for a device context (0: the screen). On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function CreateHFont Lib "Tandelo64.ocx" (ByVal hDC As LongPtr) As LongPtr
#Else
Public Declare PtrSafe Function CreateHFont Lib "Tandelo.ocx" (ByVal hDC As LongPtr) As LongPtr
#End If
#Else
Public Declare Function CreateHFont Lib "Tandelo.ocx" (ByVal hDC As Long) As Long
#End If

' DefButton (ordinal 102): loads the English or Vietnamese default button captions. On failure: captions
' unchanged
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub DefButton Lib "Tandelo64.ocx" (ByVal English As Boolean, ByVal Force As Boolean)
#Else
Public Declare PtrSafe Sub DefButton Lib "Tandelo.ocx" (ByVal English As Boolean, ByVal Force As Boolean)
#End If
#Else
Public Declare Sub DefButton Lib "Tandelo.ocx" (ByVal English As Boolean, ByVal Force As Boolean)
#End If

' GetHwndXLS2 (ordinal 104): Excel's main window of the given Application. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndXLS2 Lib "Tandelo64.ocx" (ByVal App As Variant) As LongPtr
#Else
Public Declare PtrSafe Function GetHwndXLS2 Lib "Tandelo.ocx" (ByVal App As Variant) As LongPtr
#End If
#Else
Public Declare Function GetHwndXLS2 Lib "Tandelo.ocx" (ByVal App As Variant) As Long
#End If

' GetHwndTaskPane (ordinal 105): the outer window of a task pane. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndTaskPane Lib "Tandelo64.ocx" (ByVal App As Variant, _
        ByVal Title As Variant) As LongPtr
#Else
Public Declare PtrSafe Function GetHwndTaskPane Lib "Tandelo.ocx" (ByVal App As Variant, _
        ByVal Title As Variant) As LongPtr
#End If
#Else
Public Declare Function GetHwndTaskPane Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Title As Variant) As Long
#End If

' GetHwndTaskPaneClient (ordinal 106): the content window inside a task pane. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndTaskPaneClient Lib "Tandelo64.ocx" (ByVal hPane As LongPtr, _
        ByVal Title As Variant, ByVal Version As Long) As LongPtr
#Else
Public Declare PtrSafe Function GetHwndTaskPaneClient Lib "Tandelo.ocx" (ByVal hPane As LongPtr, _
        ByVal Title As Variant, ByVal Version As Long) As LongPtr
#End If
#Else
Public Declare Function GetHwndTaskPaneClient Lib "Tandelo.ocx" (ByVal hPane As Long, _
        ByVal Title As Variant, ByVal Version As Long) As Long
#End If

' GetHwndInEXCEL2 (ordinal 107): the window of a command bar docked in one of Excel's docks. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetHwndInEXCEL2 Lib "Tandelo64.ocx" (ByVal App As Variant, _
        ByVal Title As Variant) As LongPtr
#Else
Public Declare PtrSafe Function GetHwndInEXCEL2 Lib "Tandelo.ocx" (ByVal App As Variant, _
        ByVal Title As Variant) As LongPtr
#End If
#Else
Public Declare Function GetHwndInEXCEL2 Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Title As Variant) As Long
#End If

' CreateEditUni (ordinal 108): a Unicode edit window on a dialog (screen coordinates; Text: StrPtr or 0).
' On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function CreateEditUni Lib "Tandelo64.ocx" (ByVal hParent As LongPtr, _
        ByVal Left As Long, ByVal Top As Long, ByVal Right As Long, ByVal Bottom As Long, _
        ByVal Text As LongPtr) As LongPtr
#Else
Public Declare PtrSafe Function CreateEditUni Lib "Tandelo.ocx" (ByVal hParent As LongPtr, _
        ByVal Left As Long, ByVal Top As Long, ByVal Right As Long, ByVal Bottom As Long, _
        ByVal Text As LongPtr) As LongPtr
#End If
#Else
Public Declare Function CreateEditUni Lib "Tandelo.ocx" (ByVal hParent As Long, ByVal Left As Long, _
        ByVal Top As Long, ByVal Right As Long, ByVal Bottom As Long, ByVal Text As Long) As Long
#End If

' StartHookInputBox (ordinal 109): customises the input boxes that follow (VBA's InputBox) until
' StopHookInputBox. On failure: no hook
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub StartHookInputBox Lib "Tandelo64.ocx" (ByRef Setup As TInputBoxSetup, _
        ByVal InputType As StrInput, ByVal Unused As Long)
#Else
Public Declare PtrSafe Sub StartHookInputBox Lib "Tandelo.ocx" (ByRef Setup As TInputBoxSetup, _
        ByVal InputType As StrInput, ByVal Unused As Long)
#End If
#Else
Public Declare Sub StartHookInputBox Lib "Tandelo.ocx" (ByRef Setup As TInputBoxSetup, _
        ByVal InputType As StrInput, ByVal Unused As Long)
#End If

' StopHookInputBox (ordinal 110): stops the input box hook; the text typed, in Unicode. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function StopHookInputBox Lib "Tandelo64.ocx" () As Variant
#Else
Public Declare PtrSafe Function StopHookInputBox Lib "Tandelo.ocx" () As Variant
#End If
#Else
Public Declare Function StopHookInputBox Lib "Tandelo.ocx" () As Variant
#End If

' InputBoxHookProc (ordinal 111): the input box hook procedure (called by Windows, not by workbooks). On
' failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function InputBoxHookProc Lib "Tandelo64.ocx" (ByVal Code As Long, _
        ByVal wParam As LongPtr, ByVal lParam As LongPtr) As LongPtr
#Else
Public Declare PtrSafe Function InputBoxHookProc Lib "Tandelo.ocx" (ByVal Code As Long, _
        ByVal wParam As LongPtr, ByVal lParam As LongPtr) As LongPtr
#End If
#Else
Public Declare Function InputBoxHookProc Lib "Tandelo.ocx" (ByVal Code As Long, ByVal wParam As Long, _
        ByVal lParam As Long) As Long
#End If

' InputBoxProc (ordinal 112): the window procedure put on a hooked input box (called by Windows, not by
' workbooks). On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function InputBoxProc Lib "Tandelo64.ocx" (ByVal hDlg As LongPtr, _
        ByVal Msg As Long, ByVal wParam As LongPtr, ByVal lParam As LongPtr) As LongPtr
#Else
Public Declare PtrSafe Function InputBoxProc Lib "Tandelo.ocx" (ByVal hDlg As LongPtr, _
        ByVal Msg As Long, ByVal wParam As LongPtr, ByVal lParam As LongPtr) As LongPtr
#End If
#Else
Public Declare Function InputBoxProc Lib "Tandelo.ocx" (ByVal hDlg As Long, ByVal Msg As Long, _
        ByVal wParam As Long, ByVal lParam As Long) As Long
#End If

' CreateFontEx (ordinal 113): a font handle from face, point size and style. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function CreateFontEx Lib "Tandelo64.ocx" (ByVal hWnd As LongPtr, _
        ByVal FaceName As String, ByVal Size As Long, ByVal Bold As Long, ByVal Italic As Long, _
        ByVal Underline As Long, ByVal StrikeOut As Long) As LongPtr
#Else
Public Declare PtrSafe Function CreateFontEx Lib "Tandelo.ocx" (ByVal hWnd As LongPtr, _
        ByVal FaceName As String, ByVal Size As Long, ByVal Bold As Long, ByVal Italic As Long, _
        ByVal Underline As Long, ByVal StrikeOut As Long) As LongPtr
#End If
#Else
Public Declare Function CreateFontEx Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal FaceName As String, _
        ByVal Size As Long, ByVal Bold As Long, ByVal Italic As Long, ByVal Underline As Long, _
        ByVal StrikeOut As Long) As Long
#End If

' ChangeMsgIcon (ordinal 115): changes the icon of a message box (file name, icon resource name or icon
' handle). On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function ChangeMsgIcon Lib "Tandelo64.ocx" (ByVal Icon As Variant, _
        ByVal hDlg As LongPtr) As Long
#Else
Public Declare PtrSafe Function ChangeMsgIcon Lib "Tandelo.ocx" (ByVal Icon As Variant, _
        ByVal hDlg As LongPtr) As Long
#End If
#Else
Public Declare Function ChangeMsgIcon Lib "Tandelo.ocx" (ByVal Icon As Variant, ByVal hDlg As Long) As Long
#End If

' SetCtrlTextW (ordinal 116): sets a dialog control's text in Unicode (Text: StrPtr). On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function SetCtrlTextW Lib "Tandelo64.ocx" (ByVal hDlg As LongPtr, _
        ByVal ID As Long, ByVal Text As LongPtr) As Long
#Else
Public Declare PtrSafe Function SetCtrlTextW Lib "Tandelo.ocx" (ByVal hDlg As LongPtr, _
        ByVal ID As Long, ByVal Text As LongPtr) As Long
#End If
#Else
Public Declare Function SetCtrlTextW Lib "Tandelo.ocx" (ByVal hDlg As Long, ByVal ID As Long, _
        ByVal Text As Long) As Long
#End If

' RunTimer (ordinal 117): calls the procedure at lpFunc (AddressOf) every Interval milliseconds until
' StopTimer; the timer ID (2). On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function RunTimer Lib "Tandelo64.ocx" (ByVal lpFunc As LongPtr, _
        ByVal Interval As Long) As Long
#Else
Public Declare PtrSafe Function RunTimer Lib "Tandelo.ocx" (ByVal lpFunc As LongPtr, _
        ByVal Interval As Long) As Long
#End If
#Else
Public Declare Function RunTimer Lib "Tandelo.ocx" (ByVal lpFunc As Long, ByVal Interval As Long) As Long
#End If

' StopTimer (ordinal 118): stops the RunTimer timer. On failure: -
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub StopTimer Lib "Tandelo64.ocx" ()
#Else
Public Declare PtrSafe Sub StopTimer Lib "Tandelo.ocx" ()
#End If
#Else
Public Declare Sub StopTimer Lib "Tandelo.ocx" ()
#End If

' OpenDatabase_ (ordinal 119): opens the shared database connection on Path; 1 when it is open. On failure:
' 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function OpenDatabase_ Lib "Tandelo64.ocx" Alias "_OpenDatabase" (ByVal Path As Variant, _
        ByVal Password As Variant) As Byte
#Else
Public Declare PtrSafe Function OpenDatabase_ Lib "Tandelo.ocx" Alias "_OpenDatabase" (ByVal Path As Variant, _
        ByVal Password As Variant) As Byte
#End If
#Else
Public Declare Function OpenDatabase_ Lib "Tandelo.ocx" Alias "_OpenDatabase" (ByVal Path As Variant, _
        ByVal Password As Variant) As Byte
#End If

' SetExcelHDR (ordinal 120): sets whether workbook connections treat the first row as data (no header row).
' On failure: -
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub SetExcelHDR Lib "Tandelo64.ocx" (ByVal NoHeader As Boolean)
#Else
Public Declare PtrSafe Sub SetExcelHDR Lib "Tandelo.ocx" (ByVal NoHeader As Boolean)
#End If
#Else
Public Declare Sub SetExcelHDR Lib "Tandelo.ocx" (ByVal NoHeader As Boolean)
#End If

' GetExcelHDR (ordinal 121): 1 when workbook connections treat the first row as data, else 0. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetExcelHDR Lib "Tandelo64.ocx" () As Byte
#Else
Public Declare PtrSafe Function GetExcelHDR Lib "Tandelo.ocx" () As Byte
#End If
#Else
Public Declare Function GetExcelHDR Lib "Tandelo.ocx" () As Byte
#End If

' GetConnDB3 (ordinal 122): an ADO connection to a data file, without password. On failure: Empty
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetConnDB3 Lib "Tandelo64.ocx" (ByVal Path As Variant, _
        ByVal ShowMsg As Boolean) As Variant
#Else
Public Declare PtrSafe Function GetConnDB3 Lib "Tandelo.ocx" (ByVal Path As Variant, _
        ByVal ShowMsg As Boolean) As Variant
#End If
#Else
Public Declare Function GetConnDB3 Lib "Tandelo.ocx" (ByVal Path As Variant, ByVal ShowMsg As Boolean) As Variant
#End If

' GetConnDB2 (ordinal 123): opens an ADO connection into Conn; -1 when it is open. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetConnDB2 Lib "Tandelo64.ocx" (ByVal Path As Variant, _
        ByRef Conn As Object, ByVal Password As Variant, ByVal ShowMsg As Boolean) As Long
#Else
Public Declare PtrSafe Function GetConnDB2 Lib "Tandelo.ocx" (ByVal Path As Variant, _
        ByRef Conn As Object, ByVal Password As Variant, ByVal ShowMsg As Boolean) As Long
#End If
#Else
Public Declare Function GetConnDB2 Lib "Tandelo.ocx" (ByVal Path As Variant, ByRef Conn As Object, _
        ByVal Password As Variant, ByVal ShowMsg As Boolean) As Long
#End If

' GetRS (ordinal 124): an open ADO recordset for an SQL text (RANGE, FIELDIF and VTC translated). On
' failure: Empty
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetRS Lib "Tandelo64.ocx" (ByVal Sql As Variant, ByVal Conn As Variant, _
        ByVal Options As Long, ByVal LockType As Long, ByVal CursorType As Long, _
        ByVal ShowMsg As Boolean) As Variant
#Else
Public Declare PtrSafe Function GetRS Lib "Tandelo.ocx" (ByVal Sql As Variant, ByVal Conn As Variant, _
        ByVal Options As Long, ByVal LockType As Long, ByVal CursorType As Long, _
        ByVal ShowMsg As Boolean) As Variant
#End If
#Else
Public Declare Function GetRS Lib "Tandelo.ocx" (ByVal Sql As Variant, ByVal Conn As Variant, _
        ByVal Options As Long, ByVal LockType As Long, ByVal CursorType As Long, _
        ByVal ShowMsg As Boolean) As Variant
#End If

' GetConnDB (ordinal 125): an ADO connection to a data file or server. On failure: Empty
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetConnDB Lib "Tandelo64.ocx" (ByVal Path As Variant, _
        ByVal Password As Variant, ByVal ShowMsg As Boolean) As Variant
#Else
Public Declare PtrSafe Function GetConnDB Lib "Tandelo.ocx" (ByVal Path As Variant, _
        ByVal Password As Variant, ByVal ShowMsg As Boolean) As Variant
#End If
#Else
Public Declare Function GetConnDB Lib "Tandelo.ocx" (ByVal Path As Variant, ByVal Password As Variant, _
        ByVal ShowMsg As Boolean) As Variant
#End If

' ConvertToSql (ordinal 126): the SQL text with VALUESTOCOLUMNS, FIELDIF and VTC calls translated. On
' failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function ConvertToSql Lib "Tandelo64.ocx" (ByVal Sql As Variant, _
        ByVal Conn As Object) As Variant
#Else
Public Declare PtrSafe Function ConvertToSql Lib "Tandelo.ocx" (ByVal Sql As Variant, _
        ByVal Conn As Object) As Variant
#End If
#Else
Public Declare Function ConvertToSql Lib "Tandelo.ocx" (ByVal Sql As Variant, ByVal Conn As Object) As Variant
#End If

' GetRangeFromSql (ordinal 127): the RANGE references of an SQL text into Refs and Types; the number found.
' On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function GetRangeFromSql Lib "Tandelo64.ocx" (ByRef Sql As Variant, _
        Refs() As Variant, Types() As Long, ByVal FormulaMode As Boolean) As Long
#Else
Public Declare PtrSafe Function GetRangeFromSql Lib "Tandelo.ocx" (ByRef Sql As Variant, _
        Refs() As Variant, Types() As Long, ByVal FormulaMode As Boolean) As Long
#End If
#Else
Public Declare Function GetRangeFromSql Lib "Tandelo.ocx" (ByRef Sql As Variant, Refs() As Variant, _
        Types() As Long, ByVal FormulaMode As Boolean) As Long
#End If

' ConvertRangeFunc (ordinal 128): the SQL text with every RANGE call replaced. On failure: ""
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function ConvertRangeFunc Lib "Tandelo64.ocx" (ByVal Target As Variant, _
        ByVal Sql As Variant, ByVal ValueMode As Boolean) As Variant
#Else
Public Declare PtrSafe Function ConvertRangeFunc Lib "Tandelo.ocx" (ByVal Target As Variant, _
        ByVal Sql As Variant, ByVal ValueMode As Boolean) As Variant
#End If
#Else
Public Declare Function ConvertRangeFunc Lib "Tandelo.ocx" (ByVal Target As Variant, _
        ByVal Sql As Variant, ByVal ValueMode As Boolean) As Variant
#End If

' GetConnDBF (ordinal 129): Conn becomes an ADO connection to the dBase files of a folder (Folder: StrPtr),
' or Nothing. On failure: Nothing
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub GetConnDBF Lib "Tandelo64.ocx" (Conn As Object, ByVal Folder As LongPtr, _
        ByVal ShowMsg As Boolean)
#Else
Public Declare PtrSafe Sub GetConnDBF Lib "Tandelo.ocx" (Conn As Object, ByVal Folder As LongPtr, _
        ByVal ShowMsg As Boolean)
#End If
#Else
Public Declare Sub GetConnDBF Lib "Tandelo.ocx" (Conn As Object, ByVal Folder As Long, _
        ByVal ShowMsg As Boolean)
#End If

' GetConnMDB (ordinal 130): Conn becomes an ADO connection to an Access database, or Nothing. On failure:
' Nothing
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub GetConnMDB Lib "Tandelo64.ocx" (Conn As Object, ByVal FileName As Variant, _
        ByVal Password As Variant, ByVal ShowMsg As Boolean)
#Else
Public Declare PtrSafe Sub GetConnMDB Lib "Tandelo.ocx" (Conn As Object, ByVal FileName As Variant, _
        ByVal Password As Variant, ByVal ShowMsg As Boolean)
#End If
#Else
Public Declare Sub GetConnMDB Lib "Tandelo.ocx" (Conn As Object, ByVal FileName As Variant, _
        ByVal Password As Variant, ByVal ShowMsg As Boolean)
#End If

' GetConnSQL (ordinal 131): Conn becomes an ADO connection to SQL Server, or Nothing. On failure: Nothing
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub GetConnSQL Lib "Tandelo64.ocx" (Conn As Object, ByVal Server As Variant, _
        ByVal Database As Variant, ByVal UserID As Variant, ByVal Password As Variant, _
        ByVal WinNT As Boolean, ByVal ShowMsg As Boolean)
#Else
Public Declare PtrSafe Sub GetConnSQL Lib "Tandelo.ocx" (Conn As Object, ByVal Server As Variant, _
        ByVal Database As Variant, ByVal UserID As Variant, ByVal Password As Variant, _
        ByVal WinNT As Boolean, ByVal ShowMsg As Boolean)
#End If
#Else
Public Declare Sub GetConnSQL Lib "Tandelo.ocx" (Conn As Object, ByVal Server As Variant, _
        ByVal Database As Variant, ByVal UserID As Variant, ByVal Password As Variant, _
        ByVal WinNT As Boolean, ByVal ShowMsg As Boolean)
#End If

' GetConnXLS (ordinal 132): Conn becomes an ADO connection to an Excel workbook, or Nothing. On failure:
' Nothing
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub GetConnXLS Lib "Tandelo64.ocx" (Conn As Object, ByVal FileName As Variant, _
        ByVal ShowMsg As Boolean)
#Else
Public Declare PtrSafe Sub GetConnXLS Lib "Tandelo.ocx" (Conn As Object, ByVal FileName As Variant, _
        ByVal ShowMsg As Boolean)
#End If
#Else
Public Declare Sub GetConnXLS Lib "Tandelo.ocx" (Conn As Object, ByVal FileName As Variant, _
        ByVal ShowMsg As Boolean)
#End If

' HasSubMenu (ordinal 133): finds a command bar or control by a backslash path of captions into Found; True
' when found. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function HasSubMenu Lib "Tandelo64.ocx" (ByVal App As Variant, _
        ByRef Found As Variant, ByVal MenuName As Variant, ByVal ParentPath As Variant) As Boolean
#Else
Public Declare PtrSafe Function HasSubMenu Lib "Tandelo.ocx" (ByVal App As Variant, _
        ByRef Found As Variant, ByVal MenuName As Variant, ByVal ParentPath As Variant) As Boolean
#End If
#Else
Public Declare Function HasSubMenu Lib "Tandelo.ocx" (ByVal App As Variant, ByRef Found As Variant, _
        ByVal MenuName As Variant, ByVal ParentPath As Variant) As Boolean
#End If

' DeleteMenu (ordinal 134): deletes a command bar (Parent Empty) or one of Parent's controls. On failure:
' nothing is deleted
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub DeleteMenu Lib "Tandelo64.ocx" (ByVal App As Variant, _
        ByVal Parent As Variant, ByRef ItemName As Variant)
#Else
Public Declare PtrSafe Sub DeleteMenu Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Parent As Variant, _
        ByRef ItemName As Variant)
#End If
#Else
Public Declare Sub DeleteMenu Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Parent As Variant, _
        ByRef ItemName As Variant)
#End If

' CreateMenuAX (ordinal 135): builds a command-bar menu from the rows of an ADO recordset; True when the
' rows were processed. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function CreateMenuAX Lib "Tandelo64.ocx" (ByVal App As Variant, _
        ByVal Records As Object, ByVal MenuName As Variant, ByVal Prefix As Variant, _
        ByVal Popup As Boolean, ByVal Position As Long, ByVal OnItem As LongPtr) As Boolean
#Else
Public Declare PtrSafe Function CreateMenuAX Lib "Tandelo.ocx" (ByVal App As Variant, _
        ByVal Records As Object, ByVal MenuName As Variant, ByVal Prefix As Variant, _
        ByVal Popup As Boolean, ByVal Position As Long, ByVal OnItem As LongPtr) As Boolean
#End If
#Else
Public Declare Function CreateMenuAX Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Records As Object, _
        ByVal MenuName As Variant, ByVal Prefix As Variant, ByVal Popup As Boolean, _
        ByVal Position As Long, ByVal OnItem As Long) As Boolean
#End If

' BrowseForFolder (ordinal 136): the shell's folder picker; 1 when a folder was chosen (then in Folder),
' else 0 with Folder unchanged. On failure: 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function BrowseForFolder Lib "Tandelo64.ocx" (ByRef Caption As Variant, _
        ByRef Folder As Variant, ByVal hWndOwner As LongPtr, ByVal NewFolderButton As Boolean) As Long
#Else
Public Declare PtrSafe Function BrowseForFolder Lib "Tandelo.ocx" (ByRef Caption As Variant, _
        ByRef Folder As Variant, ByVal hWndOwner As LongPtr, ByVal NewFolderButton As Boolean) As Long
#End If
#Else
Public Declare Function BrowseForFolder Lib "Tandelo.ocx" (ByRef Caption As Variant, _
        ByRef Folder As Variant, ByVal hWndOwner As Long, ByVal NewFolderButton As Boolean) As Long
#End If

' VND (ordinal 137): an amount in Vietnamese words (Coding: cvFont 1 TCVN3, 2 VNI, 3 Unicode). On failure:
' "#VALUE"
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function VND Lib "Tandelo64.ocx" (ByVal Amount As Double, _
        ByVal Coding As cvFont, ByVal Unit As Variant, ByVal Separator As Long) As Variant
#Else
Public Declare PtrSafe Function VND Lib "Tandelo.ocx" (ByVal Amount As Double, ByVal Coding As cvFont, _
        ByVal Unit As Variant, ByVal Separator As Long) As Variant
#End If
#Else
Public Declare Function VND Lib "Tandelo.ocx" (ByVal Amount As Double, ByVal Coding As cvFont, _
        ByVal Unit As Variant, ByVal Separator As Long) As Variant
#End If

' USD (ordinal 138): an amount in English words. On failure: "#VALUE"
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function USD Lib "Tandelo64.ocx" (ByVal Amount As Double, _
        ByVal CurrencyName As Variant) As Variant
#Else
Public Declare PtrSafe Function USD Lib "Tandelo.ocx" (ByVal Amount As Double, _
        ByVal CurrencyName As Variant) As Variant
#End If
#Else
Public Declare Function USD Lib "Tandelo.ocx" (ByVal Amount As Double, ByVal CurrencyName As Variant) As Variant
#End If

' GetUserForm (ordinal 139): shows a UserForm in the current export task pane. On failure: nothing shown
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub GetUserForm Lib "Tandelo64.ocx" (ByVal App As Variant, _
        ByVal Form As Variant, ByVal AutoBackColor As Boolean)
#Else
Public Declare PtrSafe Sub GetUserForm Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Form As Variant, _
        ByVal AutoBackColor As Boolean)
#End If
#Else
Public Declare Sub GetUserForm Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Form As Variant, _
        ByVal AutoBackColor As Boolean)
#End If

' GetUserForm2 (ordinal 140): shows a UserForm in a named export task pane. On failure: nothing shown
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub GetUserForm2 Lib "Tandelo64.ocx" (ByVal App As Variant, _
        ByVal PaneName As Variant, ByVal Form As Variant, ByVal AutoBackColor As Boolean)
#Else
Public Declare PtrSafe Sub GetUserForm2 Lib "Tandelo.ocx" (ByVal App As Variant, _
        ByVal PaneName As Variant, ByVal Form As Variant, ByVal AutoBackColor As Boolean)
#End If
#Else
Public Declare Sub GetUserForm2 Lib "Tandelo.ocx" (ByVal App As Variant, ByVal PaneName As Variant, _
        ByVal Form As Variant, ByVal AutoBackColor As Boolean)
#End If

' GetHwndControl (ordinal 141): hosts a window, given by handle, in the current export task pane. On
' failure: nothing shown
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub GetHwndControl Lib "Tandelo64.ocx" (ByVal App As Variant, ByVal hWnd As LongPtr)
#Else
Public Declare PtrSafe Sub GetHwndControl Lib "Tandelo.ocx" (ByVal App As Variant, ByVal hWnd As LongPtr)
#End If
#Else
Public Declare Sub GetHwndControl Lib "Tandelo.ocx" (ByVal App As Variant, ByVal hWnd As Long)
#End If

' FindTaskPane (ordinal 144): finds an Office custom task pane by name into Pane; 1 when found. On failure:
' 0
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function FindTaskPane Lib "Tandelo64.ocx" (ByRef Pane As Object, _
        ByVal App As Variant, ByVal PaneName As Variant) As Byte
#Else
Public Declare PtrSafe Function FindTaskPane Lib "Tandelo.ocx" (ByRef Pane As Object, _
        ByVal App As Variant, ByVal PaneName As Variant) As Byte
#End If
#Else
Public Declare Function FindTaskPane Lib "Tandelo.ocx" (ByRef Pane As Object, ByVal App As Variant, _
        ByVal PaneName As Variant) As Byte
#End If

' ReleaseTaskPane (ordinal 145): releases the current export task pane. On failure: -
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub ReleaseTaskPane Lib "Tandelo64.ocx" ()
#Else
Public Declare PtrSafe Sub ReleaseTaskPane Lib "Tandelo.ocx" ()
#End If
#Else
Public Declare Sub ReleaseTaskPane Lib "Tandelo.ocx" ()
#End If

' ReleaseTaskPanes (ordinal 146): releases all named export task panes. On failure: -
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Sub ReleaseTaskPanes Lib "Tandelo64.ocx" ()
#Else
Public Declare PtrSafe Sub ReleaseTaskPanes Lib "Tandelo.ocx" ()
#End If
#Else
Public Declare Sub ReleaseTaskPanes Lib "Tandelo.ocx" ()
#End If

' DllUnregisterServer (ordinal 147): removes the COM registration of the library's classes (as regsvr32 /u
' does). On failure: a failure code
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function DllUnregisterServer Lib "Tandelo64.ocx" () As Long
#Else
Public Declare PtrSafe Function DllUnregisterServer Lib "Tandelo.ocx" () As Long
#End If
#Else
Public Declare Function DllUnregisterServer Lib "Tandelo.ocx" () As Long
#End If

' DllRegisterServer (ordinal 148): registers the library's COM classes and type library (as regsvr32 does).
' On failure: a failure code
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function DllRegisterServer Lib "Tandelo64.ocx" () As Long
#Else
Public Declare PtrSafe Function DllRegisterServer Lib "Tandelo.ocx" () As Long
#End If
#Else
Public Declare Function DllRegisterServer Lib "Tandelo.ocx" () As Long
#End If

' DllCanUnloadNow (ordinal 149): 0 (S_OK) when no object and no server lock remain. On failure: 1
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function DllCanUnloadNow Lib "Tandelo64.ocx" () As Long
#Else
Public Declare PtrSafe Function DllCanUnloadNow Lib "Tandelo.ocx" () As Long
#End If
#Else
Public Declare Function DllCanUnloadNow Lib "Tandelo.ocx" () As Long
#End If

' DllGetClassObject (ordinal 150): the class factory for a class identifier (for COM, not for workbooks).
' On failure: a failure code
#If VBA7 Then
#If Win64 Then
Public Declare PtrSafe Function DllGetClassObject Lib "Tandelo64.ocx" (ByRef ClsId As Any, _
        ByRef IId As Any, ByRef Factory As Any) As Long
#Else
Public Declare PtrSafe Function DllGetClassObject Lib "Tandelo.ocx" (ByRef ClsId As Any, _
        ByRef IId As Any, ByRef Factory As Any) As Long
#End If
#Else
Public Declare Function DllGetClassObject Lib "Tandelo.ocx" (ByRef ClsId As Any, ByRef IId As Any, _
        ByRef Factory As Any) As Long
#End If

' ---------------------------------------------------------------------------------------------
' Left out: entries that VBA cannot call.

' AtoW (ordinal 9): the register calling convention of the original build environment (arguments in
' registers, not on the stack); VBA cannot call it. VBA's StrConv(Bytes, vbUnicode) does the same.
' WtoA (ordinal 10): the register calling convention of the original build environment (arguments in
' registers, not on the stack); VBA cannot call it. Use StrConv(Text, vbFromUnicode) instead.
' BrowseForFolder (ordinal 114): the folder picker of ordinal 136 in the register calling convention of the
' original build environment; VBA cannot call it. Declare BrowseForFolder (ordinal 136) instead.
' DllInstall (ordinal 151): the entry that regsvr32 /i (and /n /i:user) calls to register for the machine
' or for the current user; workbook code registers with RegisterDLL
