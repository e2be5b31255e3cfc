#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/RenderSettings.h"

namespace engine {

// Carries a scene's lighting environment (ambient, fog, sky, sun) in the scene file: while
// enabled, RenderSettings holds its values; the latest enabled one wins.
class SceneLighting final : public Behaviour {
public:
    SceneLighting() = default;
    SceneLighting(const SceneLighting&) = default;

    RenderSettings::Values settings;

    // The fields of RenderSettings::Values, directly on the component.
    void Visit(FieldVisitor& v) override { settings.Visit(v); }

protected:
    void OnEnable() override { RenderSettings::Get() = settings; }
};

} // namespace engine
