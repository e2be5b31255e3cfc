#pragma once

#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Game {

// A small pool of reusable objects (the home screen's flying reward icons): free objects are taken
// last-released first, handed-out ones are tracked until released. T is a pointer or handle type
// that can be hashed and compared with T{} (null).
template <class T>
class SimpleObjectPool {
public:
    using Callback = std::function<void(T)>;

    SimpleObjectPool(std::function<T()> onInstantiate, Callback onGet = {}, Callback onRelease = {},
                     Callback onDispose = {})
        : onInstantiate(std::move(onInstantiate)), onGet(std::move(onGet)), onRelease(std::move(onRelease)),
          onDispose(std::move(onDispose)) {}

    T Spawn() {
        if (!freeObjectList.empty()) {
            T o = freeObjectList.back();
            freeObjectList.pop_back();
            obtainedObjectSet.insert(o);
            if (onGet) onGet(o);
            return o;
        }
        T o = onInstantiate();
        if (onGet) onGet(o);
        obtainedObjectSet.insert(o);
        return o;
    }

    // Null is ignored. Releasing an object twice puts it on the free list twice: release each
    // object once.
    void Release(T o) {
        if (o == T{}) return;
        if (onRelease) onRelease(o);
        obtainedObjectSet.erase(o);
        freeObjectList.push_back(o);
    }

    void ReleaseAllObtainedObjects() {
        for (T o : obtainedObjectSet) {
            if (onRelease) onRelease(o);
            freeObjectList.push_back(o);
        }
        obtainedObjectSet.clear();
    }

    void Dispose() {
        if (onDispose) {
            for (T o : freeObjectList)
                onDispose(o);
            for (T o : obtainedObjectSet)
                onDispose(o);
        }
        freeObjectList.clear();
        obtainedObjectSet.clear();
    }

    int FreeCount() const { return static_cast<int>(freeObjectList.size()); }
    int ObtainedCount() const { return static_cast<int>(obtainedObjectSet.size()); }

private:
    std::vector<T> freeObjectList;
    std::unordered_set<T> obtainedObjectSet;
    std::function<T()> onInstantiate;
    Callback onGet;
    Callback onRelease;
    Callback onDispose;
};

} // namespace Game
