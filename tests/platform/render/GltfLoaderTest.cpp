/*
 * Loads glTF files through render::LoadGltf and checks the outcome at three levels: the parsed
 * model, the game objects built from it and their picture, and the errors raised for malformed
 * input. The first two tests need a fixture from disk and skip without it; the last writes its own
 * small files into a temporary folder. Expected values are in engine axes, after the loader has
 * mirrored X, so positions, normals and triangle winding have to come out consistent with each
 * other.
 */
#include "RenderTestSupport.h"

#include "platform/render/GltfLoader.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace rendertest {
namespace {

using math::Vector3;

// The shared fixture folder sits beside the repository (../shared/fixtures from the checkout).
std::string Fixture(const std::string& name) {
    // Climbs from this source file's folder and tries shared/fixtures beside each ancestor, so the
    // depth of this folder in the checkout does not matter. The loop ends at the filesystem root,
    // which is its own parent, or at an empty path when __FILE__ is relative. An empty result
    // means not found, and the callers skip on it.
    for (std::filesystem::path dir = std::filesystem::path(__FILE__).parent_path();
         !dir.empty() && dir != dir.parent_path(); dir = dir.parent_path()) {
        const auto candidate = dir.parent_path() / "shared" / "fixtures" / name;
        if (std::filesystem::exists(candidate)) return candidate.string();
    }
    return {};
}

// Box.gltf, written by COLLADA2GLTF: what its README says a correct loader reads, in engine terms
// (the loader mirrors X, which leaves a rotation about X as it is).
TEST(GltfLoader, ReadsTheBoxFixture) {
    const std::string path = Fixture("gltf/Box.gltf");
    if (path.empty()) GTEST_SKIP() << "shared/fixtures not found beside the checkout";
    const render::GltfModel model = render::LoadGltf(path);
    ASSERT_EQ(model.roots.size(), 1u);
    const auto& root = model.nodes[static_cast<std::size_t>(model.roots[0])];
    // Turning by -90 degrees about X takes (0, 1, 0) to (0, cos -90, sin -90) = (0, 0, -1). An
    // extra turn about Y applied first would leave this vector unchanged, so the whole quaternion
    // is compared as well.
    const Vector3 up = root.rotation * Vector3::up;
    EXPECT_NEAR(up.x, 0.0f, 1e-5f);
    EXPECT_NEAR(up.y, 0.0f, 1e-5f);
    EXPECT_NEAR(up.z, -1.0f, 1e-5f) << "the root turns +Y into -Z";
    EXPECT_NEAR(math::Quaternion::Angle(root.rotation, math::Quaternion::AngleAxis(-90.0f, Vector3::right)),
                0.0f, 0.01f);
    ASSERT_EQ(root.children.size(), 1u);
    const auto& child = model.nodes[static_cast<std::size_t>(root.children[0])];
    // A negative index would become a huge one in the cast below, so the test has to stop here
    // instead of only recording a failure.
    ASSERT_GE(child.mesh, 0);
    const engine::Mesh& mesh = *model.meshes[static_cast<std::size_t>(child.mesh)];
    EXPECT_EQ(mesh.name, "Mesh");
    EXPECT_EQ(mesh.subMeshCount(), 1);
    // Corners are not shared between faces, because each face has its own normal: 6 faces * 4
    // corners = 24 vertices, and 6 * 2 triangles * 3 = 36 indices.
    EXPECT_EQ(mesh.vertexCount(), 24);
    EXPECT_EQ(mesh.GetTriangles(0).size(), 36u);
    for (const Vector3& p : mesh.vertices()) {
        EXPECT_LE(std::abs(p.x), 0.5f + 1e-6f);
        EXPECT_LE(std::abs(p.y), 0.5f + 1e-6f);
        EXPECT_LE(std::abs(p.z), 0.5f + 1e-6f);
    }
    for (const Vector3& n : mesh.normals())
        EXPECT_NEAR(n.magnitude(), 1.0f, 1e-5f);
    // After the mirror every triangle still faces its normals, so culling keeps the outside.
    const auto& idx = mesh.GetTriangles(0);
    int facing = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vector3 a = mesh.vertices()[idx[t]], b = mesh.vertices()[idx[t + 1]],
                      c = mesh.vertices()[idx[t + 2]];
        // The cross product of two edges points to the side the winding faces. Mirroring positions
        // and normals flips its sign against the normal, so without a matching swap of the index
        // order facing would be 0, not 12.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), mesh.normals()[idx[t]]) > 0.0f) ++facing;
    }
    EXPECT_EQ(facing, 12);
    ASSERT_EQ(model.materials.size(), 1u);
    const math::Color c = model.materials[0]->color;
    EXPECT_NEAR(c.r, 0.8f, 1e-6f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_EQ(model.meshMaterials[static_cast<std::size_t>(child.mesh)], std::vector<int>{0});
}

// GoogleTest does not allow TEST and TEST_F under one suite name, so the test that needs the pixel
// fixture gets a suite of its own.
class GltfPixelTest : public PixelTest {};

TEST_F(GltfPixelTest, TheBoxBecomesGameObjectsAndDrawsAsARedCube) {
    const std::string path = Fixture("gltf/Box.gltf");
    if (path.empty()) GTEST_SKIP() << "shared/fixtures not found beside the checkout";
    const render::GltfModel model = render::LoadGltf(path);
    engine::GameObject* box = render::InstantiateGltf(model, "Box");
    ASSERT_EQ(box->transform()->childCount(), 1);
    // The object named "Box" is an extra level above the file's own nodes: its child is the glTF
    // root, and that node's child carries the mesh.
    engine::Transform* node = box->transform()->GetChild(0);
    ASSERT_EQ(node->childCount(), 1);
    auto* renderer = node->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->GetMesh(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), model.materials[0].get());

    MakeCamera({1.5f, 1.5f, -3}, {0, 0, 0});
    MakeSun({40, 30, 0});
    RenderFrame();
    Save("gltf_box");
    EXPECT_TRUE(IsRed(At(270, 480)));
    int red = 0;
    for (const auto& p : pixels)
        red += Reddish(p) ? 1 : 0;
    EXPECT_GT(red, 20000) << "a cube of a good size, not a sliver: its outside faces survive culling";
}

TEST(GltfLoader, BrokenFilesNameTheFileAndTheFault) {
    const auto dir = std::filesystem::temp_directory_path() / "gr_gltf_test";
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of its statement, so the text is flushed and
    // the file closed before the loader opens the returned path.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    // The common head stops after a comma, and each case appends its accessors and meshes and
    // closes the object. The buffer is 36 bytes, room for 3 positions of 3 four-byte floats.
    const std::string oneTriangle =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],
        "buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],
        "bufferViews":[{"buffer":0,"byteLength":36}],)";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // The "past the end" case asks for 4 positions, 4 * 12 = 48 bytes, from the 36-byte view. The
    // "no POSITION" case binds a valid accessor as NORMAL, leaving the absent attribute as the one
    // thing wrong.
    const Case cases[] = {
        {"notjson.gltf", "{ this is not json", "notjson.gltf"},
        {"lines.gltf",
         oneTriangle + R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],
            "meshes":[{"primitives":[{"attributes":{"POSITION":0},"mode":1}]}]})",
         "mode 1 is not supported"},
        {"pastend.gltf",
         oneTriangle + R"("accessors":[{"bufferView":0,"componentType":5126,"count":4,"type":"VEC3"}],
            "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}]})",
         "past the end"},
        {"noposition.gltf",
         oneTriangle + R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],
            "meshes":[{"primitives":[{"attributes":{"NORMAL":0}}]}]})",
         "no POSITION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, c.text);
        try {
            render::LoadGltf(path);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.name), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    // The same triangle, well formed, loads: the cases above fail for their one fault only.
    const std::string good =
        write("good.gltf",
              oneTriangle + R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],
            "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}]})");
    const render::GltfModel m = render::LoadGltf(good);
    ASSERT_EQ(m.meshes.size(), 1u);
    EXPECT_EQ(m.meshes[0]->vertexCount(), 3);
    EXPECT_EQ(m.meshes[0]->normals().size(), 3u) << "normals computed when the file has none";
    EXPECT_TRUE(Near(m.meshes[0]->vertices()[1], Vector3(-1, 0, 0))) << "X mirrored";
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace rendertest
