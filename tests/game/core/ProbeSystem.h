#pragma once

#include "game/core/System.h"
#include "platform/app/TypeName.h"
#include "tests/game/core/GameCoreFixture.h"

#include <functional>
#include <string>

namespace GameTest {

// A system that writes what happens to it into the journal and runs an optional callback in its
// update, so tests can remove and create systems from inside the pass. `alive` counts the objects
// of the class, so tests see when the registry deletes one.
template <class Self>
class ProbeSystem : public Game::System<Self> {
public:
    static inline int alive = 0;
    std::function<void(Self&)> onUpdate;
    std::function<void(Self&)> onDisable;
    // Runs when the registry deletes the object.
    std::function<void(Self&)> onDelete;
    int updates = 0;
    int enables = 0;
    int disables = 0;
    // The times of the latest OnUpdate.
    float elapse = -1.0f;
    float realElapse = -1.0f;

    ~ProbeSystem() override {
        if (onDelete) onDelete(static_cast<Self&>(*this));
        --alive;
    }

    void OnUpdate(float elapseSeconds, float realElapseSeconds) override {
        ++updates;
        elapse = elapseSeconds;
        realElapse = realElapseSeconds;
        Write("update");
        if (onUpdate) onUpdate(static_cast<Self&>(*this));
    }
    void OnEnable() override {
        Game::SystemBase::OnEnable();
        ++enables;
        Write("enable");
    }
    void OnDisable() override {
        Game::SystemBase::OnDisable();
        ++disables;
        Write("disable");
        if (onDisable) onDisable(static_cast<Self&>(*this));
    }

    static std::string Name() { return fw::TypeName::Short<Self>(); }
    void Write(const std::string& what) { journal.push_back(Name() + "." + what); }

protected:
    ProbeSystem() { ++alive; }
};

} // namespace GameTest

// A probe class whose constructor only the factory can call.
#define GR_PROBE_SYSTEM(Name)                                                                                \
    class Name final : public GameTest::ProbeSystem<Name> {                                                  \
        friend class Game::SystemBase;                                                                       \
        Name() = default;                                                                                    \
    }
