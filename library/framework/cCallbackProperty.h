// A property whose text goes to the owner's setter and comes from its getter; either may be absent.
#pragma once

#include "framework/cProperty.h"

template <class Owner, class Setter, class Getter> class cCallbackProperty final : public cProperty {
public:
    cCallbackProperty(Owner* owner, Setter setter, Getter getter) : owner_(owner), setter_(setter), getter_(getter) {}

    bool SetValue(const void*, size_t) override { return false; }
    void SetText(const std::string& text) override {
        property_detail::CallSetter<const std::string&>(owner_, setter_, text);
    }
    bool GetValue(void*, size_t) override { return false; }
    void GetText(std::string& text) override { property_detail::CallGetter(owner_, getter_, text); }

private:
    Owner* owner_;
    Setter setter_;
    Getter getter_;
};
