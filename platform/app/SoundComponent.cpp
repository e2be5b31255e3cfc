/*
 * Registers the component with ComponentRegistry on Awake and removes it in OnDestroy and again in
 * the destructor.
 */
#include "platform/app/SoundComponent.h"

#include "platform/app/ComponentRegistry.h"

namespace fw {

SoundComponent::SoundComponent() = default;
SoundComponent::~SoundComponent() { ComponentRegistry::Unregister(this); }
void SoundComponent::Awake() { ComponentRegistry::Register(this); }
void SoundComponent::OnDestroy() { ComponentRegistry::Unregister(this); }

} // namespace fw
