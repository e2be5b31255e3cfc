#pragma once

#include <any>

namespace fw {

// What a caller hands through a framework request (show an entity, open a form, load a scene) and
// gets back in the callbacks. Request records are passed as pointers, which std::any stores without
// allocating; a receiver tests for its own record with std::any_cast<Record*>(&userData).
using UserData = std::any;

} // namespace fw
