/*
 * Checks that the registry keeps one component per class, found by type alone. Registering stores
 * the address of the caller's object.
 */
#include "platform/app/ComponentRegistry.h"

#include <gtest/gtest.h>

namespace {

struct SceneLoader {};
struct SoundMixer {};
// Only declared: callers fetch framework components through forward declarations.
struct NeverDefined;

class ComponentRegistryTest : public ::testing::Test {
protected:
    // The registry is static and would keep addresses of a finished test's local objects, so it is
    // emptied each time.
    void TearDown() override { fw::ComponentRegistry::Clear(); }
};

TEST_F(ComponentRegistryTest, ComponentsAreFoundByTheirClass) {
    SceneLoader loader;
    SoundMixer mixer;
    fw::ComponentRegistry::Register(&loader);
    fw::ComponentRegistry::Register(&mixer);
    EXPECT_EQ(fw::ComponentRegistry::Get<SceneLoader>(), &loader);
    EXPECT_EQ(fw::ComponentRegistry::Get<SoundMixer>(), &mixer);
    // Get must compile for an incomplete type and return null when nothing was registered.
    EXPECT_EQ(fw::ComponentRegistry::Get<NeverDefined>(), nullptr);
}

TEST_F(ComponentRegistryTest, UnregisterForgetsOnlyTheRegisteredComponent) {
    SceneLoader first;
    SceneLoader second;
    fw::ComponentRegistry::Register(&first);
    fw::ComponentRegistry::Register(&second); // a newer instance takes the place
    // The place now belongs to second, so unregistering first must leave it alone.
    fw::ComponentRegistry::Unregister(&first);
    EXPECT_EQ(fw::ComponentRegistry::Get<SceneLoader>(), &second);
    fw::ComponentRegistry::Unregister(&second);
    EXPECT_EQ(fw::ComponentRegistry::Get<SceneLoader>(), nullptr);
}

} // namespace
