/*
 * The functions here hold no state: the screen helpers read the current size on each call and
 * build on one another up to the camera viewport, while the coroutine helpers forward to whichever
 * CoroutineSystem is registered at that moment.
 */
#include "game/util/CommonUtility.h"

#include "game/core/CoroutineSystem.h"
#include "game/util/ExtensionUtility.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Screen.h"
#include "platform/math/Mathf.h"

#include <chrono>
#include <cstdint>

namespace Game::Utility {

using GameSystem::CoroutineSystem;

bool CommonUtility::IsWidthScreen() {
    // Both sizes are cast first, as integer division would give 0 for 1080 by 1920. That screen is
    // exactly 0.5625 and so does not count as wide.
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()) >
           DesignAspect;
}

float CommonUtility::WidthScreenWidthScale() {
    if (!IsWidthScreen()) return 1.0f;
    // For 1536 by 2048 this is 1152 / 1536 = 0.75.
    return static_cast<float>(engine::Screen::height()) * DesignAspect /
           static_cast<float>(engine::Screen::width());
}

math::Rect CommonUtility::AdaptedCameraRect() {
    if (!IsWidthScreen()) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float s = WidthScreenWidthScale();
    // The leftover width is split evenly: s = 0.75 gives x = 0.125, an eighth of the screen on
    // each side.
    return {(1.0f - s) / 2.0f, 0.0f, s, 1.0f};
}

void CommonUtility::CameraRectAdapte(engine::Camera* c) {
    if (!c || !IsWidthScreen()) return;
    c->rect = AdaptedCameraRect();
}

void CommonUtility::RestoreCameraRect(engine::Camera* c) {
    if (c) c->rect = {0.0f, 0.0f, 1.0f, 1.0f};
}

void CommonUtility::Clear(engine::RenderTexture* rt) {
    if (rt) rt->RequestClear({0.0f, 0.0f, 0.0f, 0.0f});
}

bool CommonUtility::ScreenHaveNotch() {
    const math::Rect safe = engine::Screen::safeArea();
    // The sizes are compared with a tolerance because the safe area is in floats.
    return !math::Mathf::Approximately(safe.width, static_cast<float>(engine::Screen::width())) ||
           !math::Mathf::Approximately(safe.height, static_cast<float>(engine::Screen::height()));
}

double CommonUtility::UtcNow() {
    return ExtensionUtility::ConvertToUnixTimestamp(std::chrono::system_clock::now());
}

bool CommonUtility::RandomBoolean() { return math::Random::value() > 0.5f; }

const char* CommonUtility::GetPlaceSuffix(int place) {
    switch (place) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

int CommonUtility::CombineHashCodes(int h1, int h2) {
    // Unsigned arithmetic makes the wrap well defined, where signed overflow would not be. The
    // order of the arguments matters: (1, 2) gives 35 and (2, 1) gives 67.
    const auto combined = (static_cast<std::uint32_t>(h1) * 33u) ^ static_cast<std::uint32_t>(h2);
    return static_cast<int>(combined);
}

engine::Coroutine* CommonUtility::StartCoroutine(engine::IEnumerator iEnumerator) {
    CoroutineSystem* runner = CoroutineSystem::Get();
    return runner ? runner->StartCoroutine(std::move(iEnumerator)) : nullptr;
}

void CommonUtility::StopCoroutine(engine::Coroutine* iEnumerator) {
    if (CoroutineSystem* runner = CoroutineSystem::Get()) runner->StopCoroutine(iEnumerator);
}

void CommonUtility::BindTarget(engine::Coroutine* iEnumerator, engine::Object* target) {
    if (CoroutineSystem* runner = CoroutineSystem::Get()) runner->BindTarget(iEnumerator, target);
}

void CommonUtility::KillCoroutine(engine::Object* target) {
    if (CoroutineSystem* runner = CoroutineSystem::Get()) runner->Kill(target);
}

} // namespace Game::Utility
