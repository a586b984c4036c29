// Quaternion interpolation through the D3DX stand-in.
#include "framework/cQuaternion.h"

#include "platform/d3dx9/D3DXMath.h"

#include <bit>

// std::bit_cast needs both types to be the same size, and the matching x, y, z, w float layout
// lets the values cross unchanged both ways. out is also returned, so calls can chain.
cQuaternion& cQuaternion::Slerp(cQuaternion& out, const cQuaternion& other, float weight) const {
    const auto a = std::bit_cast<D3DXQUATERNION>(*this);
    const auto b = std::bit_cast<D3DXQUATERNION>(other);
    D3DXQUATERNION result;
    D3DXQuaternionSlerp(&result, &a, &b, weight);
    out = std::bit_cast<cQuaternion>(result);
    return out;
}
