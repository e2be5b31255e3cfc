#include "EngineTestSupport.h"

#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"

#include <memory>
#include <stdexcept>

namespace enginetest {
namespace {

using engine::Mesh;
using math::Vector3;

// Every triangle of every primitive must be a front face from outside: its winding normal points
// the same way as its vertex normals (and away from the centre for closed shapes). A flipped
// builder shows up here as a culled, invisible face in the renderer.
TEST(MeshPrimitives, TrianglesFaceTheirNormals) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        int vertices;
    };
    const Case cases[] = {
        {"cube", Mesh::CreateCube({1, 2, 3}), 24},
        {"plane", Mesh::CreatePlane(4, 4, 3), 16},
        {"quad", Mesh::CreateQuad(), 4},
        {"cylinder", Mesh::CreateCylinder(0.5f, 0.3f, 12), 12 * 10},
        {"sphere", Mesh::CreateSphere(1.0f, 12), 13 * 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        EXPECT_EQ(m.vertexCount(), c.vertices);
        ASSERT_EQ(m.normals().size(), m.vertices().size());
        ASSERT_EQ(m.colors().size(), m.vertices().size());
        const auto& idx = m.GetTriangles(0);
        ASSERT_GT(idx.size(), 0u);
        int wrong = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const Vector3 a = m.vertices()[idx[t]], b = m.vertices()[idx[t + 1]],
                          cc = m.vertices()[idx[t + 2]];
            const Vector3 face = Vector3::Cross(b - a, cc - a);
            if (face.sqrMagnitude() < 1e-12f) continue; // the sphere's poles
            const Vector3 n = m.normals()[idx[t]] + m.normals()[idx[t + 1]] + m.normals()[idx[t + 2]];
            if (Vector3::Dot(face, n) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(MeshPrimitives, CubeBoundsAndCounts) {
    auto cube = Mesh::CreateCube({1, 2, 3});
    EXPECT_EQ(cube->indexCount(), 36);
    EXPECT_TRUE(Near(cube->bounds().size(), {1, 2, 3}));
    EXPECT_TRUE(Near(cube->bounds().center, Vector3::zero));
}

TEST(MeshData, RejectsBadIndicesAndStreams) {
    Mesh m;
    const Vector3 p[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.SetVertices(p);
    const std::uint32_t past[3] = {0, 1, 3};
    const std::uint32_t two[2] = {0, 1};
    EXPECT_THROW(m.SetTriangles(past), std::invalid_argument);
    EXPECT_THROW(m.SetTriangles(two), std::invalid_argument);
    const std::uint32_t ok[3] = {0, 1, 2};
    EXPECT_THROW(m.SetTriangles(ok, 1), std::out_of_range);
    m.SetTriangles(ok);
    const Vector3 shortNormals[2] = {Vector3::up, Vector3::up};
    EXPECT_THROW(m.SetNormals(shortNormals), std::invalid_argument);
    m.RecalculateNormals();
    // Clockwise from the front seen from -Z: the normal faces the viewer.
    EXPECT_TRUE(Near(m.normals()[0], Vector3::back));
}

TEST(MeshData, EveryChangeBumpsTheVersionAndNewCountsDropOldStreams) {
    auto m = Mesh::CreateQuad();
    auto v = m->version();
    std::vector<Vector3> moved = m->vertices();
    moved[0].z = -0.2f;
    m->SetVertices(moved);
    EXPECT_GT(m->version(), v);
    EXPECT_EQ(m->normals().size(), 4u) << "same count keeps the normals";
    v = m->version();
    m->EditVertices()[1].z = 0.1f;
    m->MarkModified();
    EXPECT_GT(m->version(), v);
    moved.pop_back();
    m->SetVertices(moved);
    EXPECT_TRUE(m->normals().empty());
    EXPECT_TRUE(m->uv().empty());
}

class MeshComponents : public EngineTest {};

// The damage code writes into MeshFilter::mesh(): that must be a copy owned by this filter, so a
// dent never shows on other cars sharing the model, and a clone of a dented car keeps its own dents.
TEST_F(MeshComponents, InstanceMeshIsPrivateAndClonedWithTheObject) {
    auto shared = Mesh::CreateCube();
    auto* a = Make("A");
    auto* fa = a->AddComponent<engine::MeshFilter>();
    fa->SetSharedMesh(shared);
    auto* b = Make("B");
    b->AddComponent<engine::MeshFilter>()->SetSharedMesh(shared);

    engine::Mesh* own = fa->mesh();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(fa->mesh(), own) << "later calls return the same copy";
    own->EditVertices()[0] = {5, 5, 5};
    EXPECT_NE(shared->vertices()[0], Vector3(5, 5, 5));

    auto* clone = engine::GameObject::Instantiate(*a);
    auto* fc = clone->GetComponent<engine::MeshFilter>();
    EXPECT_NE(fc->sharedMesh().get(), own);
    EXPECT_EQ(fc->sharedMesh()->vertices()[0], Vector3(5, 5, 5));
    EXPECT_EQ(b->GetComponent<engine::MeshFilter>()->sharedMesh(), shared);
}

TEST_F(MeshComponents, RendererListFollowsActiveAndEnabled) {
    auto* go = Make("R");
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(Mesh::CreateCube({2, 2, 2}));
    auto* r = go->AddComponent<engine::MeshRenderer>();
    const auto& all = engine::Renderer::All();
    ASSERT_EQ(all.size(), 1u);
    r->SetEnabled(false);
    EXPECT_TRUE(all.empty());
    r->SetEnabled(true);
    go->SetActive(false);
    EXPECT_TRUE(all.empty());
    go->SetActive(true);
    EXPECT_EQ(all.size(), 1u);
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetEulerAngles({0, 45, 0});
    const math::Bounds b = r->bounds();
    EXPECT_TRUE(Near(b.center, {10, 0, 0}));
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);
    // A clone is listed on its own (its list slot is not copied from the original).
    auto* clone = engine::GameObject::Instantiate(*go);
    EXPECT_EQ(all.size(), 2u);
    engine::Object::DestroyImmediate(go);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->gameObject(), clone);
}

TEST_F(MeshComponents, MaterialInstanceLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<engine::Material>("Lit");
    auto* r1 = Make("1")->AddComponent<engine::MeshRenderer>();
    auto* r2 = Make("2")->AddComponent<engine::MeshRenderer>();
    r1->SetSharedMaterial(shared);
    r2->SetSharedMaterial(shared);
    engine::Material* own = r1->material();
    own->color = math::Color::red;
    EXPECT_EQ(r1->material(), own);
    EXPECT_NE(own->id(), shared->id());
    EXPECT_EQ(shared->color, math::Color::white);
    EXPECT_EQ(r2->sharedMaterial(), shared.get());
    own->SetFloat("_Glossiness", 0.5f);
    EXPECT_FLOAT_EQ(own->GetFloat("_Glossiness"), 0.5f);
    EXPECT_FALSE(shared->HasProperty("_Glossiness"));
    own->SetColor("_Color", math::Color::green);
    EXPECT_EQ(own->color, math::Color::green);
}

} // namespace
} // namespace enginetest
