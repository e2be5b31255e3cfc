/*
 * Builds the exception text from the location parts that are not empty, then the problem: file
 * "a.asset" and field "type" without an object path give "a.asset: type: " and the problem.
 */
#include "platform/asset/AssetError.h"

namespace asset {

// The base class is initialised first, so Format reads the location before it is moved into
// where_.
AssetError::AssetError(AssetLocation where, std::string_view problem)
    : std::runtime_error(Format(where, problem)), where_(std::move(where)), problem_(problem) {}

std::string AssetError::Format(const AssetLocation& where, std::string_view problem) {
    std::string text;
    for (const std::string* part : {&where.file, &where.objectPath, &where.field}) {
        if (part->empty()) continue;
        text += *part;
        text += ": ";
    }
    text += problem;
    return text;
}

} // namespace asset
