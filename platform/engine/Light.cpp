/*
 * Keeps a process-wide list of enabled lights, which each light joins in OnEnable and leaves in
 * OnDisable, and picks the main light from it on every call without caching.
 */
#include "platform/engine/Light.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/detail/EnabledList.h"

#include <algorithm>

namespace engine {
namespace {
detail::EnabledList<Light>& List() {
    // Never destroyed: components released by static destructors at exit still find it.
    static auto* list = new detail::EnabledList<Light>();
    return *list;
}
} // namespace

const std::vector<Light*>& Light::allLights() { return List().items(); }

Light* Light::mainLight() {
    // The sun wins whatever its type or brightness; a disabled one falls through to the search.
    if (Light* sun = RenderSettings::Get().sun.get(); sun && sun->isActiveAndEnabled()) return sun;
    Light* best = nullptr;
    for (Light* l : List().items()) {
        if (l->type != LightType::Directional) continue;
        // Brightness is intensity times grayscale: 2 × 0.4 = 0.8 loses to 1 × 0.9. The strict
        // comparison keeps the earlier light on a tie, and a black light can still win if it is
        // the first directional one.
        if (!best || l->intensity * l->color.grayscale() > best->intensity * best->color.grayscale())
            best = l;
    }
    return best;
}

void Light::OnEnable() { List().Add(this, listSlot_); }

void Light::OnDisable() {
    // The lambda gives the list access to the private slot of whichever light it passes in.
    List().Remove(listSlot_, [](Light& l) -> detail::ListSlot& { return l.listSlot_; });
}

void Light::Visit(FieldVisitor& v) {
    v.Field("type", type);
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("shadows", shadows);
    v.Field("shadowStrength", shadowStrength);
    v.Field("shadowBias", shadowBias);
    v.Field("shadowNormalBias", shadowNormalBias);
    v.Field("range", range);
    v.Field("spotAngle", spotAngle);
}

} // namespace engine
