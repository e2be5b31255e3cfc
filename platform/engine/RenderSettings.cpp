/*
 * Keeps one set of lighting values for the whole process, built on first access, and hands its
 * fields to a visitor under fixed names.
 */
#include "platform/engine/RenderSettings.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Light.h"
#include "platform/engine/Scene.h"

namespace engine {

RenderSettings::Values& RenderSettings::Get() {
    static Values values;
    static bool hooked = false;
    // Registration waits for the first access, since values nobody has touched need no resetting.
    // The flag keeps later calls from searching the listener list again.
    if (!hooked) {
        hooked = true;
        Runtime::AddResetListener(&RenderSettings::Reset);
    }
    return values;
}

void RenderSettings::Reset() { Get() = Values{}; }

void RenderSettings::Values::Visit(FieldVisitor& v) {
    v.Field("ambientLight", ambientLight);
    v.Field("fog", fog);
    v.Field("fogColor", fogColor);
    v.Field("fogMode", fogMode);
    v.Field("fogStartDistance", fogStartDistance);
    v.Field("fogEndDistance", fogEndDistance);
    v.Field("fogDensity", fogDensity);
    v.Field("skyTopColor", skyTopColor);
    v.Field("skyHorizonColor", skyHorizonColor);
    v.Field("skyBottomColor", skyBottomColor);
    v.Field("sun", sun);
}

} // namespace engine
