/*
 * Every frame measures the distance from the main camera to the sign, turns it into one alpha for
 * both text and arrow, then rotates the sign towards the camera. Text and arrow are each optional,
 * and the turn happens without them too.
 */
#include "game/track/RaceEndIndicator.h"

#include "platform/engine/Camera.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/TextMesh.h"

namespace Game::Level {

ui::TextMesh* RaceEndIndicator::Text() const { return text.get(); }
engine::MeshRenderer* RaceEndIndicator::Arrow() const { return arrow.get(); }

float RaceEndIndicator::FadeAlpha(float distance, const Utility::RangeFloat& range) {
    const float span = range.max - range.min;
    // A degenerate range would divide by zero (NaN alpha): treat it as a cut at min.
    if (!(span > 0.0f)) return distance >= range.min ? 1.0f : 0.0f;
    // For a range of 8 to 30, a distance of 19 gives 11 / 22 = 0.5; nearer than 8 clamps to 0 and
    // beyond 30 to 1.
    return math::Mathf::Clamp01((distance - range.min) / span);
}

void RaceEndIndicator::Visit(engine::FieldVisitor& v) {
    SceneElement::Visit(v);
    v.Field("disappearDistance", disappearDistance);
    v.Field("text", text);
    v.Field("arrow", arrow);
}

void RaceEndIndicator::Update() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform* self = transform();
    const math::Vector3 cameraPosition = camera->transform()->position();
    const float alpha =
        FadeAlpha(math::Vector3::Distance(cameraPosition, self->position()), disappearDistance);
    if (ui::TextMesh* t = text.get()) {
        math::Color c = t->color();
        c.a = alpha;
        t->SetColor(c);
    }
    if (engine::MeshRenderer* a = arrow.get()) {
        if (engine::Material* m = a->material()) m->color.a = alpha;
    }
    // Face the camera, then keep only the turn about the vertical axis.
    const math::Vector3 before = self->eulerAngles();
    // LookAt replaces the whole rotation, so the sign's own x and z had to be read before it.
    self->LookAt(cameraPosition);
    const math::Vector3 facing = self->eulerAngles();
    self->SetRotation(math::Quaternion::Euler(before.x, facing.y, before.z));
}

} // namespace Game::Level
