// One element (or one attribute) of an XML tree: name, text, and two owned, doubly linked lists of children
// and attributes in insertion order.
#pragma once

#include "framework/XmlArena.h"
#include "framework/XmlString.h"

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>

class cStream;

class XmlNode {
public:
    explicit XmlNode(std::string_view nodeName) : name(nodeName) {}
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;
    // Destroys the children and attributes; the node is not unlinked from its parent.
    virtual ~XmlNode();

    // Nodes live on the heap, or in the arena of the document they were parsed from; delete works for both.
    static void* operator new(size_t size);
    static void operator delete(XmlNode* node, std::destroying_delete_t);
    // For a constructor that throws.
    static void operator delete(void* node);

    // Appends node as the last child, first unlinking it from its old parent; this node owns it from then on.
    XmlNode* AddChild(XmlNode* node);
    XmlNode* AddChild(std::unique_ptr<XmlNode> node) { return AddChild(node.release()); }
    // A new attribute with empty text, appended as the last one; the caller sets its text.
    XmlNode* AddAttribute(std::string_view name);
    // The first attribute of exactly that name, or null.
    XmlNode* FindAttribute(std::string_view name) const;
    // The first child along a "\"-separated path of names (an empty path: the first child), or null.
    XmlNode* FindChildByPath(std::string_view path) const;
    // Walks existing children for the leading names and always makes a new element for the last name.
    XmlNode* AddChildByPath(std::string_view path);
    // Unlinks and destroys the children, then the attributes; name and text stay.
    void DeleteChildren();
    // Exchanges names, texts, children and attributes (the moved ones get their new parent); the two nodes'
    // own parent and sibling links stay. Names and texts take their bytes along into memory of their own.
    void Swap(XmlNode& other);
    int GetChildCount() const;
    int GetAttributeCount() const;
    // Writes the element as indented text (children one tab deeper, each on its own line).
    void Write(cStream& stream, const std::string& indent) const;

    // Read nodes borrow these bytes from their arena; any assignment makes the string own its bytes.
    XmlString name;
    XmlString text;
    XmlNode* parent = nullptr;
    XmlNode* next = nullptr;
    XmlNode* previous = nullptr;
    XmlNode* firstChild = nullptr;
    XmlNode* firstAttribute = nullptr;

private:
    friend class Xml;
    friend class XmlNodeMaker;
    // A node with empty name and text in the arena, holding one of its references.
    static XmlNode* MakeIn(XmlArena& arena) {
        XmlNode* node = new (arena) XmlNode(std::string_view());
        node->arena_ = &arena;
        return node;
    }
    static void* operator new(size_t size, XmlArena& arena) { return arena.Allocate(size); }
    static void operator delete(void* node, XmlArena& arena);
    // Appends a node that has no parent yet as the last child; returns it.
    XmlNode* AppendChild(XmlNode* node) {
        Append(firstChild, lastChild_, node);
        node->parent = this;
        return node;
    }
    // Appends attribute after last (null: as the first) and sets its parent; returns it.
    XmlNode* AdoptAttribute(XmlNode* attribute, XmlNode* last) {
        if (last) {
            last->next = attribute;
            attribute->previous = last;
        } else {
            firstAttribute = attribute;
        }
        attribute->parent = this;
        return attribute;
    }
    // Takes node out of the list from head to tail (either end moves when node was there).
    static void Unlink(XmlNode*& head, XmlNode*& tail, XmlNode* node);
    // Links node after tail; the tail pointer keeps appending constant-time for elements with many children.
    static void Append(XmlNode*& head, XmlNode*& tail, XmlNode* node) {
        if (!head) {
            head = node;
        } else {
            tail->next = node;
            node->previous = tail;
        }
        tail = node;
    }
    static void DestroyList(XmlNode*& head, XmlNode*& tail);

    XmlNode* lastChild_ = nullptr;
    // The arena the node was made in (it holds one of the arena's references), or null for the heap.
    XmlArena* arena_ = nullptr;
};

// The attribute's text, or the default when the element has no such attribute.
std::string GetXmlAttribute(const XmlNode* node, std::string_view name, const std::string& defaultValue);
// The same, decoded from UTF-8.
std::u16string GetXmlAttributeWide(const XmlNode* node, std::string_view name, const std::u16string& defaultValue);

// "&" as "&amp;", a line feed as "&#xD;&#xA;", carriage returns dropped, '"' as "&quot;".
std::string EscapeXml(std::string_view text);
