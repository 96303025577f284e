Attribute VB_Name = "TandeloVBA"
' Tandelo.ocx for VBA: the declarations of its exports, the enumerations of its type library
' and the records its exports take by address. Import this file into a workbook's VBA project
' (File > Import File) as a standard module. Needs 32-bit Office; see docs/install.md.
' Each Declare names Tandelo.ocx, which Windows must find: put the file next to the
' workbook's application, on the search path, or load it first (docs/install.md).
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

' one call of a pseudo-function found by GetFuncFromStr (60 bytes)
Public Type FuncParams
    Name As Variant                 '   0: the function name searched for, in upper case
    Args() As String                '  16: its arguments, trimmed, from lower bound 0
    ArgCount As Byte                '  20: the number of arguments
    Alignment(2) As Byte            '  21: padding
    CallText As Variant             '  24: the call as written
    DateFormat As Variant           '  40: the date pattern of VTC and VALUESTOCOLUMNS
    NamePos As Long                 '  56: 1-based position of the name in the text, 0 when absent
End Type

' ---------------------------------------------------------------------------------------------
' Exports, by ordinal. After each: what a failure or a bad argument gives.

' UNC (ordinal 2): TCVN3 text to Unicode, the conversion the library uses for its own TCVN3 messages; the
' argument is taken as text. On failure: ""
Public Declare Function UNC Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant

' ConvertStr (ordinal 11): converts Text between TCVN3, VNI and Unicode in the direction that Action
' (ActionConvert 1 to 6) names. On failure: "" on failure; an Action outside 1 to 6 leaves the result Empty
Public Declare Function ConvertStr Lib "Tandelo.ocx" (ByVal Text As Variant, _
        ByVal Action As ActionConvert) As Variant

' UNC_ (ordinal 12): TCVN3 to Unicode of a text, or of each cell of a Range's Value, reading the argument
' in place. On failure: ""
Public Declare Function UNC_ Lib "Tandelo.ocx" (ByVal Value As Variant) As Variant

' UnicodeToTCVN3 (ordinal 13): Unicode text to TCVN3. On failure: ""
Public Declare Function UnicodeToTCVN3 Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant

' UnicodeToVni (ordinal 14): Unicode text to VNI. On failure: ""
Public Declare Function UnicodeToVni Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant

' VniToUnicode (ordinal 15): VNI text to Unicode. On failure: ""
Public Declare Function VniToUnicode Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant

' VniToTcvn3 (ordinal 16): VNI text to TCVN3. On failure: ""
Public Declare Function VniToTcvn3 Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant

' Tcvn3ToVNI (ordinal 17): TCVN3 text to VNI. On failure: ""
Public Declare Function Tcvn3ToVNI Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant

' Tcvn3ToUnicode (ordinal 18): TCVN3 text to Unicode, numbers and dates taken as text in the user's locale
' first. On failure: ""
Public Declare Function Tcvn3ToUnicode Lib "Tandelo.ocx" (ByVal Text As Variant) As Variant

' SaveFontSys (ordinal 19): saves the faces of the system's caption, menu, message and status fonts under
' HKCU\Software\Corvane\SysFont. On failure: 0
Public Declare Function SaveFontSys Lib "Tandelo.ocx" (ByVal Unused As Long) As Long

' RestoreFontSys (ordinal 20): puts the saved system font faces back and repaints hWnd (0: all windows). On
' failure: 0
Public Declare Function RestoreFontSys Lib "Tandelo.ocx" (ByVal hWnd As Long) As Long

' ChangeFont (ordinal 21): sets the system's non-client and message fonts to the face at FaceName (StrPtr
' of the name); OldCaptionFace receives the address of the old caption face (UTF-16). On failure: 0
Public Declare Function ChangeFont Lib "Tandelo.ocx" (ByVal FaceName As Long, _
        ByRef OldCaptionFace As Long, ByVal hWnd As Long) As Long

' SetServer (ordinal 22): stores the SQL Server settings used by the connection exports. On failure:
' nothing is changed
Public Declare Sub SetServer Lib "Tandelo.ocx" (ByVal Server As Variant, ByVal UserID As Variant, _
        ByVal Password As Variant, ByVal WinNT As Boolean)

' GetServer (ordinal 23): the stored SQL Server name. On failure: ""
Public Declare Function GetServer Lib "Tandelo.ocx" () As Variant

' GetSvrUserID (ordinal 24): the stored SQL Server user name. On failure: ""
Public Declare Function GetSvrUserID Lib "Tandelo.ocx" () As Variant

' GetSvrPass (ordinal 25): the stored SQL Server password. On failure: ""
Public Declare Function GetSvrPass Lib "Tandelo.ocx" () As Variant

' IsAuthSvrWinNT (ordinal 26): 1 when the stored settings use Windows authentication, else 0. On failure: 0
Public Declare Function IsAuthSvrWinNT Lib "Tandelo.ocx" () As Byte

' GetPathZentra (ordinal 28): path of the companion product's database file, from
' HKCU\Software\Corvane\Zentra "Path". On failure: ""
Public Declare Function GetPathZentra Lib "Tandelo.ocx" () As Variant

' GetZentraVer (ordinal 29): the companion product's version text, "4.1.0". On failure: ""
Public Declare Function GetZentraVer Lib "Tandelo.ocx" () As Variant

' GetZentraUpdate (ordinal 30): the companion product's release date text, "17/09/08". On failure: ""
Public Declare Function GetZentraUpdate Lib "Tandelo.ocx" () As Variant

' AboutZentra (ordinal 31): about box of the companion product. On failure: no box
Public Declare Sub AboutZentra Lib "Tandelo.ocx" ()

' ConvertJOIN (ordinal 33): the SQL text with chained JOIN clauses parenthesised for the Access engine. On
' failure: ""
Public Declare Function ConvertJOIN Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant

' GetCharList (ordinal 34): 59 (";") or 44 (","): the character that separates arguments in worksheet
' formulas on this machine. On failure: 44
Public Declare Function GetCharList Lib "Tandelo.ocx" () As Integer

' GetSELECT (ordinal 35): the SELECT clause of an SQL text. On failure: ""
Public Declare Function GetSELECT Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant

' GetFROM (ordinal 36): the FROM clause (table source) of an SQL text; the same function as GetTableSource.
' On failure: ""
Public Declare Function GetFROM Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant

' GetWHERE (ordinal 37): the WHERE clause of an SQL text. On failure: ""
Public Declare Function GetWHERE Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant

' GetHAVING (ordinal 38): the HAVING clause of an SQL text. On failure: ""
Public Declare Function GetHAVING Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant

' GetGROUPBY (ordinal 39): the GROUP BY clause of an SQL text. On failure: ""
Public Declare Function GetGROUPBY Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant

' GetORDERBY (ordinal 40): the ORDER BY clause of an SQL text. On failure: ""
Public Declare Function GetORDERBY Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant

' GetTableSource (ordinal 41): the table source (FROM clause) of an SQL text. On failure: ""
Public Declare Function GetTableSource Lib "Tandelo.ocx" (ByVal Sql As Variant) As Variant

' GetValueKeySQL (ordinal 42): one named clause of an SQL text; Key "SELECT", "FROM", "WHERE", "HAVING",
' "GROUPBY" or "ORDERBY". On failure: Empty
Public Declare Function GetValueKeySQL Lib "Tandelo.ocx" (ByVal Sql As Variant, ByVal Key As Variant) As Variant

' PropertyToSA (ordinal 43): splits Text at Separator into Items (lower bound 0); the number of items. On
' failure: 0
Public Declare Function PropertyToSA Lib "Tandelo.ocx" (ByVal Text As Variant, Items() As Variant, _
        ByRef Separator As Variant) As Long

' GetPropertyValue (ordinal 44): the value of the pair Key=value in a text of pairs separated by ";". On
' failure: ""
Public Declare Function GetPropertyValue Lib "Tandelo.ocx" (ByVal Text As Variant, ByVal Key As Variant) As Variant

' GetFuncFromStr (ordinal 45): finds a call of FuncName in an SQL text and splits it into Params; the
' 1-based position of the call. On failure: -1
Public Declare Function GetFuncFromStr Lib "Tandelo.ocx" (ByVal FuncName As String, _
        ByVal Text As String, ByRef Params As FuncParams) As Long

' PropertyToArray (ordinal 46): splits an argument list at Separator into Items, keeping nested calls
' whole; the number of items. On failure: 0
Public Declare Function PropertyToArray Lib "Tandelo.ocx" (ByVal List As Variant, Items() As String, _
        ByRef Separator As Variant, ByRef FuncName As Variant) As Long

' GetSafeArray (ordinal 47): Items becomes (0, 1, ..., Count - 1) as Doubles from lower bound 0; the count.
' On failure: 0
Public Declare Function GetSafeArray Lib "Tandelo.ocx" (Items() As Variant, ByVal Count As Long) As Long

' GetSafeArrayInt (ordinal 48): Items becomes (0, 1, ..., Count - 1) as Longs from lower bound 0; the
' count. On failure: 0
Public Declare Function GetSafeArrayInt Lib "Tandelo.ocx" (Items() As Long, ByVal Count As Long) As Long

' Sum (ordinal 49): sums a range's values, an array or a value into Target (its Value when Target holds a
' range); 0 on success. On failure: -1
Public Declare Function Sum Lib "Tandelo.ocx" (ByRef Values As Variant, ByRef Target As Variant) As Long

' CreateName (ordinal 50): adds the workbook name NameText referring to the R1C1 reference RefersTo
' (without "=") in Obj's workbook. On failure: nothing is added
Public Declare Sub CreateName Lib "Tandelo.ocx" (ByVal Obj As Variant, ByVal NameText As Variant, _
        ByVal RefersTo As Variant)

' CreateAutoNames (ordinal 51): names a range TableName and each of its columns after the recordset's
' fields (Prefix + field). On failure: nothing is added
Public Declare Sub CreateAutoNames Lib "Tandelo.ocx" (ByVal Range As Object, ByVal Recordset As Object, _
        ByVal TableName As String, ByVal Prefix As String, ByVal SkipHeader As Boolean)

' DeleleName (ordinal 52): deletes the workbook name NameOrIndex (its text or index); a missing name is
' passed over. On failure: nothing is deleted
Public Declare Sub DeleleName Lib "Tandelo.ocx" (ByVal Obj As Variant, ByVal NameOrIndex As Variant)

' RunSqlW (ordinal 53): runs SQL through an Excel query table at Dest (Dest then refers to the result); the
' rows of the result, header included. On failure: 0
Public Declare Function RunSqlW Lib "Tandelo.ocx" (ByRef Dest As Object, ByVal Sql As Variant, _
        ByVal Source As Variant, ByVal RangeName As Variant, ByVal FieldNames As Boolean, _
        ByVal UseParams As Boolean) As Long

' RunSqlA (ordinal 54): runs SQL and copies the recordset into the worksheet at Dest (Dest then refers to
' the result); the number of records. On failure: 0
Public Declare Function RunSqlA Lib "Tandelo.ocx" (ByRef Dest As Object, ByVal Sql As Variant, _
        ByVal Source As Variant, ByVal RangeName As Variant, ByVal FieldNames As Boolean) As Long

' GetCTPFactory (ordinal 55): the Office custom task pane factory kept by the add-in; -1 when there is one.
' On failure: 0
Public Declare Function GetCTPFactory Lib "Tandelo.ocx" (ByRef Factory As Object) As Long

' GetTaskPane (ordinal 56): the add-in's own task pane (none in this design). On failure: 0
Public Declare Function GetTaskPane Lib "Tandelo.ocx" (ByRef Pane As Object) As Long

' CreateTaskPane (ordinal 57): creates a custom task pane hosting the client control; -1 when one was
' created. On failure: 0
Public Declare Function CreateTaskPane Lib "Tandelo.ocx" (ByRef Pane As Object, ByVal App As Variant, _
        ByVal Title As Variant) As Long

' GetIRibbonUI (ordinal 58): the add-in's ribbon object (none in this design). On failure: 0
Public Declare Function GetIRibbonUI Lib "Tandelo.ocx" (ByRef Ribbon As Object) As Long

' GetAPP (ordinal 59): copies the Application kept by the add-in into App; -1 when it holds an object. On
' failure: 0
Public Declare Function GetAPP Lib "Tandelo.ocx" (ByRef App As Variant) As Long

' RegisterDLL (ordinal 60): registers a COM server file (Path: StrPtr of the path) through its
' DllRegisterServer; that entry's result code. On failure: a failure code
Public Declare Function RegisterDLL Lib "Tandelo.ocx" (ByVal Path As Long) As Long

' UnRegisterDLL (ordinal 61): unregisters a COM server file (Path: StrPtr of the path) through its
' DllUnregisterServer; that entry's result code. On failure: a failure code
Public Declare Function UnRegisterDLL Lib "Tandelo.ocx" (ByVal Path As Long) As Long

' ShowMe (ordinal 62): message box with the author's details. On failure: no box
Public Declare Sub ShowMe Lib "Tandelo.ocx" ()

' GetFuncPtr (ordinal 63): gives Value back: turns AddressOf a procedure into a number. On failure: -
Public Declare Function GetFuncPtr Lib "Tandelo.ocx" (ByVal Value As Long) As Long

' GetHwndXLS (ordinal 64): Excel's main window, through the Application kept by the add-in. On failure: 0
Public Declare Function GetHwndXLS Lib "Tandelo.ocx" () As Long

' GetHwndInXLS (ordinal 65): a window below Main (0: Excel's main window) whose class and caption contain
' the given parts. On failure: 0
Public Declare Function GetHwndInXLS Lib "Tandelo.ocx" (ByVal ClassPart As String, _
        ByVal CaptionPart As String, ByVal Main As Long) As Long

' GetHwndStatusXLS (ordinal 66): Excel's status bar window. On failure: 0
Public Declare Function GetHwndStatusXLS Lib "Tandelo.ocx" (ByVal App As Variant) As Long

' FindHwnd (ordinal 67): depth-first search below Start for a window whose class and caption contain the
' parts (StrPtr texts; 0 caption: any). On failure: 0
Public Declare Function FindHwnd Lib "Tandelo.ocx" (ByVal Start As Long, ByVal ClassPart As Long, _
        ByVal CaptionPart As Long) As Long

' GetHwnd (ordinal 68): a UserForm window by its caption. On failure: 0
Public Declare Function GetHwnd Lib "Tandelo.ocx" (ByVal Caption As String, ByVal FormKind As Long) As Long

' GetHwndW (ordinal 69): a UserForm window by its caption (Unicode). On failure: 0
Public Declare Function GetHwndW Lib "Tandelo.ocx" (ByVal Caption As Variant, ByVal FormKind As Long) As Long

' GetLoWord (ordinal 70): the high 16 bits of Value (bits 16 to 31), zero-extended. On failure: -
Public Declare Function GetLoWord Lib "Tandelo.ocx" (ByVal Value As Long) As Long

' GetHiWord (ordinal 71): the low 16 bits of Value (bits 0 to 15), zero-extended. On failure: -
Public Declare Function GetHiWord Lib "Tandelo.ocx" (ByVal Value As Long) As Long

' IntegersToLong (ordinal 72): High shifted left by 16 plus the low 16 bits of Low. On failure: -
Public Declare Function IntegersToLong Lib "Tandelo.ocx" (ByVal Low As Long, ByVal High As Long) As Long

' DragForm_ (ordinal 73): from a MouseDown handler: with the left button (1) the window is dragged as if by
' its caption. On failure: nothing happens
Public Declare Sub DragForm_ Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal Button As Long)

' GetPointFromStr (ordinal 74): reads polygon points from a point text into X and Y; the number of points.
' On failure: 0
Public Declare Function GetPointFromStr Lib "Tandelo.ocx" (ByVal Text As String, X() As Long, _
        Y() As Long) As Long

' GetPointFromFile (ordinal 75): reads polygon points from a point file into X and Y; the number of points.
' On failure: 0
Public Declare Function GetPointFromFile Lib "Tandelo.ocx" (ByVal FileName As String, X() As Long, _
        Y() As Long) As Long

' CreateRgn (ordinal 76): a region handle from a point text or point file. On failure: 0
Public Declare Function CreateRgn Lib "Tandelo.ocx" (ByVal Source As String) As Long

' SetWinSkin (ordinal 77): shapes a window to the region of a point text or file. On failure: the window is
' left as it was
Public Declare Sub SetWinSkin Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal Source As String, _
        ByVal Kind As String)

' WindowStyle (ordinal 78): adds (Add <> 0) or removes a window style or extended style. On failure: 0
Public Declare Function WindowStyle Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal Style As Long, _
        ByVal Add As Long) As Long

' GetHwndMenubar (ordinal 79): the "Worksheet Menu Bar" command bar window. On failure: 0
Public Declare Function GetHwndMenubar Lib "Tandelo.ocx" () As Long

' GetHwndFml (ordinal 80): Excel's formula bar window. On failure: 0
Public Declare Function GetHwndFml Lib "Tandelo.ocx" () As Long

' GetHwndShellTraybar (ordinal 81): the Windows taskbar. On failure: 0
Public Declare Function GetHwndShellTraybar Lib "Tandelo.ocx" () As Long

' GetHwndTrayIcon (ordinal 82): the taskbar's toolbar of notification icons. On failure: 0
Public Declare Function GetHwndTrayIcon Lib "Tandelo.ocx" () As Long

' GetHwndTraybar (ordinal 83): the taskbar's notification area. On failure: 0
Public Declare Function GetHwndTraybar Lib "Tandelo.ocx" () As Long

' GetHwndTrayClock (ordinal 84): the taskbar clock. On failure: 0
Public Declare Function GetHwndTrayClock Lib "Tandelo.ocx" () As Long

' SetFormNoCaption (ordinal 85): adds (CaptionWanted <> 0) or removes a window's caption and frame. On
' failure: 0
Public Declare Function SetFormNoCaption Lib "Tandelo.ocx" (ByVal hWnd As Long, _
        ByVal CaptionWanted As Long) As Long

' MsgBoxW (ordinal 86): Unicode message box from TCVN3, VNI or Unicode texts (InputType), with colours and
' font; the button pressed. On failure: 0, no box
Public Declare Function MsgBoxW Lib "Tandelo.ocx" (ByVal Prompt As Variant, _
        ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant, ByVal InputType As StrInput, _
        ByVal TextColor As Long, ByVal BackColor As Long, ByVal Font As Long) As VbMsgBoxResult

' MsgBoxW2 (ordinal 87): Unicode message box from Unicode texts, without colours; the button pressed. On
' failure: 0, no box
Public Declare Function MsgBoxW2 Lib "Tandelo.ocx" (ByVal Prompt As Variant, _
        ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant, ByVal Unused As Long) As VbMsgBoxResult

' MsgBoxEx (ordinal 88): message box with the settings of the active StartHookMsgBox hook; the button
' pressed. On failure: 0, no box
Public Declare Function MsgBoxEx Lib "Tandelo.ocx" (ByVal Prompt As Variant, _
        ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant) As VbMsgBoxResult

' StartHookMsgBox (ordinal 89): customises the message boxes that follow (VBA's MsgBox too) until
' StopHookMsgBox. On failure: no hook
Public Declare Sub StartHookMsgBox Lib "Tandelo.ocx" (ByVal InputType As StrInput, _
        ByVal English As Boolean, ByVal TextColor As Long, ByVal BackColor As Long, ByVal Font As Long)

' StartHookMsgBoxEx (ordinal 90): customises the message boxes that follow from a setup record until
' StopHookMsgBox. On failure: no hook
Public Declare Sub StartHookMsgBoxEx Lib "Tandelo.ocx" (ByRef Setup As TMsgBoxSetup)

' StopHookMsgBox (ordinal 91): stops the message box hook. On failure: -
Public Declare Sub StopHookMsgBox Lib "Tandelo.ocx" ()

' GetInputType (ordinal 92): the input coding last given to the dialog hooks. On failure: 0
Public Declare Function GetInputType Lib "Tandelo.ocx" () As StrInput

' SetButtonText (ordinal 93): sets the caption of one message box button (Text in the input coding of the
' box). On failure: captions unchanged
Public Declare Sub SetButtonText Lib "Tandelo.ocx" (ByVal Index As MsgButtonID, ByVal Text As Variant)

' SetButtonTextExt (ordinal 94): sets the captions of the twelve buttons at once (a missing or non-text
' argument keeps its caption). On failure: captions unchanged
Public Declare Sub SetButtonTextExt Lib "Tandelo.ocx" (Optional ByVal CapOK As Variant, _
        Optional ByVal CapCancel As Variant, Optional ByVal CapAbort As Variant, _
        Optional ByVal CapRetry As Variant, Optional ByVal CapIgnore As Variant, _
        Optional ByVal CapYes As Variant, Optional ByVal CapNo As Variant, _
        Optional ByVal CapClose As Variant, Optional ByVal CapHelp As Variant, _
        Optional ByVal CapTryAgain As Variant, Optional ByVal CapContinue As Variant, _
        Optional ByVal CapYesToAll As Variant)

' SetButtonTextArr (ordinal 95): sets button captions from an array of texts; 0 on success. On failure: -1
Public Declare Function SetButtonTextArr Lib "Tandelo.ocx" (ByRef Captions As Variant) As Long

' GetButtonText (ordinal 96): the current caption of a button. On failure: ""
Public Declare Function GetButtonText Lib "Tandelo.ocx" (ByVal Index As MsgButtonID, _
        ByVal English As Boolean) As Variant

' RestoreButtonText (ordinal 97): reloads the default captions, English or Vietnamese. On failure: captions
' unchanged
Public Declare Sub RestoreButtonText Lib "Tandelo.ocx" (ByVal English As Boolean)

' SaveButtons (ordinal 98): saves the current button captions. On failure: -
Public Declare Sub SaveButtons Lib "Tandelo.ocx" ()

' RestoreButtons (ordinal 99): puts the saved button captions back. On failure: -
Public Declare Sub RestoreButtons Lib "Tandelo.ocx" ()

' MsgBoxTimer (ordinal 100): MsgBoxW with a countdown that presses a button by itself ("%d" in the texts
' shows the ticks left); the button pressed. On failure: 0, no box
Public Declare Function MsgBoxTimer Lib "Tandelo.ocx" (ByRef Settings As TMsgTimerStruct, _
        ByVal Prompt As Variant, ByVal Buttons As VbMsgBoxStyle, ByVal Title As Variant, _
        ByVal InputType As StrInput, ByVal TextColor As Long, ByVal BackColor As Long, _
        ByVal Font As Long) As VbMsgBoxResult

' CreateHFont (ordinal 101): a bold 8-point Tahoma font for a device context (0: the screen). On failure: 0
Public Declare Function CreateHFont Lib "Tandelo.ocx" (ByVal hDC As Long) As Long

' DefButton (ordinal 102): loads the English or Vietnamese default button captions. On failure: captions
' unchanged
Public Declare Sub DefButton Lib "Tandelo.ocx" (ByVal English As Boolean, ByVal Force As Boolean)

' GetHwndXLS2 (ordinal 104): Excel's main window of the given Application. On failure: 0
Public Declare Function GetHwndXLS2 Lib "Tandelo.ocx" (ByVal App As Variant) As Long

' GetHwndTaskPane (ordinal 105): the outer window of a task pane. On failure: 0
Public Declare Function GetHwndTaskPane Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Title As Variant) As Long

' GetHwndTaskPaneClient (ordinal 106): the content window inside a task pane. On failure: 0
Public Declare Function GetHwndTaskPaneClient Lib "Tandelo.ocx" (ByVal hPane As Long, _
        ByVal Title As Variant, ByVal Version As Long) As Long

' GetHwndInEXCEL2 (ordinal 107): the window of a command bar docked in one of Excel's docks. On failure: 0
Public Declare Function GetHwndInEXCEL2 Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Title As Variant) As Long

' CreateEditUni (ordinal 108): a Unicode edit window on a dialog (screen coordinates; Text: StrPtr or 0).
' On failure: 0
Public Declare Function CreateEditUni Lib "Tandelo.ocx" (ByVal hParent As Long, ByVal Left As Long, _
        ByVal Top As Long, ByVal Right As Long, ByVal Bottom As Long, ByVal Text As Long) As Long

' StartHookInputBox (ordinal 109): customises the input boxes that follow (VBA's InputBox) until
' StopHookInputBox. On failure: no hook
Public Declare Sub StartHookInputBox Lib "Tandelo.ocx" (ByRef Setup As TInputBoxSetup, _
        ByVal InputType As StrInput, ByVal Unused As Long)

' StopHookInputBox (ordinal 110): stops the input box hook; the text typed, in Unicode. On failure: ""
Public Declare Function StopHookInputBox Lib "Tandelo.ocx" () As Variant

' InputBoxHookProc (ordinal 111): the input box hook procedure (called by Windows, not by workbooks). On
' failure: 0
Public Declare Function InputBoxHookProc Lib "Tandelo.ocx" (ByVal Code As Long, ByVal wParam As Long, _
        ByVal lParam As Long) As Long

' InputBoxProc (ordinal 112): the window procedure put on a hooked input box (called by Windows, not by
' workbooks). On failure: 0
Public Declare Function InputBoxProc Lib "Tandelo.ocx" (ByVal hDlg As Long, ByVal Msg As Long, _
        ByVal wParam As Long, ByVal lParam As Long) As Long

' CreateFontEx (ordinal 113): a font handle from face, point size and style. On failure: 0
Public Declare Function CreateFontEx Lib "Tandelo.ocx" (ByVal hWnd As Long, ByVal FaceName As String, _
        ByVal Size As Long, ByVal Bold As Long, ByVal Italic As Long, ByVal Underline As Long, _
        ByVal StrikeOut As Long) As Long

' ChangeMsgIcon (ordinal 115): changes the icon of a message box (file name, icon resource name or icon
' handle). On failure: 0
Public Declare Function ChangeMsgIcon Lib "Tandelo.ocx" (ByVal Icon As Variant, ByVal hDlg As Long) As Long

' SetCtrlTextW (ordinal 116): sets a dialog control's text in Unicode (Text: StrPtr). On failure: 0
Public Declare Function SetCtrlTextW Lib "Tandelo.ocx" (ByVal hDlg As Long, ByVal ID As Long, _
        ByVal Text As Long) As Long

' RunTimer (ordinal 117): calls the procedure at lpFunc (AddressOf) every Interval milliseconds until
' StopTimer; the timer ID (2). On failure: 0
Public Declare Function RunTimer Lib "Tandelo.ocx" (ByVal lpFunc As Long, ByVal Interval As Long) As Long

' StopTimer (ordinal 118): stops the RunTimer timer. On failure: -
Public Declare Sub StopTimer Lib "Tandelo.ocx" ()

' OpenDatabase_ (ordinal 119): opens the shared database connection on Path; 1 when it is open. On failure:
' 0
Public Declare Function OpenDatabase_ Lib "Tandelo.ocx" Alias "_OpenDatabase" (ByVal Path As Variant, _
        ByVal Password As Variant) As Byte

' SetExcelHDR (ordinal 120): sets whether workbook connections treat the first row as data (no header row).
' On failure: -
Public Declare Sub SetExcelHDR Lib "Tandelo.ocx" (ByVal NoHeader As Boolean)

' GetExcelHDR (ordinal 121): 1 when workbook connections treat the first row as data, else 0. On failure: 0
Public Declare Function GetExcelHDR Lib "Tandelo.ocx" () As Byte

' GetConnDB3 (ordinal 122): an ADO connection to a data file, without password. On failure: Empty
Public Declare Function GetConnDB3 Lib "Tandelo.ocx" (ByVal Path As Variant, ByVal ShowMsg As Boolean) As Variant

' GetConnDB2 (ordinal 123): opens an ADO connection into Conn; -1 when it is open. On failure: 0
Public Declare Function GetConnDB2 Lib "Tandelo.ocx" (ByVal Path As Variant, ByRef Conn As Object, _
        ByVal Password As Variant, ByVal ShowMsg As Boolean) As Long

' GetRS (ordinal 124): an open ADO recordset for an SQL text (RANGE, FIELDIF and VTC translated). On
' failure: Empty
Public Declare Function GetRS Lib "Tandelo.ocx" (ByVal Sql As Variant, ByVal Conn As Variant, _
        ByVal Options As Long, ByVal LockType As Long, ByVal CursorType As Long, _
        ByVal ShowMsg As Boolean) As Variant

' GetConnDB (ordinal 125): an ADO connection to a data file or server. On failure: Empty
Public Declare Function GetConnDB Lib "Tandelo.ocx" (ByVal Path As Variant, ByVal Password As Variant, _
        ByVal ShowMsg As Boolean) As Variant

' ConvertToSql (ordinal 126): the SQL text with VALUESTOCOLUMNS, FIELDIF and VTC calls translated. On
' failure: ""
Public Declare Function ConvertToSql Lib "Tandelo.ocx" (ByVal Sql As Variant, ByVal Conn As Object) As Variant

' GetRangeFromSql (ordinal 127): the RANGE references of an SQL text into Refs and Types; the number found.
' On failure: 0
Public Declare Function GetRangeFromSql Lib "Tandelo.ocx" (ByRef Sql As Variant, Refs() As Variant, _
        Types() As Long, ByVal FormulaMode As Boolean) As Long

' ConvertRangeFunc (ordinal 128): the SQL text with every RANGE call replaced. On failure: ""
Public Declare Function ConvertRangeFunc Lib "Tandelo.ocx" (ByVal Target As Variant, _
        ByVal Sql As Variant, ByVal ValueMode As Boolean) As Variant

' GetConnDBF (ordinal 129): Conn becomes an ADO connection to the dBase files of a folder (Folder: StrPtr),
' or Nothing. On failure: Nothing
Public Declare Sub GetConnDBF Lib "Tandelo.ocx" (Conn As Object, ByVal Folder As Long, _
        ByVal ShowMsg As Boolean)

' GetConnMDB (ordinal 130): Conn becomes an ADO connection to an Access database, or Nothing. On failure:
' Nothing
Public Declare Sub GetConnMDB Lib "Tandelo.ocx" (Conn As Object, ByVal FileName As Variant, _
        ByVal Password As Variant, ByVal ShowMsg As Boolean)

' GetConnSQL (ordinal 131): Conn becomes an ADO connection to SQL Server, or Nothing. On failure: Nothing
Public Declare Sub GetConnSQL Lib "Tandelo.ocx" (Conn As Object, ByVal Server As Variant, _
        ByVal Database As Variant, ByVal UserID As Variant, ByVal Password As Variant, _
        ByVal WinNT As Boolean, ByVal ShowMsg As Boolean)

' GetConnXLS (ordinal 132): Conn becomes an ADO connection to an Excel workbook, or Nothing. On failure:
' Nothing
Public Declare Sub GetConnXLS Lib "Tandelo.ocx" (Conn As Object, ByVal FileName As Variant, _
        ByVal ShowMsg As Boolean)

' HasSubMenu (ordinal 133): finds a command bar or control by a backslash path of captions into Found; True
' when found. On failure: 0
Public Declare Function HasSubMenu Lib "Tandelo.ocx" (ByVal App As Variant, ByRef Found As Variant, _
        ByVal MenuName As Variant, ByVal ParentPath As Variant) As Boolean

' DeleteMenu (ordinal 134): deletes a command bar (Parent Empty) or one of Parent's controls. On failure:
' nothing is deleted
Public Declare Sub DeleteMenu Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Parent As Variant, _
        ByRef ItemName As Variant)

' CreateMenuAX (ordinal 135): builds a command-bar menu from the rows of an ADO recordset; True when the
' rows were processed. On failure: 0
Public Declare Function CreateMenuAX Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Records As Object, _
        ByVal MenuName As Variant, ByVal Prefix As Variant, ByVal Popup As Boolean, _
        ByVal Position As Long, ByVal OnItem As Long) As Boolean

' BrowseForFolder (ordinal 136): the shell's folder picker; 1 when a folder was chosen (then in Folder),
' else 0 with Folder unchanged. On failure: 0
Public Declare Function BrowseForFolder Lib "Tandelo.ocx" (ByRef Caption As Variant, _
        ByRef Folder As Variant, ByVal hWndOwner As Long, ByVal NewFolderButton As Boolean) As Long

' VND (ordinal 137): an amount in Vietnamese words (Coding: cvFont 1 TCVN3, 2 VNI, 3 Unicode). On failure:
' "#VALUE"
Public Declare Function VND Lib "Tandelo.ocx" (ByVal Amount As Double, ByVal Coding As cvFont, _
        ByVal Unit As Variant, ByVal Separator As Long) As Variant

' USD (ordinal 138): an amount in English words. On failure: "#VALUE"
Public Declare Function USD Lib "Tandelo.ocx" (ByVal Amount As Double, ByVal CurrencyName As Variant) As Variant

' GetUserForm (ordinal 139): shows a UserForm in the current export task pane. On failure: nothing shown
Public Declare Sub GetUserForm Lib "Tandelo.ocx" (ByVal App As Variant, ByVal Form As Variant, _
        ByVal AutoBackColor As Boolean)

' GetUserForm2 (ordinal 140): shows a UserForm in a named export task pane. On failure: nothing shown
Public Declare Sub GetUserForm2 Lib "Tandelo.ocx" (ByVal App As Variant, ByVal PaneName As Variant, _
        ByVal Form As Variant, ByVal AutoBackColor As Boolean)

' GetHwndControl (ordinal 141): hosts a window, given by handle, in the current export task pane. On
' failure: nothing shown
Public Declare Sub GetHwndControl Lib "Tandelo.ocx" (ByVal App As Variant, ByVal hWnd As Long)

' FindTaskPane (ordinal 144): finds an Office custom task pane by name into Pane; 1 when found. On failure:
' 0
Public Declare Function FindTaskPane Lib "Tandelo.ocx" (ByRef Pane As Object, ByVal App As Variant, _
        ByVal PaneName As Variant) As Byte

' ReleaseTaskPane (ordinal 145): releases the current export task pane. On failure: -
Public Declare Sub ReleaseTaskPane Lib "Tandelo.ocx" ()

' ReleaseTaskPanes (ordinal 146): releases all named export task panes. On failure: -
Public Declare Sub ReleaseTaskPanes Lib "Tandelo.ocx" ()

' DllUnregisterServer (ordinal 147): removes the COM registration of the library's classes (as regsvr32 /u
' does). On failure: a failure code
Public Declare Function DllUnregisterServer Lib "Tandelo.ocx" () As Long

' DllRegisterServer (ordinal 148): registers the library's COM classes and type library (as regsvr32 does).
' On failure: a failure code
Public Declare Function DllRegisterServer Lib "Tandelo.ocx" () As Long

' DllCanUnloadNow (ordinal 149): 0 (S_OK) when no object and no server lock remain. On failure: 1
Public Declare Function DllCanUnloadNow Lib "Tandelo.ocx" () As Long

' DllGetClassObject (ordinal 150): the class factory for a class identifier (for COM, not for workbooks).
' On failure: a failure code
Public Declare Function DllGetClassObject Lib "Tandelo.ocx" (ByRef ClsId As Any, ByRef IId As Any, _
        ByRef Factory As Any) As Long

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
