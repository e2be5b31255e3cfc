/*
 * Keeps the single context pointer that car components read through, with a stateless fallback
 * behind it. Get chooses on every call, so an Install takes effect at the next Get, while a
 * reference fetched earlier still points to the old context.
 */
#include "game/car/CarPlayerContext.h"

namespace Game::Car {

namespace {
class NeutralContext final : public ICarPlayerContext {
public:
    bool IsPlayerCar(const CarEntity&) const override { return true; }
    int CurrentLevel() const override { return 1; }
    bool IsFirstRace() const override { return false; }
    bool IsVariantLogicA() const override { return false; }
    float PowerPointerSpeedMultiplier() const override { return 1.0f; }
    // Upgrade effects are fractions, so 0 means no change; the multiplier above needs 1 for that.
    float PowerUpgradeEffect() const override { return 0.0f; }
    float BoostUpgradeEffect() const override { return 0.0f; }
    void ReportShift(int, ShiftType) override {}
    void ReportNo2(std::string_view, float) override {}
    engine::Transform* LevelCameraTransform() const override { return nullptr; }
};

NeutralContext neutral;
ICarPlayerContext* installed = nullptr;
} // namespace

ICarPlayerContext& CarPlayerContext::Get() { return installed ? *installed : neutral; }
void CarPlayerContext::Install(ICarPlayerContext* context) { installed = context; }

} // namespace Game::Car
