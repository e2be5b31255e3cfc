#pragma once

#include "game/entity/NativeArray.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Game::Entity {

// The native arrays the components of one entity borrowed, per element type, so the entity can
// dispose whatever its borrowers did not release themselves when the framework shuts down. Arrays
// are never reused: every Get allocates a new one.
class EntityNativeArrayPool {
public:
    EntityNativeArrayPool() = default;
    EntityNativeArrayPool(const EntityNativeArrayPool&) = delete;
    EntityNativeArrayPool& operator=(const EntityNativeArrayPool&) = delete;
    ~EntityNativeArrayPool() { ReleaseAll(); }

    // A new zero-filled array of `count` elements, recorded as borrowed.
    template <class T>
    NativeArray<T> Get(int count) {
        NativeArray<T> array(count);
        RecordOf<T>(true)->arrays.push_back(array);
        return array;
    }

    // Disposes `array` and forgets it. Ignored when the array is not allocated (already released)
    // or when no array of its type was ever borrowed here.
    template <class T>
    void Release(NativeArray<T>& array) {
        if (!array.IsCreated()) return;
        Record<T>* record = RecordOf<T>(false);
        if (!record) return;
        std::erase(record->arrays, array);
        array.Dispose();
    }

    // Disposes every borrowed array that is still allocated, of every type.
    void ReleaseAll() {
        for (auto& entry : records_)
            entry.second->Release();
    }

    // Borrowed arrays of T that are still recorded (allocated or not).
    template <class T>
    int CountOf() const {
        for (const auto& entry : records_) {
            if (*entry.first == typeid(T))
                return static_cast<int>(static_cast<const Record<T>&>(*entry.second).arrays.size());
        }
        return 0;
    }

private:
    class RecordBase {
    public:
        virtual ~RecordBase() = default;
        virtual void Release() = 0;
    };

    template <class T>
    class Record final : public RecordBase {
    public:
        std::vector<NativeArray<T>> arrays;
        void Release() override {
            for (NativeArray<T>& array : arrays) {
                if (array.IsCreated()) array.Dispose();
            }
            arrays.clear();
        }
    };

    template <class T>
    Record<T>* RecordOf(bool create) {
        for (auto& entry : records_) {
            if (*entry.first == typeid(T)) return static_cast<Record<T>*>(entry.second.get());
        }
        if (!create) return nullptr;
        records_.emplace_back(&typeid(T), std::make_unique<Record<T>>());
        return static_cast<Record<T>*>(records_.back().second.get());
    }

    std::vector<std::pair<const std::type_info*, std::unique_ptr<RecordBase>>> records_;
};

} // namespace Game::Entity
