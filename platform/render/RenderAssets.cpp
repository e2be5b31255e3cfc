/*
 * Turns asset bytes into meshes, materials and textures, and tells the asset database which loader
 * serves which file extension. JSON assets are filled in through a Visit method that names their
 * fields, while glTF and pictures go to their own decoders, whose runtime errors are turned into
 * asset::AssetError with the asset's location. The loaders are private to this code, so none of
 * them can be reached until RegisterAssetTypes has run.
 */
#include "platform/render/RenderAssets.h"

#include "platform/asset/AssetDatabase.h"
#include "platform/asset/AssetPath.h"
#include "platform/asset/JsonFields.h"
#include "platform/asset/TypeRegistry.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Light.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SceneLighting.h"
#include "platform/engine/Texture.h"
#include "platform/render/GltfLoader.h"
#include "platform/render/ImageFile.h"

#include <filesystem>

namespace render {
namespace {

// A ".mesh" file: which primitive, and its measurements.
struct MeshPrimitive {
    std::string primitive;
    math::Vector3 size{1.0f, 1.0f, 1.0f};
    // One set of fields serves all primitives, and those the chosen primitive does not use are
    // read and then ignored. The default radius of 0.5 makes a round shape one unit across, like
    // the default cube.
    float width = 1.0f, length = 1.0f, height = 1.0f, radius = 0.5f;
    int segments = 1;
    math::Color color = math::Color::white;
    // The strings are the JSON keys, so renaming one changes the file format. The ranges are
    // handed to the visitor along with the fields; LoadMesh does not check them again.
    void Visit(engine::FieldVisitor& v) {
        v.Field("primitive", primitive);
        v.Field("size", size);
        v.Field("width", width, engine::FieldRange::Above(0));
        v.Field("length", length, engine::FieldRange::Above(0));
        v.Field("height", height, engine::FieldRange::Above(0));
        v.Field("radius", radius, engine::FieldRange::Above(0));
        v.Field("segments", segments, engine::FieldRange::Between(1, 256));
        v.Field("color", color);
    }
};

// Names of primitives are matched exactly, case included. An empty or unknown name ends in an
// AssetError located at the "primitive" field.
std::shared_ptr<engine::Mesh> LoadMesh(const asset::LoadContext& c) {
    MeshPrimitive p;
    asset::ReadFields(asset::ParseJson(c.bytes, c.path), p, c.Where());
    std::shared_ptr<engine::Mesh> mesh;
    // A round shape needs at least three sides, so smaller counts are raised for cylinders and
    // spheres: the default 1 becomes 3. A plane takes its count as given.
    if (p.primitive == "Cube")
        mesh = engine::Mesh::CreateCube(p.size);
    else if (p.primitive == "Plane")
        mesh = engine::Mesh::CreatePlane(p.width, p.length, p.segments);
    else if (p.primitive == "Quad")
        mesh = engine::Mesh::CreateQuad(p.width, p.height);
    else if (p.primitive == "Cylinder")
        mesh = engine::Mesh::CreateCylinder(p.radius, p.width, std::max(3, p.segments));
    else if (p.primitive == "Sphere")
        mesh = engine::Mesh::CreateSphere(p.radius, std::max(3, p.segments));
    else
        throw asset::AssetError(c.Where({}, "primitive"), "unknown primitive \"" + p.primitive +
                                                              "\" (Cube, Plane, Quad, Cylinder or Sphere)");
    // White is the neutral tint, so a white mesh is given no colours here. For another colour the
    // same value is repeated for each vertex.
    if (p.color != math::Color::white) {
        const std::vector<math::Color> tint(static_cast<std::size_t>(mesh->vertexCount()), p.color);
        mesh->SetColors(tint);
    }
    mesh->name = std::string(c.path);
    return mesh;
}

std::shared_ptr<engine::Mesh> LoadGltfMesh(const asset::LoadContext& c) {
    // A .gltf may refer to buffers and images by relative path, so the loader needs the folder of
    // the real file as well as the bytes.
    const std::string file = asset::AssetPath::ToFilePath(c.path);
    GltfModel model;
    try {
        model = LoadGltfFromMemory(c.bytes, std::string(c.path),
                                   std::filesystem::path(file).parent_path().string());
    } catch (const std::runtime_error& e) {
        // LoadGltf's messages start with the name already.
        const std::string what = e.what();
        // AssetError gets the location separately, so the leading name is cut to avoid saying it
        // twice: "a.glb: bad header" becomes "bad header". rfind from position 0 is a starts-with
        // test.
        const std::string prefix = std::string(c.path) + ": ";
        throw asset::AssetError(c.Where(), what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what);
    }
    // Tested before front(), which is undefined on an empty vector. Further meshes in the file are
    // dropped with the model.
    if (model.meshes.empty()) throw asset::AssetError(c.Where(), "the file holds no mesh");
    return model.meshes.front();
}

// stb recognises the format from the content, so one loader serves both picture extensions.
std::shared_ptr<engine::Texture2D> LoadImage(const asset::LoadContext& c) {
    try {
        return LoadTextureFromMemory(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(),
                                     std::string(c.path));
    } catch (const std::runtime_error& e) {
        throw asset::AssetError(c.Where(), e.what());
    }
}

// Starts as a "Lit" material and writes the file's fields over it. The shader name is checked
// after that, so a misspelt one fails the load with the accepted names in the message.
std::shared_ptr<engine::Material> LoadMaterial(const asset::LoadContext& c) {
    auto m = std::make_shared<engine::Material>("Lit");
    asset::ReadFields(asset::ParseJson(c.bytes, c.path), *m, c.Where());
    const std::string& s = m->shaderName();
    if (s != "Lit" && s != "Unlit" && s != "UI")
        throw asset::AssetError(c.Where({}, "shader"), "unknown shader \"" + s + "\" (Lit, Unlit or UI)");
    // Set after the fields are read, so the name is the asset's path whatever they held.
    m->name = std::string(c.path);
    return m;
}

} // namespace

void RegisterAssetTypes() {
    asset::AssetDatabase::RegisterLoader<engine::Material>(".mat", LoadMaterial);
    asset::AssetDatabase::RegisterLoader<engine::Mesh>(".mesh", LoadMesh);
    asset::AssetDatabase::RegisterLoader<engine::Mesh>(".gltf", LoadGltfMesh);
    asset::AssetDatabase::RegisterLoader<engine::Mesh>(".glb", LoadGltfMesh);
    // Pictures are what they are, Texture2D; materials and sprites both ask for that class.
    asset::AssetDatabase::RegisterLoader<engine::Texture2D>(".png", LoadImage);
    asset::AssetDatabase::RegisterLoader<engine::Texture2D>(".jpg", LoadImage);
    // These strings are the registry's names for the components and are independent of the C++
    // class names.
    asset::TypeRegistry::RegisterComponent<engine::MeshFilter>("MeshFilter");
    asset::TypeRegistry::RegisterComponent<engine::MeshRenderer>("MeshRenderer");
    asset::TypeRegistry::RegisterComponent<engine::Camera>("Camera");
    asset::TypeRegistry::RegisterComponent<engine::Light>("Light");
    asset::TypeRegistry::RegisterComponent<engine::SceneLighting>("SceneLighting");
}

} // namespace render
