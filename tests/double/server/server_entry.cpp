// The COM server entries of excel_double.dll: one class, Tdl.ExcelDouble, created per request.
#include <windows.h>
#include <unknwn.h>

#include "tests/double/server/excel_double_server.h"

namespace {

// {8E5B2C74-1F0A-4C93-A6D2-7B41E09F3C58}
constexpr CLSID kExcelDoubleClsid = {0x8e5b2c74, 0x1f0a, 0x4c93, {0xa6, 0xd2, 0x7b, 0x41, 0xe0, 0x9f, 0x3c, 0x58}};

// One static class object serves every request. Its reference counts are constants and it never
// deletes itself, so it lives as long as the DLL.
class Factory : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr;
    return *out != nullptr ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Aggregation is refused. Each successful call makes a new, independent server.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* server = new tdl::office::ExcelDoubleServer;
    // QueryInterface takes the caller's reference, and the following Release drops the one held
    // from construction. The object therefore survives only if the requested interface was handed
    // out.
    const HRESULT hr = server->QueryInterface(iid, out);
    server->Release();
    return hr;
  }
  // Lock counts are not tracked, because DllCanUnloadNow keeps the DLL loaded regardless.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // Only the one ExcelDouble CLSID is served.
  if (!IsEqualCLSID(clsid, kExcelDoubleClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(iid, out);
}

// The double keeps windows and window classes of its own: it stays loaded.
extern "C" HRESULT __stdcall DllCanUnloadNow() { return S_FALSE; }
