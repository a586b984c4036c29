// Length, normalisation and angles of three-component vectors.
#include "framework/cVector3.h"

#include <algorithm>
#include <cmath>

float cVector3::Length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void cVector3::Normalize() {
    const float length = Length();
    if (length > 0.00001f) {
        x /= length;
        y /= length;
        z /= length;
    }
}

float cVector3::AngleBetween(const cVector3& other) const {
    // Rounding can push the cosine of nearly parallel vectors just past 1, where acos has no value.
    const float cosine = Dot(other) / (Length() * other.Length());
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}
