#include "game/race/ProcedureLaunch.h"

#include "game/core/Log.h"
#include "game/race/GameStartSystem.h"
#include "game/race/GameStartUtility.h"
#include "game/race/LaunchScene.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/task/Task.h"

#include <clocale>
#include <exception>
#include <locale>

namespace Game {
namespace {

task::Task<void> InitGame(void (*ended)(ProcedureLaunch::LaunchStatus, std::string)) {
    // Numbers are formatted and parsed the same way whatever the player's language.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    // Moved objects are seen by physics queries at once.
    physics::Physics::SetAutoSyncTransforms(true);
    std::string failure;
    try {
        co_await GameStartUtility::StartLoadAsync();
        SystemBase::Create<GameSystem::GameStartSystem>();
    } catch (const std::exception& e) {
        failure = e.what();
        if (failure.empty()) failure = "unknown error";
    }
    if (failure.empty())
        ended(ProcedureLaunch::LaunchStatus::Finished, {});
    else
        ended(ProcedureLaunch::LaunchStatus::Failed, std::move(failure));
}

} // namespace

void ProcedureLaunch::OnEnter(fw::ProcedureComponent& procedureOwner) {
    GameProcedureBase::OnEnter(procedureOwner);
    status = LaunchStatus::Running;
    failureMessage.clear();
    launchFrames = 0;
    enterFrame = static_cast<long>(engine::Time::frameCount());
    // Not awaited: the start-up runs over the next frames; its errors end in Ended().
    InitGame(&ProcedureLaunch::Ended).Forget();
}

void ProcedureLaunch::Ended(LaunchStatus result, std::string message) {
    status = result;
    launchFrames = static_cast<long>(engine::Time::frameCount()) - enterFrame;
    if (result == LaunchStatus::Failed) {
        failureMessage = std::move(message);
        Log::Error("启动失败: " + failureMessage);
        LaunchFailurePanel::Show(failureMessage);
    } else {
        Log::Info("启动完成");
    }
    if (onLaunchEnded) onLaunchEnded();
}

} // namespace Game
