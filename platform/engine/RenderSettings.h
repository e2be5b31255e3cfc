#pragma once

#include "platform/engine/Ref.h"
#include "platform/math/Color.h"

#include <cstdint>

namespace engine {

class FieldVisitor;
class Light;

enum class FogMode : std::uint8_t { Linear, Exponential, ExponentialSquared };

// The scene's lighting environment, one per run (a level scene sets it when it loads): ambient
// light, fog, the gradient sky and the main light. Runtime::Reset puts the defaults back.
class RenderSettings {
public:
    struct Values {
        math::Color ambientLight{0.35f, 0.38f, 0.45f, 1.0f};
        bool fog = false;
        math::Color fogColor{0.70f, 0.78f, 0.88f, 1.0f};
        FogMode fogMode = FogMode::Linear;
        float fogStartDistance = 30.0f; // metres (linear)
        float fogEndDistance = 250.0f;  // metres (linear)
        float fogDensity = 0.01f;       // per metre (exponential modes)
        // The sky a Skybox-clearing camera shows: top at the zenith, horizon at eye level, bottom
        // below.
        math::Color skyTopColor{0.23f, 0.45f, 0.80f, 1.0f};
        math::Color skyHorizonColor{0.75f, 0.85f, 0.95f, 1.0f};
        math::Color skyBottomColor{0.45f, 0.45f, 0.45f, 1.0f};
        Ref<Light> sun; // the main light; null: the brightest directional light

        // "ambientLight", "fog", "fogColor", "fogMode", "fogStartDistance", "fogEndDistance",
        // "fogDensity", "skyTopColor", "skyHorizonColor", "skyBottomColor", "sun".
        void Visit(FieldVisitor& v);
    };

    static Values& Get();
    static void Reset();
};

} // namespace engine
