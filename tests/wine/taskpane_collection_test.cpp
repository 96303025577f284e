// The task pane collection KavTaskPanes and the pane object KavTaskPane through their interfaces,
// as VBA calls them: the Application the collection starts with and takes, the failures of Add
// when the add-in cannot be reached, Item, the enumerator's cursor on an empty collection, and a
// pane without an engine, which fails every member in order.
#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/double/excel_application.h"
#include "tests/host/com_classes.h"
#include "tests/host/vba_host.h"
#include "type_library.h"

namespace {

using namespace tdl;
using namespace tdl::host;
using namespace tdl::office;

// Gives every test in this binary one single-threaded COM apartment: gtest calls SetUp before the
// first test and TearDown after the last, so every object below is created and released on the
// thread that initialized COM.
class ComEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  void TearDown() override { CoUninitialize(); }
};
// The namespace-scope initializer hands the environment to gtest before any test runs. gtest owns
// it from then on, and the pointer itself is never read.
const auto* const kCom = ::testing::AddGlobalTestEnvironment(new ComEnvironment);

// The VT_I4 VARIANT holds no resource, so callers may pass it by value and never clear it.
VARIANT LongValue(LONG value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  return v;
}

// Runs first: the add-in never connected in this process, so the collection has no Application.
TEST(TaskPaneCollectionFirst, WithoutTheAddInThereIsNoApplicationAndAddAsksForARestart) {
  // These checks hold only while no Application has been given to the collection in this process.
  // Count answers 0, and get_Application fails with E_FAIL. LastErrorDescription reads the text of
  // the most recent failure, so each text check must come straight after its call.
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  ASSERT_TRUE(panes);
  LONG count = -1;
  EXPECT_EQ(panes->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  ComPtr<IDispatch> app;
  EXPECT_EQ(panes->get_Application(app.Out()), E_FAIL);
  EXPECT_EQ(LastErrorDescription(),
            u"The Application object is invalid. You must run GetApplication function that is a member of the "
            u"KavTaskPanes object/collection.");
  BSTR name = SysAllocString(L"Pane");
  // A VT_ERROR of DISP_E_PARAMNOTFOUND is how VBA passes an omitted optional argument, so Add is
  // called as if its UserControl were left out.
  VARIANT missing;
  VariantInit(&missing);
  V_VT(&missing) = VT_ERROR;
  V_ERROR(&missing) = DISP_E_PARAMNOTFOUND;
  ComPtr<IKavTaskPane> pane;
  // Add fails before it makes anything: the out pointer stays empty.
  EXPECT_EQ(panes->Add(name, missing, VARIANT_FALSE, -1, pane.Out()), E_FAIL);
  EXPECT_EQ(LastErrorDescription(), u"You must restart MS Excel.");
  EXPECT_FALSE(pane);

  // An Application whose COMAddIns cannot be reached asks for a restart too.
  Shared<ExcelApplication> excel = MakeShared<ExcelApplication>(16);
  // With an Application given through putref, Add still fails with the same text, and Count stays
  // 0. A failed Add therefore leaves no entry behind.
  ASSERT_EQ(panes->putref_Application(excel.Get()), S_OK);
  EXPECT_EQ(panes->Add(name, missing, VARIANT_FALSE, -1, pane.Out()), E_FAIL);
  EXPECT_EQ(LastErrorDescription(), u"You must restart MS Excel.");
  EXPECT_EQ(panes->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  SysFreeString(name);
  // DllUnregisterServer is looked up by name among the library's exports and called with the
  // stdcall, no-argument signature it is cast to.
  ExportAs<HRESULT(__stdcall*)()>("DllUnregisterServer")();
}

TEST(TaskPaneCollection, TakesAnApplicationButNotNothing) {
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  // Passing nullptr stands for VBA's Nothing. It is refused with E_FAIL, and the message explains
  // which objects are accepted.
  EXPECT_EQ(panes->put_Application(nullptr), E_FAIL);
  EXPECT_EQ(LastErrorDescription(),
            u"The Value to assign to Application must be Application object (Examble: Excel.Application, "
            u"Word.Application).");
  Shared<ExcelApplication> excel = MakeShared<ExcelApplication>(12);
  ASSERT_EQ(panes->put_Application(excel.Get()), S_OK);
  ComPtr<IDispatch> app;
  ASSERT_EQ(panes->get_Application(app.Out()), S_OK);
  // The pointer comparison proves that get_Application hands back the very object that was put,
  // not a wrapper around it.
  EXPECT_EQ(app.Get(), static_cast<IDispatch*>(excel.Get()));
}

TEST(TaskPaneCollection, ItemOfAnEmptyCollection) {
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  ComPtr<IKavTaskPane> pane;
  VARIANT empty;
  VariantInit(&empty);
  // An uninitialized (VT_EMPTY) index answers S_OK with no pane. A number past the end answers
  // DISP_E_BADINDEX, and its message names the index, here 5.
  EXPECT_EQ(panes->get_Item(empty, pane.Out()), S_OK);
  EXPECT_FALSE(pane);
  EXPECT_EQ(panes->get_Item(LongValue(5), pane.Out()), DISP_E_BADINDEX);
  EXPECT_EQ(LastErrorDescription(), u"List index out of bounds (5)");
  // An object that is no pane fails; removing what is not there does nothing.
  Shared<ExcelApplication> excel = MakeShared<ExcelApplication>(16);
  // The VARIANT borrows excel's pointer without AddRef and is never cleared, so it is valid only
  // while excel lives. An object that is not a pane gives E_NOINTERFACE.
  VARIANT object;
  VariantInit(&object);
  V_VT(&object) = VT_DISPATCH;
  V_DISPATCH(&object) = excel.Get();
  EXPECT_EQ(panes->get_Item(object, pane.Out()), E_NOINTERFACE);
  EXPECT_EQ(panes->Remove(empty), S_OK);
  EXPECT_EQ(panes->Clear(), S_OK);
  LONG index = 0;
  // IndexOf with no pane reports -1 instead of failing.
  EXPECT_EQ(panes->IndexOf(nullptr, &index), S_OK);
  EXPECT_EQ(index, -1);
  ComPtr<IKavTaskPane> active;
  // An empty collection has no active pane. The call still succeeds and leaves the out pointer
  // empty.
  EXPECT_EQ(panes->get_ActiveTaskPane(active.Out()), S_OK);
  EXPECT_FALSE(active);
}

TEST(TaskPaneCollection, IsItsOwnEnumeratorWithOneCursor) {
  ComPtr<IKavTaskPanes> panes = CreateFromOcx<IKavTaskPanes>(CLSID_KavTaskPanes);
  ComPtr<IUnknown> enumerator;
  ASSERT_EQ(panes->get__NewEnum(enumerator.Out()), S_OK);
  ComPtr<IEnumVARIANT> items = enumerator.Query<IEnumVARIANT>();
  ASSERT_TRUE(items);
  // Comparing IUnknown pointers is COM's identity test: the enumerator is the collection object
  // itself.
  EXPECT_EQ(items.Query<IUnknown>().Get(), panes.Query<IUnknown>().Get());
  VARIANT element;
  VariantInit(&element);
  // fetched starts at 7 so the check below proves that Next wrote 0 into it.
  ULONG fetched = 7;
  EXPECT_EQ(items->Next(1, &element, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  // Skip past the end of an empty collection reports S_FALSE, as IEnumVARIANT requires when fewer
  // elements than asked for remain.
  EXPECT_EQ(items->Skip(10), S_FALSE);
  EXPECT_EQ(items->Reset(), S_OK);
  ComPtr<IEnumVARIANT> clone;
  ASSERT_EQ(items->Clone(clone.Out()), S_OK);
  // Clone returns the same object. Every enumerator taken from the collection therefore shares one
  // cursor.
  EXPECT_EQ(clone.Get(), items.Get());
  // Settings it keeps for its panes.
  EXPECT_EQ(panes->put_lpfnGetTypeName(1234), S_OK);
  LONG_PTR function = 0;  // a code address: LongPtr
  EXPECT_EQ(panes->get_lpfnGetTypeName(&function), S_OK);
  EXPECT_EQ(function, 1234);
  VARIANT_BOOL resize = VARIANT_FALSE;
  EXPECT_EQ(panes->get_ResizeWithUserControl(&resize), S_OK);
  // A new collection starts with ResizeWithUserControl set to True.
  EXPECT_EQ(resize, VARIANT_TRUE);
  BSTR key = SysAllocString(L"K1");
  EXPECT_EQ(panes->put_Key(key), S_OK);
  SysFreeString(key);
  BSTR read = nullptr;
  EXPECT_EQ(panes->get_Key(&read), S_OK);
  EXPECT_STREQ(read, L"K1");
  SysFreeString(read);
}

TEST(TaskPaneObject, WithoutAnEngineEveryMemberFailsInOrder) {
  // A pane created directly by its class, not through Add, has no engine behind it.
  ComPtr<IKavTaskPane> pane = CreateFromOcx<IKavTaskPane>(CLSID_KavTaskPane);
  ASSERT_TRUE(pane);
  LONG value = 0;
  EXPECT_EQ(pane->get_Handle(&value), E_FAIL);
  // The removed-pane text is checked for the first call only. Each later member must still fail
  // with E_FAIL, whether it is a getter, a setter or a method.
  EXPECT_EQ(LastErrorDescription(), u"The task pane has been removed.");
  EXPECT_EQ(pane->get_Index(&value), E_FAIL);
  EXPECT_EQ(pane->get_Width(&value), E_FAIL);
  EXPECT_EQ(pane->put_Height(10), E_FAIL);
  VARIANT_BOOL visible = VARIANT_FALSE;
  EXPECT_EQ(pane->get_Visible(&visible), E_FAIL);
  EXPECT_EQ(pane->Delete(), E_FAIL);
  EXPECT_EQ(pane->RemoveUserControl(VARIANT_TRUE), E_FAIL);
  VARIANT number = LongValue(1);
  EXPECT_EQ(pane->GetUserControl(number, VARIANT_FALSE, &value), E_FAIL);
  BSTR name = nullptr;
  EXPECT_EQ(pane->get_Name(&name), E_FAIL);
  // On failure the out BSTR is left null, so the caller has nothing to free.
  EXPECT_EQ(name, nullptr);
  // Late bound, as VBA calls it: the same error with its text.
  ComPtr<IDispatch> dispatch = pane.Query<IDispatch>();
  DISPID id = 0;
  LPOLESTR member = const_cast<LPOLESTR>(L"Handle");
  // The name is resolved through the pane's IDispatch, as a late-bound VBA call would do it.
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &member, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  // Through Invoke, the E_FAIL turns into DISP_E_EXCEPTION, and the text travels in EXCEPINFO.
  EXPECT_EQ(dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, &exception, nullptr),
            DISP_E_EXCEPTION);
  EXPECT_STREQ(exception.bstrDescription, L"The task pane has been removed.");
  // The three EXCEPINFO strings are freed. SysFreeString accepts null, so fields the callee left
  // empty need no check.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
}

}  // namespace
