/*
 * Gives scene objects their lifetime: every object carries a small `Life` record that Refs share,
 * and release is either immediate or queued. Destroy marks the target and adds it to one
 * process-wide list; ReleaseAll later walks that list and calls each survivor's ReleaseNow.
 */
#include "platform/engine/Object.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::uint32_t nextInstanceId = 1;
std::vector<Ref<Object>>& Pending() {
    static std::vector<Ref<Object>> pending;
    return pending;
}
} // namespace

void RefBase::ResetObject(Object* target) noexcept {
    Release();
    if (target) {
        ptr_ = target;
        life_ = target->life_;
        Retain();
    }
}

Object::Object(std::string_view name) : name_(name), life_(new detail::Life), instanceId_(nextInstanceId++) {}

Object::~Object() {
    // Refs may outlive the object and still look at this record, so it is flagged dead first and
    // freed here only if the object held the last count.
    life_->alive = false;
    if (--life_->refs == 0) delete life_;
}

void Object::Destroy(Object* target) {
    if (!target || target->destroying_) return;
    target->RequestDestroy();
}

void Object::DestroyImmediate(Object* target) {
    if (!target) return;
    // Marked before the release, so a Destroy call on the same object from its own destruction
    // callbacks returns early instead of queuing it.
    target->destroying_ = true;
    target->ReleaseNow();
}

void Object::RequestDestroy() {
    destroying_ = true;
    PendingDestroys::Add(this);
}

void PendingDestroys::Add(Object* target) { Pending().emplace_back(target); }

bool PendingDestroys::Contains(const Object* target) {
    const auto& pending = Pending();
    return std::any_of(pending.begin(), pending.end(),
                       [target](const Ref<Object>& r) { return r.get() == target; });
}

void PendingDestroys::ReleaseAll() {
    auto& pending = Pending();
    // Releases may queue more (an OnDestroy destroying something else): keep going until empty.
    // Entries already released with their parent read null and are skipped.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        // Indexed afresh on each pass: a release that queues more can reallocate the vector, which
        // would invalidate an iterator.
        Object* target = pending[i].get();
        if (target) target->ReleaseNow();
    }
    pending.clear();
}

} // namespace engine
