// Reading flags from XML attributes for resource loaders.
#pragma once

class XmlNode;

// True when the attribute's value is exactly "1" or "true"; false for null.
bool NodeValueToBool(const XmlNode* attribute);
