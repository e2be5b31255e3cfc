/*
 * Tests how asset paths are built and how ResourceUtility loads, withdraws and gives back assets,
 * using small setting files written into the fixture's content root. A callback load returns a
 * ticket and an awaitable load returns a task; both finish in a later frame, so the tests start a
 * load, run frames and then check the result. The reference count of the resource component shows
 * whether each successful load was matched by an unload.
 */
#include "LaunchFixture.h"

#include "game/core/AssetPathUtility.h"
#include "game/core/ResourceUtility.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/task/CancellationTokenSource.h"

using Game::AssetPathUtility;
using Game::ResourceUtility;

namespace {

struct SpeedSetting {
    float speed = 1.0f;
    // The name given here is the key looked up under "fields" in the asset's text, so it must
    // match the files written in SetUp.
    void Visit(engine::FieldVisitor& v) { v.Field("speed", speed); }
};
struct OtherSetting {
    int value = 0;
    void Visit(engine::FieldVisitor& v) { v.Field("value", value); }
};

class ResourceUtilityTest : public GameTest::LaunchFixture {
protected:
    void SetUp() override {
        // The base goes first: Write needs the content root that it creates.
        LaunchFixture::SetUp();
        asset::TypeRegistry::RegisterRecord<SpeedSetting>("SpeedSetting");
        asset::TypeRegistry::RegisterRecord<OtherSetting>("OtherSetting");
        Write("Assets/Game/Setting/Speed.asset", R"({"type": "SpeedSetting", "fields": {"speed": 7}})");
        // Same record type, but a string where `speed` needs a number, so the file is found and
        // then fails while its fields are read.
        Write("Assets/Game/Setting/Broken.asset", R"({"type": "SpeedSetting", "fields": {"speed": "x"}})");
    }
    static constexpr const char* kSpeed = "Assets/Game/Setting/Speed.asset";
};

// Puts everything under one variant folder, so a test can tell a resolved path from the default
// one by its prefix.
class FixedResolver final : public Game::IVariantAssetPathResolver {
public:
    std::string GetAssetPath(std::string_view relativePath) const override {
        return "Assets/Game/Variants/A/" + std::string(relativePath);
    }
};

} // namespace

TEST_F(ResourceUtilityTest, PathsGoUnderTheGameFolderOrWhereTheVariantKeepsThem) {
    EXPECT_EQ(AssetPathUtility::GetSceneAssetPath("Lv12"), "Assets/Game/Scene/Lv12.scene");
    EXPECT_EQ(AssetPathUtility::GetEntityAssetPath("Car"), "Assets/Game/Entity/Car.prefab");
    EXPECT_EQ(AssetPathUtility::GetUIFormAssetPath("HomeForm"), "Assets/Game/UI/Form/HomeForm.prefab");
    EXPECT_EQ(AssetPathUtility::GetSpritePath("Coin"), "Assets/Game/UI/Sprites/Coin.sprite");
    EXPECT_EQ(AssetPathUtility::GetCommonAssetPath("Table/Power.bytes"), "Assets/Game/Table/Power.bytes");
    FixedResolver variant;
    AssetPathUtility::SetVariantResolver(&variant);
    EXPECT_EQ(AssetPathUtility::GetSceneAssetPath("Lv1"), "Assets/Game/Variants/A/Scene/Lv1.scene");
    EXPECT_EQ(AssetPathUtility::GetCommonAssetPath("Setting/GameSetting.asset"),
              "Assets/Game/Variants/A/Setting/GameSetting.asset");
    // The resolver is global and `variant` is a local, so it has to be taken off before the test
    // ends or later path lookups would use a dead object.
    AssetPathUtility::SetVariantResolver(nullptr);
}

TEST_F(ResourceUtilityTest, TicketsCountUpAndALoadCompletesInALaterFrameNeverInsideTheCall) {
    // Without a callable there is nobody to deliver to: the call returns -1 in place of a ticket.
    EXPECT_EQ(ResourceUtility::LoadAssetWithAbsolutePath<SpeedSetting>(kSpeed, nullptr), -1);
    EXPECT_EQ(resources->LoadingAssetCount(), 0) << "no callable, no load";

    std::shared_ptr<SpeedSetting> got;
    const int first =
        ResourceUtility::LoadAssetWithAbsolutePath<SpeedSetting>(kSpeed, [&](auto a) { got = a; });
    // The relative path resolves to the same asset as kSpeed, so the two loads add up to a
    // reference count of 2 below.
    const int second =
        ResourceUtility::LoadAssetWithRelativePath<SpeedSetting>("Setting/Speed.asset", [](auto) {});
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(ResourceUtility::NextResourceId(), second + 1);
    EXPECT_TRUE(ResourceUtility::IsLoading(first));
    EXPECT_EQ(got, nullptr) << "not inside the call";
    RunFrame();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->speed, 7.0f);
    EXPECT_FALSE(ResourceUtility::IsLoading(first)) << "a delivered ticket leaves the set";
    EXPECT_EQ(resources->ReferenceCount(kSpeed), 2);
    // One call for each of the two loads, 2 to 1 to 0. `got` still keeps the object itself alive,
    // but that does not count as a reference here.
    ResourceUtility::UnLoadAsset(got);
    ResourceUtility::UnLoadAsset(got);
    EXPECT_EQ(resources->ReferenceCount(kSpeed), 0);
    EXPECT_FALSE(asset::AssetDatabase::IsLoaded(kSpeed)) << "the last reference given back unloads it";
    // A null has to be accepted as well; the cast gives it a pointer type to select the overload.
    ResourceUtility::UnLoadAsset(static_cast<const void*>(nullptr));
}

TEST_F(ResourceUtilityTest, AWithdrawnTicketIsNotDeliveredAndItsAssetIsGivenBack) {
    bool called = false;
    const int ticket =
        ResourceUtility::LoadAssetWithAbsolutePath<SpeedSetting>(kSpeed, [&](auto) { called = true; });
    // Withdrawn before any frame has run, so the load is still pending and its callback must stay
    // silent.
    ResourceUtility::TryStopLoadingResource(ticket);
    ResourceUtility::TryStopLoadingResource(ticket + 100); // unknown tickets are ignored
    // The reference is checked after the frames, as the load may have to finish before it can be
    // given back.
    RunFrames(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(resources->ReferenceCount(kSpeed), 0);
}

TEST_F(ResourceUtilityTest, AFailedLoadIsLoggedDropsItsTicketAndEndsTheAwaitableWithNull) {
    bool called = false;
    // Three ways to fail: a file that does not exist, a field that cannot be read, and a sound
    // asset asked for as another type. They give the statuses NotExist, AssetError and TypeError
    // in the log.
    const int ticket = ResourceUtility::LoadAssetWithAbsolutePath<SpeedSetting>(
        "Assets/Game/Setting/Missing.asset", [&](auto) { called = true; });
    auto broken = ResourceUtility::LoadAssetAsync<SpeedSetting>("Setting/Broken.asset", true);
    auto wrongType = ResourceUtility::LoadAssetAsync<OtherSetting>(kSpeed, false);
    RunUntil([&] { return broken.IsCompleted() && wrongType.IsCompleted(); });
    EXPECT_FALSE(called);
    EXPECT_FALSE(ResourceUtility::IsLoading(ticket));
    // A failed load is not a faulted task. Awaiting code gets null and has to check for it, as no
    // exception tells it.
    ASSERT_TRUE(broken.IsCompletedSuccessfully());
    EXPECT_EQ(broken.Result(), nullptr);
    EXPECT_EQ(wrongType.Result(), nullptr);
    EXPECT_TRUE(Logged("Assets/Game/Setting/Missing.asset, status NotExist")) << "the failure is not silent";
    EXPECT_TRUE(Logged(
        "Assets/Game/Setting/Broken.asset, status AssetError: Assets/Game/Setting/Broken.asset: speed: "
        "expected a number"));
    EXPECT_TRUE(Logged("status TypeError: holds a SpeedSetting, not a OtherSetting"));
}

TEST_F(ResourceUtilityTest, AwaitableLoadsResumeAtAFrameAfterDeliveryAndHonourCancellation) {
    auto load = ResourceUtility::LoadAssetAsync<SpeedSetting>("Setting/Speed.asset", true);
    EXPECT_FALSE(load.IsCompleted());
    const int frames = RunUntil([&] { return load.IsCompleted(); });
    EXPECT_GE(frames, 1);
    ASSERT_NE(load.Result(), nullptr);
    EXPECT_EQ(load.Result()->speed, 7.0f);

    task::CancellationTokenSource cs;
    auto canceled = ResourceUtility::LoadAssetAsync<SpeedSetting>("Setting/Speed.asset", cs.Token());
    // Cancelled before a frame could deliver the asset. The task still ends as completed, with
    // null, and not in a cancelled state.
    cs.Cancel();
    RunUntil([&] { return canceled.IsCompleted(); });
    ASSERT_TRUE(canceled.IsCompletedSuccessfully());
    EXPECT_EQ(canceled.Result(), nullptr);
    // The remaining reference belongs to the first load, whose result has not been unloaded.
    EXPECT_EQ(resources->ReferenceCount(kSpeed), 1) << "the cancelled load gave its reference back";
}
