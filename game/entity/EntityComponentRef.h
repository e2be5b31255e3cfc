#pragma once

#include "game/entity/EntityComponentBase.h"

#include <cstdint>
#include <utility>

namespace Game::Entity {

namespace detail {
// Shared by a component and the references to it; `alive` goes false when the component is
// deleted or handed back to the reference pool (where it will become another component). Main
// thread only.
struct ComponentLife {
    std::uint32_t refs = 1;
    bool alive = true;
};
} // namespace detail

// A reference to an entity component that reads null once the entity has let go of the component
// (deleted it, or returned it to the reference pool, after it was dropped from the component list).
// For code that keeps a component across frames without owning it.
template <class T>
class EntityComponentRef {
public:
    EntityComponentRef() = default;
    EntityComponentRef(T* component) { Reset(component); }
    EntityComponentRef(const EntityComponentRef& other) : ptr_(other.ptr_), life_(other.life_) {
        if (life_) ++life_->refs;
    }
    EntityComponentRef& operator=(const EntityComponentRef& other) {
        if (this != &other) {
            EntityComponentRef copy(other);
            std::swap(ptr_, copy.ptr_);
            std::swap(life_, copy.life_);
        }
        return *this;
    }
    EntityComponentRef& operator=(T* component) {
        Reset(component);
        return *this;
    }
    ~EntityComponentRef() { Drop(); }

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    void Reset(T* component) {
        Drop();
        if (!component) return;
        ptr_ = component;
        life_ = static_cast<const EntityComponentBase*>(component)->AcquireLife();
    }
    void Drop() {
        if (life_ && --life_->refs == 0) delete life_;
        life_ = nullptr;
        ptr_ = nullptr;
    }

    T* ptr_ = nullptr;
    detail::ComponentLife* life_ = nullptr;
};

} // namespace Game::Entity
