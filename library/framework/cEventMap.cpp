// Dispatching XML elements to handlers by name.
#include "framework/cEventMap.h"

#include "framework/XmlDocument.h"

void cEventMap::SetHandler(const std::string& name, const cSharedPtr<cDelegate>& handler) {
    handlers_[name] = handler;
}

void cEventMap::DispatchNode(XmlNode* node) {
    if (!node)
        return;
    auto found = handlers_.find(node->name);
    if (found == handlers_.end() || !found->second)
        return;
    // A copy keeps the delegate alive should the handler replace itself.
    cSharedPtr<cDelegate> handler = found->second;
    handler->Invoke(node);
}

void cEventMap::DispatchNodes(XmlNode* first) {
    for (XmlNode* node = first; node; node = node->next)
        DispatchNode(node);
}

void cEventMap::DispatchChildren(XmlDocument& document) {
    DispatchNodes(document.GetRoot().firstChild);
}
