#pragma once

#include "platform/app/IReference.h"

namespace fw {

// Base of every game event: a pooled argument object whose class has one integer ID. Handlers are
// subscribed per ID; an event goes back to the ReferencePool after its delivery.
class GameEventArgs : public IReference {
public:
    // The event's class-wide ID.
    virtual int Id() const = 0;
};

} // namespace fw
