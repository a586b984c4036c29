// Float member property.
#include "framework/cFloatProperty.h"

#include "framework/cFrameworkUtils.h"

#include <cfloat>
#include <cmath>
#include <cstring>

// StringToDouble parses in the C locale. For example, "1e39" exceeds FLT_MAX (about 3.4e38) and
// becomes +INFINITY, while "1e-50" narrows to 0.
float cFloatProperty::TextToFloat(const std::string& text) {
    double value = StringToDouble(text.c_str());
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(value);
}

bool cFloatProperty::SetValue(const void* value, size_t size) {
    if (!member_ || !value || size != sizeof(float))
        return false;
    // The bytes are copied as they stand, so any float bit pattern, NaN included, is stored
    // unchecked.
    std::memcpy(member_, value, sizeof(float));
    return true;
}

void cFloatProperty::SetText(const std::string& text) {
    if (member_)
        *member_ = TextToFloat(text);
}

bool cFloatProperty::GetValue(void* value, size_t size) {
    if (!member_ || !value || size != sizeof(float))
        return false;
    std::memcpy(value, member_, sizeof(float));
    return true;
}

void cFloatProperty::GetText(std::string& text) {
    if (member_)
        FloatToString(*member_, text);
}
