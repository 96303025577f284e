// The ribbon description that a COM add-in hands Office (IRibbonExtensibility::GetCustomUI), loaded
// with MSXML and checked as Office checks customUI before it shows anything of it:
//
// - the document parses, and its root is `customUI` in the 2006 or 2009 customUI namespace;
// - each element stands where customUI allows it (ribbon > tabs > tab > group > controls, ...);
// - each tab, group and control has exactly one of id, idMso and idQ, and no id is used twice.
//
// The callbacks the document names (attributes onLoad, loadImage, onAction, getLabel, ...) are
// listed with the element that names them, for the host to look up in the add-in by name.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>
#include <string_view>
#include <vector>

namespace tdl::office {

struct RibbonCallback {
  std::u16string element;    // "customUI", "button", ...
  std::u16string id;         // the element's id ("" for customUI)
  std::u16string attribute;  // "onAction", "onLoad", ...
  std::u16string name;       // the callback's name, e.g. "DoClick"
  // What the add-in's IDispatch answered for the name (the host looks it up); DISPID_UNKNOWN when
  // it has no member of that name.
  DISPID dispid = -1;
  bool Resolved() const { return dispid != -1; }
};

struct RibbonXml {
  std::u16string text;
  bool valid = false;
  std::u16string error;  // why the document is not valid customUI
  std::u16string name_space;
  std::vector<std::u16string> elements;  // every element's name, in document order
  std::vector<RibbonCallback> callbacks;
  // The attribute `attribute` of the element with id `id`, or nullptr.
  const RibbonCallback* Callback(std::u16string_view id, std::u16string_view attribute) const;
  // An attribute's value of the element with id `id` ("" when there is none).
  std::u16string Attribute(std::u16string_view id, std::u16string_view attribute) const;

  struct Attributes {
    std::u16string element;
    std::vector<std::pair<std::u16string, std::u16string>> values;
  };
  std::vector<Attributes> attributes;  // per element, in document order
};

// Loads and checks `xml` (MSXML must be present: Wine's msxml3).
RibbonXml CheckRibbonXml(std::u16string_view xml);

}  // namespace tdl::office
