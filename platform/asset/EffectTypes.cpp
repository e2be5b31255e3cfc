/*
 * Ties the type names written in content files to engine classes, four as components and one as a
 * record; the strings are part of the file format, so renaming one breaks the files that use it.
 */
#include "platform/asset/EffectTypes.h"

#include "platform/asset/TypeRegistry.h"
#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ParticleSystemRenderer.h"
#include "platform/engine/TrailRenderer.h"

namespace asset {

void RegisterEffectTypes() {
    TypeRegistry::RegisterComponent<engine::ParticleSystem>("ParticleSystem");
    TypeRegistry::RegisterComponent<engine::ParticleSystemRenderer>("ParticleSystemRenderer");
    TypeRegistry::RegisterComponent<engine::TrailRenderer>("TrailRenderer");
    TypeRegistry::RegisterComponent<engine::Animator>("Animator");
    TypeRegistry::RegisterRecord<engine::AnimatorController>("AnimatorController");
}

} // namespace asset
