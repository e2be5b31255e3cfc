#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace asset {

// Where in the content a fault sits: the asset file, the object inside a scene or template
// ("Car/Body/FrontForcePoint", with the component's type name when a component's field is at
// fault) and the field ("gears[2].ratio"). Empty parts are left out of the message.
struct AssetLocation {
    std::string file;
    std::string objectPath;
    std::string field;
};

// A malformed or missing asset. The message reads
//     "Assets/Game/Scene/Lv1.scene: Car/Body (WheelController): radius: expected a number, found "a""
// so a content author can go straight to the line at fault.
class AssetError : public std::runtime_error {
public:
    AssetError(AssetLocation where, std::string_view problem);

    const AssetLocation& where() const { return where_; }
    const std::string& problem() const { return problem_; }

    static std::string Format(const AssetLocation& where, std::string_view problem);

private:
    AssetLocation where_;
    std::string problem_;
};

} // namespace asset
