#pragma once

#include "platform/app/IReference.h"
#include "platform/app/ReferencePoolInfo.h"

#include <type_traits>
#include <typeinfo>

namespace fw {

namespace detail {
// One class's pool; defined in ReferencePool.cpp.
class ReferenceCollection;
} // namespace detail

// Per-class pools of reusable objects (game events, queue records, request records, pooled entity
// components), so that what the game creates every frame is recycled instead of allocated.
//
//   auto* e = fw::ReferencePool::Acquire<OnShiftEventArgs>();  // a waiting object, or a new one
//   ...
//   fw::ReferencePool::Release(e);                              // runs e->Clear(), keeps it
//
// The pool of a class is found from the object's dynamic type, so an object made with plain `new`
// may be released too: it joins the pool of its class. Releasing an object that already waits in
// its pool throws, because the pool would otherwise hand the same object out twice. Any thread may
// acquire and release (each pool has its own lock); objects never move between classes.
class ReferencePool {
public:
    template <class T>
    static T* Acquire();

    // Throws FrameworkException for null ("Reference is invalid.") and for an object that is
    // already in its pool ("Reference has already been released to the pool.").
    static void Release(IReference* reference);

    // Makes `count` objects of T ahead of use.
    template <class T>
    static void Add(int count);
    // Deletes up to `count` waiting objects of T.
    template <class T>
    static void Remove(int count);
    template <class T>
    static void RemoveAll();
    // Deletes every waiting object of every class (objects in use are not touched).
    static void ClearAll();

    template <class T>
    static ReferencePoolInfo GetInfo();
    static ReferencePoolInfo GetInfo(const std::type_info& type);

private:
    template <class T>
    static detail::ReferenceCollection& CollectionOf();
    static detail::ReferenceCollection& FindOrAddCollection(const std::type_info& type);

    // Pops a waiting object (counted as acquired), or returns null when none waits.
    static IReference* TakeUnused(detail::ReferenceCollection& collection);
    // Counts an object that the pool has just made for a borrower.
    static void CountMade(detail::ReferenceCollection& collection, IReference* made);
    static void AddMade(detail::ReferenceCollection& collection, IReference* made);
    static void RemoveUnused(detail::ReferenceCollection& collection, int count);
    static ReferencePoolInfo InfoOf(detail::ReferenceCollection& collection);
};

template <class T>
detail::ReferenceCollection& ReferencePool::CollectionOf() {
    static_assert(std::is_base_of_v<IReference, T>, "pooled classes derive from fw::IReference");
    // Collections live for the whole run, so the look-up happens once per class.
    static detail::ReferenceCollection& collection = FindOrAddCollection(typeid(T));
    return collection;
}

template <class T>
T* ReferencePool::Acquire() {
    static_assert(std::is_default_constructible_v<T>, "pooled classes need a default constructor");
    detail::ReferenceCollection& collection = CollectionOf<T>();
    if (IReference* waiting = TakeUnused(collection)) return static_cast<T*>(waiting);
    T* made = new T();
    CountMade(collection, made);
    return made;
}

template <class T>
void ReferencePool::Add(int count) {
    detail::ReferenceCollection& collection = CollectionOf<T>();
    for (int i = 0; i < count; ++i)
        AddMade(collection, new T());
}

template <class T>
void ReferencePool::Remove(int count) {
    RemoveUnused(CollectionOf<T>(), count);
}

template <class T>
void ReferencePool::RemoveAll() {
    RemoveUnused(CollectionOf<T>(), -1);
}

template <class T>
ReferencePoolInfo ReferencePool::GetInfo() {
    return InfoOf(CollectionOf<T>());
}

} // namespace fw
