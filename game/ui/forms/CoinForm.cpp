/*
 * Shows the coin count and flies reward coins into it before they are credited.
 * BurstCoinAndDiamondAnimation starts a burst in BurstItemAnimator, which takes copies from a pool
 * and gives each its own curve tween, while one sequence times the departures and the end. When
 * the burst ends, the reward is added to the player data and the caller's callback runs. OnInit
 * has to run before a burst, since it builds the animator.
 */
#include "game/ui/forms/CoinForm.h"

#include "game/data/GameDataSystem.h"
#include "game/entity/OnCoinCountChangedEventArgs.h"
#include "game/ui/GameEventSubscription.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace Game::UI {

namespace {

// Cubic Bezier curve: t = 0 gives a, t = 1 gives d, and b and c only bend the path in between. At
// t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, which add up to 1.
math::Vector3 Bezier(const math::Vector3& a, const math::Vector3& b, const math::Vector3& c,
                     const math::Vector3& d, float t) {
    const float u = 1.0f - t;
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

// The up vector turned about z by a random angle.
math::Vector3 RandomDirection() {
    // An angle of 0 gives (0, 1, 0) and 90 degrees gives (-1, 0, 0), so the result has length 1
    // and callers scale it to the distance they want.
    const float angle = math::Random::Default().NextRange(0.0f, 360.0f) * math::Mathf::Deg2Rad;
    return {-std::sin(angle), std::cos(angle), 0.0f};
}

math::Vector3 RandomInCircle(float range) {
    const math::Vector2 u = math::Random::Default().NextInsideUnitCircle();
    return math::Vector3(u.x, u.y, 0.0f) * range;
}

} // namespace

// The pool gets four functions: make a copy beside the template, show it, hide it, destroy it. The
// template itself is hidden and serves just as the source of copies, so it is not one of the
// flying items.
BurstItemAnimator::BurstItemAnimator(engine::Transform* itemTemplate)
    : itemTemplate(itemTemplate),
      itemPool(
          [itemTemplate] {
              engine::GameObject* copy =
                  engine::GameObject::Instantiate(*itemTemplate->gameObject(), itemTemplate->parent());
              return copy->transform();
          },
          [](engine::Transform* item) { item->gameObject()->SetActive(true); },
          [](engine::Transform* item) {
              // The flight tween targets the item, so this stops it; otherwise a pooled item could
              // still be moved by its old flight after being handed out again.
              tween::Tweens::Kill(item);
              item->gameObject()->SetActive(false);
          },
          [](engine::Transform* item) { engine::Object::Destroy(item->gameObject()); }) {
    if (itemTemplate) itemTemplate->gameObject()->SetActive(false);
}

BurstItemAnimator::~BurstItemAnimator() {
    if (running) cor.Kill();
}

void BurstItemAnimator::PlayAnimation(int spawnCount, const math::Vector3& start, float startRange,
                                      float startControlRange, const math::Vector3& end, float endRange,
                                      float endControlRange, float animTime, float burstInterval,
                                      Callback onComplete, Callback onEachItem) {
    if (!isAnimationComplete) Complete(false);
    if (!itemTemplate) return;
    isAnimationComplete = false;
    onAnimationComplete = std::move(onComplete);
    onEachItemMoveComplete = std::move(onEachItem);
    startPosition = start;
    endPosition = end;
    randomStartRange = startRange;
    startControlPointRange = startControlRange;
    randomEndRange = endRange;
    endControlPointRange = endControlRange;
    eachBurstAnimTime = animTime;
    // One slot per item, made up front because SpawnItem writes by index; a negative count is
    // treated as 0.
    paths.assign(static_cast<std::size_t>(spawnCount > 0 ? spawnCount : 0), {});

    // The first item leaves now, each next one `burstInterval` later; the burst ends one flight
    // time after the last has left.
    if (spawnCount > 0) SpawnItem(0);
    cor = tween::Tweens::CreateSequence();
    running = true;
    for (int i = 1; i < spawnCount; ++i)
        cor.InsertCallback(static_cast<float>(i) * burstInterval, [this, i] { SpawnItem(i); });
    // With 10 items, an interval of 0.05 s and a flight of 0.7 s, the last item leaves at 9 * 0.05
    // = 0.45 s and the burst ends at 1.15 s. With no items the end still comes, after one flight
    // time.
    const float lastLeaves = static_cast<float>(spawnCount > 0 ? spawnCount - 1 : 0) * burstInterval;
    cor.InsertCallback(lastLeaves + animTime, [this] { Finish(); });
    cor.OnKill([this] { running = false; });
}

// Picks random start and end points around the burst's two positions, bends the curve with a
// control point near each, and moves the item along it with one eased tween.
void BurstItemAnimator::SpawnItem(int index) {
    engine::Transform* item = itemPool.Spawn();
    ++itemsOut;
    const math::Vector3 s = startPosition + RandomInCircle(randomStartRange);
    const math::Vector3 e = endPosition + RandomInCircle(randomEndRange);
    const math::Vector3 c1 = s + RandomDirection() * startControlPointRange;
    const math::Vector3 c2 = e + RandomDirection() * endControlPointRange;
    item->SetPosition(s);
    paths[static_cast<std::size_t>(index)] = {s, c1, c2, e};
    const std::size_t slot = static_cast<std::size_t>(index);
    tween::Tweens::Virtual<float>(0.0f, 1.0f, eachBurstAnimTime,
                                  [this, item, slot](float t) {
                                      const auto& p = paths[slot];
                                      item->SetPosition(Bezier(p[0], p[1], p[2], p[3], t));
                                  })
        .SetEase(tween::Ease::InOutCubic)
        .SetTarget(item)
        .OnComplete([this, item] {
            // The count and the pool are updated first, so the arrival callback already sees this
            // item as given back.
            --itemsOut;
            itemPool.Release(item);
            if (onEachItemMoveComplete) onEachItemMoveComplete();
        });
}

void BurstItemAnimator::Finish() {
    isAnimationComplete = true;
    running = false;
    // Moved out before the call, so a callback that starts a new burst does not have its fresh
    // completion cleared afterwards.
    Callback done = std::move(onAnimationComplete);
    onAnimationComplete = nullptr;
    if (done) done();
}

void BurstItemAnimator::Complete(bool callCompleteCallback) {
    isAnimationComplete = true;
    if (running) {
        running = false;
        cor.Kill();
    }
    // Releasing kills each flight, so the arrivals that would have counted itemsOut down do not
    // come; it is set to 0 by hand.
    itemPool.ReleaseAllObtainedObjects();
    itemsOut = 0;
    Callback done = std::move(onAnimationComplete);
    onAnimationComplete = nullptr;
    if (callCompleteCallback && done) done();
}

void BurstItemAnimator::Dispose() {
    Complete(false);
    itemPool.Dispose();
}

// The animator and the subscribed flag are left out: the animator is tied to one form's template,
// and a copy builds its own in OnInit.
CoinForm::CoinForm(const CoinForm& other)
    : FormLogic(other), coinCountText(other.coinCountText),
      scaleDownWhenCoinCountChanged(other.scaleDownWhenCoinCountChanged),
      scaleDurationWhenCoinCountChanged(other.scaleDurationWhenCoinCountChanged),
      burstCoinTemplate(other.burstCoinTemplate), burstCoinEndPoint(other.burstCoinEndPoint),
      burstDiamondEndPoint(other.burstDiamondEndPoint), burstCoinCount(other.burstCoinCount),
      burstCoinAnimTime(other.burstCoinAnimTime), burstCoinSpawnInterval(other.burstCoinSpawnInterval),
      burstCoinStartSpawnRange(other.burstCoinStartSpawnRange),
      burstCoinStartControlPointRange(other.burstCoinStartControlPointRange),
      burstCoinEndRange(other.burstCoinEndRange),
      burstCoinEndControlPointRange(other.burstCoinEndControlPointRange) {}

// Flights capture the animator, so they are stopped while it still exists, and the completion is
// dropped rather than run during destruction.
CoinForm::~CoinForm() {
    if (burstCoinAnimator) burstCoinAnimator->Complete(false);
}

void CoinForm::OnInit(const fw::UserData& userData) {
    FormLogic::OnInit(userData);
    burstCoinAnimator = std::make_unique<BurstItemAnimator>(burstCoinTemplate.get());
}

void CoinForm::OnOpen(const fw::UserData& userData) {
    FormLogic::OnOpen(userData);
    // The event reports later changes alone, so the current count is read from the player data
    // just below.
    SetGameEventSubscription(true, subscribed, GameEvent::OnCoinCountChangedEventArgs::UniqueId(),
                             fw::GameEventHandler::Bind<&CoinForm::OnCoinCountChanged>(this));
    if (auto* data = GameSystem::GameDataSystem::Get()) ShowCount(data->CoinNum());
}

void CoinForm::OnClose(bool isShutdown, const fw::UserData& userData) {
    FormLogic::OnClose(isShutdown, userData);
    SetGameEventSubscription(false, subscribed, GameEvent::OnCoinCountChangedEventArgs::UniqueId(),
                             fw::GameEventHandler::Bind<&CoinForm::OnCoinCountChanged>(this));
}

void CoinForm::ShowCount(int count) {
    if (ui::Text* text = coinCountText.get()) text->SetText(std::to_string(count));
}

void CoinForm::OnCoinCountChanged(const void*, fw::GameEventArgs& e) {
    auto* changed = GameEvent::OnCoinCountChangedEventArgs::From(e);
    if (!changed) return;
    ShowCount(changed->Count);
    ui::Text* text = coinCountText.get();
    if (!text) return;
    engine::Transform* t = text->transform();
    // Changes can follow each other faster than the text grows back; the old tween is ended so
    // each change starts again from the small scale.
    tween::Tweens::Kill(t);
    t->SetLocalScale(math::Vector3::one * scaleDownWhenCoinCountChanged);
    tween::DOScale(t, 1.0f, scaleDurationWhenCoinCountChanged).SetEase(tween::Ease::OutBack);
}

// The number of coins flown is burstCoinCount, whatever the reward: a reward of 250 with the
// default 10 flies ten coins and adds 250 in one step at the end.
void CoinForm::BurstCoinAndDiamondAnimation(int coinCount, int, const math::Vector3& burstPoint,
                                            std::function<void()> onComplete) {
    if (coinCount <= 0 || !burstCoinAnimator) {
        if (coinCount <= 0 && onComplete) onComplete();
        return;
    }
    engine::Transform* end = burstCoinEndPoint.get();
    const math::Vector3 endPosition = end ? end->position() : burstPoint;
    // Coins are the only part: credit them once the last has landed, then report the end.
    burstCoinAnimator->PlayAnimation(burstCoinCount, burstPoint, burstCoinStartSpawnRange,
                                     burstCoinStartControlPointRange, endPosition, burstCoinEndRange,
                                     burstCoinEndControlPointRange, burstCoinAnimTime, burstCoinSpawnInterval,
                                     [coinCount, onComplete = std::move(onComplete)] {
                                         // Credited before the callback, so the caller continues
                                         // with the new balance.
                                         if (auto* data = GameSystem::GameDataSystem::Get())
                                             data->IncreaseCoin(coinCount);
                                         if (onComplete) onComplete();
                                     });
}

void CoinForm::Visit(engine::FieldVisitor& visitor) {
    FormLogic::Visit(visitor);
    visitor.Field("coinCountText", coinCountText);
    visitor.Field("scaleDownWhenCoinCountChanged", scaleDownWhenCoinCountChanged);
    visitor.Field("scaleDurationWhenCoinCountChanged", scaleDurationWhenCoinCountChanged);
    visitor.Field("burstCoinTemplate", burstCoinTemplate);
    visitor.Field("burstCoinEndPoint", burstCoinEndPoint);
    visitor.Field("burstDiamondEndPoint", burstDiamondEndPoint);
    visitor.Field("burstCoinCount", burstCoinCount);
    visitor.Field("burstCoinAnimTime", burstCoinAnimTime);
    visitor.Field("burstCoinSpawnInterval", burstCoinSpawnInterval);
    visitor.Field("burstCoinStartSpawnRange", burstCoinStartSpawnRange);
    visitor.Field("burstCoinStartControlPointRange", burstCoinStartControlPointRange);
    visitor.Field("burstCoinEndRange", burstCoinEndRange);
    visitor.Field("burstCoinEndControlPointRange", burstCoinEndControlPointRange);
}

} // namespace Game::UI
