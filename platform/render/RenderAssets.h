#pragma once

namespace render {

// Registers the renderer's asset kinds and components with the asset database (idempotent):
//   ".mat"   a Material: its fields as engine::Material::Visit lists them,
//            {"shader": "Lit", "color": [1, 0, 0], "texture": "Assets/Game/Textures/Road.png"}
//   ".mesh"  a mesh built in code: {"primitive": "Cube", "size": [1, 2, 1]}; primitives Cube (size),
//            Plane (width, length, segments), Quad (width, height), Cylinder (radius, width,
//            segments), Sphere (radius, segments); "color" tints the vertices
//   ".gltf" / ".glb"  the file's first mesh (all its primitives as submeshes); whole models with
//            their node trees come from LoadGltf / InstantiateGltf
//   ".png" / ".jpg"   an engine::Texture (a Texture2D)
// and the components "MeshFilter", "MeshRenderer", "Camera", "Light" and "SceneLighting".
void RegisterAssetTypes();

} // namespace render
