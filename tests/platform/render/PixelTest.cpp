#include "RenderTestSupport.h"

namespace rendertest {
namespace {

using math::Color;
using math::Vector3;

TEST_F(PixelTest, RedCubeWhereTheCameraLooks) {
    MakeCamera({2, 2, -5}, {0, 0, 0});
    MakeSun({50, -30, 0});
    MakeObject("Cube", engine::Mesh::CreateCube(), Mat(Color::red), {0, 0, 0});
    RenderFrame();
    Save("red_cube");
    EXPECT_TRUE(IsRed(At(270, 480)));
    EXPECT_FALSE(IsRed(At(20, 20)));
    EXPECT_FALSE(IsRed(At(520, 940)));
}

} // namespace
} // namespace rendertest
