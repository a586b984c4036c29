// Makes the nodes of a tree that a reader builds from data in one arena, their names and texts copied into it:
// one allocation per block of nodes instead of one per node and string.
#pragma once

#include <string_view>

class XmlArena;
class XmlNode;

class XmlNodeMaker {
public:
    XmlNodeMaker();
    XmlNodeMaker(const XmlNodeMaker&) = delete;
    XmlNodeMaker& operator=(const XmlNodeMaker&) = delete;
    // The nodes made keep the arena for as long as any of them lives.
    ~XmlNodeMaker();

    // A new element with that name and text, appended as the parent's last child.
    XmlNode* AddChild(XmlNode& parent, std::string_view name, std::string_view text);
    // A new attribute with that name and value, appended as the element's last attribute.
    XmlNode* AddAttribute(XmlNode& element, std::string_view name, std::string_view text);

private:
    XmlNode* Make(std::string_view name, std::string_view text);

    XmlArena* arena_;
    // The element given attributes last, and its last attribute.
    XmlNode* tailOf_ = nullptr;
    XmlNode* tail_ = nullptr;
};
