#pragma once

#include <string>
#include <typeinfo>

namespace fw {

// Readable class names for messages: the demangled name, with or without its namespaces.
class TypeName {
public:
    // "Game::GameSystem::CoroutineSystem"
    static std::string Full(const std::type_info& type);
    // "CoroutineSystem" (namespaces and enclosing classes dropped, template arguments kept)
    static std::string Short(const std::type_info& type);

    template <class T>
    static std::string Full() {
        return Full(typeid(T));
    }
    template <class T>
    static std::string Short() {
        return Short(typeid(T));
    }
};

} // namespace fw
