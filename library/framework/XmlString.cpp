// Owned and borrowed node strings.
#include "framework/XmlString.h"

#include <cstring>
#include <ostream>
#include <stdexcept>
#include <utility>

void XmlString::Assign(std::string_view text) {
    if (text.size() > UINT32_MAX)
        throw std::length_error("XmlString: text longer than 4 GiB");
    if (text.empty()) {
        Free();
        data_ = "";
        size_ = 0;
        return;
    }
    // Copied before the old bytes go: the text may be a part of them.
    char* bytes = new char[text.size() + 1];
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = 0;
    Free();
    data_ = bytes;
    size_ = static_cast<uint32_t>(text.size());
    owned_ = true;
}

void XmlString::Release() {
    delete[] data_;
    data_ = "";
    size_ = 0;
    owned_ = false;
}

void XmlString::swap(XmlString& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(owned_, other.owned_);
}

std::ostream& operator<<(std::ostream& stream, const XmlString& text) {
    return stream << text.view();
}
