// A property bound to a float member of its owner: text through atof and "%f".
#pragma once

#include "framework/cProperty.h"

class cFloatProperty final : public cProperty {
public:
    explicit cFloatProperty(float* member) : member_(member) {}
    bool SetValue(const void* value, size_t size) override;
    void SetText(const std::string& text) override;
    bool GetValue(void* value, size_t size) override;
    void GetText(std::string& text) override;

    // atof narrowed to float; values beyond the float range become infinities instead of undefined results.
    static float TextToFloat(const std::string& text);

private:
    float* member_;
};
