#pragma once

#include "game/core/SystemBase.h"
#include "game/core/UniqueIdGenerator.h"

namespace Game {

// The base of every concrete system T: its class-wide UniqueId (drawn the first time the class is
// used), the ID getter that returns it, and Get(), the registered object of class T or null.
//
//     class CoroutineSystem final : public System<CoroutineSystem> { ... };
//     if (auto* routines = CoroutineSystem::Get()) routines->StartCoroutine(...);
//
// Look systems up with Get() at the moment of use; do not keep the pointer past the current call,
// since a removed system is deleted at the next update pass.
template <class T>
class System : public SystemBase {
public:
    static int UniqueId() { return UniqueIdGenerator::Of<T>(); }
    int ID() const override { return UniqueId(); }
    static T* Get() { return dynamic_cast<T*>(Find(UniqueId())); }

protected:
    System() = default;
};

} // namespace Game
