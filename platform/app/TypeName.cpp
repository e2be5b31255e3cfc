/*
 * Turns type_info into a readable name through the C++ ABI's demangler and cuts the scope off for
 * the short form.
 */
#include "platform/app/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace fw {

std::string TypeName::Full(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the buffer goes back through free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeName::Short(const std::type_info& type) {
    std::string full = Full(type);
    // The last "::" outside template arguments separates the class from its scope.
    int depth = 0;
    std::size_t start = 0;
    // For a::B<c::D> start becomes 3; the inner :: is skipped at depth 1, giving B<c::D>.
    for (std::size_t i = 0; i + 1 < full.size(); ++i) {
        const char c = full[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}

} // namespace fw
