/*
 * Loads a customUI ribbon document with MSXML and walks it once, recording what it finds in a
 * RibbonXml. CheckRibbonXml parses the text and checks the root's name and namespace. It then
 * hands the root to Checker, which recurses over child elements in document order. For each
 * element, Checker tests the namespace and the placement against the allowed-children table,
 * collects the attributes and callback attributes, and enforces the id rules, stopping at the
 * first fault with the reason in error. Callback and Attribute search the collected lists
 * afterwards.
 */
#include "tests/double/ribbon_xml.h"

#include <windows.h>
#include <msxml2.h>

#include <map>
#include <set>

#include "frame/com_ptr.h"

namespace tdl::office {

namespace {

// Only these two URIs are accepted on the root, and every element below must then use the same one
// as the root.
constexpr std::u16string_view kNamespaces[] = {u"http://schemas.microsoft.com/office/2006/01/customui",
                                               u"http://schemas.microsoft.com/office/2009/07/customui"};

// Where each element may stand: its parent's name -> the children it allows. The children of
// backstage and contextMenus are not checked.
const std::map<std::u16string, std::set<std::u16string>>& AllowedChildren() {
  // The group and menu control sets are shared by several parents, so each is built once and
  // copied into the table below.
  static const std::set<std::u16string> group_controls = {
      u"button",  u"toggleButton", u"checkBox",     u"editBox",   u"comboBox",  u"dropDown",
      u"gallery", u"menu",         u"splitButton",  u"labelControl", u"box",    u"buttonGroup",
      u"separator", u"dynamicMenu", u"control"};
  static const std::set<std::u16string> menu_controls = {u"button",      u"toggleButton", u"checkBox",
                                                         u"menu",        u"splitButton",  u"gallery",
                                                         u"dynamicMenu", u"menuSeparator", u"control"};
  // Because the map is a function-local static, the lambda runs only on the first call.
  static const std::map<std::u16string, std::set<std::u16string>> allowed = [] {
    std::map<std::u16string, std::set<std::u16string>> m = {
        {u"customUI", {u"commands", u"ribbon", u"backstage", u"contextMenus"}},
        {u"commands", {u"command"}},
        {u"ribbon", {u"officeMenu", u"qat", u"tabs", u"contextualTabs"}},
        {u"tabs", {u"tab"}},
        {u"contextualTabs", {u"tabSet"}},
        {u"tabSet", {u"tab"}},
        {u"tab", {u"group"}},
        {u"qat", {u"sharedControls", u"documentControls"}},
        {u"sharedControls", {u"control", u"button", u"separator"}},
        {u"documentControls", {u"control", u"button", u"separator"}},
        {u"splitButton", {u"button", u"toggleButton", u"menu"}},
        {u"buttonGroup", {u"button", u"toggleButton", u"gallery", u"menu", u"splitButton", u"dynamicMenu", u"control"}},
        {u"dialogBoxLauncher", {u"button"}},
        {u"comboBox", {u"item"}},
        {u"dropDown", {u"item", u"button"}},
        {u"gallery", {u"item", u"button"}},
    };
    // group takes every group control plus dialogBoxLauncher, box takes the same controls without
    // it, and menu and officeMenu share the menu set.
    m[u"group"] = group_controls;
    m[u"group"].insert(u"dialogBoxLauncher");
    m[u"box"] = group_controls;
    m[u"menu"] = menu_controls;
    m[u"officeMenu"] = menu_controls;
    return m;
  }();
  return allowed;
}

// Elements that must carry exactly one of id, idMso, idQ (the others may carry at most one).
bool NeedsId(const std::u16string& element) {
  // Elements not listed, such as separator or box, pass without an id but still fail if they carry
  // two.
  static const std::set<std::u16string> needs = {u"tab",      u"group",       u"button",      u"toggleButton",
                                                 u"checkBox", u"editBox",     u"comboBox",    u"dropDown",
                                                 u"gallery",  u"menu",        u"splitButton", u"labelControl",
                                                 u"dynamicMenu", u"item",     u"tabSet",      u"command"};
  return needs.count(element) != 0;
}

bool IsCallback(const std::u16string& attribute) {
  // rfind with position 0 is a prefix test, so getLabel and onAction count as callbacks, as does
  // exactly loadImage; id attributes are tested before this is reached.
  return attribute.rfind(u"on", 0) == 0 || attribute.rfind(u"get", 0) == 0 || attribute == u"loadImage";
}

std::u16string Text(BSTR text) {
  return text == nullptr ? std::u16string() : std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
}

// An element's local name and namespace.
struct ElementName {
  std::u16string name;
  std::u16string name_space;
};
template <typename Node>
ElementName NameOf(Node* node) {
  BSTR base = nullptr;
  // The BSTRs start null, so a getter that writes nothing yields empty text, and SysFreeString
  // accepts null.
  node->get_baseName(&base);
  BSTR uri = nullptr;
  node->get_namespaceURI(&uri);
  ElementName out{Text(base), Text(uri)};
  SysFreeString(base);
  SysFreeString(uri);
  return out;
}

class Checker {
 public:
  explicit Checker(RibbonXml& out) : out_(out) {}

  // Returns false (with the reason in out_.error) at the first fault.
  bool Element(IXMLDOMNode* node, const std::u16string& parent) {
    const auto [name, name_space] = NameOf(node);
    // Comparing against the root's namespace, rather than either known one, rejects a document
    // that mixes the 2006 and 2009 namespaces.
    if (name_space != out_.name_space) return Fail(u"element " + name + u" is outside the customUI namespace");
    // The root comes with an empty parent and skips the placement check; a parent missing from the
    // table, such as button, allows no children at all.
    if (!parent.empty()) {
      const auto rule = AllowedChildren().find(parent);
      if (rule == AllowedChildren().end() || rule->second.count(name) == 0) {
        return Fail(u"element " + name + u" is not allowed in " + parent);
      }
    }
    // The name is recorded before the attribute checks, so an element that then fails still
    // appears in elements.
    out_.elements.push_back(name);
    RibbonXml::Attributes attributes{name, {}};
    ComPtr<IXMLDOMNamedNodeMap> map;
    node->get_attributes(map.Out());
    long count = 0;
    if (map) map->get_length(&count);
    std::u16string id;
    int ids = 0;
    std::vector<std::pair<std::u16string, std::u16string>> callbacks;
    for (long i = 0; i < count; ++i) {
      ComPtr<IXMLDOMNode> attribute;
      map->get_item(i, attribute.Out());
      if (!attribute) continue;  // Wine counts namespace declarations it does not hand out
      BSTR attribute_name = nullptr;
      attribute->get_nodeName(&attribute_name);
      const std::u16string key = Text(attribute_name);
      SysFreeString(attribute_name);
      VARIANT value;
      VariantInit(&value);
      attribute->get_nodeValue(&value);
      const std::u16string text = V_VT(&value) == VT_BSTR ? Text(V_BSTR(&value)) : std::u16string();
      VariantClear(&value);
      // Namespace declarations are skipped only after they are read, so they never reach values or
      // the id and callback checks.
      if (key == u"xmlns" || key.rfind(u"xmlns:", 0) == 0) continue;
      attributes.values.emplace_back(key, text);
      // Only id must be non-empty and unique; idMso and idQ are counted but may repeat. With
      // exactly one of the three, id holds its value for the callback records.
      if (key == u"id" || key == u"idMso" || key == u"idQ") {
        ++ids;
        if (key == u"id") {
          if (text.empty()) return Fail(u"an empty id on " + name);
          // seen_ids_ lives in the Checker, so uniqueness spans the whole document, not just one
          // parent.
          if (!seen_ids_.insert(text).second) return Fail(u"the id " + text + u" is used twice");
        }
        id = text;
      } else if (IsCallback(key)) {
        if (text.empty()) return Fail(u"an empty callback " + key + u" on " + name);
        callbacks.emplace_back(key, text);
      }
    }
    // For example, a button with both id and idMso counts 2 and fails, and a button with neither
    // counts 0 and fails.
    if (ids > 1 || (ids == 0 && NeedsId(name))) return Fail(u"element " + name + u" needs exactly one of id, idMso, idQ");
    // Callbacks are added only after the element passes its id check, while those of earlier
    // elements stay even if a later element fails.
    for (auto& [attribute, callback] : callbacks) out_.callbacks.push_back({name, id, attribute, callback});
    out_.attributes.push_back(std::move(attributes));
    // These elements' own attributes are still recorded, but their subtrees are neither checked
    // nor listed.
    if (name == u"backstage" || name == u"contextMenus") return true;
    ComPtr<IXMLDOMNodeList> children;
    node->get_childNodes(children.Out());
    long length = 0;
    // A child list that cannot be obtained is treated as no children.
    if (children) children->get_length(&length);
    for (long i = 0; i < length; ++i) {
      ComPtr<IXMLDOMNode> child;
      children->get_item(i, child.Out());
      if (!child) continue;
      DOMNodeType type = NODE_INVALID;
      child->get_nodeType(&type);
      // Recursion stops at the first failing descendant; node types other than element and text,
      // such as comments, are passed over.
      if (type == NODE_ELEMENT && !Element(child.Get(), name)) return false;
      if (type == NODE_TEXT) return Fail(u"text inside " + name);
    }
    return true;
  }

  // Always returns false, so callers can return Fail(...) directly.
  bool Fail(std::u16string reason) {
    out_.error = std::move(reason);
    return false;
  }

 private:
  RibbonXml& out_;
  std::set<std::u16string> seen_ids_;
};

}  // namespace

const RibbonCallback* RibbonXml::Callback(std::u16string_view id, std::u16string_view attribute) const {
  for (const RibbonCallback& c : callbacks) {
    // The first match in document order wins, and an element without an id records an empty id, so
    // an empty id finds the first such callback.
    if (c.id == id && c.attribute == attribute) return &c;
  }
  return nullptr;
}

std::u16string RibbonXml::Attribute(std::u16string_view id, std::u16string_view attribute) const {
  for (const Attributes& element : attributes) {
    bool match = false;
    // Matching uses only the id attribute, so an element named by idMso or idQ is never found; if
    // the match lacks the attribute, the result is empty.
    for (const auto& [key, value] : element.values) match = match || (key == u"id" && value == id);
    if (!match) continue;
    for (const auto& [key, value] : element.values) {
      if (key == attribute) return value;
    }
  }
  return {};
}

// out.text keeps a copy of the input in every case, and each early return leaves valid false with
// error set.
RibbonXml CheckRibbonXml(std::u16string_view xml) {
  RibbonXml out;
  out.text = std::u16string(xml);
  CLSID clsid{};
  ComPtr<IXMLDOMDocument> document;
  if (FAILED(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument, document.OutVoid()))) {
    out.error = u"MSXML is not available";
    return out;
  }
  // Synchronous loading makes loadXML finish before it returns, and the parse does not validate
  // against any schema.
  document->put_async(VARIANT_FALSE);
  document->put_validateOnParse(VARIANT_FALSE);
  BSTR text = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(out.text.data()), static_cast<UINT>(out.text.size()));
  VARIANT_BOOL loaded = VARIANT_FALSE;
  document->loadXML(text, &loaded);
  SysFreeString(text);
  // loaded stays false when loadXML itself fails as well, so that case also takes this path.
  if (loaded == VARIANT_FALSE) {
    ComPtr<IXMLDOMParseError> error;
    document->get_parseError(error.Out());
    BSTR reason = nullptr;
    if (error) error->get_reason(&reason);
    out.error = u"the document does not parse: " + Text(reason);
    SysFreeString(reason);
    return out;
  }
  ComPtr<IXMLDOMElement> root;
  document->get_documentElement(root.Out());
  if (!root) {
    out.error = u"the document is empty";
    return out;
  }
  const ElementName root_name = NameOf(root.Get());
  out.name_space = root_name.name_space;
  bool known = false;
  for (std::u16string_view n : kNamespaces) known = known || n == out.name_space;
  if (root_name.name != u"customUI" || !known) {
    out.error = u"the root is not customUI in the customUI namespace";
    return out;
  }
  Checker checker(out);
  ComPtr<IXMLDOMNode> node;
  root->QueryInterface(IID_IXMLDOMNode, node.OutVoid());
  // valid is true only if the root yields a node and the whole tree passes.
  out.valid = node && checker.Element(node.Get(), u"");
  return out;
}

}  // namespace tdl::office
