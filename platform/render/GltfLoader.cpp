/*
 * Turns a glTF file, or its bytes in memory, into a GltfModel, and that model into a tree of
 * GameObjects. Both loaders parse with tinygltf and hand the result to Convert, which copies
 * materials, then meshes, then nodes, because later steps check their indices against the lists
 * already filled. Going from glTF's axes to the engine's means mirroring X, and this is spread
 * over positions, normals, triangle order and node transforms, which must change together.
 * InstantiateGltf can then run repeatedly on one model, its copies sharing meshes and the model's
 * materials.
 */
#include "platform/render/GltfLoader.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transform.h"
#include "platform/math/Matrix4x4.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace render {
namespace {

using math::Vector2;
using math::Vector3;

// Being noreturn, it lets callers carry on after a failed check without a dummy return value.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

// Reads accessor `index` as `components` floats per element (normalised integers scaled to 0..1).
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, int components, const std::string& path,
                              const std::string& what) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size()))
        Fail(path, what + ": accessor " + std::to_string(index) + " does not exist");
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    if (a.sparse.isSparse) Fail(path, what + ": sparse accessors are not supported");
    const int have = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    // One component fewer than asked for is accepted, so an RGB colour can be read as RGBA. The
    // upper limit of 4 turns away 3 x 3 and 4 x 4 matrices, and an unknown type, reported as -1,
    // fails the lower limit.
    if (have < components - 1 || have > 4)
        Fail(path, what + ": accessor " + std::to_string(index) + " has " + std::to_string(have) +
                       " components, expected " + std::to_string(components));
    // The prefill of 1 is what a missing last component keeps, so colours stored without alpha
    // come out opaque.
    std::vector<float> out(a.count * static_cast<std::size_t>(components), 1.0f);
    if (a.bufferView < 0) {
        std::fill(out.begin(), out.end(), 0.0f); // an accessor without data reads as zeros
        return out;
    }
    const tinygltf::BufferView& view = m.bufferViews.at(static_cast<std::size_t>(a.bufferView));
    const tinygltf::Buffer& buffer = m.buffers.at(static_cast<std::size_t>(view.buffer));
    const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (compSize <= 0) Fail(path, what + ": unknown component type " + std::to_string(a.componentType));
    const std::size_t elemSize = static_cast<std::size_t>(compSize * have);
    // A stride of 0 means tightly packed. Interleaved float positions and normals would have a
    // stride of 24 with an elemSize of 12.
    const std::size_t stride = view.byteStride ? view.byteStride : elemSize;
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The last element needs its own bytes but no padding after it: 3 elements with stride 24 and
    // size 12 end at 24 * 2 + 12 = 60, not 72. Testing count first matters because count - 1 would
    // wrap round for an empty accessor. The range has to fit both the whole buffer and the view's
    // own length.
    if (a.count > 0 && (start + stride * (a.count - 1) + elemSize > buffer.data.size() ||
                        a.byteOffset + stride * (a.count - 1) + elemSize > view.byteLength))
        Fail(path, what + ": accessor " + std::to_string(index) + " reads past the end of its buffer");
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* e = buffer.data.data() + start + stride * i;
        // Surplus source components are skipped, so a four-component element read as three gives
        // its first three.
        for (int c = 0; c < std::min(have, components); ++c) {
            const unsigned char* p = e + c * compSize;
            float v = 0.0f;
            switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // Copied rather than cast, since the file's offsets need not leave p aligned for a
                // float.
                std::memcpy(&v, p, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                v = a.normalized ? p[0] / 255.0f : p[0];
                break;
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                // Signed bytes have one more negative step than positive: -128 / 127 is about
                // -1.008, so it is clamped to -1. Shorts below get the same treatment.
                v = a.normalized ? std::max(static_cast<std::int8_t>(p[0]) / 127.0f, -1.0f)
                                 : static_cast<std::int8_t>(p[0]);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t u;
                std::memcpy(&u, p, 2);
                v = a.normalized ? u / 65535.0f : u;
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t s;
                std::memcpy(&s, p, 2);
                v = a.normalized ? std::max(s / 32767.0f, -1.0f) : s;
                break;
            }
            // Integer and double components have a known size and so get past the compSize test;
            // they are stopped here, once an element is read.
            default:
                Fail(path,
                     what + ": component type " + std::to_string(a.componentType) + " is not allowed here");
            }
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
        }
    }
    return out;
}

// Widens 1, 2 or 4 byte indices to 32 bits. The caller passes an index of 0 or more; one past the
// accessor list throws std::out_of_range from at() instead of going through Fail. Values are not
// compared with the vertex count here, which is left to Convert.
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& m, int index, const std::string& path,
                                       const std::string& what) {
    const tinygltf::Accessor& a = m.accessors.at(static_cast<std::size_t>(index));
    if (a.type != TINYGLTF_TYPE_SCALAR) Fail(path, what + ": indices are not scalars");
    if (a.bufferView < 0) Fail(path, what + ": indices have no buffer view");
    const tinygltf::BufferView& view = m.bufferViews.at(static_cast<std::size_t>(a.bufferView));
    const tinygltf::Buffer& buffer = m.buffers.at(static_cast<std::size_t>(view.buffer));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (size != 1 && size != 2 && size != 4)
        Fail(path, what + ": index component type " + std::to_string(a.componentType));
    const std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(size);
    const std::size_t start = view.byteOffset + a.byteOffset;
    if (a.count > 0 && start + stride * (a.count - 1) + static_cast<std::size_t>(size) > buffer.data.size())
        Fail(path, what + ": indices read past the end of their buffer");
    std::vector<std::uint32_t> out(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = buffer.data.data() + start + stride * i;
        if (size == 1)
            out[i] = p[0];
        else if (size == 2) {
            std::uint16_t u;
            std::memcpy(&u, p, 2);
            out[i] = u;
        } else
            std::memcpy(&out[i], p, 4);
    }
    return out;
}

// Returns null when there is no texture or its image is not in a usable form, so the material
// simply goes without and the load carries on. Each call builds a new texture, so two materials
// naming the same glTF texture get separate copies.
std::shared_ptr<engine::Texture2D> TextureFrom(const tinygltf::Model& m, int textureIndex) {
    if (textureIndex < 0 || textureIndex >= static_cast<int>(m.textures.size())) return nullptr;
    const int source = m.textures[static_cast<std::size_t>(textureIndex)].source;
    if (source < 0 || source >= static_cast<int>(m.images.size())) return nullptr;
    const tinygltf::Image& img = m.images[static_cast<std::size_t>(source)];
    // The row copy below moves width * 4 bytes straight into Color32 pixels, which holds only for
    // four channels of 8 bits.
    if (img.width <= 0 || img.height <= 0 || img.component != 4 || img.bits != 8) return nullptr;
    auto t = std::make_shared<engine::Texture2D>(img.width, img.height);
    t->name = img.name.empty() ? img.uri : img.name;
    std::vector<math::Color32> px(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
    // glTF images run top-down; engine textures bottom-up.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&px[static_cast<std::size_t>(img.height - 1 - y) * static_cast<std::size_t>(img.width)],
                    &img.image[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) * 4],
                    static_cast<std::size_t>(img.width) * 4);
    t->SetPixels32(px);
    return t;
}

} // namespace

namespace {
// Declared ahead because both loaders call it before its definition.
GltfModel Convert(const tinygltf::Model& m, const std::string& path);
// The match is case-sensitive and needs at least one character before the ending; other names are
// parsed as JSON text.
bool IsBinary(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
}
} // namespace

// tinygltf resolves buffers and images stored beside the file relative to this path. Parse errors
// and the later checks in Convert both surface as exceptions that begin with the path.
GltfModel LoadGltf(const std::string& path) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    const bool ok = IsBinary(path) ? loader.LoadBinaryFromFile(&m, &err, &warn, path)
                                   : loader.LoadASCIIFromFile(&m, &err, &warn, path);
    if (!ok) Fail(path, err.empty() ? "not a glTF 2.0 file" : err);
    return Convert(m, path);
}

// The ending of `name` chooses between binary and text parsing, and the name also heads error
// messages and becomes the model's path. `baseDir` is where external buffers and images are looked
// for. The length is passed as an unsigned int, so `bytes` must stay under 4 GiB.
GltfModel LoadGltfFromMemory(const std::string& bytes, const std::string& name, const std::string& baseDir) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned int>(bytes.size());
    const bool ok = IsBinary(name) ? loader.LoadBinaryFromMemory(&m, &err, &warn, data, size, baseDir)
                                   : loader.LoadASCIIFromString(&m, &err, &warn, bytes.data(), size, baseDir);
    if (!ok) Fail(name, err.empty() ? "not a glTF 2.0 file" : err);
    return Convert(m, name);
}

namespace {
// Output lists keep the file's order with nothing skipped, so material, mesh and node numbers from
// the glTF index them directly. Anything that would break that, such as dropping an empty mesh,
// would shift the references held by nodes and primitives.
GltfModel Convert(const tinygltf::Model& m, const std::string& path) {
    GltfModel out;
    out.path = path;
    // Roughness is the one surface property carried into gloss: 0.25 gives (1 - 0.25) * 0.6 =
    // 0.45, and a roughness of 1 gives 0. The metallic factor is not read.
    for (std::size_t i = 0; i < m.materials.size(); ++i) {
        const tinygltf::Material& src = m.materials[i];
        auto mat = std::make_shared<engine::Material>("Lit");
        mat->name = src.name.empty() ? "Material" + std::to_string(i) : src.name;
        const auto& f = src.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4)
            mat->color = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                          static_cast<float>(f[3])};
        mat->mainTexture = TextureFrom(m, src.pbrMetallicRoughness.baseColorTexture.index);
        // Smooth non-metals shine a little; rough ones not at all.
        mat->SetFloat(
            "_Glossiness",
            static_cast<float>(std::clamp(1.0 - src.pbrMetallicRoughness.roughnessFactor, 0.0, 1.0)) * 0.6f);
        // Other alpha modes, MASK included, leave the material as the "Lit" constructor set it.
        if (src.alphaMode == "BLEND") mat->SetTransparent(true);
        if (src.doubleSided) mat->cullMode = engine::CullMode::Off;
        out.materials.push_back(std::move(mat));
    }

    // All primitives of a glTF mesh share one set of vertex arrays and become one submesh each.
    // The arrays must stay equally long after each primitive, which is why absent attributes are
    // padded, and `subs` and `mats` grow in step so that entry s of both describes the same
    // submesh.
    for (std::size_t mi = 0; mi < m.meshes.size(); ++mi) {
        const tinygltf::Mesh& src = m.meshes[mi];
        auto mesh = std::make_shared<engine::Mesh>(src.name.empty() ? "Mesh" + std::to_string(mi) : src.name);
        std::vector<Vector3> pos, nrm;
        std::vector<math::Color> col;
        std::vector<Vector2> uv;
        std::vector<std::vector<std::uint32_t>> subs;
        std::vector<int> mats;
        bool missingNormals = false;
        for (std::size_t pi = 0; pi < src.primitives.size(); ++pi) {
            const tinygltf::Primitive& p = src.primitives[pi];
            const std::string what = "mesh " + std::to_string(mi) + " primitive " + std::to_string(pi);
            // -1 is tinygltf's unset mode, and glTF's default is triangles.
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
                Fail(path, what + ": mode " + std::to_string(p.mode) + " is not supported (triangles only)");
            const auto posIt = p.attributes.find("POSITION");
            if (posIt == p.attributes.end()) Fail(path, what + ": no POSITION attribute");
            const std::vector<float> P = ReadFloats(m, posIt->second, 3, path, what + " POSITION");
            // `base` must be taken before this primitive's positions are added. With primitives of
            // 24 and 8 vertices it is 0, then 24.
            const std::size_t n = P.size() / 3, base = pos.size();
            // Negating X changes handedness: (1, 2, 3) becomes (-1, 2, 3). Normals get the same
            // flip below.
            for (std::size_t i = 0; i < n; ++i)
                pos.push_back({-P[i * 3], P[i * 3 + 1], P[i * 3 + 2]});
            if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
                const std::vector<float> N = ReadFloats(m, it->second, 3, path, what + " NORMAL");
                if (N.size() != P.size()) Fail(path, what + ": NORMAL count differs from POSITION");
                for (std::size_t i = 0; i < n; ++i)
                    nrm.push_back(Vector3{-N[i * 3], N[i * 3 + 1], N[i * 3 + 2]}.normalized());
            } else {
                // One primitive without normals is enough to have RecalculateNormals called on the
                // whole mesh at the end. Until then the up vectors hold the places, so that a
                // later primitive's normals still line up with its positions.
                missingNormals = true;
                nrm.resize(pos.size(), Vector3::up);
            }
            if (auto it = p.attributes.find("COLOR_0"); it != p.attributes.end()) {
                const std::vector<float> C = ReadFloats(m, it->second, 4, path, what + " COLOR_0");
                if (C.size() / 4 != n) Fail(path, what + ": COLOR_0 count differs from POSITION");
                for (std::size_t i = 0; i < n; ++i)
                    col.push_back({C[i * 4], C[i * 4 + 1], C[i * 4 + 2], C[i * 4 + 3]});
            } else {
                // Earlier primitives have already filled their part, so this adds white for the
                // new vertices alone. White leaves the base colour unchanged when the shaders
                // multiply by it.
                col.resize(pos.size(), math::Color::white);
            }
            if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
                const std::vector<float> T = ReadFloats(m, it->second, 2, path, what + " TEXCOORD_0");
                if (T.size() / 2 != n) Fail(path, what + ": TEXCOORD_0 count differs from POSITION");
                // glTF measures v from the top of the image, so 0.25 becomes 0.75. This belongs
                // with the row flip in TextureFrom: undoing just one of them turns textures upside
                // down.
                for (std::size_t i = 0; i < n; ++i)
                    uv.push_back({T[i * 2], 1.0f - T[i * 2 + 1]});
            } else {
                uv.resize(pos.size(), Vector2{});
            }
            std::vector<std::uint32_t> idx;
            // Without indices the vertices are taken in order, three to a triangle. Writing that
            // out as 0 to n - 1 lets the checks, the corner swap and the offset below serve both
            // cases.
            if (p.indices >= 0) {
                idx = ReadIndices(m, p.indices, path, what);
            } else {
                idx.resize(n);
                for (std::size_t i = 0; i < n; ++i)
                    idx[i] = static_cast<std::uint32_t>(i);
            }
            if (idx.size() % 3 != 0)
                Fail(path, what + ": " + std::to_string(idx.size()) + " indices do not make whole triangles");
            // The mirror reverses every triangle's turn: swap two corners to keep the front.
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
                std::swap(idx[t + 1], idx[t + 2]);
            // The range test uses the primitive's own vertex count and comes before the offset, so
            // an index cannot stray into a neighbour's vertices. With base 24, local index 3
            // becomes 27.
            for (std::uint32_t& i : idx) {
                if (i >= n)
                    Fail(path, what + ": index " + std::to_string(i) + " past the " + std::to_string(n) +
                                   " vertices");
                i += static_cast<std::uint32_t>(base);
            }
            subs.push_back(std::move(idx));
            // A missing or out-of-range material is kept as -1, for which Build makes a plain
            // "Lit" material.
            mats.push_back(p.material >= 0 && p.material < static_cast<int>(out.materials.size()) ? p.material
                                                                                                  : -1);
        }
        mesh->SetVertices(pos);
        mesh->SetNormals(nrm);
        mesh->SetColors(col);
        mesh->SetUVs(uv);
        mesh->SetSubMeshCount(static_cast<int>(subs.size()));
        for (std::size_t s = 0; s < subs.size(); ++s)
            mesh->SetTriangles(subs[s], static_cast<int>(s), false);
        mesh->RecalculateBounds();
        // Has to follow SetTriangles, since normals are worked out from the faces, and those
        // already have their corners swapped to suit the mirrored positions.
        if (missingNormals) mesh->RecalculateNormals();
        out.meshes.push_back(std::move(mesh));
        out.meshMaterials.push_back(std::move(mats));
    }

    for (std::size_t ni = 0; ni < m.nodes.size(); ++ni) {
        const tinygltf::Node& src = m.nodes[ni];
        GltfModel::Node node;
        node.name = src.name.empty() ? "Node" + std::to_string(ni) : src.name;
        // -1 marks a node that carries no mesh, such as a plain group; a reference past the mesh
        // list is treated the same way.
        node.mesh = src.mesh >= 0 && src.mesh < static_cast<int>(out.meshes.size()) ? src.mesh : -1;
        for (int c : src.children) {
            // Range errors and a node that is its own child are stopped here. Longer loops, such
            // as 1 to 2 and back to 1, pass and are caught by the depth limit in Build.
            if (c < 0 || c >= static_cast<int>(m.nodes.size()) || c == static_cast<int>(ni))
                Fail(path, "node " + std::to_string(ni) + ": child " + std::to_string(c) + " does not exist");
            node.children.push_back(c);
        }
        if (src.matrix.size() == 16) {
            // Mirror X on both sides: M' = S M S with S = diag(-1, 1, 1, 1).
            math::Matrix4x4 mm;
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row) {
                    // The sign flips when exactly one of row and column is X. The translation's x
                    // (row 0, column 3) is negated, while the element at row 0, column 0 is
                    // negated twice and stays. The source array is column-major, hence col * 4 +
                    // row.
                    const float s = ((row == 0) != (col == 0)) ? -1.0f : 1.0f;
                    mm(row, col) =
                        static_cast<float>(src.matrix[static_cast<std::size_t>(col * 4 + row)]) * s;
                }
            // A node stores position, rotation and scale separately, so shear in the matrix cannot
            // be carried over.
            node.position = mm.GetPosition();
            node.scale = mm.lossyScale();
            node.rotation = mm.rotation();
        } else {
            // Parts absent from the file leave the node's own defaults in place.
            if (src.translation.size() == 3)
                node.position = {-static_cast<float>(src.translation[0]),
                                 static_cast<float>(src.translation[1]),
                                 static_cast<float>(src.translation[2])};
            // Mirroring X keeps x and w and negates y and z. A quarter turn about Y, (0, 0.707, 0,
            // 0.707), becomes (0, -0.707, 0, 0.707), while a turn about X is unchanged.
            if (src.rotation.size() == 4)
                node.rotation = {static_cast<float>(src.rotation[0]), -static_cast<float>(src.rotation[1]),
                                 -static_cast<float>(src.rotation[2]), static_cast<float>(src.rotation[3])};
            // Scale needs no sign change, because scaling along the axes and mirroring X give the
            // same result in either order.
            if (src.scale.size() == 3)
                node.scale = {static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]),
                              static_cast<float>(src.scale[2])};
        }
        out.nodes.push_back(std::move(node));
    }
    // Falls back to the first scene when the file names no default. A file without scenes gives no
    // roots, and InstantiateGltf then creates a lone empty object. Nodes outside the chosen scene
    // are still converted, since child numbers refer to the full list.
    const int sceneIndex = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (sceneIndex < static_cast<int>(m.scenes.size())) {
        for (int r : m.scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
            if (r < 0 || r >= static_cast<int>(out.nodes.size()))
                Fail(path, "scene " + std::to_string(sceneIndex) + ": node " + std::to_string(r) +
                               " does not exist");
            out.roots.push_back(r);
        }
    }
    return out;
}
} // namespace

namespace {
// Creates the object before its children, as they need its transform for a parent. Roots start at
// depth 0, so 64 is the deepest level accepted. Lookups into the model's lists are unchecked here
// and rely on the ranges Convert has enforced.
void Build(const GltfModel& model, int index, engine::Transform* parent, int depth) {
    // Cycles in a broken file would recurse forever; glTF trees are shallow.
    if (depth > 64) throw std::runtime_error(model.path + ": node tree deeper than 64 levels (a cycle?)");
    const GltfModel::Node& node = model.nodes[static_cast<std::size_t>(index)];
    engine::GameObject* go = engine::GameObject::Create(node.name, parent);
    go->transform()->SetLocalPosition(node.position);
    go->transform()->SetLocalRotation(node.rotation);
    go->transform()->SetLocalScale(node.scale);
    if (node.mesh >= 0) {
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            model.meshes[static_cast<std::size_t>(node.mesh)]);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        // Materials are added in submesh order, so slot s belongs to submesh s. Those from the
        // model are shared between instances, and changing one shows on all of them; a slot marked
        // -1 gets a fresh material of its own.
        for (int mat : model.meshMaterials[static_cast<std::size_t>(node.mesh)])
            r->sharedMaterials.push_back(mat >= 0 ? model.materials[static_cast<std::size_t>(mat)]
                                                  : std::make_shared<engine::Material>("Lit"));
    }
    for (int c : node.children)
        Build(model, c, go->transform(), depth + 1);
}
} // namespace

// The file's roots are gathered under one new object called `name`, so even a scene with several
// roots can be moved as a unit. A null parent creates that object without one.
engine::GameObject* InstantiateGltf(const GltfModel& model, std::string_view name,
                                    engine::Transform* parent) {
    engine::GameObject* root =
        parent ? engine::GameObject::Create(name, parent) : engine::GameObject::Create(name);
    for (int r : model.roots)
        Build(model, r, root->transform(), 0);
    return root;
}

} // namespace render
