#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace math {

// A 4x4 matrix for transforms and projections, acting on column vectors (p' = M * p), so
// A * B applies B first.
//
// Storage is column-major, as OpenGL takes it: element (row, col) is m[col * 4 + row]; m[12], m[13],
// m[14] hold the translation. Upload `m` with transpose = GL_FALSE.
//
// Camera convention (one for the whole engine):
//   - View space is the camera's own left-handed frame: +X right, +Y up, +Z straight ahead.
//     WorldToCamera(pos, rot) is the inverse of the camera's TRS(pos, rot, one) and does no flip,
//     so a point d metres in front of the camera has view z = +d.
//   - Perspective() and Ortho() map that view space to OpenGL clip space: clip w = +view z
//     (perspective), view z = near lands at NDC depth -1 and view z = far at +1; x right and y up.
//     So clip = Perspective(...) * WorldToCamera(pos, rot) * worldPoint; a point straight ahead at
//     near < d < far has NDC x = y = 0 and depth in (-1, 1).
//   - NDC is left-handed like view space, so nothing is mirrored: a triangle's winding seen from the
//     camera in the world is its winding on screen.
struct Matrix4x4 {
    float m[16] = {};

    // The zero matrix.
    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3) {
        SetColumn(0, c0);
        SetColumn(1, c1);
        SetColumn(2, c2);
        SetColumn(3, c3);
    }

    static const Matrix4x4 identity, zero;

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    float* data() { return m; }
    const float* data() const { return m; }

    constexpr Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    constexpr void SetColumn(int i, const Vector4& c) {
        m[i * 4] = c.x;
        m[i * 4 + 1] = c.y;
        m[i * 4 + 2] = c.z;
        m[i * 4 + 3] = c.w;
    }
    constexpr Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    constexpr void SetRow(int i, const Vector4& r) {
        m[i] = r.x;
        m[4 + i] = r.y;
        m[8 + i] = r.z;
        m[12 + i] = r.w;
    }
    // Translation part (column 3).
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // Transforms a point with the full matrix, divided by the resulting w (for projections).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Transforms a point by rotation/scale and translation only (affine matrices; faster).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Transforms a direction: rotation/scale only, no translation.
    Vector3 MultiplyVector(const Vector3& v) const;

    float determinant() const;
    // General inverse; a singular matrix (determinant 0) gives the zero matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    static Matrix4x4 Inverse(const Matrix4x4& a) { return a.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& a) { return a.transpose(); }
    bool isIdentity() const;

    // Rotation of a TRS matrix with its scale divided out (identity when a column is zero).
    Quaternion rotation() const;
    // Scale of a TRS matrix: the lengths of the first three columns; x is negative when the matrix
    // mirrors (negative determinant). Approximate for matrices with skew.
    Vector3 lossyScale() const;

    // Translation * Rotation * Scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);

    // Perspective projection: vertical field of view in degrees, aspect = width / height, near and
    // far planes in metres (0 < near < far). See the camera convention above.
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    // Orthographic projection of the view-space box [left, right] x [bottom, top] x [zNear, zFar] to
    // the clip cube; zNear maps to depth -1, zFar to +1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The view matrix of a camera at `position` with `rotation`: inverse of TRS(position, rotation, one).
    static Matrix4x4 WorldToCamera(const Vector3& position, const Quaternion& rotation);
    // The world TRS of a camera at `eye` looking at `target` with +Y towards `up` (not a view matrix;
    // invert it, or use WorldToCamera, to get one). eye == target gives a camera with identity rotation.
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up = Vector3::up);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Approximate, column by column (see Vector4 ==).
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

inline constexpr Matrix4x4 Matrix4x4::identity{
    Vector4{1.0f, 0.0f, 0.0f, 0.0f}, Vector4{0.0f, 1.0f, 0.0f, 0.0f}, Vector4{0.0f, 0.0f, 1.0f, 0.0f},
    Vector4{0.0f, 0.0f, 0.0f, 1.0f}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

} // namespace math
