#pragma once

namespace fw {

class ReferencePool;

namespace detail {
class ReferenceCollection;
}

// An object that can live in the ReferencePool. Clear() runs every time the object goes back to
// the pool and must put it into the state a fresh object would be in for the next borrower
// (fields that a Clear() leaves alone keep their old values, as some pooled classes intend).
class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;

protected:
    IReference() = default;
    // A copy is a different object: it is in no pool and belongs to no collection.
    IReference(const IReference&) {}
    IReference& operator=(const IReference&) { return *this; }

private:
    friend class ReferencePool;
    // The pool of the object's class, once the object has been acquired from or released to it.
    detail::ReferenceCollection* collection_ = nullptr;
    // True while the object waits in its pool; a second release would hand it out twice.
    bool inPool_ = false;
};

} // namespace fw
