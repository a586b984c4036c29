// A property whose wide-text value goes through the owner's setter and getter; the property text is UTF-8.
#pragma once

#include "framework/cFrameworkUtils.h"
#include "framework/cProperty.h"

#include <string>

template <class Owner, class Setter, class Getter> class cWideTextCallbackProperty final : public cProperty {
public:
    cWideTextCallbackProperty(Owner* owner, Setter setter, Getter getter)
        : owner_(owner), setter_(setter), getter_(getter) {}

    // Binary access is refused; the value moves only as text.
    bool SetValue(const void*, size_t) override { return false; }
    // The UTF-8 text is converted to a u16string before the owner's setter receives it.
    void SetText(const std::string& text) override {
        property_detail::CallSetter<const std::u16string&>(owner_, setter_, Utf8ToWideString(text));
    }
    bool GetValue(void*, size_t) override { return false; }
    // The text is written only when the getter succeeds; otherwise it keeps whatever the caller
    // passed in.
    void GetText(std::string& text) override {
        std::u16string wide;
        if (property_detail::CallGetter(owner_, getter_, wide))
            WideToUtf8(wide, text);
    }

private:
    Owner* owner_;
    Setter setter_;
    Getter getter_;
};
