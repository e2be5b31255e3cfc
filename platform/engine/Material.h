#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class FieldVisitor;
class Texture;

// Where a material draws in the frame; values as in the asset files.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
// From here on a material is transparent: drawn after all opaque ones, back to front, without
// depth writes.
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
inline constexpr int FirstTransparent = 2501;
} // namespace RenderQueue

enum class BlendMode : std::uint8_t {
    Opaque,        // no blending
    Alpha,         // colour × alpha + destination × (1 − alpha)
    Additive,      // colour × alpha + destination (glows, sparks)
    Premultiplied, // colour + destination × (1 − alpha) (UI render textures)
};
enum class CullMode : std::uint8_t { Back, Front, Off };

// How a surface looks: a shader by name, the main colour and texture, the queue, blending and a
// few named properties. The renderer knows these shaders:
//   "Lit"    the main directional light with its shadow, ambient light, fog, vertex colours × colour ×
//            texture; may be transparent (water surfaces)
//   "Unlit"  vertex colours × colour × texture, fog; the shader of sprites, particles and trails
//   "UI"     like "Unlit" without fog or depth, for screen-space geometry
// Named properties the shaders read: "_Glossiness" (0..1, the specular highlight of "Lit"),
// "_Emission" (0..∞, added light, multiplies the colour), "_FogEnabled" (0 turns fog off).
// Materials are shared assets, held through std::shared_ptr.
class Material {
public:
    explicit Material(std::string_view shader = "Lit");
    // A copy has its own id (it sorts as a material of its own).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    ~Material();

    std::string name;
    math::Color color = math::Color::white;
    std::shared_ptr<Texture> mainTexture; // null samples white
    math::Vector2 mainTextureOffset{0.0f, 0.0f};
    math::Vector2 mainTextureScale{1.0f, 1.0f};
    int renderQueue = RenderQueue::Geometry;
    BlendMode blendMode = BlendMode::Opaque;
    CullMode cullMode = CullMode::Back;

    const std::string& shaderName() const { return shader_; }
    void SetShader(std::string_view shader) { shader_ = shader; }

    bool isTransparent() const { return renderQueue >= RenderQueue::FirstTransparent; }
    // Sets queue Transparent and Alpha blending (or Geometry and Opaque).
    void SetTransparent(bool transparent);

    // Unique per material object: the renderer sorts opaque draws by it so one material's draws
    // run back to back.
    std::uint32_t id() const { return id_; }

    bool HasProperty(std::string_view name) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetFloat(std::string_view name, float value);
    // "_Color" is the main colour.
    math::Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const math::Color& value);
    math::Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const math::Vector4& value);

    // Named textures and matrices for shaders that read more than the main texture (the water's
    // wake picture and its projection). Not serialised: they are set at run time.
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // Null when the name was never set.
    Texture* GetTexture(std::string_view name) const;
    void SetMatrix(std::string_view name, const math::Matrix4x4& value);
    // The identity when the name was never set.
    math::Matrix4x4 GetMatrix(std::string_view name) const;

    // One named value, stored as four floats (a float uses x).
    struct Property {
        std::string name;
        math::Vector4 value;
        void Visit(FieldVisitor& v);
    };
    const std::vector<Property>& properties() const { return properties_; }

    // "shader", "color", "texture", "textureOffset", "textureScale", "renderQueue", "blend",
    // "cull", "properties".
    void Visit(FieldVisitor& v);

private:
    Property* Find(std::string_view name);
    const Property* Find(std::string_view name) const;

    std::string shader_;
    std::vector<Property> properties_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
    std::vector<std::pair<std::string, math::Matrix4x4>> matrices_;
    std::uint32_t id_;
};

} // namespace engine
