// Array helpers for VBA: the sum over the values of a range or an array (Sum), arrays of index
// numbers (GetSafeArray, GetSafeArrayInt), and a text split into an array of its items
// (PropertyToSA). The arrays are the caller's own array variables, passed by address.
#include <string>
#include <vector>

#include "frame/array_elements.h"
#include "frame/boundary.h"
#include "frame/com_handles.h"
#include "frame/export.h"
#include "frame/late_bound_call.h"
#include "frame/variant_args.h"
#include "sql/core/separated_items.h"
#include "sql/variant_arrays.h"

namespace tdl {
namespace {

// The elements of an array of Variants added up in storage order: doubles as they are, other
// values when the platform converts them to a double (numbers, numeric texts, Empty as 0, True
// as -1), the rest passed over. False when there is no array of Variants or its data cannot be
// reached.
bool AddArrayElements(SAFEARRAY* array, double& sum) {
  if (array == nullptr || !HoldsVariants(array)) return false;
  const std::optional<std::uint32_t> count = ElementCount(array);
  if (!count) return false;
  VariantArrayData data(array);
  if (FAILED(data.Status())) return false;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const VARIANT& element = data.Elements()[i];
    if (V_VT(&element) == VT_R8) {
      sum += V_R8(&element);
      continue;
    }
    ScopedVariant number;
    if (SUCCEEDED(ChangeVariantType(*number, element, LOCALE_USER_DEFAULT, 0, VT_R8))) sum += V_R8(number.Get());
  }
  return true;
}

// The array that a value stands for, if it is one: an array of Variants, the other array forms
// that are read as such, or (for the caller's Values) an array of Variants passed by reference.
bool ArrayOf(const VARIANT& value, SAFEARRAY*& array) {
  constexpr VARTYPE kSafeArrayType = 27;
  switch (V_VT(&value)) {
    case VT_ARRAY | VT_VARIANT:
    case VT_ARRAY:
    case kSafeArrayType: array = V_ARRAY(&value); return true;
    case VT_ARRAY | VT_VARIANT | VT_BYREF: array = V_ARRAYREF(&value) == nullptr ? nullptr : *V_ARRAYREF(&value); return true;
    default: return false;
  }
}

// Index numbers 0 to count - 1 into the caller's array, each made by `make`.
template <typename Make>
LONG IndexArray(SAFEARRAY** variable, LONG count, Make make) {
  return ScalarExport<LONG>(-1, [&]() -> LONG {
    if (variable == nullptr || count < 0) return -1;
    SizeVariantArray(variable, static_cast<ULONG>(count));
    VariantArrayData data(*variable);
    if (const HRESULT hr = data.Status(); FAILED(hr)) return hr;
    for (LONG i = 0; i < count; ++i) {
      VARIANT element;
      VariantInit(&element);
      make(element, i);
      data.Set(static_cast<ULONG>(i), element);
    }
    return 0;
  });
}

}  // namespace
}  // namespace tdl

using namespace tdl;

// Declare Function Sum Lib "Tandelo.ocx" (Values As Variant, Target As Variant) As Long
// Values: a range (its Value), an array, or a single value. The sum goes into Target: into its
// Value when it holds a range, else Target becomes the double. 0 on success, -1 on failure
// (Target then as it was).
TDL_EXPORT(LONG, Sum, (VARIANT * values, VARIANT* target)) {
  return ScalarExport<LONG>(-1, [&]() -> LONG {
    if (values == nullptr || target == nullptr) return -1;
    double sum = 0;
    ScopedVariant read;
    const VARIANT* value = values;
    if (V_VT(values) == VT_DISPATCH) {
      ClearArgs();
      if (!GetProp(*values, read.Get(), u"Value", imReport)) return -1;
      value = read.Get();
    }
    SAFEARRAY* array = nullptr;
    if (ArrayOf(*value, array)) {
      if (!AddArrayElements(array, sum)) return -1;
    } else {
      ScopedVariant number;
      if (FAILED(ChangeVariantType(*number, *value, LOCALE_USER_DEFAULT, 0, VT_R8))) return -1;
      sum += V_R8(number.Get());
    }
    VARIANT result;
    VariantInit(&result);
    V_VT(&result) = VT_R8;
    V_R8(&result) = sum;
    if (V_VT(target) == VT_DISPATCH) return PutPropValue(*target, u"Value", result) ? 0 : -1;
    ReleaseValue(*target);
    *target = result;
    return 0;
  });
}

// Declare Function GetSafeArray Lib "Tandelo.ocx" (Items() As Variant, ByVal Count As Long) As Long
// Items becomes (0.0, 1.0, ..., Count - 1) from lower bound 0.
TDL_EXPORT(LONG, GetSafeArray, (SAFEARRAY * *array, LONG count)) {
  return IndexArray(array, count, [](VARIANT& element, LONG i) {
    V_VT(&element) = VT_R8;
    V_R8(&element) = i;
  });
}

// As GetSafeArray, with the index numbers as Longs.
TDL_EXPORT(LONG, GetSafeArrayInt, (SAFEARRAY * *array, LONG count)) {
  return IndexArray(array, count, [](VARIANT& element, LONG i) {
    V_VT(&element) = VT_I4;
    V_I4(&element) = i;
  });
}

// Declare Function PropertyToSA Lib "Tandelo.ocx" (ByVal Text As Variant, Items() As Variant,
//                                                 Separator As Variant) As Long
// Items becomes the texts that Separator closes in Text ("a;b;c;" gives a, b, c); the result is
// how many. With none, Items keeps one element. 0 on any failure.
TDL_EXPORT(LONG, PropertyToSA, (VARIANT text, SAFEARRAY** array, VARIANT* separator)) {
  return ScalarExport<LONG>(0, [&]() -> LONG {
    ArgCopy text_arg(text);
    const std::u16string whole = text_arg.Text();
    if (array == nullptr || separator == nullptr) return 0;
    ArgCopy separator_arg(*separator);
    const std::u16string separator_text = separator_arg.Text();
    SizeVariantArray(array, 1);
    const std::vector<std::u16string> items = SeparatorClosedItems(whole, separator_text);
    if (items.empty()) return 0;
    SizeVariantArray(array, static_cast<ULONG>(items.size()));
    VariantArrayData data(*array);
    ThrowIfFailed(data.Status());
    for (size_t i = 0; i < items.size(); ++i) {
      VARIANT element;
      VariantInit(&element);
      V_VT(&element) = VT_BSTR;
      V_BSTR(&element) = Bstr(items[i]).Release();
      data.Set(static_cast<ULONG>(i), element);
    }
    return static_cast<LONG>(items.size());
  });
}
