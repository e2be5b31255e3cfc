/*
 * Binds each type name used in asset files to its C++ type. The strings are the lookup keys, so
 * renaming a class needs no change to them, while changing a string breaks files that use it.
 */
#include "platform/vcam/VcamTypes.h"

#include "platform/asset/TypeRegistry.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/DollyCart.h"
#include "platform/vcam/NoiseSettings.h"
#include "platform/vcam/SmoothPath.h"
#include "platform/vcam/TrackedDolly.h"
#include "platform/vcam/VirtualCamera.h"

namespace vcam {

void RegisterAssetTypes() {
    asset::TypeRegistry::RegisterComponent<VirtualCamera>("VirtualCamera");
    asset::TypeRegistry::RegisterComponent<CameraBrain>("CameraBrain");
    asset::TypeRegistry::RegisterComponent<SmoothPath>("SmoothPath");
    asset::TypeRegistry::RegisterComponent<TrackedDolly>("TrackedDolly");
    asset::TypeRegistry::RegisterComponent<DollyCart>("DollyCart");
    // A plain struct, not a component, hence a record.
    asset::TypeRegistry::RegisterRecord<NoiseSettings>("NoiseSettings");
}

} // namespace vcam
