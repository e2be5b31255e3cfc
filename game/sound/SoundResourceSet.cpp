#include "game/sound/SoundResourceSet.h"

#include "game/core/Log.h"
#include "platform/engine/FieldVisitor.h"

#include <stdexcept>

namespace Game::Sound {

void SoundResourceSet::OnEnable() {
    // Built once per load; enabling again starts from an empty map rather than failing on the
    // entries it already holds.
    soundPropertyMap.clear();
    for (const std::shared_ptr<SoundProperty>& property : soundProperties) {
        if (!property) {
            Log::Error("有音效配置丢失了引用");
            return;
        }
        if (!soundPropertyMap.emplace(property->index, property).second)
            throw std::invalid_argument((name.empty() ? std::string("sound set") : name) +
                                        ": two sounds with index " + std::to_string(property->index));
    }
}

void SoundResourceSet::Visit(engine::FieldVisitor& visitor) {
    visitor.Field("soundProperties", soundProperties);
}

void SoundResourceSet::OnAssetLoaded(std::string_view assetPath) {
    name = std::string(assetPath);
    OnEnable();
}

SoundProperty* SoundResourceSet::GetAudio(int id) const {
    const auto it = soundPropertyMap.find(id);
    return it == soundPropertyMap.end() ? nullptr : it->second.get();
}

} // namespace Game::Sound
