/*
 * Announces the component on Awake and withdraws it on OnDestroy or destruction; the game speed is
 * kept only in the engine's time scale.
 */
#include "platform/app/BaseComponent.h"

#include "platform/app/ComponentRegistry.h"
#include "platform/engine/Time.h"

namespace fw {

BaseComponent::BaseComponent() = default;
// Harmless after OnDestroy: Unregister ignores a component that is not the registered one.
BaseComponent::~BaseComponent() { ComponentRegistry::Unregister(this); }
void BaseComponent::Awake() { ComponentRegistry::Register(this); }
void BaseComponent::OnDestroy() { ComponentRegistry::Unregister(this); }

float BaseComponent::GameSpeed() const { return engine::Time::timeScale(); }
void BaseComponent::SetGameSpeed(float speed) { engine::Time::SetTimeScale(speed); }

} // namespace fw
