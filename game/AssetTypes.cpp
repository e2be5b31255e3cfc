#include "game/AssetTypes.h"

#include "game/camera/CameraTypes.h"
#include "game/car/CarEntity.h"
#include "game/car/components/Car3DPointerEntity.h"
#include "game/car/setting/CarSetting.h"
#include "game/car/setting/SlopeSetting.h"
#include "game/car/setting/WheelSuspensionSetting.h"
#include "game/car/wheels/WheelController.h"
#include "game/data/DataAssetTypes.h"
#include "game/level/SceneManager.h"
#include "game/race/RaceDistanceShowEntity.h"
#include "game/report/ReportEventSystem.h"
#include "game/sound/SoundAssetTypes.h"
#include "game/track/TrackAssetTypes.h"
#include "game/ui/UITypes.h"
#include "game/variant/GameVariantSystem.h"
#include "platform/asset/EffectTypes.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h" // the controller's copy, made by the registered factory
#include "platform/render/RenderAssets.h"
#include "platform/ui/UiAssets.h"
#include "platform/vcam/VcamTypes.h"

namespace Game {

void RegisterAssetTypes() {
    using asset::TypeRegistry;
    TypeRegistry::RegisterRecord<Car::Setting::CarSetting>("CarSetting");
    TypeRegistry::RegisterRecord<Car::Setting::WheelSuspensionSetting>("WheelSuspensionSetting");
    TypeRegistry::RegisterRecord<Car::Setting::SlopeSetting>("SlopeSetting");
    TypeRegistry::RegisterComponent<Car::Wheels::WheelController>("WheelController");
    TypeRegistry::RegisterComponent<Car::CarEntity>("CarEntity");
    TypeRegistry::RegisterComponent<Car::Car3DPointerEntity>("Car3DPointerEntity");
    TypeRegistry::RegisterComponent<Race::RaceDistanceShowEntity>("RaceDistanceShowEntity");
    Level::RegisterAssetTypes();
    Level::RegisterTrackAssetTypes(); // water areas, boats, the water tuning
    Data::RegisterAssetTypes();
    GameVariant::RegisterAssetTypes();
    Report::RegisterAssetTypes();
    Sound::RegisterAssetTypes(); // the audio clip loaders too
    UI::RegisterUITypes();       // the form object, the forms and the widgets of form templates
    ui::RegisterUiTypes();       // canvases, rect transforms, images and texts of the same templates
    // Meshes, materials, textures and the renderer's components of every scene.
    render::RegisterAssetTypes();
    // Bodies and boxes of scenes that place them by hand (the showcase's road and car).
    TypeRegistry::RegisterComponent<physics::Rigidbody>("Rigidbody");
    TypeRegistry::RegisterComponent<physics::BoxCollider>("BoxCollider");
    // The car's detachable parts: a convex hull, switched on when a part is knocked off.
    TypeRegistry::RegisterComponent<physics::MeshCollider>("MeshCollider");
    // Particles, trails, animators and their controllers; virtual cameras, paths, shake profiles;
    // the game's main and UI cameras.
    asset::RegisterEffectTypes();
    vcam::RegisterAssetTypes();
    GameCamera::RegisterAssetTypes();
#include "platform/ui/UiAssets.h"
}

} // namespace Game
