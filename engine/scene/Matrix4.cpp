/*
 * Composes, applies and inverts affine transforms that hold rotation and scale in the upper 3x3
 * and translation in the last column. TRS builds one from its parts, the product chains them with
 * the parent on the left, and InverseAffine undoes one. MultiplyVector differs from MultiplyPoint
 * in leaving out the translation.
 */
#include "engine/scene/Matrix4.h"

#include <cmath>

namespace engine {

// The quaternion must have unit length, or the rotation terms scale as well. For a quarter turn
// about z, zz and wz are 0.5, so column 0 becomes (0, s.x, 0).
Matrix4 Matrix4::TRS(Vec3 t, const Quat& q, Vec3 s) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4 r;
    r.m[0][0] = (1.0f - 2.0f * (yy + zz)) * s.x;
    r.m[0][1] = 2.0f * (xy - wz) * s.y;
    r.m[0][2] = 2.0f * (xz + wy) * s.z;
    r.m[1][0] = 2.0f * (xy + wz) * s.x;
    r.m[1][1] = (1.0f - 2.0f * (xx + zz)) * s.y;
    r.m[1][2] = 2.0f * (yz - wx) * s.z;
    r.m[2][0] = 2.0f * (xz - wy) * s.x;
    r.m[2][1] = 2.0f * (yz + wx) * s.y;
    r.m[2][2] = (1.0f - 2.0f * (xx + yy)) * s.z;
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[i][k] * o.m[k][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}

Vec3 Matrix4::MultiplyPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vec3 Matrix4::MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

float Matrix4::Determinant3() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The inverse 3x3 is the cofactors over the determinant; the new translation is minus that 3x3
// times the old one.
bool Matrix4::InverseAffine(Matrix4& out) const {
    float det = Determinant3();
    // A uniform scale of 0.00001 gives a determinant near 1e-15 and counts as singular.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    Matrix4 r;
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
    Vec3 t = Translation();
    for (int i = 0; i < 3; ++i) r.m[i][3] = -(r.m[i][0] * t.x + r.m[i][1] * t.y + r.m[i][2] * t.z);
    // Written last, so `out` may be this very matrix.
    out = r;
    return true;
}

}  // namespace engine
