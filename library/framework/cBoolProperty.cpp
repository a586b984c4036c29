// Bool member property.
#include "framework/cBoolProperty.h"

#include "framework/cFrameworkUtils.h"

bool cBoolProperty::SetValue(const void* value, size_t size) {
    if (!member_ || !value || size != 1)
        return false;
    // Read as a byte: a raw byte other than 0 or 1 copied into a bool would not be a valid bool.
    *member_ = *static_cast<const unsigned char*>(value) != 0;
    return true;
}

void cBoolProperty::SetText(const std::string& text) {
    if (member_)
        *member_ = IsTrueString(text);
}

bool cBoolProperty::GetValue(void* value, size_t size) {
    if (!member_ || !value || size != 1)
        return false;
    *static_cast<unsigned char*>(value) = *member_ ? 1 : 0;
    return true;
}

void cBoolProperty::GetText(std::string& text) {
    if (member_)
        text = BoolToString(*member_);
}
