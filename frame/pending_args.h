// The pending argument list of the late-bound calls: one list for the whole process, filled by a
// caller before a by-name call (frame/late_bound_call.h) and handed to Invoke as it stands.
//
// Slot k holds the k-th argument appended since the last ClearArgs; slot 0 is the first element
// of the call's argument array. Named arguments go first, in the order of their names; positional
// ones follow, the last argument first, as Invoke expects them. Names entry 0 is kept for the
// member name of the call; entries 1, 2, ... hold the names of the named arguments. A name is kept
// as a pointer and must stay valid until the call is made (callers pass constant names).
//
// The list holds at most kMaxPendingArgs arguments, kMaxPendingArgs - 1 of them named; an append
// beyond that fails and stores nothing.
//
// A call takes the arguments out of the list for its whole duration (CallArguments): workbook
// code that runs inside the call and uses the list again (Excel recalculates a worksheet function
// of the library while a name is added or a cell written) starts from an empty list and cannot
// release what the running call passes. When the call returns, the list holds the call's
// arguments again, as it did before the call.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <vector>

namespace tdl {

constexpr UINT kMaxPendingArgs = 65536;

// Ownership of an appended value: the list releases owned content when it is cleared and only
// forgets borrowed content. Texts that the list copies itself are always released by it.
constexpr WORD kArgOwned = 0;
constexpr WORD kArgBorrowed = 1;

// Releases owned content, forgets borrowed content, and empties the slots, the names and both counts.
void ClearArgs();

// Each append takes an optional name (nullptr for a positional argument) and reports whether the
// argument was stored.
// Text is copied into a new string; any other value is copied bit for bit, an object reference
// without a reference of its own.
bool AddArgVariant(const char16_t* name, WORD flag, const VARIANT& value);
// An object reference (type code 9), without a reference of its own.
bool AddArgObject(const char16_t* name, WORD flag, IDispatch* object);
bool AddArgShort(const char16_t* name, WORD flag, SHORT value);
// Type code 11: -1 for true, 0 for false.
bool AddArgBool(const char16_t* name, WORD flag, bool value);
// A new string copied from `text` (nullptr is the empty text).
bool AddArgText(const char16_t* name, WORD flag, const char16_t* text);
// The caller's own string, not copied and never released by the list; the caller keeps it alive
// until the call is made.
bool AddArgTextRef(const char16_t* name, BSTR text);

// The arguments of one call, moved out of the pending list on construction (the list is then
// empty) and moved back on destruction, after whatever a nested use left in the list has been
// cleared. Names entry 0 is the member name.
class CallArguments {
 public:
  CallArguments();
  CallArguments(const CallArguments&) = delete;
  CallArguments& operator=(const CallArguments&) = delete;
  ~CallArguments();

  UINT Count() const { return static_cast<UINT>(slots_.size()); }
  UINT NamedCount() const { return named_; }
  VARIANTARG* Slots() { return slots_.data(); }
  LPOLESTR* Names() { return names_.data(); }
  // A property put makes the value its one named argument; the list keeps that count afterwards.
  void SetNamedCount(UINT count) { named_ = count; }

 private:
  std::vector<VARIANTARG> slots_;
  std::vector<WORD> flags_;
  std::vector<LPOLESTR> names_;  // entries 0 to named_, with room for the property-put count
  UINT named_ = 0;
};

// The list as it stands.
UINT PendingArgCount();
UINT PendingNamedArgCount();
VARIANTARG* PendingArgSlots();
// Names entry 0 is the member name; entries 1 to PendingNamedArgCount() the named arguments.
LPOLESTR* PendingArgNames();
// A property put makes the value its one named argument.
void SetPendingNamedArgCount(UINT count);

}  // namespace tdl
