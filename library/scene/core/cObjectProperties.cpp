// Object properties by name and the enabled switch.
#include "scene/core/cObjectProperties.h"

#include "framework/cFrameworkUtils.h"
#include "scene/core/cGameObject.h"

void cObjectProperties::SetEnabled(bool flag) {
    // The flag is written and the owner is told, even when the value is unchanged.
    enabled = flag;
    // A properties object without an owner only stores the flag.
    if (owner)
        owner->OnEnabledChanged();
}

void cObjectProperties::SetProperty(const std::string& name, const std::string& text) {
    map.SetTextValue(name, text);
}

void cObjectProperties::SetPropertyWide(const std::string& name, const std::u16string& text) {
    // The wide text is converted to UTF-8 and stored as an ordinary text property.
    SetProperty(name, WideToUtf8String(text));
}

std::string cObjectProperties::GetProperty(const std::string& name) const {
    std::string text;
    // The text starts out empty and stays empty when the map holds no text for the name.
    map.GetText(name, text);
    return text;
}
