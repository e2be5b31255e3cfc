#include "platform/app/ReferencePool.h"

#include "platform/app/FrameworkException.h"
#include "platform/app/TypeName.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace fw {
namespace detail {

class ReferenceCollection {
public:
    explicit ReferenceCollection(const std::type_info& type) : typeName(TypeName::Full(type)) {}

    std::mutex lock;
    std::vector<IReference*> unused; // owned while they wait
    std::string typeName;
    int usingCount = 0;
    int acquireCount = 0;
    int releaseCount = 0;
    int addCount = 0;
    int removeCount = 0;
};

} // namespace detail

namespace {

struct Registry {
    std::mutex lock;
    std::unordered_map<std::type_index, std::unique_ptr<detail::ReferenceCollection>> collections;
};

// Never destroyed: objects released from static destructors at exit still find their pool.
Registry& R() {
    static Registry* registry = new Registry();
    return *registry;
}

} // namespace

detail::ReferenceCollection& ReferencePool::FindOrAddCollection(const std::type_info& type) {
    Registry& r = R();
    std::lock_guard guard(r.lock);
    auto& slot = r.collections[std::type_index(type)];
    if (!slot) slot = std::make_unique<detail::ReferenceCollection>(type);
    return *slot;
}

IReference* ReferencePool::TakeUnused(detail::ReferenceCollection& c) {
    std::lock_guard guard(c.lock);
    ++c.acquireCount;
    ++c.usingCount;
    if (c.unused.empty()) return nullptr;
    IReference* waiting = c.unused.back();
    c.unused.pop_back();
    waiting->inPool_ = false;
    return waiting;
}

void ReferencePool::CountMade(detail::ReferenceCollection& c, IReference* made) {
    made->collection_ = &c;
    std::lock_guard guard(c.lock);
    ++c.addCount;
}

void ReferencePool::AddMade(detail::ReferenceCollection& c, IReference* made) {
    made->collection_ = &c;
    made->inPool_ = true;
    std::lock_guard guard(c.lock);
    ++c.addCount;
    c.unused.push_back(made);
}

void ReferencePool::Release(IReference* reference) {
    if (!reference) throw FrameworkException("Reference is invalid.");
    detail::ReferenceCollection* c = reference->collection_;
    // An object made with plain `new` joins the pool of its class; it was never counted as in use.
    const bool borrowed = c != nullptr;
    if (!c) c = &FindOrAddCollection(typeid(*reference));
    {
        // Marked before Clear() runs, in the same lock as the check: a second release of the object
        // (from another thread, or from inside its own Clear()) is refused even while the first
        // one is still clearing it.
        std::lock_guard guard(c->lock);
        if (reference->inPool_) throw FrameworkException("Reference has already been released to the pool.");
        reference->inPool_ = true;
    }
    try {
        reference->Clear();
    } catch (...) {
        // Not pooled after all: the caller still holds the object and may release it again.
        std::lock_guard guard(c->lock);
        reference->inPool_ = false;
        throw;
    }
    std::lock_guard guard(c->lock);
    reference->collection_ = c;
    ++c->releaseCount;
    if (borrowed && c->usingCount > 0) --c->usingCount;
    c->unused.push_back(reference);
}

void ReferencePool::RemoveUnused(detail::ReferenceCollection& c, int count) {
    std::vector<IReference*> doomed;
    {
        std::lock_guard guard(c.lock);
        const std::size_t n = count < 0 ? c.unused.size() : std::min<std::size_t>(c.unused.size(), count);
        doomed.assign(c.unused.end() - static_cast<std::ptrdiff_t>(n), c.unused.end());
        c.unused.resize(c.unused.size() - n);
        c.removeCount += static_cast<int>(n);
    }
    // Deleted outside the lock: a destructor may itself use the pool.
    for (IReference* r : doomed)
        delete r;
}

void ReferencePool::ClearAll() {
    std::vector<detail::ReferenceCollection*> all;
    {
        Registry& r = R();
        std::lock_guard guard(r.lock);
        for (auto& [type, c] : r.collections)
            all.push_back(c.get());
    }
    for (auto* c : all)
        RemoveUnused(*c, -1);
}

ReferencePoolInfo ReferencePool::InfoOf(detail::ReferenceCollection& c) {
    std::lock_guard guard(c.lock);
    ReferencePoolInfo info;
    info.typeName = c.typeName;
    info.unusedReferenceCount = static_cast<int>(c.unused.size());
    info.usingReferenceCount = c.usingCount;
    info.acquireReferenceCount = c.acquireCount;
    info.releaseReferenceCount = c.releaseCount;
    info.addReferenceCount = c.addCount;
    info.removeReferenceCount = c.removeCount;
    return info;
}

ReferencePoolInfo ReferencePool::GetInfo(const std::type_info& type) {
    return InfoOf(FindOrAddCollection(type));
}

} // namespace fw
