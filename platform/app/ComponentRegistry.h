#pragma once

namespace fw {

// Where the application framework's components (event, entity, UI, scene, resource, sound,
// procedure, base) announce themselves when they are created, and where the game fetches them.
// Keys are per class and need no complete type, so a caller can fetch a component through a
// forward declaration:
//
//     fw::ComponentRegistry::Register(this);                       // in the component
//     auto* events = fw::ComponentRegistry::Get<fw::EventComponent>(); // in the game
//
// One component per class; main thread only.
class ComponentRegistry {
public:
    template <class T>
    static void Register(T* component) {
        Set(Key<T>(), component);
    }
    // Forgets the component only when it is the registered one.
    template <class T>
    static void Unregister(T* component) {
        if (Find(Key<T>()) == component) Set(Key<T>(), nullptr);
    }
    template <class T>
    static T* Get() {
        return static_cast<T*>(Find(Key<T>()));
    }
    // Forgets every component (tests and a restarted runtime).
    static void Clear();

private:
    using KeyType = const void*;
    template <class T>
    static KeyType Key() {
        static const char key = 0;
        return &key;
    }
    static void Set(KeyType key, void* component);
    static void* Find(KeyType key);
};

} // namespace fw
