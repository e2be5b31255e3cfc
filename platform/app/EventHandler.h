#pragma once

#include <type_traits>

namespace fw {

// A handler of events of argument type TArgs: called with the publishing object (identity only; it
// may be gone by the time a queued event is delivered, so never dereference it) and the event.
//
// It is a plain pair of a function pointer and a context pointer, so it never allocates and two
// handlers compare equal exactly when they call the same function on the same object. That is what
// lets a subscriber unsubscribe with a handler it builds again later:
//
//     pool.Subscribe(id, fw::EventHandler<Args>::Bind<&CarEngine::OnShift>(this));
//     pool.Unsubscribe(id, fw::EventHandler<Args>::Bind<&CarEngine::OnShift>(this));
//
// A default-constructed handler is null; pools reject it.
template <class TArgs>
class EventHandler {
public:
    using Function = void (*)(void* context, const void* sender, TArgs& e);

    constexpr EventHandler() = default;
    // A function that receives `context` back on every call.
    constexpr EventHandler(Function function, void* context) : function_(function), context_(context) {}

    // A member function `void C::M(const void* sender, TArgs& e)` (const or not) called on `object`.
    template <auto Method, class C>
    static EventHandler Bind(C* object) {
        using Traits = MemberTraits<decltype(Method)>;
        static_assert(Traits::valid, "Bind<&C::M> needs a member function void(const void*, TArgs&)");
        static_assert(std::is_base_of_v<typename Traits::Class, C>,
                      "the object must be of the method's class");
        using Owner = typename Traits::Class;
        return EventHandler(&CallMember<Owner, Method>,
                            const_cast<void*>(static_cast<const void*>(static_cast<Owner*>(object))));
    }

    // A free or static function `void F(const void* sender, TArgs& e)`.
    template <void (*Free)(const void*, TArgs&)>
    static EventHandler Bind() {
        return EventHandler(&CallFree<Free>, nullptr);
    }

    void operator()(const void* sender, TArgs& e) const { function_(context_, sender, e); }

    explicit operator bool() const { return function_ != nullptr; }
    Function function() const { return function_; }
    void* context() const { return context_; }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.function_ == b.function_ && a.context_ == b.context_;
    }

private:
    template <class M>
    struct MemberTraits {
        static constexpr bool valid = false;
        using Class = void;
    };
    template <class C>
    struct MemberTraits<void (C::*)(const void*, TArgs&)> {
        static constexpr bool valid = true;
        using Class = C;
    };
    template <class C>
    struct MemberTraits<void (C::*)(const void*, TArgs&) const> {
        static constexpr bool valid = true;
        using Class = const C;
    };

    template <class Owner, auto Method>
    static void CallMember(void* context, const void* sender, TArgs& e) {
        (static_cast<Owner*>(context)->*Method)(sender, e);
    }
    template <void (*Free)(const void*, TArgs&)>
    static void CallFree(void*, const void* sender, TArgs& e) {
        Free(sender, e);
    }

    Function function_ = nullptr;
    void* context_ = nullptr;
};

} // namespace fw
