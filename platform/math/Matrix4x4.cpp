/*
 * Computes products, inverses and decompositions of 4x4 matrices, and builds the transforms and
 * projections a renderer needs. Builders start either from a zero-filled matrix, writing just the
 * non-zero elements, or from a rotation or identity matrix whose columns they then replace.
 * Inversion and the determinant share one cofactor routine. The view matrix avoids that general
 * inverse, because a rigid transform can be inverted by a transpose and one rotated vector.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace math {

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            r(row, col) =
                a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Inherits its tolerance from the Vector4 comparison, so two matrices can compare equal here while
// isIdentity(), which compares exactly, tells them apart.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.GetColumn(i) != b.GetColumn(i)) return false;
    }
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Matrix4x4& a = *this;
    // The bottom row gives w. For a Perspective() matrix that is view z, so a point 5 units ahead
    // has its x, y and z divided by 5. The caller must keep w away from zero, as nothing here
    // checks it; a point in the camera's own plane has w = 0.
    const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    return MultiplyPoint3x4(p) / w;
}

// Skips the bottom row, so the result is right only when that row is (0, 0, 0, 1), as TRS() leaves
// it; a projection needs MultiplyPoint().
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

namespace {

// Adjugate (transposed cofactor matrix) of a 4x4 matrix in column-major order, and the determinant
// by expansion along the first column. The same formulas serve row-major input, since the adjugate
// of the transpose is the transpose of the adjugate.
float Adjugate(const float* m, float* inv) {
    // `inv` must not overlap `m`, because every element of `m` is still read after the first
    // results are stored.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // inv[0], inv[4], inv[8] and inv[12] are the cofactors of m[0] to m[3], so the determinant
    // costs four more products.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

} // namespace

float Matrix4x4::determinant() const {
    float adj[16];
    return Adjugate(m, adj);
}

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 r;
    // The adjugate is written straight into the result, which then needs only dividing by the
    // determinant.
    const float det = Adjugate(m, r.m);
    // The finite check also catches overflow: a uniform scale of 1e13 has determinant 1e39, beyond
    // float range, and gives the zero matrix. A tiny but non-zero determinant passes and yields
    // very large elements.
    if (det == 0.0f || !std::isfinite(det)) return zero;
    const float invDet = 1.0f / det;
    for (float& v : r.m)
        v *= invDet;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            r(col, row) = (*this)(row, col);
    }
    return r;
}

// Exact comparison: an element off by one rounding step, or a NaN, makes this false.
bool Matrix4x4::isIdentity() const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != identity.m[i]) return false;
    }
    return true;
}

Quaternion Matrix4x4::rotation() const {
    // The +Z and +Y columns fix the rotation; scale only changes their lengths, which LookRotation
    // ignores. A mirror is put in x by lossyScale(), so the +X column is not needed.
    return Quaternion::LookRotation(static_cast<Vector3>(GetColumn(2)), static_cast<Vector3>(GetColumn(1)));
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 c0 = static_cast<Vector3>(GetColumn(0));
    const Vector3 c1 = static_cast<Vector3>(GetColumn(1));
    const Vector3 c2 = static_cast<Vector3>(GetColumn(2));
    // The triple product is the determinant of the upper 3x3 part; its sign shows a mirror but not
    // which axis caused it. Scale(2, -3, 4) has -24 and reports (-2, 3, 4), which still rebuilds
    // the matrix because rotation() then returns a half turn about Z.
    const float det3 = Vector3::Dot(c0, Vector3::Cross(c1, c2));
    return {c0.magnitude() * (det3 < 0.0f ? -1.0f : 1.0f), c1.magnitude(), c2.magnitude()};
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r = Rotate(rot);
    // Multiplying columns, not rows, puts the scale to the right of the rotation, so it acts along
    // the object's own axes.
    r.SetColumn(0, r.GetColumn(0) * scale.x);
    r.SetColumn(1, r.GetColumn(1) * scale.y);
    r.SetColumn(2, r.GetColumn(2) * scale.z);
    r.SetColumn(3, {pos.x, pos.y, pos.z, 1.0f});
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r = identity;
    r.SetColumn(3, {v.x, v.y, v.z, 1.0f});
    return r;
}

// `q` must be unit length, or the columns are not orthonormal. The elements use only products of
// two components, so q and -q give the same matrix. For 90 degrees about Y, y = w = 0.7071, and
// column 2 becomes (1, 0, 0): forward turns to right.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {Vector4{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f},
            Vector4{2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f},
            Vector4{2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f},
            Vector4{0.0f, 0.0f, 0.0f, 1.0f}};
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r(0, 0) = s.x;
    r(1, 1) = s.y;
    r(2, 2) = s.z;
    r(3, 3) = 1.0f;
    return r;
}

// With near 1 and far 3, A = 2 and B = -3: z = 1 gives -1, z = 3 gives +1, but z = 2 already gives
// 0.5, since depth is not linear in z. Equal planes or a zero aspect would divide by zero. Element
// (3, 3) must stay 0 so that w is purely view z.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // depth = (A z + B) / z with A, B chosen so z = near gives -1 and z = far gives +1.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    r(3, 2) = 1.0f; // clip w = +view z: the camera looks down +Z
    return r;
}

// Each axis is scaled to length 2, then shifted to centre on 0. For left = 0 and right = 800, x =
// 400 gives 0.0025 * 400 - 1 = 0. Opposite bounds must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::WorldToCamera(const Vector3& position, const Quaternion& rotation) {
    // inverse(T * R) = R^T * T(-position).
    Matrix4x4 r = Rotate(rotation).transpose();
    // Column 3 of the transposed rotation is still (0, 0, 0, 1), so just the 3x3 part matters
    // here. With no rotation and a camera at (0, 0, -10), t is (0, 0, 10), placing the world
    // origin at view z = 10.
    const Vector3 t = -r.MultiplyVector(position);
    r.SetColumn(3, {t.x, t.y, t.z, 1.0f});
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::one);
}

} // namespace math
