/*
 * Supplies the default hooks and forwards registration, lookup and removal to SystemEntry, so the
 * header needs only a forward declaration of it.
 */
#include "game/core/SystemBase.h"

#include "game/core/SystemEntry.h"

namespace Game {

void SystemBase::OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

void SystemBase::OnEnable() { available = true; }

// Lookups return null once this is false.
void SystemBase::OnDisable() { available = false; }

void SystemBase::RemoveSelf() { SystemEntry::RemoveSystem(ID()); }

SystemBase* SystemBase::Find(int systemID) { return SystemEntry::GetSystem(systemID); }

SystemBase* SystemBase::Register(std::unique_ptr<SystemBase> system) {
    return SystemEntry::AddSystem(std::move(system));
}

} // namespace Game
