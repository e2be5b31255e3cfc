/*
 * Checks the 4x4 matrix from its storage order up to the camera matrices built on it. Products
 * apply the right factor first, a rule the transform, inverse and view tests rely on. The camera
 * tests chain projection and view, send world points through the result and compare them with
 * screen positions worked out by hand. The camera looks along its positive z axis, and depth runs
 * from -1 at the near plane to 1 at the far one.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/math/Matrix4x4.h"

using math::Matrix4x4;
using math::Quaternion;
using math::Vector3;
using math::Vector4;
using mathtest::Near;
using mathtest::SameRotation;

TEST(Matrix4x4Test, StorageIsColumnMajorForGl) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // Element (row, col) is stored at row + 4 * col, so the translation, column 3, fills m[12] to
    // m[14].
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    // Index 3 is row 3 of column 0; in row-major storage it would hold the x translation.
    EXPECT_EQ(t.m[3], 0.0f);
    EXPECT_TRUE(Near(t.GetPosition(), {1, 2, 3}));
    Matrix4x4 a;
    a.SetColumn(2, {1, 2, 3, 4});
    EXPECT_EQ(a.m[8], 1.0f);
    EXPECT_EQ(a(3, 2), 4.0f);
    // A row is spread four apart, at m[1], m[5], m[9] and m[13]. It overwrites the element (1, 2)
    // set through the column above.
    a.SetRow(1, {5, 6, 7, 8});
    EXPECT_EQ(a.m[1], 5.0f);
    EXPECT_EQ(a.m[13], 8.0f);
    EXPECT_TRUE(a.GetRow(1) == Vector4(5, 6, 7, 8));
    EXPECT_TRUE(Matrix4x4::identity.isIdentity());
    EXPECT_FALSE(t.isIdentity());
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenMoves) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
    // (1,0,0) scaled to (2,0,0), yawed 90 to (0,0,-2), moved to (1,0,-2).
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({1, 0, 0}), {1, 0, -2}));
    // MultiplyPoint also divides by w, which stays 1 here because the bottom row of a TRS matrix
    // is 0, 0, 0, 1.
    EXPECT_TRUE(Near(m.MultiplyPoint({1, 0, 0}), {1, 0, -2}));
    // Directions ignore the translation.
    EXPECT_TRUE(Near(m.MultiplyVector({1, 0, 0}), {0, 0, -2}));
    // Forward has no x part, so the x scale of 2 does not touch it and the yaw alone turns it to
    // the right.
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward), Vector3::right));
    // A * B applies B first.
    const Quaternion q = Quaternion::Euler(30, 60, 10);
    const Vector3 p{1, 2, 3};
    // Rotated first, then moved, so the offset of 5 is not turned; in the next check it is.
    EXPECT_TRUE(Near((Matrix4x4::Translate({5, 0, 0}) * Matrix4x4::Rotate(q)).MultiplyPoint3x4(p),
                     Vector3{5, 0, 0} + q * p));
    EXPECT_TRUE(Near((Matrix4x4::Rotate(q) * Matrix4x4::Translate({5, 0, 0})).MultiplyPoint3x4(p),
                     q * (p + Vector3{5, 0, 0})));
    EXPECT_TRUE(Near(Matrix4x4::TRS({1, 2, 3}, q, {2, 3, 4}),
                     Matrix4x4::Translate({1, 2, 3}) * Matrix4x4::Rotate(q) * Matrix4x4::Scale({2, 3, 4})));
}

TEST(Matrix4x4Test, InverseRoundTripsAndSingularGivesZero) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    // The determinant is the product of the scales, 2 * 3 * 4; rotation contributes a factor of 1
    // and translation nothing.
    EXPECT_NEAR(m.determinant(), 24.0f, 1e-3f);
    const Matrix4x4 inv = m.inverse();
    EXPECT_TRUE(Near(m * inv, Matrix4x4::identity));
    EXPECT_TRUE(Near(inv * m, Matrix4x4::identity));
    const Vector3 p{-4, 0.5f, 9};
    EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f));
    // A general (projective) matrix too.
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.5f, 50) * m;
    EXPECT_TRUE(Near(proj * proj.inverse(), Matrix4x4::identity, 1e-3f));
    // A scale of 0 flattens space, the determinant is 0 and no inverse exists; the zero matrix is
    // the agreed answer.
    EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).inverse() == Matrix4x4::zero);
    // Transposing moves elements without arithmetic, so no tolerance is allowed.
    EXPECT_TRUE(Near(m.transpose().transpose(), m, 0));
    EXPECT_EQ(m.transpose()(0, 3), m(3, 0));
}

TEST(Matrix4x4Test, DecomposesRotationAndScale) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 3, 4});
    // Rotation keeps the lengths of the columns, so the scale can be read from them; the next
    // check needs it divided out again.
    EXPECT_TRUE(Near(m.lossyScale(), {2, 3, 4}, 1e-4f));
    EXPECT_TRUE(SameRotation(m.rotation(), q));
    // A mirror is reported in x; the parts still rebuild the matrix.
    for (const Vector3& s : {Vector3{-2, 3, 4}, Vector3{2, 3, -4}, Vector3{2, -3, 4}}) {
        // The matrix does not tell which axis was mirrored: a flip in z equals a flip in x plus a
        // half turn about y. The rotation read back may therefore differ from q, and the test
        // compares the rebuilt matrix instead.
        const Matrix4x4 mirrored = Matrix4x4::TRS({1, 2, 3}, q, s);
        const Vector3 ls = mirrored.lossyScale();
        EXPECT_LT(ls.x, 0.0f);
        EXPECT_TRUE(Near(Matrix4x4::TRS(mirrored.GetPosition(), mirrored.rotation(), ls), mirrored))
            << ::testing::PrintToString(s);
    }
}

TEST(Matrix4x4CameraTest, PointAheadLandsInTheMiddleOfTheDepthRange) {
    const float zNear = 0.3f, zFar = 100.0f;
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 9.0f / 16.0f, zNear, zFar);
    struct Cam {
        Vector3 pos;
        Quaternion rot;
    };
    const Cam cams[] = {{{0, 1, -10}, Quaternion::identity},
                        {{5, 2, 3}, Quaternion::Euler(20, -40, 0)},
                        {{0, 0, 0}, Quaternion::Euler(0, 180, 15)}};
    for (const Cam& cam : cams) {
        const Matrix4x4 view = Matrix4x4::WorldToCamera(cam.pos, cam.rot);
        // The view matrix is the inverse of the camera's own transform at scale 1.
        EXPECT_TRUE(Near(view * Matrix4x4::TRS(cam.pos, cam.rot, Vector3::one), Matrix4x4::identity));
        const Matrix4x4 viewProj = proj * view;
        // Starts at the near end of the range, so the first sample must already lie beyond it.
        float prevDepth = -1.0f;
        for (float d : {0.5f, 1.0f, 5.0f, 50.0f, 99.0f}) {
            const Vector3 p = cam.pos + cam.rot * Vector3::forward * d;
            const Vector4 clip = viewProj * Vector4(p.x, p.y, p.z, 1.0f);
            EXPECT_NEAR(clip.w, d, 1e-3f); // w is the distance in front
            // The divide by w turns clip coordinates into screen ones; a point straight ahead must
            // land on the centre.
            const Vector3 ndc = viewProj.MultiplyPoint(p);
            EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
            EXPECT_NEAR(ndc.y, 0.0f, 1e-5f);
            EXPECT_GT(ndc.z, prevDepth) << "depth grows with distance, d = " << d;
            EXPECT_LT(ndc.z, 1.0f);
            prevDepth = ndc.z;
        }
        // The planes themselves land on the ends of the range.
        EXPECT_NEAR(viewProj.MultiplyPoint(cam.pos + cam.rot * Vector3::forward * zNear).z, -1.0f, 1e-4f);
        EXPECT_NEAR(viewProj.MultiplyPoint(cam.pos + cam.rot * Vector3::forward * zFar).z, 1.0f, 1e-4f);
        // Right and up of the camera are right and up on screen; behind it, w < 0 and it is clipped.
        const Vector3 ahead = cam.pos + cam.rot * Vector3(1, 0.5f, 4);
        const Vector3 ndc = viewProj.MultiplyPoint(ahead);
        // x = (1 / tan 30) / aspect * 1 / 4; y = (1 / tan 30) * 0.5 / 4.
        EXPECT_NEAR(ndc.x, 1.7320508f / (9.0f / 16.0f) / 4.0f, 1e-4f);
        EXPECT_NEAR(ndc.y, 1.7320508f * 0.5f / 4.0f, 1e-4f);
        // Five units behind the camera, w is about -5.
        const Vector3 behind = cam.pos + cam.rot * Vector3::back * 5;
        EXPECT_LT((viewProj * Vector4(behind.x, behind.y, behind.z, 1.0f)).w, 0.0f);
    }
}

TEST(Matrix4x4CameraTest, OrthoAndLookAt) {
    // Left, right, bottom, top, then near and far. The box corners map to the corners of the -1 to
    // 1 cube.
    const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
    EXPECT_TRUE(Near(o.MultiplyPoint({2, 1, 10}), {1, 1, 1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({-2, -1, 0.1f}), {-1, -1, -1}));
    // Depth is linear without perspective, so the midpoint (0.1 + 10) / 2 = 5.05 lands on 0.
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 5.05f}), {0, 0, 0}));

    // Looking straight down, the usual up would be parallel to the view direction, so forward
    // serves as the up hint and becomes the top of the picture.
    const Matrix4x4 cam = Matrix4x4::LookAt({0, 5, 0}, {0, 0, 0}, Vector3::forward);
    EXPECT_TRUE(Near(cam.MultiplyVector(Vector3::forward), Vector3::down));
    EXPECT_TRUE(Near(cam.MultiplyVector(Vector3::up), Vector3::forward));
    EXPECT_TRUE(Near(cam.GetPosition(), {0, 5, 0}));
    // Its inverse is the view matrix: the target is straight ahead at distance 5.
    EXPECT_TRUE(Near(cam.inverse().MultiplyPoint({0, 0, 0}), {0, 0, 5}));
    const Matrix4x4 chase = Matrix4x4::LookAt({0, 3, -8}, {0, 1, 10});
    // Position and rotation read back from the matrix must be enough to rebuild the same view.
    EXPECT_TRUE(Near(Matrix4x4::WorldToCamera(chase.GetPosition(), chase.rotation()), chase.inverse()));
    // Eye and target coincide, so there is no direction to face; the rotation stays identity and
    // the translation remains.
    EXPECT_TRUE(Near(Matrix4x4::LookAt({1, 1, 1}, {1, 1, 1}), Matrix4x4::Translate({1, 1, 1})));
}
