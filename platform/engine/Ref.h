#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared by an object and every reference to it. The object holds one count until it is released;
// `alive` goes false at that moment, so a reference that outlives its target reads null instead of
// dangling. Main thread only: the count is not atomic.
struct Life {
    std::uint32_t refs = 1;
    bool alive = true;
};
} // namespace detail

// Type-erased part of Ref<T>, used where code handles references without knowing their type
// (cloning templates, field visitors).
class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase& other) noexcept : ptr_(other.ptr_), life_(other.life_) { Retain(); }
    RefBase(RefBase&& other) noexcept : ptr_(other.ptr_), life_(other.life_) {
        other.ptr_ = nullptr;
        other.life_ = nullptr;
    }
    RefBase& operator=(const RefBase& other) noexcept {
        if (this != &other) {
            RefBase copy(other);
            Swap(copy);
        }
        return *this;
    }
    RefBase& operator=(RefBase&& other) noexcept {
        RefBase moved(std::move(other));
        Swap(moved);
        return *this;
    }
    ~RefBase() { Release(); }

    // The target while it is alive, null after it has been released.
    Object* RawObject() const noexcept { return life_ && life_->alive ? ptr_ : nullptr; }
    // Points the reference at `target` (null clears it). Callers check the type.
    void ResetObject(Object* target) noexcept;

    void Swap(RefBase& other) noexcept {
        std::swap(ptr_, other.ptr_);
        std::swap(life_, other.life_);
    }

protected:
    void Retain() noexcept {
        if (life_) ++life_->refs;
    }
    void Release() noexcept {
        if (life_ && --life_->refs == 0) delete life_;
        life_ = nullptr;
        ptr_ = nullptr;
    }

    Object* ptr_ = nullptr;
    detail::Life* life_ = nullptr;
};

// A non-owning reference to an engine object that reads null once the object is released (after a
// deferred Destroy has run, or when its owner dropped it). Use it for every reference that can
// outlive its target: components pointing at other objects, routine and task captures, tweens.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { ResetObject(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(other) {}

    T* get() const noexcept { return static_cast<T*>(RawObject()); }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return get() != nullptr; }

    Ref& operator=(T* target) {
        ResetObject(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ResetObject(nullptr);
        return *this;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
};

} // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.get());
    }
};
