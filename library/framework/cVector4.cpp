// Component-wise operations of four-component vectors.
#include "framework/cVector4.h"

#include <algorithm>

// The whole result is built before it is assigned, so out may be this or other.
cVector4& cVector4::Min(cVector4& out, const cVector4& other) const {
    out = {std::min(x, other.x), std::min(y, other.y), std::min(z, other.z), std::min(w, other.w)};
    return out;
}
