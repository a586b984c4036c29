// XML elements: linking, path lookup and the indented writer.
#include "framework/XmlNode.h"

#include "framework/XmlArena.h"
#include "framework/cFrameworkUtils.h"
#include "framework/cStream.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {
// Each node is preceded by its arena's address (null for the heap), in a word padded to keep the node aligned.
constexpr size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(XmlArena*));

void* Place(void* block, XmlArena* arena) {
    std::memcpy(block, &arena, sizeof arena);
    return static_cast<std::byte*>(block) + kHeader;
}
} // namespace

// Out of line: inlined, the compiler pairs the malloc inside with delete expressions and warns.
[[gnu::noinline]] void* XmlNode::operator new(size_t size) {
    void* block = std::malloc(size + kHeader);
    if (!block)
        throw std::bad_alloc();
    return Place(block, nullptr);
}

void* XmlNode::operator new(size_t size, XmlArena& arena) {
    return Place(arena.Allocate(size + kHeader), &arena);
}

void XmlNode::operator delete(void* node) {
    if (!node)
        return;
    std::byte* block = static_cast<std::byte*>(node) - kHeader;
    XmlArena* arena;
    std::memcpy(&arena, block, sizeof arena);
    if (arena)
        arena->Release();
    else
        std::free(block);
}

void XmlNode::operator delete(void* node, XmlArena&) {
    operator delete(node);
}

XmlNode::XmlNode(const std::string& nodeName) : name(nodeName) {
}

XmlNode::~XmlNode() {
    DeleteChildren();
}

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

void XmlNode::Append(XmlNode*& head, XmlNode*& tail, XmlNode* node) {
    if (!head)
        head = node;
    else {
        tail->next = node;
        node->previous = tail;
    }
    tail = node;
}

void XmlNode::DestroyList(XmlNode*& head, XmlNode*& tail) {
    XmlNode* pending = head;
    head = tail = nullptr;
    while (pending) {
        XmlNode* node = pending;
        pending = node->next;
        // The node's own lists join the pending ones before it goes, so no destructor recurses however deep the
        // tree is.
        if (node->firstAttribute) {
            node->lastAttribute_->next = pending;
            pending = node->firstAttribute;
        }
        if (node->firstChild) {
            node->lastChild_->next = pending;
            pending = node->firstChild;
        }
        node->firstChild = node->lastChild_ = node->firstAttribute = node->lastAttribute_ = nullptr;
        node->next = node->previous = node->parent = nullptr;
        delete node;
    }
}

XmlNode* XmlNode::AddChild(XmlNode* node) {
    if (!node || node == this)
        return node;
    if (node->parent)
        Unlink(node->parent->firstChild, node->parent->lastChild_, node);
    Append(firstChild, lastChild_, node);
    node->parent = this;
    return node;
}

XmlNode* XmlNode::AddAttribute(const std::string& attributeName) {
    return AdoptAttribute(new XmlNode(attributeName));
}

XmlNode* XmlNode::AdoptAttribute(XmlNode* attribute) {
    Append(firstAttribute, lastAttribute_, attribute);
    attribute->parent = this;
    return attribute;
}

XmlNode* XmlNode::FindAttribute(const std::string& attributeName) const {
    for (XmlNode* attribute = firstAttribute; attribute; attribute = attribute->next) {
        if (attribute->name == attributeName)
            return attribute;
    }
    return nullptr;
}

XmlNode* XmlNode::FindChildByPath(const std::string& path) const {
    if (path.empty())
        return firstChild;
    const size_t split = path.find('\\');
    const std::string head = path.substr(0, split);
    const std::string rest = split == std::string::npos ? std::string() : path.substr(split + 1);
    for (XmlNode* child = firstChild; child; child = child->next) {
        if (child->name == head)
            return rest.empty() ? child : child->FindChildByPath(rest);
    }
    return nullptr;
}

XmlNode* XmlNode::AddChildByPath(const std::string& path) {
    const size_t split = path.find('\\');
    const std::string head = path.substr(0, split);
    const std::string rest = split == std::string::npos ? std::string() : path.substr(split + 1);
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
    DestroyList(firstAttribute, lastAttribute_);
}

void XmlNode::Swap(XmlNode& other) {
    std::swap(name, other.name);
    std::swap(text, other.text);
    std::swap(firstChild, other.firstChild);
    std::swap(firstAttribute, other.firstAttribute);
    std::swap(lastChild_, other.lastChild_);
    std::swap(lastAttribute_, other.lastAttribute_);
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
    if (!text.empty())
        stream.Write(text.data(), static_cast<uint32_t>(text.size()));
}
} // namespace

void XmlNode::Write(cStream& stream, const std::string& indent) const {
    std::string part = indent + "<" + name;
    for (XmlNode* attribute = firstAttribute; attribute; attribute = attribute->next)
        part += " " + attribute->name + "=\"" + EscapeXml(attribute->text) + "\"";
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

std::string GetXmlAttribute(const XmlNode* node, const std::string& attributeName, const std::string& defaultValue) {
    const XmlNode* attribute = node ? node->FindAttribute(attributeName) : nullptr;
    return attribute ? attribute->text : defaultValue;
}

std::u16string GetXmlAttributeWide(const XmlNode* node, const std::string& attributeName,
                                   const std::u16string& defaultValue) {
    const XmlNode* attribute = node ? node->FindAttribute(attributeName) : nullptr;
    return attribute ? Utf8ToWideString(attribute->text) : defaultValue;
}

std::string EscapeXml(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '\n':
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
