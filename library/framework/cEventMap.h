// Hands each element of a list to the handler registered for its name (resource lists, glyph lists).
#pragma once

#include "framework/cDelegate.h"
#include "framework/cSharedPtr.h"

#include <map>
#include <string>

class XmlDocument;
class XmlNode;

class cEventMap {
public:
    // Binds the name to the delegate, releasing the one bound before. Handlers take an XmlNode*.
    void SetHandler(const std::string& name, const cSharedPtr<cDelegate>& handler);
    // Invokes the handler of the node's name with the node; names without a handler are skipped.
    void DispatchNode(XmlNode* node);
    // The node and each following sibling, in order.
    void DispatchNodes(XmlNode* first);
    // Each child of the document's root, in order.
    void DispatchChildren(XmlDocument& document);

private:
    std::map<std::string, cSharedPtr<cDelegate>> handlers_;
};
