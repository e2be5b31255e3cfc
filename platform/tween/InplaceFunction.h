#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace tween {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

// A move-only callable kept inside the object, never on the heap: tween callbacks and setters are
// stored in pooled tweens, and a running game must allocate nothing per tween. A callable larger than
// `Capacity` bytes does not compile (capture a pointer to a bigger state instead).
template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InplaceFunction(F&& f) {
        static_assert(sizeof(D) <= Capacity, "callable too large for a tween callback: capture less");
        static_assert(alignof(D) <= alignof(std::max_align_t), "callable over-aligned");
        ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        invoke_ = [](void* s, Args... args) -> R {
            return (*static_cast<D*>(s))(std::forward<Args>(args)...);
        };
        manage_ = [](void* dst, void* src) {
            if (dst) ::new (dst) D(std::move(*static_cast<D*>(src)));
            static_cast<D*>(src)->~D();
        };
    }

    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { Reset(); }

    void Reset() {
        if (manage_) manage_(nullptr, storage_);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    R operator()(Args... args) const { return invoke_(storage_, std::forward<Args>(args)...); }

private:
    void MoveFrom(InplaceFunction& other) {
        if (!other.manage_) return;
        other.manage_(storage_, other.storage_);
        invoke_ = other.invoke_;
        manage_ = other.manage_;
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }

    alignas(std::max_align_t) mutable unsigned char storage_[Capacity];
    R (*invoke_)(void*, Args...) = nullptr;
    void (*manage_)(void* dst, void* src) = nullptr;
};

} // namespace tween
