#pragma once

#include "game/core/SimpleObjectPool.h"
#include "game/ui/FormLogic.h"
#include "game/ui/UiDepth.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Transform;
}
namespace fw {
class GameEventArgs;
}
namespace ui {
class RectTransform;
class Text;
} // namespace ui

namespace Game::UI {

// Flies copies of one item template along random curves from a start to an end point, one after
// another, and reports each arrival and the end of the burst. Copies come from a pool and go back
// to it. The burst runs on game time (scaled), driven by the tweening library once per frame.
class BurstItemAnimator {
public:
    using Callback = std::function<void()>;

    explicit BurstItemAnimator(engine::Transform* itemTemplate);
    ~BurstItemAnimator();
    BurstItemAnimator(const BurstItemAnimator&) = delete;
    BurstItemAnimator& operator=(const BurstItemAnimator&) = delete;

    // Starts a burst of `spawnCount` items, interrupting a running one without its completion.
    // Positions are world positions; ranges are world units; times are seconds.
    void PlayAnimation(int spawnCount, const math::Vector3& startPosition, float randomStartRange,
                       float startControlPointRange, const math::Vector3& endPosition, float randomEndRange,
                       float endControlPointRange, float eachBurstAnimTime, float burstInterval,
                       Callback onComplete, Callback onEachItemMoveComplete = {});
    // Ends the running burst at once: items still out go back to the pool; the completion runs only
    // when `callCompleteCallback` is true.
    void Complete(bool callCompleteCallback);
    void Dispose();

    bool IsAnimationComplete() const { return isAnimationComplete; }
    // Items currently flying (taken from the pool and not yet given back).
    int ItemsOut() const { return itemsOut; }

private:
    void SpawnItem(int index);
    void Finish();

    engine::Transform* itemTemplate = nullptr;
    SimpleObjectPool<engine::Transform*> itemPool;
    tween::Sequence cor;
    bool running = false;
    Callback onAnimationComplete;
    Callback onEachItemMoveComplete;
    bool isAnimationComplete = true;
    int itemsOut = 0;
    // The burst in flight: its parameters, read by each item as it leaves.
    math::Vector3 startPosition, endPosition;
    float randomStartRange = 0, startControlPointRange = 0, randomEndRange = 0, endControlPointRange = 0;
    float eachBurstAnimTime = 0;
    // Each item's curve: start, two control points, end.
    std::vector<std::array<math::Vector3, 4>> paths;
};

// The coin counter above the common screens: shows the player's coins, bumps when they change, and
// flies a race reward into itself before crediting it.
class CoinForm final : public FormLogic<CoinForm> {
public:
    static constexpr int FormDepth = UiDepth::Coin;

    engine::Ref<ui::Text> coinCountText;
    // Scale the count text jumps to on a change, then grows back to 1 over the duration (s).
    float scaleDownWhenCoinCountChanged = 0.5f;
    float scaleDurationWhenCoinCountChanged = 0.4f;
    engine::Ref<engine::Transform> burstCoinTemplate;
    engine::Ref<engine::Transform> burstCoinEndPoint;
    // No operation flies diamonds; kept for the form asset.
    engine::Ref<engine::Transform> burstDiamondEndPoint;
    int burstCoinCount = 10;
    // Flight time of one coin and time between two coins leaving, seconds of game time.
    float burstCoinAnimTime = 0.7f;
    float burstCoinSpawnInterval = 0.05f;
    // Radii and distances of the coin curves, world units.
    float burstCoinStartSpawnRange = 1.0f;
    float burstCoinStartControlPointRange = 2.0f;
    float burstCoinEndRange = 1.0f;
    float burstCoinEndControlPointRange = 2.0f;
    std::unique_ptr<BurstItemAnimator> burstCoinAnimator;

    CoinForm() = default;
    CoinForm(const CoinForm& other);
    ~CoinForm() override;

    // Flies coins from the world position `burstPoint` into the counter, then credits `coinCount`
    // and calls `onComplete`; at once for a count of 0 or less. Diamonds are not flown.
    void BurstCoinAndDiamondAnimation(int coinCount, int diamondCount, const math::Vector3& burstPoint,
                                      std::function<void()> onComplete);

    void OnInit(const fw::UserData& userData) override;
    void OnOpen(const fw::UserData& userData) override;
    void OnClose(bool isShutdown, const fw::UserData& userData) override;
    void OnCoinCountChanged(const void* sender, fw::GameEventArgs& e);
    void Visit(engine::FieldVisitor& visitor) override;

private:
    void ShowCount(int count);
    bool subscribed = false;
};

} // namespace Game::UI
