// XML elements: linking, path lookup and the indented writer.
#include "framework/XmlNode.h"

#include "framework/XmlArena.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cStream.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

void* XmlNode::operator new(size_t size) {
    return ::operator new(size);
}

// Reads arena_ before running the destructor because the destructor ends the node's lifetime. An
// arena node's memory is never freed on its own: dropping its reference is all that happens, and
// the arena's last Release frees the blocks.
void XmlNode::operator delete(XmlNode* node, std::destroying_delete_t) {
    XmlArena* arena = node->arena_;
    node->~XmlNode();
    if (arena)
        arena->Release();
    else
        ::operator delete(node);
}

void XmlNode::operator delete(void* node) {
    ::operator delete(node);
}

// Runs only when a constructor throws inside new (arena). It gives back the reference that
// Allocate took, and the bytes stay unused in the block.
void XmlNode::operator delete(void*, XmlArena& arena) {
    arena.Release();
}

XmlNode::~XmlNode() {
    DeleteChildren();
}

// A node with no previous link moves head only if it is the head, and the same holds for the tail,
// so a node outside this list leaves both ends alone.
void XmlNode::Unlink(XmlNode*& head, XmlNode*& tail, XmlNode* node) {
    if (node->previous)
        node->previous->next = node->next;
    else if (head == node)
        head = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else if (tail == node)
        tail = node->previous;
    node->next = node->previous = nullptr;
}

void XmlNode::DestroyList(XmlNode*& head, XmlNode*& tail) {
    XmlNode* pending = head;
    // The ends are cleared first, so the list already reads as empty while its nodes are being
    // destroyed.
    head = tail = nullptr;
    while (pending) {
        XmlNode* node = pending;
        pending = node->next;
        // The node's own lists join the pending ones before it goes, so no destructor recurses however deep the
        // tree is.
        if (node->firstAttribute) {
            XmlNode* lastAttribute = node->firstAttribute;
            while (lastAttribute->next)
                lastAttribute = lastAttribute->next;
            lastAttribute->next = pending;
            pending = node->firstAttribute;
        }
        if (node->firstChild) {
            node->lastChild_->next = pending;
            pending = node->firstChild;
        }
        // Clearing the lists means the node's destructor finds nothing to destroy, so the delete
        // below never recurses.
        node->firstChild = node->lastChild_ = node->firstAttribute = nullptr;
        node->next = node->previous = node->parent = nullptr;
        delete node;
    }
}

XmlNode* XmlNode::AddChild(XmlNode* node) {
    // A node that is already a child of this one is unlinked and appended again, so it moves to
    // the end of the list.
    if (!node || node == this)
        return node;
    if (node->parent)
        Unlink(node->parent->firstChild, node->parent->lastChild_, node);
    Append(firstChild, lastChild_, node);
    node->parent = this;
    return node;
}

XmlNode* XmlNode::AddAttribute(std::string_view attributeName) {
    // Elements carry few attributes: the list is walked rather than a tail kept in every node.
    XmlNode* last = firstAttribute;
    while (last && last->next)
        last = last->next;
    return AdoptAttribute(new XmlNode(attributeName), last);
}

XmlNode* XmlNode::FindAttribute(std::string_view attributeName) const {
    for (XmlNode* attribute = firstAttribute; attribute; attribute = attribute->next) {
        if (attribute->name == attributeName)
            return attribute;
    }
    return nullptr;
}

XmlNode* XmlNode::FindChildByPath(std::string_view path) const {
    if (path.empty())
        return firstChild;
    // With "a\b", head is "a" and rest is "b". With "a\", rest is empty and the child "a" is
    // returned.
    const size_t split = path.find('\\');
    const std::string_view head = path.substr(0, split);
    const std::string_view rest = split == std::string_view::npos ? std::string_view() : path.substr(split + 1);
    // Only the first child named head is searched further: if it lacks the rest of the path, the
    // result is null even when a later sibling of the same name has it.
    for (XmlNode* child = firstChild; child; child = child->next) {
        if (child->name == head)
            return rest.empty() ? child : child->FindChildByPath(rest);
    }
    return nullptr;
}

XmlNode* XmlNode::AddChildByPath(std::string_view path) {
    const size_t split = path.find('\\');
    const std::string_view head = path.substr(0, split);
    const std::string_view rest = split == std::string_view::npos ? std::string_view() : path.substr(split + 1);
    // A single name skips the search, so "a" always adds a new child. "a\b" reuses an existing "a"
    // and adds a new "b" under it, and with no "a" it makes both.
    if (!rest.empty()) {
        for (XmlNode* child = firstChild; child; child = child->next) {
            if (child->name == head)
                return child->AddChildByPath(rest);
        }
    }
    XmlNode* made = AddChild(std::make_unique<XmlNode>(head));
    return rest.empty() ? made : made->AddChildByPath(rest);
}

void XmlNode::DeleteChildren() {
    DestroyList(firstChild, lastChild_);
    // Attributes keep no tail pointer, so DestroyList clears a local one instead.
    XmlNode* noTail = nullptr;
    DestroyList(firstAttribute, noTail);
}

void XmlNode::Swap(XmlNode& other) {
    // Borrowed bytes stay valid only while a node of their arena holds it: the strings own theirs before moving.
    name.Own();
    text.Own();
    other.name.Own();
    other.text.Own();
    name.swap(other.name);
    text.swap(other.text);
    std::swap(firstChild, other.firstChild);
    std::swap(firstAttribute, other.firstAttribute);
    std::swap(lastChild_, other.lastChild_);
    // Parent links are reset on both sides because the lists have changed owners.
    for (XmlNode* node = firstChild; node; node = node->next)
        node->parent = this;
    for (XmlNode* node = firstAttribute; node; node = node->next)
        node->parent = this;
    for (XmlNode* node = other.firstChild; node; node = node->next)
        node->parent = &other;
    for (XmlNode* node = other.firstAttribute; node; node = node->next)
        node->parent = &other;
}

int XmlNode::GetChildCount() const {
    int count = 0;
    for (XmlNode* node = firstChild; node; node = node->next)
        ++count;
    return count;
}

int XmlNode::GetAttributeCount() const {
    int count = 0;
    for (XmlNode* node = firstAttribute; node; node = node->next)
        ++count;
    return count;
}

namespace {
void Put(cStream& stream, const std::string& text) {
    // Empty strings are never written to the stream.
    if (!text.empty())
        stream.Write(text.data(), static_cast<uint32_t>(text.size()));
}
} // namespace

// An element a with attribute x="1" and one child b writes as `<a x="1">`, then a line with a tab
// and `<b/>`, then a line with `</a>`. Text-only elements stay on one line as `<a>t</a>`.
void XmlNode::Write(cStream& stream, const std::string& indent) const {
    std::string part = indent + "<" + name;
    for (XmlNode* attribute = firstAttribute; attribute; attribute = attribute->next)
        part += " " + attribute->name + "=\"" + EscapeXml(attribute->text) + "\"";
    // With neither children nor text, the element closes itself, even when it has attributes.
    if (!firstChild && text.empty()) {
        Put(stream, part + "/>");
        return;
    }
    Put(stream, part + ">" + EscapeXml(text));
    const std::string childIndent = indent + "\t";
    for (XmlNode* child = firstChild; child; child = child->next) {
        Put(stream, "\n");
        child->Write(stream, childIndent);
    }
    Put(stream, firstChild ? "\n" + indent + "</" + name + ">" : "</" + name + ">");
}

std::string GetXmlAttribute(const XmlNode* node, std::string_view attributeName, const std::string& defaultValue) {
    const XmlNode* attribute = node ? node->FindAttribute(attributeName) : nullptr;
    // An attribute that exists but has empty text yields "", not the default.
    return attribute ? attribute->text.str() : defaultValue;
}

std::u16string GetXmlAttributeWide(const XmlNode* node, std::string_view attributeName,
                                   const std::u16string& defaultValue) {
    const XmlNode* attribute = node ? node->FindAttribute(attributeName) : nullptr;
    return attribute ? Utf8ToWideString(attribute->text) : defaultValue;
}

std::string EscapeXml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '\n':
            // "a\r\nb" becomes "a&#xD;&#xA;b": the carriage return is dropped and the line feed
            // writes both character references.
            escaped += "&#xD;&#xA;";
            break;
        case '\r':
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}
