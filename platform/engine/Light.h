#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/detail/EnabledList.h"
#include "platform/math/Color.h"

#include <cstdint>
#include <vector>

namespace engine {

class FieldVisitor;

enum class LightType : std::uint8_t { Directional, Point, Spot };
enum class LightShadows : std::uint8_t { None, Hard, Soft };

// A light source. The renderer lights with one main light: RenderSettings::sun when set and
// enabled, else the brightest enabled directional light. Shines along its transform's +Z.
class Light final : public Behaviour {
public:
    Light() = default;
    Light(const Light&) = default;

    LightType type = LightType::Directional;
    math::Color color = math::Color::white;
    float intensity = 1.0f;                    // multiplier of color
    LightShadows shadows = LightShadows::Soft; // Soft filters when the pipeline allows soft shadows
    float shadowStrength = 1.0f;               // 0: shadows invisible, 1: only ambient light in shadow
    float shadowBias = 0.05f;                  // metres the depth test is pushed away from the light
    float shadowNormalBias = 0.4f;             // shadow-map texels the receiver is pushed along its normal
    float range = 10.0f;                       // metres (point and spot lights)
    float spotAngle = 30.0f;                   // degrees

    static const std::vector<Light*>& allLights();
    // The light the renderer uses, or null.
    static Light* mainLight();

    // "type", "color", "intensity", "shadows", "shadowStrength", "shadowBias", "shadowNormalBias",
    // "range", "spotAngle".
    void Visit(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    detail::ListSlot listSlot_;
};

} // namespace engine
