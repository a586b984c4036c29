// Matrix property.
#include "framework/cMatrixProperty.h"

#include "framework/MathUtils.h"
#include "framework/cFrameworkUtils.h"

#include <cstring>

// Only an exact block of sixteen floats (64 bytes) is accepted, so a block of just the twelve
// values that the text form carries is refused.
bool cMatrixProperty::SetValue(const void* value, size_t size) {
    if (!member_ || !value || size != sizeof(member_->m))
        return false;
    std::memcpy(member_->m, value, sizeof(member_->m));
    return true;
}

void cMatrixProperty::SetText(const std::string& text) {
    if (member_)
        ParseMatrix12(text.c_str(), *member_);
}

bool cMatrixProperty::GetValue(void* value, size_t size) {
    if (!member_ || !value || size != sizeof(member_->m))
        return false;
    std::memcpy(value, member_->m, sizeof(member_->m));
    return true;
}

// Emits rows 0 to 3, columns 0 to 2, as twelve numbers; the fourth column never appears. With no
// member, text keeps its old value.
void cMatrixProperty::GetText(std::string& text) {
    if (!member_)
        return;
    std::string out, number;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            FloatToString(member_->m[row][column], number);
            // A blank goes before every number except the first, so there is no leading or
            // trailing blank.
            if (!out.empty())
                out += ' ';
            out += number;
        }
    }
    text = out;
}
