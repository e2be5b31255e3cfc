/*
 * Reports the launch if a report system exists, then creates LevelMainSystem whether or not it was
 * reported.
 */
#include "game/race/GameStartSystem.h"

#include "game/race/LevelMainSystem.h"
#include "game/report/ReportEventSystem.h"

namespace Game::GameSystem {

void GameStartSystem::OnEnable() {
    System::OnEnable();
    if (auto* report = Report::ReportEventSystem::Get()) report->ReportGameLaunch();
    SystemBase::Create<LevelMainSystem>();
}

} // namespace Game::GameSystem
