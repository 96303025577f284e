/*
 * Keeps the single pending-argument list as parallel arrays of slots, ownership flags and names.
 * The AddArg functions fill it, and ClearArgs empties it, releasing the owned values. A call takes
 * the whole list with CallArguments, which leaves the list empty for code that runs during the
 * call. On destruction it clears whatever that code left and puts the call's arguments back. Names
 * start at index 1, leaving index 0 for the member name the call writes in.
 */
#include "frame/pending_args.h"

#include <algorithm>

#include "frame/com_handles.h"
#include "frame/late_bound_call.h"
#include "frame/text.h"

namespace tdl {
namespace {

// Plain data of the one UI thread; zero-filled at load, which is an empty list of Empty slots.
struct PendingList {
  VARIANTARG slots[kMaxPendingArgs];
  WORD flags[kMaxPendingArgs];
  LPOLESTR names[kMaxPendingArgs];
  // Number of used slots.
  UINT count;
  // Number of named arguments, whose names sit at names[1..named].
  UINT named;
};
PendingList g_list;

// Stores `value` in the next slot (and its name in the next names entry); false when full.
bool Append(const char16_t* name, WORD flag, const VARIANT& value) {
  if (g_list.count >= kMaxPendingArgs) return false;
  // Index 0 of names is reserved, so at most kMaxPendingArgs - 1 names fit.
  if (name != nullptr && g_list.named + 1 >= kMaxPendingArgs) return false;
  VARIANTARG& slot = g_list.slots[g_list.count];
  // The slot takes over whatever the Variant references, with no AddRef and no string copy.
  slot = value;
  g_list.flags[g_list.count] = flag;
  if (name != nullptr) {
    ++g_list.named;
    g_list.names[g_list.named] = const_cast<LPOLESTR>(AsWide(name));
  }
  ++g_list.count;
  return true;
}

// A value of `type` that `assign` fills in.
template <typename Assign>
bool AppendValue(const char16_t* name, WORD flag, VARTYPE type, Assign assign) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = type;
  assign(v);
  return Append(name, flag, v);
}

// A text slot whose string the list made itself.
bool AppendCopiedText(const char16_t* name, std::u16string_view text) {
  // Checked before the string is made, so a full list allocates nothing; a full names table is
  // caught by Append, and the string is freed here.
  if (g_list.count >= kMaxPendingArgs) return false;
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = Bstr(text).Release();
  if (!Append(name, kArgOwned, v)) {
    SysFreeString(V_BSTR(&v));
    return false;
  }
  return true;
}

}  // namespace

void ClearArgs() {
  for (UINT i = 0; i < g_list.count; ++i) {
    // Only owned slots are released; borrowed ones, such as a text from AddArgTextRef, are only
    // forgotten.
    if (g_list.flags[i] == kArgOwned) ReleaseValue(g_list.slots[i]);
    VariantInit(&g_list.slots[i]);
    g_list.flags[i] = kArgOwned;
  }
  // The larger of count and named, plus index 0, bounds the names entries that may hold a pointer,
  // clamped to the array.
  const UINT names_used = std::min(std::max(g_list.count, g_list.named) + 1, kMaxPendingArgs);
  std::fill(g_list.names, g_list.names + names_used, nullptr);
  g_list.count = 0;
  g_list.named = 0;
}

bool AddArgVariant(const char16_t* name, WORD flag, const VARIANT& value) {
  if (V_VT(&value) == VT_BSTR) return AppendCopiedText(name, BstrView(V_BSTR(&value)));
  return Append(name, flag, value);
}

bool AddArgObject(const char16_t* name, WORD flag, IDispatch* object) {
  return AppendValue(name, flag, VT_DISPATCH, [&](VARIANT& v) { V_DISPATCH(&v) = object; });
}

bool AddArgShort(const char16_t* name, WORD flag, SHORT value) {
  return AppendValue(name, flag, VT_I2, [&](VARIANT& v) { V_I2(&v) = value; });
}

bool AddArgBool(const char16_t* name, WORD flag, bool value) {
  return AppendValue(name, flag, VT_BOOL, [&](VARIANT& v) { V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE; });
}

bool AddArgText(const char16_t* name, WORD, const char16_t* text) {
  return AppendCopiedText(name, text == nullptr ? std::u16string_view{} : std::u16string_view(text));
}

bool AddArgTextRef(const char16_t* name, BSTR text) {
  return AppendValue(name, kArgBorrowed, VT_BSTR, [&](VARIANT& v) { V_BSTR(&v) = text; });
}

// Copies the slots, flags and names (index 0 included) without touching any reference, then resets
// the list so the call alone holds them. names_ keeps at least two entries: index 0 and one named
// position.
CallArguments::CallArguments()
    : slots_(g_list.slots, g_list.slots + g_list.count),
      flags_(g_list.flags, g_list.flags + g_list.count),
      names_(g_list.names, g_list.names + g_list.named + 1),
      named_(g_list.named) {
  names_.resize(std::max<std::size_t>(names_.size(), 2), nullptr);
  // The list forgets what the call now holds.
  for (UINT i = 0; i < g_list.count; ++i) {
    VariantInit(&g_list.slots[i]);
    g_list.flags[i] = kArgOwned;
  }
  std::fill(g_list.names, g_list.names + g_list.named + 1, nullptr);
  g_list.count = 0;
  g_list.named = 0;
}

// Whatever code inside the call left in the list is cleared first, releasing its owned values, and
// then the call's arguments are copied back with their flags unchanged.
CallArguments::~CallArguments() {
  ClearArgs();
  std::copy(slots_.begin(), slots_.end(), g_list.slots);
  std::copy(flags_.begin(), flags_.end(), g_list.flags);
  // Restores at most named_ + 1 names, and never more than the call holds.
  const std::size_t names = std::min<std::size_t>(named_ + 1, names_.size());
  std::copy(names_.begin(), names_.begin() + static_cast<std::ptrdiff_t>(names), g_list.names);
  g_list.count = Count();
  g_list.named = named_;
}

UINT PendingArgCount() { return g_list.count; }
UINT PendingNamedArgCount() { return g_list.named; }
VARIANTARG* PendingArgSlots() { return g_list.slots; }
LPOLESTR* PendingArgNames() { return g_list.names; }
void SetPendingNamedArgCount(UINT count) { g_list.named = count; }

}  // namespace tdl
