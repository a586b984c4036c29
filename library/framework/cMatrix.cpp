// Matrix operations; products, inversion and rotations are those of the D3DX stand-in.
#include "framework/cMatrix.h"

#include "platform/d3dx9/D3DXMath.h"

#include <bit>
#include <cmath>

namespace {

// bit_cast copies the sixteen floats bit for bit and compiles only when both types have the same
// size. Element order is taken as is, so the two layouts must agree.
D3DXMATRIX ToD3DX(const cMatrix& m) {
    return std::bit_cast<D3DXMATRIX>(m);
}
cMatrix FromD3DX(const D3DXMATRIX& m) {
    return std::bit_cast<cMatrix>(m);
}

} // namespace

cMatrix& cMatrix::Assign(const cMatrix& other) {
    *this = other;
    return *this;
}

void cMatrix::CopyFrom(const cMatrix& other) {
    *this = other;
}

void cMatrix::InitIdentity() {
    *this = cMatrix{};
}

// Row 3 holds the translation: points are row vectors multiplied on the left, the convention D3DX
// uses.
void cMatrix::InitTranslation(const cVector3& translation) {
    InitIdentity();
    m[3][0] = translation.x;
    m[3][1] = translation.y;
    m[3][2] = translation.z;
}

// The scale goes on the diagonal of a translation matrix, so points are scaled, then moved.
// Translation {1,2,3} with scale {2,2,2} gives diagonal 2,2,2,1 and bottom row 1,2,3,1.
void cMatrix::InitScaleTranslation(const cVector3& translation, const cVector3& scale) {
    InitTranslation(translation);
    m[0][0] = scale.x;
    m[1][1] = scale.y;
    m[2][2] = scale.z;
}

// Row 0 becomes (c, s), so a positive angle turns x towards y. At pi/2, row 0 is about (0,1) and
// row 1 about (-1,0).
void cMatrix::InitRotationZ(float angle) {
    InitIdentity();
    const float c = std::cos(angle), s = std::sin(angle);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
}

cMatrix& cMatrix::InitRotationAxis(const cVector3& axis, float angle) {
    const D3DXVECTOR3 d3dxAxis(axis.x, axis.y, axis.z);
    D3DXMATRIX result;
    D3DXMatrixRotationAxis(&result, &d3dxAxis, angle);
    *this = FromD3DX(result);
    return *this;
}

void cMatrix::InitFromQuaternion(const cQuaternion& rotation) {
    const auto q = std::bit_cast<D3DXQUATERNION>(rotation);
    D3DXMATRIX result;
    D3DXMatrixRotationQuaternion(&result, &q);
    *this = FromD3DX(result);
}

void cMatrix::GetRotation(cQuaternion& out) const {
    const D3DXMATRIX source = ToD3DX(*this);
    D3DXQUATERNION q;
    D3DXQuaternionRotationMatrix(&q, &source);
    out = std::bit_cast<cQuaternion>(q);
}

// out = this × other, so with row vectors this transform is applied first. out may be this or
// other, because both are copied before the product.
cMatrix& cMatrix::Multiply(cMatrix& out, const cMatrix& other) const {
    const D3DXMATRIX a = ToD3DX(*this), b = ToD3DX(other);
    D3DXMATRIX result;
    D3DXMatrixMultiply(&result, &a, &b);
    out = FromD3DX(result);
    return out;
}

// When D3DXMatrixInverse fails and returns null (a singular matrix), the matrix stays as it was.
void cMatrix::Invert() {
    const D3DXMATRIX source = ToD3DX(*this);
    D3DXMATRIX result;
    if (D3DXMatrixInverse(&result, nullptr, &source))
        *this = FromD3DX(result);
}

void cMatrix::Transpose() {
    const D3DXMATRIX source = ToD3DX(*this);
    D3DXMATRIX result;
    D3DXMatrixTranspose(&result, &source);
    *this = FromD3DX(result);
}

void cMatrix::ScaleAll(float factor) {
    for (auto& row : m)
        for (float& element : row)
            element *= factor;
}

void cMatrix::Scaled(cMatrix& out, float factor) const {
    out = *this;
    out.ScaleAll(factor);
}

// out may be this or other: each element is read and written in the same step.
void cMatrix::Add(cMatrix& out, const cMatrix& other) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m[r][c] + other.m[r][c];
}

void cMatrix::Subtract(cMatrix& out, const cMatrix& other) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m[r][c] - other.m[r][c];
}

// Only the upper 3×3 changes: row r is multiplied by the r-th factor, while the translation row
// and fourth column stay.
void cMatrix::ScaleRows(const cVector3& scale) {
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] *= factors[r];
}

// Each scale is the length of one basis row, so a negative scale comes back positive.
void cMatrix::GetScale(cVector3& out) const {
    out = {cVector3{m[0][0], m[0][1], m[0][2]}.Length(), cVector3{m[1][0], m[1][1], m[1][2]}.Length(),
           cVector3{m[2][0], m[2][1], m[2][2]}.Length()};
}

// The rotation is appended after the current transform, so it also turns the translation about the
// origin. RotateTowards restores the translation afterwards for that reason.
void cMatrix::RotateAboutAxis(const cVector3& axis, float angle) {
    cMatrix rotation;
    rotation.InitRotationAxis(axis, angle);
    Multiply(*this, rotation);
}

void cMatrix::RotateTowards(const cVector3& target) {
    const cVector3 translation = GetTranslation();
    // Any earlier rotation and scale are dropped, so the turn starts from the identity orientation
    // with forward along +z.
    InitTranslation(translation);

    cVector3 toTarget = target - translation;
    // A target on the position itself gives no direction: the plain orientation stays.
    if (toTarget.Length() <= 0.00001f)
        return;
    toTarget.Normalize();
    const cVector3 forward{m[2][0], m[2][1], m[2][2]};
    const float angle = forward.AngleBetween(toTarget);
    // Turning about forward x target carries forward onto the target; the opposite order would turn it away.
    cVector3 axis = forward.Cross(toTarget);
    // A parallel or opposite target gives a zero cross product. The up row, (0,1,0) after the
    // reset, then serves as the axis, so an opposite target is reached by a half turn and a
    // parallel one by no turn.
    if (axis.Length() == 0.0f)
        axis = {m[1][0], m[1][1], m[1][2]};
    RotateAboutAxis(axis, angle);
    // Puts back the translation that the rotation moved.
    m[3][0] = translation.x;
    m[3][1] = translation.y;
    m[3][2] = translation.z;
}
