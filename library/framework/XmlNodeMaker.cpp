// Nodes and their strings in one arena.
#include "framework/XmlNodeMaker.h"

#include "framework/XmlArena.h"
#include "framework/XmlNode.h"

#include <cstring>
#include <stdexcept>

XmlNodeMaker::XmlNodeMaker() : arena_(XmlArena::Create()) {
}

XmlNodeMaker::~XmlNodeMaker() {
    arena_->Release();
}

XmlNode* XmlNodeMaker::Make(std::string_view name, std::string_view text) {
    if (name.size() > UINT32_MAX || text.size() > UINT32_MAX)
        throw std::length_error("XmlNodeMaker: text longer than 4 GiB");
    XmlNode* node = XmlNode::MakeIn(*arena_);
    // Each string is copied with a NUL after it; the node that borrows it holds the arena.
    for (auto [string, bytes] : {std::pair{&node->name, name}, std::pair{&node->text, text}}) {
        if (bytes.empty())
            continue;
        char* copy = arena_->AllocateBytes(bytes.size() + 1);
        std::memcpy(copy, bytes.data(), bytes.size());
        copy[bytes.size()] = 0;
        string->Borrow(copy, static_cast<uint32_t>(bytes.size()));
    }
    return node;
}

XmlNode* XmlNodeMaker::AddChild(XmlNode& parent, std::string_view name, std::string_view text) {
    return parent.AppendChild(Make(name, text));
}

XmlNode* XmlNodeMaker::AddAttribute(XmlNode& element, std::string_view name, std::string_view text) {
    // A reader adds an element's attributes one after another: the last one made is its tail, so a long list
    // (damaged data can claim one) is not walked again for every attribute.
    XmlNode* last = &element == tailOf_ && tail_ && !tail_->next ? tail_ : element.firstAttribute;
    while (last && last->next)
        last = last->next;
    tailOf_ = &element;
    tail_ = element.AdoptAttribute(Make(name, text), last);
    return tail_;
}
