#pragma once

namespace asset {

// Makes the engine's effect components and records known to scene, template and setting files:
// "ParticleSystem", "ParticleSystemRenderer", "TrailRenderer", "Animator" and the record
// "AnimatorController" (an animator's "controller" is an asset path to one).
void RegisterEffectTypes();

} // namespace asset
