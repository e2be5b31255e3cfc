#include "game/core/SystemEntry.h"

#include "game/core/Framework.h"
#include "game/core/SystemBase.h"
#include "platform/app/TypeName.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

#include <stdexcept>
#include <string>

namespace Game {

SystemEntry::Busy::Busy(SystemEntry& e, bool pass) : entry(&e), outer(e.busy), isPass(pass) {
    e.busy = this;
    if (pass) e.passRunning = true;
}

SystemEntry::Busy::~Busy() {
    if (!entry) {
        DeleteChain(std::move(orphans)); // only the outermost scope holds any
        return;
    }
    entry->busy = outer;
    if (isPass) entry->passRunning = false;
    if (!outer) DeleteChain(std::move(entry->retired));
}

SystemEntry::SystemEntry() = default;

SystemEntry::~SystemEntry() {
    // Reached after Shutdown() has emptied the registry, or while the application quits, when the
    // systems are dropped without their OnDisable(). The registry is unreachable first, so that a
    // system's destructor that looks another one up gets null rather than a deleted system.
    if (instance == this) instance = nullptr;
    systemDic.clear();
    std::unique_ptr<SystemBase> systems = std::move(retired);
    Append(systems, std::move(head));
    tail = nullptr;
    if (!busy) {
        DeleteChain(std::move(systems));
        return;
    }
    // Destroyed from inside a call into a system, which is still on the stack: the outermost scope
    // deletes the systems once everything has returned.
    Busy* outermost = busy;
    for (Busy* scope = busy; scope; scope = scope->outer) {
        scope->entry = nullptr;
        outermost = scope;
    }
    Append(outermost->orphans, std::move(systems));
}

void SystemEntry::Awake() { instance = this; }

void SystemEntry::Update() { UpdateSystems(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); }

void SystemEntry::OnDisable() { Shutdown(); }

void SystemEntry::OnDestroy() {
    Shutdown();
    if (instance == this) instance = nullptr;
}

SystemBase* SystemEntry::AddSystem(std::unique_ptr<SystemBase> system) {
    if (!system) throw std::invalid_argument("SystemEntry.AddSystem: no system");
    SystemBase& named = *system;
    SystemEntry* self = instance;
    if (!self) {
        throw std::logic_error("SystemEntry.AddSystem: no live registry for System. type " +
                               fw::TypeName::Short(typeid(named)));
    }
    const int id = system->ID();
    if (ContainSystem(id))
        throw std::logic_error("重复添加System. type " + fw::TypeName::Short(typeid(named)));
    if (id < 0) throw std::logic_error("SystemEntry.AddSystem: negative ID " + std::to_string(id));

    if (self->systemDic.size() <= static_cast<std::size_t>(id))
        self->systemDic.resize(static_cast<std::size_t>(id) + 1);
    SystemBase* added = system.get();
    self->systemDic[static_cast<std::size_t>(id)] = added;

    // Before the first node of strictly greater priority, so equal priorities keep their order.
    const int priority = added->Priority();
    SystemBase* before = self->head.get();
    while (before && before->Priority() <= priority)
        before = before->nextInList.get();
    std::unique_ptr<SystemBase>& link =
        !before ? (self->tail ? self->tail->nextInList : self->head)
                : (before->prevInList ? before->prevInList->nextInList : self->head);
    added->prevInList = before ? before->prevInList : self->tail;
    added->nextInList = std::move(link);
    link = std::move(system);
    if (before)
        before->prevInList = added;
    else
        self->tail = added;

    Busy scope(*self);
    added->OnEnable();
    // Removed, shut down or orphaned by the registry's destruction: no further set-up, and no
    // pointer handed out to a system the closing scope may delete.
    if (!scope.entry || !added->available) return nullptr;
    added->OnCreated();
    return scope.entry && added->available ? added : nullptr;
}

void SystemEntry::RemoveSystem(int systemID) {
    if (!ContainSystem(systemID)) return;
    SystemEntry* self = instance;
    const auto slot = static_cast<std::size_t>(systemID);
    SystemBase* system = self->systemDic[slot];
    // `system` lives until the scope closes, whatever its OnDisable does to the registry.
    Busy scope(*self);
    auto forget = [&scope, slot, system] {
        // The update pass tells removed systems by `available`; an override that skipped the base
        // must not keep the system running.
        system->available = false;
        // OnDisable may have registered other systems (growing the map), shut the registry down
        // (emptying it) or destroyed it: the slot is looked up afresh.
        if (!scope.entry) return;
        std::vector<SystemBase*>& dic = scope.entry->systemDic;
        if (slot < dic.size() && dic[slot] == system) dic[slot] = nullptr;
    };
    try {
        system->OnDisable();
    } catch (...) {
        forget(); // a failing OnDisable still ends the registration
        throw;
    }
    forget();
}

void SystemEntry::RemoveSystem(SystemBase* system) {
    if (system) RemoveSystem(system->ID());
}

bool SystemEntry::ContainSystem(int systemID) {
    const SystemEntry* self = instance;
    if (!self || systemID < 0 || static_cast<std::size_t>(systemID) >= self->systemDic.size()) return false;
    const SystemBase* system = self->systemDic[static_cast<std::size_t>(systemID)];
    return system && system->available;
}

SystemBase* SystemEntry::GetSystem(int systemID) {
    return ContainSystem(systemID) ? instance->systemDic[static_cast<std::size_t>(systemID)] : nullptr;
}

std::vector<int> SystemEntry::UpdateOrder() const {
    std::vector<int> ids;
    for (const SystemBase* node = head.get(); node; node = node->nextInList.get())
        if (node->available) ids.push_back(node->ID());
    return ids;
}

void SystemEntry::UpdateSystems(float elapseSeconds, float realElapseSeconds) {
    if (passRunning) return;
    Busy scope(*this, true);
    const int generation = shutdowns;
    SystemBase* node = head.get();
    while (node) {
        if (node->available) {
            node->OnUpdate(elapseSeconds, realElapseSeconds);
            // The registry shut down, or was destroyed, inside that call.
            if (!scope.entry || shutdowns != generation) return;
            node = node->nextInList.get();
        } else {
            SystemBase* next = node->nextInList.get();
            Retire(node);
            node = next;
        }
    }
}

int SystemEntry::LinkedSystemCount() const {
    int count = 0;
    for (const SystemBase* node = head.get(); node; node = node->nextInList.get())
        ++count;
    return count;
}

void SystemEntry::Shutdown() {
    engine::Time::SetTimeScale(1.0f);
    if (Framework::IsApplicationQuitting()) return;

    Busy scope(*this);
    ++shutdowns;
    // The map may grow (a system registered from an OnDisable) or empty (a nested shutdown) under
    // the loop: its size is read afresh.
    for (std::size_t id = 0; id < systemDic.size(); ++id) {
        SystemBase* system = systemDic[id];
        if (!system || !system->available) continue;
        // One failing system must not keep the others enabled.
        try {
            system->OnDisable();
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
        system->available = false;
        if (!scope.entry) return; // destroyed from that OnDisable; its systems are in the scope
    }
    systemDic.clear();
    Append(retired, std::move(head));
    tail = nullptr;
}

void SystemEntry::Retire(SystemBase* system) {
    std::unique_ptr<SystemBase>& link = system->prevInList ? system->prevInList->nextInList : head;
    std::unique_ptr<SystemBase> owned = std::move(link);
    link = std::move(owned->nextInList);
    if (link)
        link->prevInList = system->prevInList;
    else
        tail = system->prevInList;
    system->prevInList = nullptr;
    // Pushed on the front: the retired chain has no order.
    owned->nextInList = std::move(retired);
    retired = std::move(owned);
}

void SystemEntry::Append(std::unique_ptr<SystemBase>& into, std::unique_ptr<SystemBase> more) {
    if (!more) return;
    if (!into) {
        into = std::move(more);
        into->prevInList = nullptr;
        return;
    }
    SystemBase* last = into.get();
    while (last->nextInList)
        last = last->nextInList.get();
    more->prevInList = last;
    last->nextInList = std::move(more);
}

void SystemEntry::DeleteChain(std::unique_ptr<SystemBase> first) {
    while (first) {
        std::unique_ptr<SystemBase> next = std::move(first->nextInList);
        first = std::move(next); // deletes the previous node, whose successor is already out
    }
}

} // namespace Game
