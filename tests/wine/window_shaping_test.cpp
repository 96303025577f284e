// Window shapes from point texts and point files, window styles and dragging, through the exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/double/excel_windows.h"
#include "tests/host/message_box_observer.h"
#include "tests/host/vba_host.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using namespace tdl::office;


// A VBA dynamic array variable of Long (`Dim X() As Long`): the address of its SAFEARRAY pointer
// is what a Declare passes for `X() As Long`.
class LongArrayVariable {
 public:
  // The default holds a null pointer, like a Long array never given bounds; the export can then
  // store a new array through Address.
  LongArrayVariable() = default;
  explicit LongArrayVariable(std::vector<LONG> values) : array_(SafeArrayCreateVector(VT_I4, 0, values.size())) {
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) SafeArrayPutElement(array_, &i, &values[i]);
  }
  // Not copyable: the object owns the SAFEARRAY its pointer names, including one an export put
  // there in place of the first, and destroys it at the end.
  LongArrayVariable(const LongArrayVariable&) = delete;
  LongArrayVariable& operator=(const LongArrayVariable&) = delete;
  ~LongArrayVariable() {
    if (array_ != nullptr) SafeArrayDestroy(array_);
  }

  // Address lets an export replace the array; Get lets a test see whether it was replaced by
  // comparing pointers.
  SAFEARRAY** Address() { return &array_; }
  SAFEARRAY* Get() const { return array_; }

  // The elements from the lower bound on; checks that the array is a vector of Long from 0.
  std::vector<LONG> Values() const {
    std::vector<LONG> values;
    if (array_ == nullptr) return values;
    VARTYPE type = VT_EMPTY;
    EXPECT_TRUE(SUCCEEDED(SafeArrayGetVartype(array_, &type)) && type == VT_I4);
    EXPECT_EQ(SafeArrayGetDim(array_), 1u);
    LONG lower = -1;
    LONG upper = -1;
    SafeArrayGetLBound(array_, 1, &lower);
    SafeArrayGetUBound(array_, 1, &upper);
    EXPECT_EQ(lower, 0);
    for (LONG i = lower; i <= upper; ++i) {
      LONG value = 0;
      SafeArrayGetElement(array_, &i, &value);
      values.push_back(value);
    }
    return values;
  }

 private:
  SAFEARRAY* array_ = nullptr;
};

// Successful reads, as the tests show, return the index of the last pair stored, which is the
// arrays' upper bound: "#5,5|2,2|\n" stores {5,2} in both and gives 1.
int32_t GetPointFromStr(const char* text, LongArrayVariable& x, LongArrayVariable& y) {
  return static_cast<int32_t>(
      VbaCall("GetPointFromStr").Pointer(text).Pointer(x.Address()).Pointer(y.Address()).Scalar());
}
int32_t GetPointFromFile(const std::string& name, LongArrayVariable& x, LongArrayVariable& y) {
  return static_cast<int32_t>(
      VbaCall("GetPointFromFile").Pointer(name.c_str()).Pointer(x.Address()).Pointer(y.Address()).Scalar());
}
HRGN CreateRgn(const char* source) {
  return reinterpret_cast<HRGN>(static_cast<uintptr_t>(VbaCall("CreateRgn").Pointer(source).ScalarLongPtr()));
}

// A file in the test's temporary folder, removed at the end.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& contents) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    char name[MAX_PATH];
    // Unique number 0 makes the call create the empty file itself under a fresh name, so two files
    // never share a path.
    GetTempFileNameA(folder, "pts", 0, name);
    path_ = name;
    // Binary mode writes "\r\n" and a missing final line feed exactly as given, which the file
    // tests rely on.
    std::ofstream(path_, std::ios::binary) << contents;
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { DeleteFileA(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The points of a region inside a box, as (x, y) pairs that are NOT in the region.
std::set<std::pair<int, int>> HolesIn(HRGN region, int width, int height) {
  // Tests every pixel of the box; pixels outside the region but inside the box count as holes too,
  // so a box larger than the region reports its surroundings.
  std::set<std::pair<int, int>> holes;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!PtInRegion(region, x, y)) holes.emplace(x, y);
    }
  }
  return holes;
}

// --- Point texts ---

TEST(GetPointFromStr, ReadsThePointsIntoTheArrays) {
  LongArrayVariable x;
  LongArrayVariable y;
  // The first character is a marker, then pairs "x,y|"; the first pair is the base size 5 by 5 and
  // (2,2) the one point, so the index is 1.
  EXPECT_EQ(GetPointFromStr("#5,5|2,2|\n", x, y), 1);
  EXPECT_EQ(x.Values(), (std::vector<LONG>{5, 2}));
  EXPECT_EQ(y.Values(), (std::vector<LONG>{5, 2}));

  // The literal is split because a hex escape would swallow the digits that follow it.
  EXPECT_EQ(GetPointFromStr("\xe9"
                            "120,80|0,0|1,0|\r\n\xe9"
                            "-3,+4|\n",
                            x, y),
            3)
      << "any marker, lines with carriage returns, signs";
  // The second line's first pair is a point like the others, not a new base size, so the result is
  // 3.
  EXPECT_EQ(x.Values(), (std::vector<LONG>{120, 0, 1, -3}));
  EXPECT_EQ(y.Values(), (std::vector<LONG>{80, 0, 0, 4}));
}

TEST(GetPointFromStr, WithoutPointsTheArraysHoldTheInitialPoint) {
  // Three elements before the call show that the arrays are replaced, not written over in place.
  LongArrayVariable x({7, 7, 7});
  LongArrayVariable y({7, 7, 7});
  EXPECT_EQ(GetPointFromStr("#5,5|2,2|", x, y), 0) << "a line without its line feed is not read";
  EXPECT_EQ(x.Values(), (std::vector<LONG>{0}));
  EXPECT_EQ(y.Values(), (std::vector<LONG>{0}));
  EXPECT_EQ(GetPointFromStr("#10,20|\n", x, y), 0) << "only the base size";
  EXPECT_EQ(x.Values(), (std::vector<LONG>{10}));
}

TEST(GetPointFromStr, BadNumberGivesZeroAndKeepsWhatWasRead) {
  LongArrayVariable x;
  LongArrayVariable y;
  // Reading stops at "3,q": the result is 0, yet the arrays keep the pairs read before it and
  // nothing after.
  EXPECT_EQ(GetPointFromStr("#5,5|2,2|3,q|4,4|\n", x, y), 0);
  EXPECT_EQ(x.Values(), (std::vector<LONG>{5, 2}));
  EXPECT_EQ(y.Values(), (std::vector<LONG>{5, 2}));
}

TEST(GetPointFromStr, ArraysThatCannotBeReplacedGiveZero) {
  MessageBoxObserver boxes;
  LongArrayVariable x({1, 2});
  LongArrayVariable y({3, 4});
  // The pointer is kept to check that a failed call stores no new array.
  SAFEARRAY* const before = x.Get();
  EXPECT_EQ(GetPointFromStr(nullptr, x, y), 0) << "a null text";
  EXPECT_EQ(x.Get(), before);

  SafeArrayLock(x.Get());  // a Long array that VBA holds locked (For Each, With)
  // A locked array cannot be destroyed, so the export cannot swap in a new one and returns 0.
  EXPECT_EQ(GetPointFromStr("#5,5|2,2|\n", x, y), 0);
  SafeArrayUnlock(x.Get());
  EXPECT_EQ(x.Get(), before);
  EXPECT_EQ(x.Values(), (std::vector<LONG>{1, 2}));
  EXPECT_EQ(y.Values(), (std::vector<LONG>{3, 4})) << "neither array changes";

  x.Get()->fFeatures |= FADF_FIXEDSIZE;  // `Dim X(1) As Long`
  EXPECT_EQ(GetPointFromStr("#5,5|2,2|\n", x, y), 0);
  x.Get()->fFeatures &= ~FADF_FIXEDSIZE;

  SAFEARRAY* integers = SafeArrayCreateVector(VT_I2, 0, 2);  // `X() As Integer`
  // A vector of Integer instead of Long also gives 0.
  EXPECT_EQ(static_cast<int32_t>(
                VbaCall("GetPointFromStr").Pointer("#5,5|2,2|\n").Pointer(&integers).Pointer(y.Address()).Scalar()),
            0);
  SafeArrayDestroy(integers);

  EXPECT_EQ(static_cast<int32_t>(
                VbaCall("GetPointFromStr").Pointer("#5,5|2,2|\n").Pointer(nullptr).Pointer(y.Address()).Scalar()),
            0);
  EXPECT_EQ(y.Values(), (std::vector<LONG>{3, 4}));
  EXPECT_TRUE(boxes.Seen().empty());
}

// --- Point files ---

TEST(GetPointFromFile, ReadsLinesUpToTheFirstEmptyLine) {
  // The empty second line ends reading, so "#3,3|" is never reached and the result is 1.
  TemporaryFile file("#5,5|2,2|\r\n\r\n#3,3|\r\n");
  LongArrayVariable x;
  LongArrayVariable y;
  EXPECT_EQ(GetPointFromFile(file.Path(), x, y), 1);
  EXPECT_EQ(x.Values(), (std::vector<LONG>{5, 2}));

  // Unlike a point text, the file's last line counts without a line feed; y becomes {5,1,2}, so
  // the index is 2.
  TemporaryFile last_line("#5,5|\n#1,1|2,2|");
  EXPECT_EQ(GetPointFromFile(last_line.Path(), x, y), 2) << "the last line is read without a line feed";
  EXPECT_EQ(y.Values(), (std::vector<LONG>{5, 1, 2}));
}

TEST(GetPointFromFile, BadNumberKeepsTheIndexOfWhatWasRead) {
  TemporaryFile file("#5,5|2,2|\n#3,3|x,1|\n#9,9|\n");
  LongArrayVariable x;
  LongArrayVariable y;
  // Line two adds (3,3) at index 2, then "x,1" stops reading: unlike a text, the result is that
  // index, not 0, and line three is never read.
  EXPECT_EQ(GetPointFromFile(file.Path(), x, y), 2);
  EXPECT_EQ(x.Values(), (std::vector<LONG>{5, 2, 3}));
}

TEST(GetPointFromFile, MissingFileGivesZeroAndLeavesTheArrays) {
  LongArrayVariable x({1});
  LongArrayVariable y({2});
  SAFEARRAY* const before = x.Get();
  EXPECT_EQ(GetPointFromFile("C:\\no such folder\\points.txt", x, y), 0);
  EXPECT_EQ(x.Get(), before);
  EXPECT_EQ(x.Values(), (std::vector<LONG>{1}));
  EXPECT_EQ(static_cast<int32_t>(
                VbaCall("GetPointFromFile").Pointer(nullptr).Pointer(x.Address()).Pointer(y.Address()).Scalar()),
            0);
}

// --- Regions ---

TEST(CreateRgn, CutsOnePixelPerPointOutOfTheBaseRectangle) {
  HRGN region = CreateRgn("#5,5|2,2|\n");
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(GetObjectType(region), static_cast<DWORD>(OBJ_REGION));
  RECT box{};
  // The rectangle with one pixel cut out is no longer a single rectangle, hence COMPLEXREGION;
  // right and bottom are exclusive, so 5 means pixels 0 to 4.
  EXPECT_EQ(GetRgnBox(region, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 5);
  EXPECT_EQ(box.bottom, 5);
  // The 7 by 7 box also reports pixels past the base, so only (2,2) is counted; the 5 by 5 box
  // must show it alone.
  EXPECT_EQ(HolesIn(region, 7, 7).count({2, 2}), 1u);
  EXPECT_EQ(HolesIn(region, 5, 5), (std::set<std::pair<int, int>>{{2, 2}}));
  DeleteObject(region);  // the caller owns it

  // Base 4 by 3; (0,0) and (3,2) from the first line and (1,1), the second line's first pair, are
  // all cut.
  region = CreateRgn("#4,3|0,0|3,2|\n#1,1|\n");
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(HolesIn(region, 4, 3), (std::set<std::pair<int, int>>{{0, 0}, {3, 2}, {1, 1}}));
  DeleteObject(region);
}

TEST(CreateRgn, NoRegionWithoutACutPoint) {
  // Each source yields no region: no line feed, only a base size, empty text, a bad first point
  // and a missing file.
  for (const char* source : {"#5,5|2,2|", "#5,5|\n", "", "#5,5|x,2|\n", "C:\\no such folder\\points.txt"}) {
    EXPECT_EQ(CreateRgn(source), nullptr) << source;
  }
  EXPECT_EQ(CreateRgn(nullptr), nullptr);
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  EXPECT_EQ(CreateRgn(folder), nullptr) << "a folder is read as a point text";
}

TEST(CreateRgn, ReadsAPointFileByName) {
  TemporaryFile file("#6,4|5,3|\r\n#0,0|\r\n");
  HRGN region = CreateRgn(file.Path().c_str());
  ASSERT_NE(region, nullptr);
  // The file gives base 6 by 4 and cuts (5,3) and, from the second line, (0,0).
  EXPECT_EQ(HolesIn(region, 6, 4), (std::set<std::pair<int, int>>{{5, 3}, {0, 0}}));
  DeleteObject(region);

  TemporaryFile bad("#6,4|5,3|q,1|\n");  // a file's bad number keeps the points before it
  region = CreateRgn(bad.Path().c_str());
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(HolesIn(region, 6, 4), (std::set<std::pair<int, int>>{{5, 3}}));
  DeleteObject(region);
}

// --- Styles ---

LONG WindowStyle(HWND window, int32_t style, int32_t add) {
  // Returns the style word as it was before the change; which word changes follows from the style
  // value, as the cases below show.
  return static_cast<LONG>(VbaCall("WindowStyle").Handle(window).Long(style).Long(add).Scalar());
}

TEST(WindowStyle, ChangesTheStyleOrTheExtendedStyle) {
  UserFormWindow form(FormClass::DFrame, u"Styled");
  HWND window = form.Handle();
  struct Case {
    LONG style;
    int word;  // GWL_STYLE or GWL_EXSTYLE
  };
  const Case cases[] = {{WS_EX_TOOLWINDOW, GWL_EXSTYLE},
                        {WS_EX_TRANSPARENT, GWL_EXSTYLE},
                        {WS_EX_CONTROLPARENT, GWL_EXSTYLE},
                        {WS_EX_APPWINDOW, GWL_EXSTYLE},
                        {WS_VSCROLL, GWL_STYLE},
                        {WS_SYSMENU, GWL_STYLE},
                        // WS_THICKFRAME has the value of WS_EX_APPWINDOW and is taken as the latter.
                        {WS_THICKFRAME, GWL_EXSTYLE}};
  for (const Case& c : cases) {
    const int other = c.word == GWL_STYLE ? GWL_EXSTYLE : GWL_STYLE;
    const LONG other_before = GetWindowLongW(window, other);
    LONG before = GetWindowLongW(window, c.word);
    // An add of 1 sets the bits; the result is the word's value just before.
    EXPECT_EQ(WindowStyle(window, c.style, 1), before) << "the previous value, style " << c.style;
    EXPECT_EQ(GetWindowLongW(window, c.word) & c.style, c.style) << "added, style " << c.style;
    before = GetWindowLongW(window, c.word);
    EXPECT_EQ(WindowStyle(window, c.style, -1), before) << "VBA's True removes";
    EXPECT_EQ(GetWindowLongW(window, c.word) & c.style, 0) << "removed, style " << c.style;
    WindowStyle(window, c.style, 0x101);
    EXPECT_EQ(GetWindowLongW(window, c.word) & c.style, c.style) << "only the low byte counts";
    WindowStyle(window, c.style, 2);
    EXPECT_EQ(GetWindowLongW(window, c.word) & c.style, 0) << "any value but 1 removes";
    EXPECT_EQ(GetWindowLongW(window, other), other_before) << "the other word is untouched, style " << c.style;
  }
}

TEST(SetFormNoCaption, RemovesAndAddsTheCaptionAndFrame) {
  UserFormWindow form(FormClass::DFrame, u"Frameless");
  HWND window = form.Handle();
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  ASSERT_EQ(style & WS_CAPTION, WS_CAPTION);
  ASSERT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);

  // An argument of 0 removes; -1 below, VBA's True, puts WS_OVERLAPPEDWINDOW and the modal frame
  // back.
  const LONG last = static_cast<LONG>(VbaCall("SetFormNoCaption").Handle(window).Long(0).Scalar());
  const LONG now = GetWindowLongW(window, GWL_STYLE);
  EXPECT_EQ(now & (WS_CAPTION | WS_OVERLAPPEDWINDOW), 0);
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
  // So the last change cleared, of the bits the form still had, only WS_SYSMENU.
  EXPECT_EQ(last, now | (style & WS_SYSMENU)) << "the style word before the last change (WS_OVERLAPPEDWINDOW)";

  VbaCall("SetFormNoCaption").Handle(window).Long(-1).Scalar();
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
}

// --- Skins ---

void SetWinSkin(HWND window, const char* source, const char* kind) {
  // A procedure with no result; the tests read its effects off the window.
  VbaCall("SetWinSkin").Handle(window).Pointer(source).Pointer(kind).Procedure();
}

// The window's region, as the holes inside a box.
std::set<std::pair<int, int>> WindowHoles(HWND window, int width, int height) {
  // GetWindowRgn copies into an existing region, so an empty one is made first; it returns ERROR
  // when the window has no region.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(window, copy), ERROR) << "the window has a region";
  std::set<std::pair<int, int>> holes = HolesIn(copy, width, height);
  DeleteObject(copy);
  return holes;
}

TEST(SetWinSkin, ShapesAFramelessWindow) {
  UserFormWindow form(FormClass::DFrame, u"Skinned");
  // A null kind shapes plainly: the caption goes and each point's pixel is cut from the 8 by 6
  // base.
  SetWinSkin(form.Handle(), "#8,6|2,2|7,5|\n", nullptr);
  EXPECT_EQ(GetWindowLongW(form.Handle(), GWL_STYLE) & WS_CAPTION, 0);
  EXPECT_EQ(WindowHoles(form.Handle(), 8, 6), (std::set<std::pair<int, int>>{{2, 2}, {7, 5}}));

  SetWinSkin(form.Handle(), "#3,3|1,1|\n", "");  // a new region replaces the window's
  EXPECT_EQ(WindowHoles(form.Handle(), 3, 3), (std::set<std::pair<int, int>>{{1, 1}}));
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  GetWindowRgn(form.Handle(), copy);
  // (5,5) lay inside the first 8 by 6 base but is outside the new 3 by 3 one.
  EXPECT_FALSE(PtInRegion(copy, 5, 5)) << "the base rectangle is the new one";
  DeleteObject(copy);
}

TEST(SetWinSkin, KindG4CutsItsOutlineToo) {
  // Rectangles the G4 outline removes; RECT right and bottom are exclusive, hence the minus one at
  // the far corners checked below.
  const RECT cuts[] = {{0, 0, 9, 40},   {8, 21, 18, 40},  {26, 23, 33, 33}, {26, 33, 44, 40},
                       {37, 0, 42, 20}, {43, 0, 170, 10}, {170, 0, 399, 40}};
  for (const char* kind : {"G4", "g4"}) {
    UserFormWindow form(FormClass::DFrame, u"G4");
    SetWinSkin(form.Handle(), "#420,50|410,45|\n", kind);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(form.Handle(), region), ERROR);
    for (const RECT& cut : cuts) {
      EXPECT_FALSE(PtInRegion(region, cut.left, cut.top)) << kind << " " << cut.left << "," << cut.top;
      EXPECT_FALSE(PtInRegion(region, cut.right - 1, cut.bottom - 1)) << kind << " " << cut.right << "," << cut.bottom;
    }
    EXPECT_TRUE(PtInRegion(region, 20, 5)) << "between the cuts";
    EXPECT_TRUE(PtInRegion(region, 405, 45)) << "right of the outline";
    EXPECT_TRUE(PtInRegion(region, 100, 45)) << "below the outline";
    EXPECT_FALSE(PtInRegion(region, 410, 45)) << "the point's pixel";
    DeleteObject(region);
  }
  UserFormWindow other(FormClass::DFrame, u"G5");
  SetWinSkin(other.Handle(), "#420,50|410,45|\n", "G5");
  EXPECT_EQ(WindowHoles(other.Handle(), 420, 50), (std::set<std::pair<int, int>>{{410, 45}})) << "another kind";
}

TEST(SetWinSkin, WithoutPointsOnlyTheFrameGoes) {
  UserFormWindow form(FormClass::DFrame, u"Plain");
  // Without a line feed no point is read, so the caption goes but no region is set.
  SetWinSkin(form.Handle(), "#8,6|", nullptr);
  EXPECT_EQ(GetWindowLongW(form.Handle(), GWL_STYLE) & WS_CAPTION, 0);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(form.Handle(), copy), ERROR) << "no region was set";
  DeleteObject(copy);
  SetWinSkin(form.Handle(), nullptr, nullptr);
}

TEST(SetWinSkin, NoWindowIsNoFailure) {
  MessageBoxObserver boxes;
  // Neither a null window nor a destroyed one leads to a message box.
  SetWinSkin(nullptr, "#8,6|2,2|\n", "G4");
  HWND gone = UserFormWindow(FormClass::DFrame, u"Gone").Handle();
  SetWinSkin(gone, "#8,6|2,2|\n", nullptr);
  EXPECT_TRUE(boxes.Seen().empty());
}

// --- Dragging ---

// Records the non-client button presses and system commands that reach a window.
class MessageLog {
 public:
  // With `pass_on` false, a WM_NCLBUTTONDOWN stops here and starts no move loop.
  MessageLog(HWND window, bool pass_on) : window_(window), pass_on_(pass_on) {
    // The window procedure is a plain function with no object, so it finds the log through this
    // static; only one log may exist at a time.
    instance_ = this;
    // SetWindowLongPtrW returns the old procedure, kept to forward messages and to put back on
    // destruction.
    saved_ = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  }
  ~MessageLog() {
    SetWindowLongPtrW(window_, GWLP_WNDPROC, saved_);
    instance_ = nullptr;
  }
  const std::vector<std::pair<UINT, WPARAM>>& Seen() const { return seen_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    MessageLog* self = instance_;
    if (message == WM_NCLBUTTONDOWN || message == WM_SYSCOMMAND || message == WM_ENTERSIZEMOVE ||
        message == WM_EXITSIZEMOVE) {
      self->seen_.emplace_back(message, wparam);
      if (message == WM_NCLBUTTONDOWN && !self->pass_on_) return 0;
    }
    // Every other message, and a passed-on press, goes to the saved procedure unchanged.
    return CallWindowProcW(reinterpret_cast<WNDPROC>(self->saved_), window, message, wparam, lparam);
  }

  static inline MessageLog* instance_ = nullptr;
  HWND window_;
  bool pass_on_;
  LONG_PTR saved_;
  std::vector<std::pair<UINT, WPARAM>> seen_;
};

// Presses Escape on the test's thread from another thread every 300 ms, which ends the system's
// move loop as a user would.
class EscapeWatchdog {
 public:
  // A manual-reset event, unsignalled at first, so once set it stays set for every later wait in
  // Watch.
  EscapeWatchdog() : thread_id_(GetCurrentThreadId()), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    watcher_ = CreateThread(nullptr, 0, &Watch, this, 0, nullptr);
  }
  EscapeWatchdog(const EscapeWatchdog&) = delete;
  EscapeWatchdog& operator=(const EscapeWatchdog&) = delete;
  ~EscapeWatchdog() {
    // Signal first, then wait for the thread to end, so the handles are closed only after it stops
    // using them.
    SetEvent(stop_);
    WaitForSingleObject(watcher_, INFINITE);
    CloseHandle(watcher_);
    CloseHandle(stop_);
  }

 private:
  static DWORD WINAPI Watch(void* context) {
    auto* self = static_cast<EscapeWatchdog*>(context);
    while (WaitForSingleObject(self->stop_, 300) == WAIT_TIMEOUT) {
      // Posted to the thread's queue, the key reaches whatever message loop is running there,
      // including the system's move loop.
      PostThreadMessageW(self->thread_id_, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    return 0;
  }

  DWORD thread_id_;
  HANDLE stop_;
  HANDLE watcher_ = nullptr;
};

void DragForm(HWND window, int32_t button) { VbaCall("DragForm_").Handle(window).Long(button).Procedure(); }

TEST(DragForm, LeftButtonReleasesTheCaptureAndPressesTheCaption) {
  UserFormWindow form(FormClass::DFrame, u"Dragged");
  MessageLog log(form.Handle(), false);
  // The form holds the capture first so that keeping or losing it shows what each button did.
  SetCapture(form.Handle());
  DragForm(form.Handle(), 2);
  DragForm(form.Handle(), 0);
  EXPECT_TRUE(log.Seen().empty()) << "other buttons do nothing";
  EXPECT_EQ(GetCapture(), form.Handle());

  DragForm(form.Handle(), 1);
  EXPECT_EQ(GetCapture(), nullptr);
  ASSERT_EQ(log.Seen().size(), 1u);
  // Button 1 releases the capture and sends a non-client press on the caption, which the log
  // swallows.
  EXPECT_EQ(log.Seen()[0], (std::pair<UINT, WPARAM>{WM_NCLBUTTONDOWN, HTCAPTION}));

  DragForm(form.Handle(), 0x201);
  EXPECT_EQ(log.Seen().size(), 2u) << "only the low byte of the button counts";
}

// The window's own procedure turns the press into the system's move loop, which Escape ends.
TEST(DragForm, TheSystemMovesTheWindow) {
  UserFormWindow form(FormClass::DFrame, u"Moved");
  // Shown, foreground and active so the system's move loop can start on it.
  ShowWindow(form.Handle(), SW_SHOW);
  SetForegroundWindow(form.Handle());
  SetActiveWindow(form.Handle());
  MessageLog log(form.Handle(), true);
  {
    // The watchdog lives only around the call: the move loop blocks DragForm until an Escape ends
    // it.
    const EscapeWatchdog watchdog;
    DragForm(form.Handle(), 1);
  }
  MSG leftover;
  while (PeekMessageW(&leftover, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&leftover);
  for (const std::pair<UINT, WPARAM>& expected :
       {std::pair<UINT, WPARAM>{WM_SYSCOMMAND, SC_MOVE | HTCAPTION}, {WM_ENTERSIZEMOVE, 0}, {WM_EXITSIZEMOVE, 0}}) {
    EXPECT_NE(std::find(log.Seen().begin(), log.Seen().end(), expected), log.Seen().end()) << expected.first;
  }
}

}  // namespace
