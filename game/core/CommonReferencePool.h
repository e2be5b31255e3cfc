#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Game {

// A type-keyed pool of plain objects. Get<T>() hands out a waiting T or a new one; Release(o)
// keeps o for the next Get of its runtime class. Releasing an object whose class was never asked
// for throws std::logic_error "release object " + class name + " is not get from pool".
// Main thread only.
class CommonReferencePool {
public:
    template <class T>
    static T* Get() {
        auto it = pools.find(std::type_index(typeid(T)));
        if (it == pools.end()) {
            pools.emplace(std::type_index(typeid(T)), List{{}, [](void* p) { delete static_cast<T*>(p); }});
        } else if (!it->second.free.empty()) {
            void* o = it->second.free.back();
            it->second.free.pop_back();
            return static_cast<T*>(o);
        }
        return new T();
    }

    template <class T>
    static void Release(T* o) {
        if constexpr (std::is_polymorphic_v<T>)
            Keep(typeid(*o), dynamic_cast<void*>(o));
        else
            Keep(typeid(T), o);
    }

    // Objects of T waiting in the pool.
    template <class T>
    static int FreeCount() {
        auto it = pools.find(std::type_index(typeid(T)));
        return it == pools.end() ? 0 : static_cast<int>(it->second.free.size());
    }

    // Deletes every waiting object and forgets every class (tests, shutdown).
    static void Clear();

private:
    struct List {
        std::vector<void*> free;
        void (*destroy)(void*);
    };
    static void Keep(const std::type_info& type, void* object);
    static inline std::unordered_map<std::type_index, List> pools;
};

} // namespace Game
