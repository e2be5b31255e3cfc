/*
 * Checks a level scene and collects the faults as text instead of stopping at the first. The
 * registered rule filters by path, builds the asset into a scratch scene and passes it to
 * CheckLevelScene. That function first needs a single SceneManager, because the later checks read
 * from it: CheckFields looks at its numbers, then CheckContents compares the scene's objects with
 * its level type and element list.
 */
#include "game/track/LevelSceneCheck.h"

#include "game/level/SceneManager.h"
#include "game/track/Slope.h"
#include "game/track/WaterArea.h"
#include "platform/asset/AssetChecks.h"
#include "platform/asset/SceneAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Game::Level {
namespace {

constexpr std::string_view kScenePrefix = "Assets/Game/Scene/Lv";
constexpr std::string_view kSceneSuffix = ".scene";

// Uses %g to keep messages short: 12.5 prints as "12.5", where std::to_string would give
// "12.500000".
std::string Number(float f) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(f));
    return buffer;
}

// Gathers the components under every root into one vector, so GetComponentsInChildren has to
// append to it. The true argument includes inactive objects, which matters because the scratch
// scene is built inactive.
template <class T>
std::vector<T*> AllOf(const engine::Scene& scene) {
    std::vector<T*> found;
    std::vector<engine::GameObject*> roots;
    scene.GetRootGameObjects(roots);
    for (engine::GameObject* root : roots)
        root->GetComponentsInChildren<T>(found, true);
    return found;
}

const char* TypeName(LevelType type) {
    switch (type) {
    case LevelType::Water:
        return "Water";
    case LevelType::Slope:
        return "Slope";
    case LevelType::Air:
        return "Air";
    }
    // Reached when the stored number matches no enumerator. CheckFields reports such a value but
    // does not stop CheckContents from naming it.
    return "unknown";
}

void CheckFields(const SceneManager& m, const std::string& where, std::vector<std::string>& faults) {
    const float values[] = {m.AccelerationEndPositionZ(), m.RaceEndPositionZ(), m.RewardMultiplier(),
                            m.DecelerationAreaLength(),   m.StartPosition().x,  m.StartPosition().y,
                            m.StartPosition().z};
    if (!std::all_of(std::begin(values), std::end(values), [](float f) { return std::isfinite(f); })) {
        faults.push_back(where + "a field is not a finite number");
        // The comparisons below would mislead with NaN, for which every ordering test is false, so
        // a single message replaces them.
        return;
    }
    // Compared as a number because an enum read from data can hold a value outside its
    // enumerators.
    const int type = static_cast<int>(m.LevelType());
    if (type < 0 || type > 2)
        faults.push_back(where + "levelType: " + std::to_string(type) + " is not 0, 1 or 2");
    // The negated test also rejects equality: an acceleration end at 50 with the start at 50 is a
    // fault.
    if (!(m.AccelerationEndPositionZ() > m.StartPosition().z))
        faults.push_back(where + "accelerationEndPositionZ: " + Number(m.AccelerationEndPositionZ()) +
                         " is not ahead of the start position's z " + Number(m.StartPosition().z));
    if (!(m.RaceEndPositionZ() > m.AccelerationEndPositionZ()))
        faults.push_back(where + "raceEndPositionZ: " + Number(m.RaceEndPositionZ()) +
                         " is not ahead of accelerationEndPositionZ " + Number(m.AccelerationEndPositionZ()));
    if (!(m.DecelerationAreaLength() > 0.0f))
        faults.push_back(where + "decelerationAreaLength: " + Number(m.DecelerationAreaLength()) +
                         " must be above 0 (the race's progress divides by it)");
    if (m.RewardMultiplier() < 0.0f)
        faults.push_back(where + "rewardMultiplier: " + Number(m.RewardMultiplier()) + " is negative");
    if (m.BaseReward() < 0)
        faults.push_back(where + "baseReward: " + std::to_string(m.BaseReward()) + " is negative");
}

void CheckContents(const engine::Scene& scene, const SceneManager& m, const std::string& where,
                   std::vector<std::string>& faults) {
    const auto waters = AllOf<WaterArea>(scene);
    const std::string type = std::string("levelType ") + TypeName(m.LevelType());
    if (m.LevelType() == LevelType::Water) {
        // The count is tested first, so front() below is reached only with exactly one area.
        if (waters.size() != 1) {
            faults.push_back(where + type + " needs one WaterArea, the scene has " +
                             std::to_string(waters.size()));
        } else if (!(waters.front()->WaterAreaEndZ() > m.AccelerationEndPositionZ())) {
            // This fault is filed under the WaterArea's own object instead of the manager, since
            // its field is the one named.
            faults.push_back(waters.front()->gameObject()->name() +
                             " (WaterArea): waterAreaEndZ: " + Number(waters.front()->WaterAreaEndZ()) +
                             " is not ahead of accelerationEndPositionZ " +
                             Number(m.AccelerationEndPositionZ()));
        }
    } else if (!waters.empty()) {
        // Any type other than Water lands here, an unknown one included. Only the first area is
        // named, however many there are.
        faults.push_back(where + type + " holds a WaterArea (" + waters.front()->gameObject()->name() +
                         "), which only a Water level may");
    }
    const auto slopes = AllOf<Slope>(scene);
    if (m.LevelType() == LevelType::Slope) {
        if (slopes.size() != 1)
            faults.push_back(where + type + " needs one Slope, the scene has " +
                             std::to_string(slopes.size()));
        else if (!slopes.front()->SlopeSetting())
            faults.push_back(slopes.front()->gameObject()->name() + " (Slope): slopeSetting: none is set");
    } else if (!slopes.empty()) {
        faults.push_back(where + type + " holds a Slope (" + slopes.front()->gameObject()->name() +
                         "), which only a Slope level may");
    }
    // Every element of the scene hears the level's notifications only through the manager's list.
    for (SceneElement* element : AllOf<SceneElement>(scene)) {
        // Elements are matched by identity, not by name or type. The check runs from scene to list
        // only, so an empty or repeated list entry adds no message.
        const auto& listed = m.SceneElements();
        const bool found =
            std::any_of(listed.begin(), listed.end(),
                        [element](const engine::Ref<SceneElement>& e) { return e.get() == element; });
        if (!found)
            faults.push_back(where + "sceneElements: the scene element on \"" +
                             element->gameObject()->name() + "\" is not listed");
    }
}

} // namespace

std::vector<std::string> CheckLevelScene(const engine::Scene& scene) {
    const auto managers = AllOf<SceneManager>(scene);
    // Returns at once: with no manager there is nothing to read, and with several it would be
    // unclear whose fields apply.
    if (managers.size() != 1)
        return {"the level needs exactly one SceneManager, the scene has " + std::to_string(managers.size())};
    const SceneManager& m = *managers.front();
    // Prefix shared by the manager's messages, giving the object and type before the field.
    const std::string where = m.gameObject()->name() + " (SceneManager): ";
    std::vector<std::string> faults;
    CheckFields(m, where, faults);
    CheckContents(scene, m, where, faults);
    return faults;
}

bool IsLevelScenePath(std::string_view path) {
    // Prefix and suffix take 26 characters, so at least one more is required. This keeps the
    // subtractions below from wrapping and stops an empty number from passing all_of.
    if (path.size() <= kScenePrefix.size() + kSceneSuffix.size()) return false;
    if (path.substr(0, kScenePrefix.size()) != kScenePrefix) return false;
    if (path.substr(path.size() - kSceneSuffix.size()) != kSceneSuffix) return false;
    // "Assets/Game/Scene/Lv12.scene" has 28 characters, which leaves the two of "12".
    const std::string_view digits =
        path.substr(kScenePrefix.size(), path.size() - kScenePrefix.size() - kSceneSuffix.size());
    // "Lv0" passes, "Lv07" does not.
    if (digits.size() > 1 && digits.front() == '0') return false; // "Lv{0}" writes no leading zeros
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void RegisterLevelSceneCheck() {
    // Later calls do nothing, so the rule is registered once. The flag has no lock, so calls must
    // not overlap across threads.
    static bool registered = false;
    if (registered) return;
    registered = true;
    asset::AssetChecks::Register<asset::SceneAsset>(
        [](const asset::SceneAsset& asset, std::string_view path) -> std::vector<std::string> {
            // Other scenes report no faults and are not built at all.
            if (!IsLevelScenePath(path)) return {};
            engine::Scene* scratch = engine::Scene::Create("LevelCheck");
            asset.Build(*scratch, false);
            // The messages are strings of their own, so they outlive the scratch scene unloaded
            // next.
            std::vector<std::string> faults = CheckLevelScene(*scratch);
            engine::Scene::Unload(scratch);
            return faults;
        });
}

} // namespace Game::Level
