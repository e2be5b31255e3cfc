#pragma once

#include "game/sound/SoundProperty.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class FieldVisitor;
}

namespace Game::Sound {

// The sound set asset: its sound properties as edited, and the look-up by number built when the
// asset is enabled after loading.
class SoundResourceSet {
public:
    // The asset's path, for messages.
    std::string name;
    // As edited; an entry may be empty (a reference the editor lost).
    std::vector<std::shared_ptr<SoundProperty>> soundProperties;
    std::map<int, std::shared_ptr<SoundProperty>> soundPropertyMap;

    // Builds soundPropertyMap from soundProperties in list order. An empty entry logs
    // "有音效配置丢失了引用" and ends the building there (the entries after it are left out). Two
    // entries with the same index throw std::invalid_argument naming the asset and the index.
    void OnEnable();

    // The property with that index, or null.
    SoundProperty* GetAudio(int id) const;

    // "soundProperties": a list of sound property assets by path; null is an entry whose
    // reference was lost.
    void Visit(engine::FieldVisitor& visitor);
    // A set read from its file is enabled at once, under its asset path.
    void OnAssetLoaded(std::string_view assetPath);
};

} // namespace Game::Sound
