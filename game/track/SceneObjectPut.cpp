/*
 * Passes the row's settings to a field visitor under fixed names; the curved row visits the base
 * fields first, so its extra distance follows the shared ones.
 */
#include "game/track/SceneObjectPut.h"

#include "platform/asset/SceneAsset.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Transform.h"

namespace Game::Level {

engine::Transform* SceneObjectPut::Root() const { return root.get(); }

void SceneObjectPut::Visit(engine::FieldVisitor& v) {
    v.Field("startPos", startPos);
    v.Field("root", root);
    v.Field("interval", interval);
    v.Field("direction", direction);
    v.Field("obj", obj);
    v.Field("numbersPut", numbersPut);
}

void SceneObjectPutCurve::Visit(engine::FieldVisitor& v) {
    SceneObjectPut::Visit(v);
    v.Field("distanceToGround", distanceToGround);
}

} // namespace Game::Level
