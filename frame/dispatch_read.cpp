/*
 * Calls a member of an object through IDispatch by name. DispatchInvoke looks up the member's
 * DISPID, reverses the arguments into Invoke's order and invokes the member. It turns any failing
 * result into a thrown AutomationError that carries the exception's description. DispatchRead and
 * DispatchWrite only fix the call kind.
 */
#include "frame/dispatch_read.h"

#include <algorithm>
#include <vector>

#include "frame/text.h"

namespace tdl {

void DispatchInvoke(IDispatch* object, const char16_t* member, WORD kind, std::initializer_list<VARIANT> arguments,
                    VARIANT* result) {
  constexpr LCID kSystemDefaultLocale = 2048;
  if (object == nullptr) throw AutomationError{{E_POINTER}, {}};
  LPOLESTR name = const_cast<LPOLESTR>(AsWide(member));
  DISPID id = DISPID_UNKNOWN;
  const HRESULT found = object->GetIDsOfNames(IID_NULL, &name, 1, kSystemDefaultLocale, &id);
  if (FAILED(found)) throw AutomationError{{found}, {}};
  // Invoke takes the arguments last first.
  std::vector<VARIANTARG> reversed(arguments.begin(), arguments.end());
  // For a put with arguments (a, b, value), rgvarg becomes value, b, a, so the new value sits at
  // index 0, where the one named argument, DISPID_PROPERTYPUT, refers.
  std::reverse(reversed.begin(), reversed.end());
  DISPID putId = DISPID_PROPERTYPUT;
  const bool put = (kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  DISPPARAMS params{reversed.data(), put ? &putId : nullptr, static_cast<UINT>(reversed.size()), put ? 1u : 0u};
  EXCEPINFO exception{};
  UINT argument_error = 0;
  if (result != nullptr) VariantInit(result);
  // A put passes no result pointer, so a caller's result is never filled by a property put.
  const HRESULT hr = object->Invoke(id, IID_NULL, kSystemDefaultLocale, kind, &params, put ? nullptr : result,
                                    &exception, &argument_error);
  // The description may be filled in lazily, so the deferred callback must run before
  // bstrDescription is read.
  if (hr == DISP_E_EXCEPTION && exception.pfnDeferredFillIn != nullptr) exception.pfnDeferredFillIn(&exception);
  AutomationError error{{hr}, std::u16string(BstrView(exception.bstrDescription))};
  // The object's own failure code replaces DISP_E_EXCEPTION. When scode is zero or a success,
  // DISP_E_EXCEPTION stays as the code.
  if (hr == DISP_E_EXCEPTION && FAILED(exception.scode)) error.code = exception.scode;
  // The exception's strings are freed on every path before the throw; the error keeps its own copy
  // of the description.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  if (FAILED(hr)) throw error;
}

void DispatchRead(IDispatch* object, const char16_t* member, std::initializer_list<VARIANT> arguments,
                  VARIANT* result) {
  DispatchInvoke(object, member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments, result);
}

void DispatchWrite(IDispatch* object, const char16_t* member, const VARIANT& value) {
  DispatchInvoke(object, member, DISPATCH_PROPERTYPUT, {value}, nullptr);
}

}  // namespace tdl
