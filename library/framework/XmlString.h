// The narrow string of an XML node (its name or its text): a pointer and a length, the bytes either owned or
// borrowed from the memory of the document the node was read from.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class XmlString {
public:
    XmlString() = default;
    explicit XmlString(std::string_view text) {
        if (!text.empty())
            Assign(text);
    }
    explicit XmlString(const char* text) : XmlString(std::string_view(text)) {}
    explicit XmlString(const std::string& text) : XmlString(std::string_view(text)) {}
    // Copies and moves always own their bytes: a borrowed string stays with the node whose arena holds its bytes.
    XmlString(const XmlString& other) { Assign(other.view()); }
    XmlString& operator=(const XmlString& other) {
        Assign(other.view());
        return *this;
    }
    XmlString& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    XmlString& operator=(const char* text) { return *this = std::string_view(text); }
    XmlString& operator=(const std::string& text) { return *this = std::string_view(text); }
    ~XmlString() { Free(); }

    // Takes the bytes into memory of its own (a borrowed string about to leave its node).
    void Own() {
        if (!owned_ && size_ > 0)
            Assign(view());
    }
    void swap(XmlString& other) noexcept;

    const char* c_str() const { return data_; }
    const char* data() const { return data_; }
    size_t size() const { return size_; }
    size_t length() const { return size_; }
    bool empty() const { return size_ == 0; }
    char operator[](size_t index) const { return data_[index]; }
    std::string_view view() const { return {data_, size_}; }
    std::string str() const { return std::string(data_, size_); }
    operator std::string() const { return str(); }
    operator std::string_view() const { return view(); }

    friend bool operator==(const XmlString& a, const XmlString& b) { return a.view() == b.view(); }
    friend bool operator==(const XmlString& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const XmlString& a, const char* b) { return a.view() == std::string_view(b); }
    friend bool operator==(const XmlString& a, const std::string& b) { return a.view() == std::string_view(b); }
    friend std::string operator+(const XmlString& a, std::string_view b) { return a.str().append(b); }
    friend std::string operator+(std::string_view a, const XmlString& b) { return std::string(a).append(b.view()); }
    friend std::string operator+(const std::string& a, const XmlString& b) { return std::string(a).append(b.view()); }
    friend std::string operator+(const char* a, const XmlString& b) { return std::string(a).append(b.view()); }

private:
    friend class Xml;
    friend class XmlNodeMaker;
    // Points at size bytes that stay valid, and end in a NUL, for as long as this string's node lives: bytes in
    // the node's own arena.
    void Borrow(const char* data, uint32_t size) {
        Free();
        data_ = size > 0 ? data : "";
        size_ = size;
    }
    void Assign(std::string_view text);
    void Free() {
        if (owned_)
            Release();
    }
    void Release();

    const char* data_ = "";
    uint32_t size_ = 0;
    bool owned_ = false;
};

std::ostream& operator<<(std::ostream& stream, const XmlString& text);
