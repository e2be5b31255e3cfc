/*
 * Checks a component base that accepts only one class of owner entity. One test attaches a
 * component to a matching entity and reads the owner back with its type; the other attaches it to
 * a different class and expects an exception that leaves the entity unchanged.
 */
#include "EntityTestSupport.h"

#include "game/core/GameLogicException.h"
#include "game/entity/SpecificEntityComponentBase.h"

namespace entity_test {
namespace {

class CarLikeEntity final : public Game::Entity::GameEntityLogic {};

class CarLikeComponent final : public Game::Entity::SpecificEntityComponentBase<CarLikeEntity> {
public:
    static int UniqueId() { return Game::UniqueIdGenerator::Of<CarLikeComponent>(); }
    int ID() const override { return UniqueId(); }
    ~CarLikeComponent() override { ++destroyed; }
    // Static, so it keeps counting across tests; compare it with a value taken beforehand.
    static inline int destroyed = 0;
};

class SpecificEntityComponentBaseTest : public EntityFixture {};

TEST_F(SpecificEntityComponentBaseTest, TheOwnerIsTyped) {
    auto* object = engine::GameObject::Create("Car01");
    auto* car = object->AddComponent<CarLikeEntity>();
    car->OnInit({});
    car->OnShow({});
    auto* component = new CarLikeComponent();
    car->AddComponent(component);
    EXPECT_EQ(component->OwnerEntityType(), car);
    EXPECT_EQ(component->OwnerEntity(), car);
    car->RemoveComponent(component);
    // The component can still be read because removal only detaches it and leaves the deletion to
    // a later entity update.
    EXPECT_EQ(component->OwnerEntityType(), nullptr);
}

TEST_F(SpecificEntityComponentBaseTest, AnEntityOfAnotherClassIsRefusedWithTheCastMessage) {
    const int destroyedBefore = CarLikeComponent::destroyed;
    try {
        entity->AddComponent(new CarLikeComponent());
        FAIL() << "no exception";
    } catch (const Game::GameLogicException& e) {
        // The text is compared whole and includes the full type names, so renaming these classes
        // or moving them out of the anonymous namespace changes the expected message.
        EXPECT_EQ(
            std::string(e.what()),
            "组件 entity_test::(anonymous namespace)::CarLikeComponent 附加到的实体Car01,类型"
            "entity_test::TestEntity,无法转换到类型 entity_test::(anonymous namespace)::CarLikeEntity 上");
    }
    // The entity did not take it: nothing in the list or the map, and the object was let go of.
    EXPECT_FALSE(entity->ContainComponent(CarLikeComponent::UniqueId()));
    EXPECT_EQ(entity->ComponentNodeCount(), 0);
    EXPECT_EQ(CarLikeComponent::destroyed, destroyedBefore + 1);
}

} // namespace
} // namespace entity_test
