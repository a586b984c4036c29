// Int member property.
#include "framework/cIntProperty.h"

#include "framework/cFrameworkUtils.h"

#include <cstring>

// A null member_ turns every accessor into a no-op: the setters write nothing and GetValue returns
// false.
bool cIntProperty::SetValue(const void* value, size_t size) {
    if (!member_ || !value || size != sizeof(int))
        return false;
    std::memcpy(member_, value, sizeof(int));
    return true;
}

void cIntProperty::SetText(const std::string& text) {
    if (member_)
        *member_ = StringToInt(text);
}

bool cIntProperty::GetValue(void* value, size_t size) {
    if (!member_ || !value || size != sizeof(int))
        return false;
    std::memcpy(value, member_, sizeof(int));
    return true;
}

// With a null member_, text keeps whatever it held before.
void cIntProperty::GetText(std::string& text) {
    if (member_)
        IntToStringInto(*member_, text);
}
