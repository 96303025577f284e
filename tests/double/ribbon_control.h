// The IRibbonControl that Office passes to a ribbon callback: the control's Id, its Tag and the
// Context (the window the ribbon belongs to).
#pragma once

#include <string>
#include <utility>

#include "office_interfaces.h"
#include "tests/double/dual_dispatch.h"
#include "tests/double/owned_variant.h"

namespace tdl::office {

// Exposes the same three properties both late bound, through the Members table, and through the
// IRibbonControl vtable getters, which call Get with the matching dispatch id.
class RibbonControl : public DualDispatchable<RibbonControl, IRibbonControl> {
 public:
  RibbonControl(std::u16string id, std::u16string tag, IDispatch* context)
      : id_(std::move(id)), tag_(std::move(tag)), context_(context) {
    // The control holds its own reference to the context for its whole life and releases it in the
    // destructor; a null context is allowed.
    if (context_ != nullptr) context_->AddRef();
  }
  ~RibbonControl() override {
    if (context_ != nullptr) context_->Release();
  }
  static const std::vector<Member<RibbonControl>>& Members() {
    using R = RibbonControl;
    static const std::vector<Member<R>> members = {
        {.name = u"Id", .id = 1, .get = &R::GetId},
        {.name = u"Context", .id = 2, .get = &R::GetContext},
        {.name = u"Tag", .id = 3, .get = &R::GetTag},
    };
    return members;
  }
  std::u16string_view TypeName() const override { return u"IRibbonControl"; }

  // The ids passed to Get must match the Members table, or the vtable and late-bound paths would
  // return different properties.
  HRESULT STDMETHODCALLTYPE get_Id(BSTR* out) override { return Get(1, out, TakeText); }
  HRESULT STDMETHODCALLTYPE get_Context(IDispatch** out) override { return Get(2, out, TakeObject); }
  HRESULT STDMETHODCALLTYPE get_Tag(BSTR* out) override { return Get(3, out, TakeText); }

 protected:
  std::u16string ExceptionSource() const override { return u"Microsoft Office"; }

 private:
  VARIANT GetId(const Arguments&) { return TextValue(id_); }
  // ObjectValue adds a reference for the caller, so handing out the context does not use up the
  // control's own reference; a null context comes back as a null object.
  VARIANT GetContext(const Arguments&) { return ObjectValue(context_); }
  VARIANT GetTag(const Arguments&) { return TextValue(tag_); }

  std::u16string id_;
  std::u16string tag_;
  IDispatch* context_;
};

}  // namespace tdl::office
