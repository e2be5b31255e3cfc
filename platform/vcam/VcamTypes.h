#pragma once

namespace vcam {

// Makes the virtual camera components and the shake profile known to scene, template and setting
// files: "VirtualCamera", "CameraBrain", "SmoothPath", "TrackedDolly", "DollyCart" and the record
// "NoiseSettings" (a virtual camera's "noiseProfile" is an asset path to one).
void RegisterAssetTypes();

} // namespace vcam
