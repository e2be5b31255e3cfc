/*
 * Takes objects back into the per-class lists that Get creates and draws from.
 */
#include "game/core/CommonReferencePool.h"

#include "platform/app/TypeName.h"

#include <stdexcept>
#include <string>

namespace Game {

void CommonReferencePool::Keep(const std::type_info& type, void* object) {
    auto it = pools.find(std::type_index(type));
    if (it == pools.end())
        throw std::logic_error("release object " + fw::TypeName::Short(type) + " is not get from pool");
    it->second.free.push_back(object);
}

void CommonReferencePool::Clear() {
    for (auto& [type, list] : pools)
        for (void* o : list.free)
            list.destroy(o);
    // Objects still handed out survive this, but releasing one throws until Get asks for its class
    // again.
    pools.clear();
}

} // namespace Game
