/*
 * Wraps a VARIANT so its contents have one owner, and builds the typed VARIANTs that the double's
 * members return. Adopt takes a VARIANT as it is, and CopyOf deep-copies it, dereferencing
 * by-reference values. Copies go through VariantCopy and moves leave the source Empty, so the
 * destructor's VariantClear frees each payload once. The value makers share one helper that
 * initialises, tags and fills a VARIANT, which the caller then owns.
 */
#include "tests/double/owned_variant.h"

#include <new>
#include <utility>

#include "tests/double/dispatch_arguments.h"

namespace tdl::office {

OwnedVariant OwnedVariant::Adopt(const VARIANT& owned) {
  OwnedVariant v;
  v.v_ = owned;
  return v;
}

OwnedVariant OwnedVariant::CopyOf(const VARIANT& value) {
  OwnedVariant v;
  // The const_cast only satisfies the platform signature, which takes a non-const source.
  const HRESULT hr = VariantCopyInd(&v.v_, const_cast<VARIANT*>(&value));
  if (FAILED(hr)) throw DispatchFault{hr};
  return v;
}

OwnedVariant::OwnedVariant(const OwnedVariant& other) {
  VariantInit(&v_);
  // A failed copy is reported as bad_alloc, unlike CopyOf, which carries the HRESULT.
  if (FAILED(VariantCopy(&v_, const_cast<VARIANT*>(&other.v_)))) throw std::bad_alloc();
}

OwnedVariant& OwnedVariant::operator=(const OwnedVariant& other) {
  // The copy is built first and then move-assigned, so if copying throws this object keeps its old
  // value.
  if (this != &other) *this = OwnedVariant(other);
  return *this;
}

// The source is reset to Empty so that its destructor's VariantClear does not free what now
// belongs here.
OwnedVariant::OwnedVariant(OwnedVariant&& other) noexcept : v_(other.v_) { VariantInit(&other.v_); }

OwnedVariant& OwnedVariant::operator=(OwnedVariant&& other) noexcept {
  if (this != &other) {
    VariantClear(&v_);
    v_ = other.v_;
    VariantInit(&other.v_);
  }
  return *this;
}

// exchange leaves a fresh Empty in place, so the destructor later clears nothing that the caller
// now owns.
VARIANT OwnedVariant::Release() { return std::exchange(v_, EmptyValue()); }

namespace {
template <typename Assign>
VARIANT Make(VARTYPE type, Assign assign) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = type;
  assign(v);
  return v;
}
}  // namespace

BSTR NewText(std::u16string_view text) {
  // The explicit length keeps embedded nulls; a null result means the allocation failed.
  BSTR b = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
  if (b == nullptr) throw std::bad_alloc();
  return b;
}

VARIANT TextValue(std::u16string_view text) {
  return Make(VT_BSTR, [&](VARIANT& v) { V_BSTR(&v) = NewText(text); });
}
VARIANT LongValue(LONG value) {
  return Make(VT_I4, [&](VARIANT& v) { V_I4(&v) = value; });
}
VARIANT DoubleValue(double value) {
  return Make(VT_R8, [&](VARIANT& v) { V_R8(&v) = value; });
}
VARIANT BoolValue(bool value) {
  return Make(VT_BOOL, [&](VARIANT& v) { V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE; });
}
VARIANT ErrorValue(SCODE code) {
  return Make(VT_ERROR, [&](VARIANT& v) { V_ERROR(&v) = code; });
}
VARIANT DateValue(DATE value) {
  return Make(VT_DATE, [&](VARIANT& v) { V_DATE(&v) = value; });
}
VARIANT EmptyValue() {
  return Make(VT_EMPTY, [](VARIANT&) {});
}
VARIANT NullValue() {
  return Make(VT_NULL, [](VARIANT&) {});
}
VARIANT ObjectValue(IDispatch* object) {
  return Make(VT_DISPATCH, [&](VARIANT& v) {
    V_DISPATCH(&v) = object;
    // The VARIANT gets a reference of its own, so the caller's reference is untouched and clearing
    // the VARIANT later balances this AddRef; a null object stays null.
    if (object != nullptr) object->AddRef();
  });
}

std::u16string TextOf(BSTR text) {
  // SysStringLen gives the stored length, so embedded nulls are kept.
  return text == nullptr ? std::u16string() : std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
}

}  // namespace tdl::office
