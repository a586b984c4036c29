// A property bound to an int member of its owner: text through atoi and "%i".
#pragma once

#include "framework/cProperty.h"

class cIntProperty final : public cProperty {
public:
    explicit cIntProperty(int* member) : member_(member) {}
    bool SetValue(const void* value, size_t size) override;
    void SetText(const std::string& text) override;
    bool GetValue(void* value, size_t size) override;
    void GetText(std::string& text) override;

private:
    int* member_;
};
