#include "game/core/SystemEntry.h"

#include "game/core/Framework.h"
#include "game/core/SystemBase.h"
#include "platform/app/TypeName.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

#include <stdexcept>
#include <string>

namespace Game {

SystemEntry::~SystemEntry() {
    // Reached after Shutdown() has emptied the registry, or while the application quits, when the
    // systems are dropped without their OnDisable(). The registry is unreachable first, so that a
    // system's destructor that looks another one up gets null rather than a deleted system.
    if (instance == this) instance = nullptr;
    systemDic.clear();
    SystemBase* systems = Append(shutDownList, head);
    head = tail = shutDownList = nullptr;
    if (pass) {
        // Destroyed from inside its own pass: the system whose OnUpdate did it is still on the
        // stack, so the pass deletes the systems once that call has returned.
        pass->registryGone = true;
        pass->orphans = Append(pass->orphans, systems);
    } else {
        DeleteChain(systems);
    }
}

void SystemEntry::Awake() { instance = this; }

void SystemEntry::Update() { UpdateSystems(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()); }

void SystemEntry::OnDisable() { Shutdown(); }

void SystemEntry::OnDestroy() {
    Shutdown();
    if (instance == this) instance = nullptr;
}

void SystemEntry::AddSystem(std::unique_ptr<SystemBase> system) {
    if (!system) throw std::invalid_argument("SystemEntry.AddSystem: no system");
    SystemEntry* self = instance;
    if (!self) {
        throw std::logic_error("SystemEntry.AddSystem: no live registry for System. type " +
                               fw::TypeName::Short(typeid(*system)));
    }
    const int id = system->ID();
    if (ContainSystem(id))
        throw std::logic_error("重复添加System. type " + fw::TypeName::Short(typeid(*system)));
    if (id < 0) throw std::logic_error("SystemEntry.AddSystem: negative ID " + std::to_string(id));

    if (self->systemDic.size() <= static_cast<std::size_t>(id))
        self->systemDic.resize(static_cast<std::size_t>(id) + 1);
    SystemBase* added = system.release();
    self->systemDic[static_cast<std::size_t>(id)] = added;

    // Before the first node of strictly greater priority, so equal priorities keep their order.
    const int priority = added->Priority();
    SystemBase* before = self->head;
    while (before && before->Priority() <= priority)
        before = before->nextInList;
    if (before) {
        added->prevInList = before->prevInList;
        added->nextInList = before;
        if (before->prevInList)
            before->prevInList->nextInList = added;
        else
            self->head = added;
        before->prevInList = added;
    } else {
        added->prevInList = self->tail;
        if (self->tail)
            self->tail->nextInList = added;
        else
            self->head = added;
        self->tail = added;
    }

    added->OnEnable();
}

void SystemEntry::RemoveSystem(int systemID) {
    if (!ContainSystem(systemID)) return;
    SystemBase* system = instance->systemDic[static_cast<std::size_t>(systemID)];
    // OnDisable may register other systems (and so grow the map): the slot is looked up afresh.
    auto forget = [systemID, system] {
        // The update pass tells removed systems by `available`; an override that skipped the base
        // must not keep the system running.
        system->available = false;
        if (instance && instance->systemDic[static_cast<std::size_t>(systemID)] == system) {
            instance->systemDic[static_cast<std::size_t>(systemID)] = nullptr;
        }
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

void SystemEntry::UpdateSystems(float elapseSeconds, float realElapseSeconds) {
    // A pass never nests; and a shutdown or the registry's destruction inside it must not delete
    // the system whose OnUpdate is still on the stack, so the old list is deleted here, once the
    // pass is over.
    struct PassGuard {
        SystemEntry* entry;
        PassState state;
        ~PassGuard() {
            if (state.registryGone) {
                DeleteChain(state.orphans); // `entry` is gone: touch nothing of it
                return;
            }
            entry->pass = nullptr;
            DeleteChain(entry->shutDownList);
            entry->shutDownList = nullptr;
        }
    };
    if (pass) return;
    PassGuard guard{this, {}};
    // The guard clears `pass` before it goes out of scope (or the registry is gone by then), which
    // GCC's dangling-pointer analysis cannot follow.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
    pass = &guard.state;
#pragma GCC diagnostic pop

    SystemBase* node = head;
    while (node) {
        if (node->available) {
            node->OnUpdate(elapseSeconds, realElapseSeconds);
            // The registry shut down, or was destroyed, inside that call.
            if (guard.state.registryGone || shutDownList) return;
            node = node->nextInList;
        } else {
            SystemBase* next = node->nextInList;
            Unlink(node);
            delete node;
            node = next;
        }
    }
}

int SystemEntry::LinkedSystemCount() const {
    int count = 0;
    for (const SystemBase* node = head; node; node = node->nextInList)
        ++count;
    return count;
}

void SystemEntry::Shutdown() {
    engine::Time::SetTimeScale(1.0f);
    if (Framework::IsApplicationQuitting()) return;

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
    }
    systemDic.clear();

    SystemBase* old = head;
    head = tail = nullptr;
    if (pass) {
        // Keep the chain alive until the pass returns; append in case of a second shutdown.
        shutDownList = Append(shutDownList, old);
    } else {
        DeleteChain(old);
    }
}

SystemBase* SystemEntry::Append(SystemBase* chain, SystemBase* more) {
    if (!chain) return more;
    if (!more) return chain;
    SystemBase* last = chain;
    while (last->nextInList)
        last = last->nextInList;
    last->nextInList = more;
    more->prevInList = last;
    return chain;
}

void SystemEntry::Unlink(SystemBase* system) {
    if (system->prevInList)
        system->prevInList->nextInList = system->nextInList;
    else
        head = system->nextInList;
    if (system->nextInList)
        system->nextInList->prevInList = system->prevInList;
    else
        tail = system->prevInList;
    system->prevInList = system->nextInList = nullptr;
}

void SystemEntry::DeleteChain(SystemBase* first) {
    while (first) {
        SystemBase* next = first->nextInList;
        delete first;
        first = next;
    }
}

} // namespace Game
