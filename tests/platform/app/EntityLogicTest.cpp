/*
 * Drives an entity's logic by hand through init, show, hide, attach and detach. The logic and a
 * stub entity sit on one game object under a group, and OnInit links them and remembers the group
 * as the original parent. OnShow then makes the logic available, which changing its visibility
 * requires.
 */
#include "platform/app/EntityLogic.h"
#include "platform/app/IEntity.h"
#include "platform/app/LogCapture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

namespace {

class PlainLogic final : public fw::EntityLogic {};

// Being both a component and an IEntity lets the logic find it on the shared game object, with no
// pointer passed in.
class StubEntity final : public engine::Behaviour, public fw::IEntity {
public:
    int Id() const override { return 4; }
    const std::string& EntityAssetName() const override { return assetName; }
    fw::EntityLogic* Logic() const override { return logic; }
    std::string assetName = "Car/Car01";
    fw::EntityLogic* logic = nullptr;
};

class EntityLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Engine state is global, so it is reset before the scene is built as well as afterwards.
        engine::Runtime::Reset();
        engine::Scene::Create("Level");
        group = engine::GameObject::Create("Group");
        object = engine::GameObject::Create("Car01", group->transform());
        entity = object->AddComponent<StubEntity>();
        logic = object->AddComponent<PlainLogic>();
        entity->logic = logic;
    }
    void TearDown() override { engine::Runtime::Reset(); }

    engine::GameObject* group = nullptr;
    engine::GameObject* object = nullptr;
    StubEntity* entity = nullptr;
    PlainLogic* logic = nullptr;
};

TEST_F(EntityLogicTest, InitFindsTheEntityCachesTheTransformAndRemembersTheParent) {
    EXPECT_EQ(logic->Entity(), nullptr);
    logic->OnInit({});
    EXPECT_EQ(logic->Entity(), entity);
    EXPECT_EQ(logic->CachedTransform(), object->transform());
    EXPECT_EQ(logic->OriginalTransform(), group->transform());
    EXPECT_EQ(logic->Name(), "Car01");
}

TEST_F(EntityLogicTest, ShowAndHideDriveAvailabilityAndVisibility) {
    logic->OnInit({});
    // Init alone does not make the logic available; OnShow does.
    EXPECT_FALSE(logic->Available());
    logic->OnShow({});
    EXPECT_TRUE(logic->Available());
    EXPECT_TRUE(logic->Visible());
    EXPECT_TRUE(object->activeSelf());
    logic->OnHide(false, {});
    EXPECT_FALSE(logic->Available());
    EXPECT_FALSE(logic->Visible());
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(EntityLogicTest, VisibilityOfAnEntityThatIsNotShownIsRefused) {
    fw::LogCapture log;
    // Neither OnInit nor OnShow has run, so the call changes nothing and logs a warning with the
    // object's name.
    logic->SetVisible(false);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Entity 'Car01' is not available."}));
}

TEST_F(EntityLogicTest, AttachToMovesUnderTheParentAndDetachFromBackToTheRememberedOne) {
    logic->OnInit({});
    logic->OnShow({});
    auto* other = engine::GameObject::Create("Camera");
    logic->OnAttachTo(nullptr, other->transform(), {});
    EXPECT_EQ(object->transform()->parent(), other->transform());
    logic->OnDetachFrom(nullptr, {});
    // The group is the parent seen during OnInit. Detaching returns there and not to the scene
    // root.
    EXPECT_EQ(object->transform()->parent(), group->transform());
}

} // namespace
