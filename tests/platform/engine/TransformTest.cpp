/*
 * Checks a transform's place in the hierarchy and the mapping between its local and world poses.
 * Two fixture parents, one turned and scaled, the other pitched, have mappings simple enough to
 * work out by hand, and the reparenting and look-at tables take their expected values from such
 * sums. Later tests cover paths, sibling order, moves between scenes and the effect of an inactive
 * parent. Objects are made through the engine fixture, and poses are compared with a tolerance,
 * while links between objects are compared by pointer.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Transform.h"

#include <stdexcept>

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Transform;
using math::Quaternion;
using math::Vector3;

class TransformTest : public EngineTest {
protected:
    // P: at (10,0,0), turned 90 degrees about +Y, scaled 2. Maps a local (x,y,z) to
    // (10 + 2z, 2y, -2x).
    Transform* RotatedScaledParent() {
        Transform* p = Make("P")->transform();
        p->SetPosition({10, 0, 0});
        p->SetRotation(Quaternion::Euler(0, 90, 0));
        p->SetLocalScale({2, 2, 2});
        return p;
    }
    // Q: at (0,5,0), pitched 90 degrees about +X. Maps a local (x,y,z) to (x, 5 - z, y).
    Transform* PitchedParent() {
        Transform* q = Make("Q")->transform();
        q->SetPosition({0, 5, 0});
        q->SetRotation(Quaternion::Euler(90, 0, 0));
        return q;
    }
};

// Root stands for no parent at all; the test turns it into a null pointer.
enum class Holder { Root, P, Q };

struct ReparentCase {
    const char* name;
    Holder from;
    Holder to;
    // Picks which pose must survive the move: true keeps the world pose and recomputes the local
    // one, false keeps the local pose and lets the world one change.
    bool worldPositionStays;
    Vector3 expectedWorld;
    Vector3 expectedLocal;
};

class Reparent : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(Reparent, KeepsWorldOrLocalPose) {
    const ReparentCase& c = GetParam();
    Transform* p = RotatedScaledParent();
    Transform* q = PitchedParent();
    auto pick = [&](Holder h) -> Transform* { return h == Holder::P ? p : h == Holder::Q ? q : nullptr; };
    Transform* child = Make("child", pick(c.from))->transform();
    // Set after parenting, so the child has the same local position in each case while its world
    // position depends on the starting parent.
    child->SetLocalPosition({1, 2, 3});

    // The poses are copied before the move, because afterwards the transform only gives the new
    // ones.
    const Vector3 worldBefore = child->position();
    const Quaternion worldRotBefore = child->rotation();
    const Vector3 worldScaleBefore = child->lossyScale();
    const Quaternion localRotBefore = child->localRotation();
    const Vector3 localScaleBefore = child->localScale();

    child->SetParent(pick(c.to), c.worldPositionStays);
    EXPECT_EQ(child->parent(), pick(c.to));
    EXPECT_TRUE(Near(child->position(), c.expectedWorld));
    EXPECT_TRUE(Near(child->localPosition(), c.expectedLocal));
    // The table lists positions only, so rotation and scale are checked here against the values
    // from before the move, in whichever space should have been kept.
    if (c.worldPositionStays) {
        EXPECT_TRUE(Near(child->position(), worldBefore));
        EXPECT_TRUE(SameRotation(child->rotation(), worldRotBefore));
        EXPECT_TRUE(Near(child->lossyScale(), worldScaleBefore));
    } else {
        EXPECT_TRUE(SameRotation(child->localRotation(), localRotBefore));
        EXPECT_TRUE(Near(child->localScale(), localScaleBefore));
    }
}

// Expected values come from the parents' mappings. Keeping world (1,2,3) under P solves 10 + 2z =
// 1, 2y = 2 and -2x = 3, giving local (-1.5, 1, -4.5). Keeping local (1,2,3) there gives world (10
// + 6, 4, -2) = (16, 4, -2). From P to Q with the world kept, (16, 4, -2) solves x = 16, 5 - z = 4
// and y = -2, giving local (16, -2, 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, Reparent,
    ::testing::Values(
        ReparentCase{
            "rootToRotatedScaledKeepWorld", Holder::Root, Holder::P, true, {1, 2, 3}, {-1.5f, 1, -4.5f}},
        ReparentCase{"rootToRotatedScaledKeepLocal", Holder::Root, Holder::P, false, {16, 4, -2}, {1, 2, 3}},
        ReparentCase{"rotatedScaledToRootKeepWorld", Holder::P, Holder::Root, true, {16, 4, -2}, {16, 4, -2}},
        ReparentCase{"rotatedScaledToRootKeepLocal", Holder::P, Holder::Root, false, {1, 2, 3}, {1, 2, 3}},
        ReparentCase{"rootToPitchedKeepWorld", Holder::Root, Holder::Q, true, {1, 2, 3}, {1, 3, 3}},
        ReparentCase{"rootToPitchedKeepLocal", Holder::Root, Holder::Q, false, {1, 2, 2}, {1, 2, 3}},
        ReparentCase{"rotatedScaledToPitchedKeepWorld", Holder::P, Holder::Q, true, {16, 4, -2}, {16, -2, 1}},
        ReparentCase{"rotatedScaledToPitchedKeepLocal", Holder::P, Holder::Q, false, {1, 2, 2}, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, ReparentingKeepsTheWorldRotationAndScaleUnderARotatedScaledParent) {
    Transform* p = RotatedScaledParent();
    Transform* child = Make("child")->transform();
    child->SetRotation(Quaternion::Euler(0, 0, 30));
    // To keep the world pose, the local rotation becomes the inverse of the parent's turn times
    // the child's own, and the local scale becomes 1 / 2 to cancel the parent's 2.
    child->SetParent(p, true);
    EXPECT_TRUE(
        SameRotation(child->localRotation(), Quaternion::Euler(0, -90, 0) * Quaternion::Euler(0, 0, 30)));
    EXPECT_TRUE(Near(child->localScale(), {0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(Near(child->lossyScale(), {1, 1, 1}));
}

TEST_F(TransformTest, WorldAndLocalConversions) {
    // At (1,2,3), turned 90 degrees about +Y, scaled 2: local (x,y,z) -> (1 + 2z, 2 + 2y, 3 - 2x).
    Transform* t = Make("t")->transform();
    t->SetPosition({1, 2, 3});
    t->SetEulerAngles({0, 90, 0});
    t->SetLocalScale({2, 2, 2});

    // By the mapping above, (1,0,0) goes to (1 + 0, 2 + 0, 3 - 2) = (1,2,1). The inverse calls and
    // the two matrices must agree with the same mapping.
    EXPECT_TRUE(Near(t->TransformPoint({1, 0, 0}), {1, 2, 1}));
    EXPECT_TRUE(Near(t->TransformPoint({0, 1, 1}), {3, 4, 3}));
    EXPECT_TRUE(Near(t->InverseTransformPoint({1, 2, 1}), {1, 0, 0}));
    EXPECT_TRUE(Near(t->TransformDirection({0, 0, 1}), {1, 0, 0})) << "directions ignore scale";
    EXPECT_TRUE(Near(t->TransformVector({0, 0, 1}), {2, 0, 0})) << "vectors are scaled";
    EXPECT_TRUE(Near(t->InverseTransformDirection({1, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(Near(t->InverseTransformVector({2, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(Near(t->forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(t->right(), {0, 0, -1}));
    EXPECT_TRUE(Near(t->up(), {0, 1, 0}));
    EXPECT_TRUE(Near(t->localToWorldMatrix().MultiplyPoint3x4({0, 1, 1}), {3, 4, 3}));
    EXPECT_TRUE(Near(t->worldToLocalMatrix().MultiplyPoint3x4({3, 4, 3}), {0, 1, 1}));

    Transform* child = Make("child", t)->transform();
    // One unit along the parent's z becomes two along world X, so the child lands at (1 + 2, 2,
    // 3). Its own 90 degree turn adds to the parent's, giving 180.
    child->SetLocalPosition({0, 0, 1});
    child->SetLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(child->position(), {3, 2, 3}));
    EXPECT_TRUE(Near(child->forward(), {0, 0, -1}));
    EXPECT_NEAR(child->eulerAngles().y, 180.0f, 1e-3f);
    EXPECT_TRUE(Near(child->lossyScale(), {2, 2, 2}));

    // A world position set on a child is turned back into a local one: 1 + 2z = 0, 2 + 2y = 0 and
    // 3 - 2x = 0 give (1.5, -1, -0.5).
    child->SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(child->position(), {0, 0, 0}));
    EXPECT_TRUE(Near(child->localPosition(), {1.5f, -1, -0.5f}));
    // Facing world forward under a parent turned by 90 degrees takes a local turn of -90.
    child->SetRotation(Quaternion::identity);
    EXPECT_TRUE(SameRotation(child->localRotation(), Quaternion::Euler(0, -90, 0)));
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
    Transform* a = Make("a")->transform();
    Transform* b = Make("b")->transform();
    for (Transform* t : {a, b})
        t->SetEulerAngles({90, 0, 0});              // forward now points down
    a->Rotate({0, 90, 0}, Transform::Space::Self);  // about its own up, which is world +Z
    b->Rotate({0, 90, 0}, Transform::Space::World); // about world up: pointing down stays
    EXPECT_TRUE(Near(a->forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(b->forward(), {0, -1, 0}));

    Transform* c = Make("c")->transform();
    c->SetPosition({1, 0, 0});
    // Turns both the position about the pivot and the object itself: (1,0,0) goes to (0,0,-1), and
    // forward goes from +Z to +X.
    c->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(Near(c->position(), {0, 0, -1}));
    EXPECT_TRUE(Near(c->forward(), {1, 0, 0}));

    // Without a space argument the move is in the object's own axes, so z = 2 adds 2 to world x;
    // the call below adds it to world z.
    c->Translate({0, 0, 2}); // along its own forward
    EXPECT_TRUE(Near(c->position(), {2, 0, -1}));
    c->Translate({0, 0, 2}, Transform::Space::World);
    EXPECT_TRUE(Near(c->position(), {2, 0, 1}));
}

struct LookAtCase {
    const char* name;
    Vector3 from;
    Vector3 target;
    Vector3 expectedForward;
    // Up is perpendicular to forward, so it tilts away from world up when the target is higher or
    // lower.
    Vector3 expectedUp;
};

class LookAt : public TransformTest, public ::testing::WithParamInterface<LookAtCase> {};

TEST_P(LookAt, PointsForwardAtTheTargetWithUpTowardsWorldUp) {
    const LookAtCase& c = GetParam();
    Transform* t = Make("t")->transform();
    t->SetPosition(c.from);
    t->LookAt(c.target);
    EXPECT_TRUE(Near(t->forward(), c.expectedForward));
    EXPECT_TRUE(Near(t->up(), c.expectedUp));
}

constexpr float kHalfRoot2 = 0.70710678f;
// The diagonal case has the offset (3,0,4) of length 5, hence (0.6, 0, 0.8). In the upwards case
// up leans back to (0, h, -h) to stay at right angles to forward. A target at the object's own
// position gives no direction, and the new object is expected to face +Z as before.
INSTANTIATE_TEST_SUITE_P(
    Targets, LookAt,
    ::testing::Values(
        LookAtCase{"ahead", {0, 0, 0}, {0, 0, 5}, {0, 0, 1}, {0, 1, 0}},
        LookAtCase{"right", {0, 0, 0}, {5, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        LookAtCase{"behind", {0, 0, 0}, {0, 0, -5}, {0, 0, -1}, {0, 1, 0}},
        LookAtCase{"diagonal", {1, 0, 1}, {4, 0, 5}, {0.6f, 0, 0.8f}, {0, 1, 0}},
        LookAtCase{
            "upwards", {0, 0, 0}, {0, 5, 5}, {0, kHalfRoot2, kHalfRoot2}, {0, kHalfRoot2, -kHalfRoot2}},
        LookAtCase{"ontoItself", {1, 1, 1}, {1, 1, 1}, {0, 0, 1}, {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, LookAtATransformUsesItsWorldPosition) {
    Transform* p = RotatedScaledParent();
    Transform* target = Make("target", p)->transform();
    target->SetLocalPosition({0, 0, 1}); // world (12, 0, 0)
    Transform* t = Make("t")->transform();
    t->SetPosition({2, 0, 0});
    // From (2,0,0) to world (12,0,0) is straight along +X. Using the target's local position
    // (0,0,1) would give another direction.
    t->LookAt(*target);
    EXPECT_TRUE(Near(t->forward(), {1, 0, 0}));
}

TEST_F(TransformTest, FindFollowsPaths) {
    GameObject* root = Make("Car");
    GameObject* body = Make("Body", root->transform());
    GameObject* wheel = Make("Wheel", body->transform());
    GameObject* doomed = Make("Spoiler", body->transform());
    // No frame runs after this, so the object is still waiting to be destroyed when the lookups
    // below must already pass over it.
    engine::Object::Destroy(doomed);

    EXPECT_EQ(root->transform()->Find("Body/Wheel"), wheel->transform());
    EXPECT_EQ(root->transform()->Find("Body"), body->transform());
    EXPECT_EQ(root->transform()->Find(""), root->transform());
    EXPECT_EQ(root->transform()->Find("Body/Tyre"), nullptr);
    EXPECT_EQ(root->transform()->Find("Wheel"), nullptr) << "only direct steps, no deep search";
    EXPECT_EQ(root->transform()->Find("Body/Spoiler"), nullptr) << "objects on their way out are not found";
    // A scene path begins with the name of a root object, while a transform's path begins with one
    // of its children.
    EXPECT_EQ(root->scene()->Find("Car/Body/Wheel"), wheel);
    EXPECT_EQ(root->scene()->Find("Car"), root);
    EXPECT_EQ(root->scene()->Find("Body"), nullptr);
    EXPECT_EQ(wheel->transform()->root(), root->transform());
}

TEST_F(TransformTest, SetParentRefusesCycles) {
    Transform* a = Make("A")->transform();
    Transform* b = Make("B", a)->transform();
    Transform* c = Make("C", b)->transform();
    // Neither a descendant nor the object itself can become the parent, whether the world or the
    // local pose is to be kept.
    EXPECT_THROW(a->SetParent(c), std::invalid_argument);
    EXPECT_THROW(a->SetParent(a), std::invalid_argument);
    EXPECT_THROW(b->SetParent(c, false), std::invalid_argument);
    // A refused call must leave the hierarchy as it was: the chain A, B, C is intact and A is
    // still the scene's only root.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(b->parent(), a);
    EXPECT_TRUE(c->IsChildOf(a));
    EXPECT_FALSE(a->IsChildOf(c));
    EXPECT_EQ(a->gameObject()->scene()->rootCount(), 1);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndSiblingIndex) {
    Transform* root = Make("root")->transform();
    Transform* x = Make("x", root)->transform();
    Transform* y = Make("y", root)->transform();
    Transform* z = Make("z", root)->transform();
    EXPECT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->GetChild(1), y);
    EXPECT_EQ(root->GetChild(3), nullptr);
    // Moving z to the front pushes the others back, giving z, x, y.
    z->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), z);
    EXPECT_EQ(x->GetSiblingIndex(), 1);
    // A null parent makes x a root of its own and takes it out of the old parent's list.
    x->SetParent(nullptr);
    EXPECT_EQ(root->childCount(), 2);
    EXPECT_EQ(x->root(), x);
}

TEST_F(TransformTest, ParentingIntoAnotherSceneMovesTheSubtree) {
    engine::Scene* launch = engine::Scene::Create("Launch");
    engine::Scene* level = engine::Scene::Create("Level");
    GameObject* holder = GameObject::Create("holder", level);
    GameObject* moved = GameObject::Create("moved", launch);
    GameObject* movedChild = Make("child", moved->transform());
    // Only the top object is reparented, yet its child must change scene with it, and the old
    // scene must no longer list it as a root.
    moved->transform()->SetParent(holder->transform());
    EXPECT_EQ(moved->scene(), level);
    EXPECT_EQ(movedChild->scene(), level);
    EXPECT_EQ(launch->rootCount(), 0);
    EXPECT_EQ(level->Find("holder/moved/child"), movedChild);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = Make("off");
    off->SetActive(false);
    auto* r = Make("r")->AddComponent<Recorder>("r");
    // Drops what was logged while the object was created, so only the callbacks of the two moves
    // remain.
    Journal::Clear();
    // The object's own active flag is not touched here. The inactive parent alone disables it, so
    // leaving that parent enables it again.
    r->transform()->SetParent(off->transform());
    EXPECT_FALSE(r->gameObject()->activeInHierarchy());
    r->transform()->SetParent(nullptr);
    EXPECT_EQ(Journal::lines(), (std::vector<std::string>{"r:OnDisable", "r:OnEnable"}));
}

TEST_F(TransformTest, TransformCannotBeDestroyedAlone) {
    GameObject* go = Make("go");
    engine::Object::Destroy(go->transform());
    // Gives the delayed form of destruction a frame in which to act before the immediate form is
    // tried.
    Frame();
    engine::Object::DestroyImmediate(go->transform());
    // Each of the two attempts must report one error, and the transform must still be the object's
    // component afterwards.
    EXPECT_EQ(errors_.size(), 2u);
    EXPECT_FALSE(go->transform()->IsDestroying());
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
}

} // namespace
} // namespace enginetest
