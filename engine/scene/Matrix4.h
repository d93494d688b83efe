#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Quat.h"

namespace engine {

// Affine transform in a 4x4 row-major matrix (the last row stays 0 0 0 1). Points are columns:
// world = M * local, so parent * child composes a child into its parent's space.
struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 Identity() { return {}; }
    // Scale first, then rotation, then translation.
    static Matrix4 TRS(Vec3 translation, const Quat& rotation, Vec3 scale);

    Matrix4 operator*(const Matrix4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Vec3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
    Vec3 Column(int i) const { return {m[0][i], m[1][i], m[2][i]}; }
    float Determinant3() const;

    // False, leaving `out` untouched, when the linear part is singular (a zero scale somewhere above).
    bool InverseAffine(Matrix4& out) const;
};

}  // namespace engine
