#pragma once

#include "platform/engine/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Base of everything that lives in a scene. Objects are owned by their scene, game object or
// module; other code holds Ref<T>. Destroy is deferred to the end of the frame (PlayerLoop
// EndOfFrame); from the moment an object is released every Ref to it reads null.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    std::uint32_t GetInstanceID() const { return instanceId_; }

    // Marks the object for release at the end of the frame. A GameObject takes its components and
    // children with it; a Component leaves its GameObject. Calling it twice, or on null, is harmless.
    static void Destroy(Object* target);
    // Releases at once. Not for use inside the object's own callbacks.
    static void DestroyImmediate(Object* target);

    // True between Destroy() and the release at the end of the frame.
    bool IsDestroying() const { return destroying_; }

protected:
    explicit Object(std::string_view name = {});

    // Called when Destroy() is first requested; the object decides what release means for it.
    virtual void RequestDestroy();
    // Releases the object now (runs its destruction callbacks, then deletes it).
    virtual void ReleaseNow() = 0;

    void MarkDestroying() { destroying_ = true; }
    // For objects that refuse to be released on their own (ReleaseNow does nothing).
    void CancelDestroying() { destroying_ = false; }

private:
    friend class RefBase;
    friend class PendingDestroys;

    std::string name_;
    detail::Life* life_;
    std::uint32_t instanceId_;
    bool destroying_ = false;
};

// Objects whose release waits for the end of the frame.
class PendingDestroys {
public:
    static void Add(Object* target);
    // Releases everything queued, including objects queued by the releases themselves.
    static void ReleaseAll();
    static bool Contains(const Object* target);
};

} // namespace engine
