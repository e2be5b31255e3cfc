#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Mesh;
class Transform;
} // namespace engine

namespace render {

// A glTF 2.0 model (.gltf with embedded or side-by-side buffers, or .glb) in engine terms. glTF is
// right-handed with the model's front towards +Z; the engine is left-handed with +Z forward, so
// the loader mirrors X (positions, normals, node placements) and keeps the front facing +Z. A
// mirror reverses the turn of every triangle, so each one's last two corners are swapped to keep
// its front face. Texture v runs bottom-up in the engine (glTF: top-down).
struct GltfModel {
    struct Node {
        std::string name;
        math::Vector3 position;
        math::Quaternion rotation;
        math::Vector3 scale{1.0f, 1.0f, 1.0f};
        int mesh = -1; // index into meshes, -1 for none
        std::vector<int> children;
    };
    std::string path;
    std::vector<std::shared_ptr<engine::Mesh>> meshes; // one per glTF mesh; primitives are submeshes
    // Per mesh, the material of each submesh (index into materials, -1: the default material).
    std::vector<std::vector<int>> meshMaterials;
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<Node> nodes;
    std::vector<int> roots; // nodes of the default scene
};

// Throws std::runtime_error naming the file and what is wrong with it (unreadable JSON, a missing
// buffer, an accessor past its buffer, an index past the vertices, an unsupported primitive).
GltfModel LoadGltf(const std::string& path);
// The same from a file's bytes: `name` names the file in messages, `baseDir` is where buffers and
// images the file refers to by relative URI are looked up.
GltfModel LoadGltfFromMemory(const std::string& bytes, const std::string& name, const std::string& baseDir);

// Builds the model's node tree: one GameObject per node, named after it (unnamed nodes
// "Node<index>"), nodes with a mesh get a MeshFilter (the shared mesh) and a MeshRenderer (its
// materials). Returns a new object named `name` holding the scene's roots, under `parent` or as a
// root of the active scene.
engine::GameObject* InstantiateGltf(const GltfModel& model, std::string_view name,
                                    engine::Transform* parent = nullptr);

} // namespace render
