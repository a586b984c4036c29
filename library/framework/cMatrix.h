// 4x4 float matrix in the D3DX layout: row-major, row vectors (v' = v x M), translation in the fourth row.
#pragma once

#include "framework/cQuaternion.h"
#include "framework/cVector3.h"

struct cMatrix {
    // m[row][column]; a new matrix is the identity.
    float m[4][4] = {
        {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};

    cMatrix& Assign(const cMatrix& other);
    void CopyFrom(const cMatrix& other);

    void InitIdentity();
    void InitTranslation(const cVector3& translation);
    // Scale on the diagonal, translation in the fourth row, every other element 0.
    void InitScaleTranslation(const cVector3& translation, const cVector3& scale);
    // Left-handed: m00 = cos, m01 = sin, m10 = -sin, m11 = cos.
    void InitRotationZ(float angle);
    // The axis need not be unit length.
    cMatrix& InitRotationAxis(const cVector3& axis, float angle);
    void InitFromQuaternion(const cQuaternion& rotation);
    void GetRotation(cQuaternion& out) const;

    // out = this x other: this applies first.
    cMatrix& Multiply(cMatrix& out, const cMatrix& other) const;
    // A singular matrix has no inverse and stays as it is.
    void Invert();
    void Transpose();

    void ScaleAll(float factor);
    void Scaled(cMatrix& out, float factor) const;
    void Add(cMatrix& out, const cMatrix& other) const;
    // out = this - other, element by element.
    void Subtract(cMatrix& out, const cMatrix& other) const;

    // Rows 0, 1 and 2 (first three columns) times x, y and z.
    void ScaleRows(const cVector3& scale);
    // Lengths of rows 0, 1 and 2 (first three columns).
    void GetScale(cVector3& out) const;

    // this = this x the rotation about the axis.
    void RotateAboutAxis(const cVector3& axis, float angle);
    // Drops rotation and scale, keeps the position and turns the forward axis (row 2) to point at the target.
    void RotateTowards(const cVector3& target);

    cVector3 GetTranslation() const { return {m[3][0], m[3][1], m[3][2]}; }
};
