/*
 * Helpers shared by the maths tests: they turn a failed comparison into a message with readable
 * numbers. The comparison functions return an AssertionResult, which carries the verdict and its
 * text, so they are meant to be wrapped in EXPECT_TRUE or ASSERT_TRUE. On failure they format the
 * vectors and quaternions with PrintToString, which picks up the printers defined here.
 */
#pragma once

#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

// Printers so failures show values, and tolerance comparisons for the maths tests.
namespace math {
// GoogleTest finds PrintTo by argument-dependent lookup, so the printers must stay in the
// namespace of the types they print. They are inline because several test sources include this
// header.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
} // namespace math

namespace mathtest {

// Measures the length of the difference, so tol bounds the error of the three components together.
inline ::testing::AssertionResult Near(const math::Vector3& actual, const math::Vector3& expected,
                                       float tol = 1e-5f) {
    const float d = (actual - expected).magnitude();
    // Written as d <= tol so that a NaN distance fails instead of passing.
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(actual) << ", expected "
                                         << ::testing::PrintToString(expected) << " (off by " << d << ")";
}

// Same rotation (q and -q count as equal) within `tolDeg` degrees.
inline ::testing::AssertionResult SameRotation(const math::Quaternion& actual,
                                               const math::Quaternion& expected, float tolDeg = 1e-2f) {
    // Comparing by angle rather than by component is what makes q and -q equal; a NaN angle fails
    // below.
    const float angle = math::Quaternion::Angle(actual, expected);
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << ::testing::PrintToString(actual) << ", expected "
           << ::testing::PrintToString(expected) << " (" << angle << " deg apart)";
}

// Here tol applies to each element by itself, and the first one beyond it is reported with its row
// and column.
inline ::testing::AssertionResult Near(const math::Matrix4x4& actual, const math::Matrix4x4& expected,
                                       float tol = 1e-4f) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (std::fabs(actual(row, col) - expected(row, col)) > tol)
                return ::testing::AssertionFailure()
                       << "element (" << row << ", " << col << ") is " << actual(row, col) << ", expected "
                       << expected(row, col);
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace mathtest
