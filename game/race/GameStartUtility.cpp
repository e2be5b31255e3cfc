#include "game/race/GameStartUtility.h"

#include "game/camera/UICamera.h"
#include "game/core/AssetPathUtility.h"
#include "game/core/CoroutineSystem.h"
#include "game/core/DebugConsoleSystem.h"
#include "game/core/Framework.h"
#include "game/core/Log.h"
#include "game/core/ResourceUtility.h"
#include "game/data/GameDataSystem.h"
#include "game/data/PlayerSettingsSystem.h"
#include "game/data/setting/GameSetting.h"
#include "game/data/setting/QualitySetting.h"
#include "game/data/setting/ReportSetting.h"
#include "game/data/setting/SettingUtility.h"
#include "game/data/table/UpgradeTables.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntitySystem.h"
#include "game/level/SceneSystem.h"
#include "game/quality/QualitySystem.h"
#include "game/report/ReportEventSystem.h"
#include "game/sound/GameSoundSystem.h"
#include "game/sound/SoundResourceSet.h"
#include "game/sound/SoundSetting.h"
#include "game/ui/PauseSystem.h"
#include "game/ui/UISystem.h"
#include "game/ui/UIUtility.h"
#include "game/ui/UiDepth.h"
#include "game/ui/forms/BlackForm.h"
#include "game/variant/GameVariantSystem.h"
#include "platform/app/UIComponent.h"
#include "platform/asset/AssetDatabase.h"
#include "platform/task/WhenAll.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Game {
namespace {

// One entity group of the start-up: release interval (s), pool capacity, instance expiry (s).
struct EntityGroupInfo {
    const char* name;
    float autoReleaseInterval;
    int capacity;
    float expireTime;
    int priority;
};

constexpr EntityGroupInfo kEntityGroups[] = {
    {Entity::EntityGroupName::Car, 10.0f, 5, 60.0f, 0},
    {Entity::EntityGroupName::Race, 10.0f, 5, 60.0f, 0},
    {Entity::EntityGroupName::Camera, 10.0f, 1, 60.0f, 0},
};

// A setting the loads left empty stops the start with its file and what is wrong with it. The
// resource loads only answer "no asset"; reading the file once more here, on the failure path
// only, gets the asset database's own reason (missing, unreadable, of another type, a bad field).
template <class T>
void RequireSetting(const T* setting, const char* relativePath) {
    if (setting) return;
    const std::string path = AssetPathUtility::GetCommonAssetPath(relativePath);
    std::string reason = "the setting did not load";
    try {
        if (asset::AssetDatabase::Load<T>(path)) reason = "the setting did not load in time";
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (reason.find(path) == std::string::npos) reason = path + ": " + reason;
    throw std::runtime_error(reason);
}

} // namespace

task::Task<void> GameStartUtility::StartLoadAsync() {
    co_await InitResourceAsync();
    SystemBase::Create<GameSystem::GameDataSystem>();
    // The player's settings right after the record: the volumes reach the mixer before anything
    // plays, and the quality system reads the player's choice when it starts.
    SystemBase::Create<GameSystem::PlayerSettingsSystem>();
    co_await GameVariantLoadAsync();
    co_await GameStartUpAsync();
}

task::Task<void> GameStartUtility::InitResourceAsync() {
    if (!Framework::ResourceComponent())
        throw std::runtime_error("the launch scene has no resource component: no asset can load");
    co_return;
}

task::Task<void> GameStartUtility::GameVariantLoadAsync() {
    // Reads "Assets/Game/Variants/GameVariantSetting.asset" by its absolute path, creates the
    // variant system (without a configuration for the default game) and loads the variant's asset
    // list; from here on relative paths resolve through the variant.
    co_await GameVariant::GameVariantSystem::StartUpAsync();
}

task::Task<void> GameStartUtility::GameStartUpAsync() {
    if (auto* entities = Framework::EntityComponent()) {
        for (const EntityGroupInfo& group : kEntityGroups) {
            fw::EntityGroupSettings settings;
            settings.name = group.name;
            settings.instanceAutoReleaseInterval = group.autoReleaseInterval;
            settings.instanceCapacity = group.capacity;
            settings.instanceExpireTime = group.expireTime;
            settings.priority = group.priority;
            entities->AddEntityGroup(settings);
        }
    }
    if (auto* ui = Framework::UiComponent()) {
        for (int depth = 1; depth <= UI::UiDepth::MaxDepthValue; ++depth)
            ui->AddUIGroup(std::to_string(depth), depth);
    }

    co_await SettingUtility::LoadSettingsAsync();
    // A missing setting is only logged by the loads; every system after this point needs all
    // three, so the start stops here with the file's name.
    RequireSetting(SettingUtility::GameSetting(), SettingUtility::GameSettingPath);
    RequireSetting(SettingUtility::ReportSetting(), SettingUtility::ReportSettingPath);
    RequireSetting(SettingUtility::QualitySetting(), SettingUtility::QualitySettingPath);

    co_await LoadTables();

    // The sound set is not needed to play: without it the game runs silent, and says why.
    auto soundSetLoad = ResourceUtility::LoadAssetAsync<const Sound::SoundResourceSet>(SoundSetPath, true);
    auto soundSettingLoad =
        ResourceUtility::LoadAssetAsync<const Sound::SoundSetting>(SoundSettingPath, true);
    std::shared_ptr<const Sound::SoundResourceSet> soundSet = co_await soundSetLoad;
    std::shared_ptr<const Sound::SoundSetting> soundSetting = co_await soundSettingLoad;
    if (!soundSet)
        Log::Error(AssetPathUtility::GetCommonAssetPath(SoundSetPath) +
                   " did not load: the game plays no sound");

    SystemBase::Create<Level::SceneSystem>();
    SystemBase::Create<Entity::EntitySystem>();
    auto* uiSystem = SystemBase::Create<UI::UISystem>();
    if (uiSystem && GameCamera::UICamera::Current())
        uiSystem->SetUICamera(GameCamera::UICamera::Current()->Camera());
    SystemBase::Create<GameSystem::CoroutineSystem>();
    SystemBase::Create<GameSystem::DebugConsoleSystem>();
    SystemBase::Create<Quality::QualitySystem>();
    SystemBase::Create<Report::ReportEventSystem>();
    SystemBase::Create<Sound::GameSoundSystem>(std::move(soundSet), std::move(soundSetting));
    SystemBase::Create<UI::PauseSystem>();

    std::vector<task::Task<UI::GameUIFormLogic*>> openings;
    openings.push_back(UI::UIUtility::OpenFormAsync(UI::BlackForm::UniqueId()));
    auto opened = task::WhenAll(std::move(openings));
    co_await opened;
}

task::Task<void> GameStartUtility::LoadTables() {
    // The table parsers, in the order the tables load; UpgradeTables holds the name -> parser map
    // and the load, parse, unload walk over it.
    co_await Table::UpgradeTables::LoadAsync();
}

} // namespace Game
