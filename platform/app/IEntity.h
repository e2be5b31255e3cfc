#pragma once

#include <string>

namespace fw {

class EntityLogic;

// The framework's side of an entity instance: the component on an entity's root object that the
// entity manager drives and that carries the entity's identity. Its logic finds it on the same
// object at initialisation.
class IEntity {
public:
    virtual ~IEntity() = default;

    // The ID of the current show request (0 while the instance waits in its group's pool).
    virtual int Id() const = 0;
    virtual const std::string& EntityAssetName() const = 0;
    virtual EntityLogic* Logic() const = 0;
};

} // namespace fw
