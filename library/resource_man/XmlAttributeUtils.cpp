// Flags from XML attributes.
#include "resource_man/XmlAttributeUtils.h"

#include "framework/XmlNode.h"

bool NodeValueToBool(const XmlNode* attribute) {
    // The match is exact and case-sensitive, so "True", "yes" or " 1" all give false.
    return attribute && (attribute->text == "1" || attribute->text == "true");
}
