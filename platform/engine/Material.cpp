/*
 * Stores a material's look as fixed fields plus three small name-keyed lists: four-float
 * properties, textures and matrices. Float and colour accessors are thin layers over the vector
 * ones, which find entries through a linear search, so a name holds one value however it was set.
 * The name "_Color" is the exception: the colour accessors send it to the color field. Visit
 * passes the fixed fields and the properties to a FieldVisitor, which may read or replace them.
 */
#include "platform/engine/Material.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Texture.h"

#include <atomic>

namespace engine {
namespace {
std::uint32_t NextMaterialId() {
    // Atomic, so materials constructed on different threads still get different ids. Counting
    // starts at 1.
    static std::atomic<std::uint32_t> next{1};
    return next++;
}
} // namespace

Material::Material(std::string_view shader) : shader_(shader), id_(NextMaterialId()) {}

// Members are listed by hand because id_ must be fresh, so a new field has to be added here or
// copies will silently lose it. Textures are shared with the source, not duplicated.
Material::Material(const Material& other)
    : name(other.name), color(other.color), mainTexture(other.mainTexture),
      mainTextureOffset(other.mainTextureOffset), mainTextureScale(other.mainTextureScale),
      renderQueue(other.renderQueue), blendMode(other.blendMode), cullMode(other.cullMode),
      shader_(other.shader_), properties_(other.properties_), textures_(other.textures_),
      matrices_(other.matrices_), id_(NextMaterialId()) {}

Material::~Material() = default;

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    for (auto& [key, value] : textures_) {
        if (key == name) {
            // Storing null keeps the entry, and GetTexture then answers as if the name had never
            // been set.
            value = std::move(texture);
            return;
        }
    }
    textures_.emplace_back(std::string(name), std::move(texture));
}

Texture* Material::GetTexture(std::string_view name) const {
    for (const auto& [key, value] : textures_) {
        // The pointer is borrowed: it stays valid only while this material or another holder keeps
        // the texture alive.
        if (key == name) return value.get();
    }
    return nullptr;
}

void Material::SetMatrix(std::string_view name, const math::Matrix4x4& value) {
    for (auto& [key, stored] : matrices_) {
        if (key == name) {
            stored = value;
            return;
        }
    }
    matrices_.emplace_back(std::string(name), value);
}

math::Matrix4x4 Material::GetMatrix(std::string_view name) const {
    for (const auto& [key, stored] : matrices_) {
        if (key == name) return stored;
    }
    return math::Matrix4x4::identity;
}

// Overwrites any custom queue or blend: an Additive material at queue 4000 becomes Alpha at 3000
// when passed true. The cull mode stays.
void Material::SetTransparent(bool transparent) {
    renderQueue = transparent ? RenderQueue::Transparent : RenderQueue::Geometry;
    blendMode = transparent ? BlendMode::Alpha : BlendMode::Opaque;
}

// The result points into properties_, so appending a property can invalidate it.
Material::Property* Material::Find(std::string_view name) {
    for (Property& p : properties_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const Material::Property* Material::Find(std::string_view name) const {
    for (const Property& p : properties_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

bool Material::HasProperty(std::string_view name) const { return name == "_Color" || Find(name) != nullptr; }

float Material::GetFloat(std::string_view name, float fallback) const {
    const Property* p = Find(name);
    return p ? p->value.x : fallback;
}

// Replaces the whole entry: 0.5 is stored as (0.5, 0, 0, 0), clearing y, z and w of a vector set
// under the same name.
void Material::SetFloat(std::string_view name, float value) { SetVector(name, {value, 0.0f, 0.0f, 0.0f}); }

math::Color Material::GetColor(std::string_view name) const {
    // The vector and float accessors have no such case; they look in properties_ alone.
    if (name == "_Color") return color;
    const math::Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetColor(std::string_view name, const math::Color& value) {
    if (name == "_Color") {
        color = value;
        return;
    }
    SetVector(name, {value.r, value.g, value.b, value.a});
}

math::Vector4 Material::GetVector(std::string_view name) const {
    const Property* p = Find(name);
    // An absent name gives a default vector, so callers that must tell the two apart ask
    // HasProperty first.
    return p ? p->value : math::Vector4{};
}

void Material::SetVector(std::string_view name, const math::Vector4& value) {
    if (Property* p = Find(name)) {
        p->value = value;
        return;
    }
    properties_.push_back({std::string(name), value});
}

void Material::Property::Visit(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("value", value);
}

void Material::Visit(FieldVisitor& v) {
    v.Field("shader", shader_);
    v.Field("color", color);
    {
        // Files hold pictures (Texture2D, the class the asset database hands out); a render
        // texture set in code is not written by its path and reads as no file.
        auto picture = std::dynamic_pointer_cast<Texture2D>(mainTexture);
        // Remembers what the visitor was given. For a texture that is not a Texture2D the cast
        // yields null, and assigning back unconditionally would drop it from mainTexture even when
        // the visitor changed nothing.
        const auto before = picture;
        v.Field("texture", picture);
        if (picture != before) mainTexture = std::move(picture);
    }
    v.Field("textureOffset", mainTextureOffset);
    v.Field("textureScale", mainTextureScale);
    v.Field("renderQueue", renderQueue);
    v.Field("blend", blendMode);
    v.Field("cull", cullMode);
    v.Field("properties", properties_);
}

} // namespace engine
