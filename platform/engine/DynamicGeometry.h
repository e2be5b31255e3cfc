#pragma once

#include "platform/math/Color32.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace engine {

class Camera;
class Material;
class Texture;

// One vertex of geometry built every frame (particle quads, trail ribbons, UI quads).
struct DynamicVertex {
    math::Vector3 position;
    math::Color32 color{255, 255, 255, 255};
    math::Vector2 uv;
};

// What a renderer building geometry per camera knows about the view it builds for.
struct RenderView {
    const Camera* camera = nullptr;
    math::Vector3 position;        // camera position, world
    math::Quaternion rotation;     // camera rotation, world (looks down its +Z)
    math::Matrix4x4 worldToCamera; // view matrix
    math::Matrix4x4 projection;    // clip-space projection
    int pixelWidth = 0;            // size of the viewport in target pixels
    int pixelHeight = 0;
};

enum class GeometrySpace : std::uint8_t {
    World,  // positions go through `localToWorld`, then the camera
    Screen, // positions are pixels of the camera's viewport, origin bottom-left, z ignored
};

struct DynamicDrawOptions {
    GeometrySpace space = GeometrySpace::World;
    math::Matrix4x4 localToWorld = math::Matrix4x4::identity;
    // Draw only inside this rectangle (target pixels, origin bottom-left); UI masks use it.
    bool clip = false;
    math::Rect clipRect;
    // Transparent draws of one camera run back to front by this view depth (metres); NaN takes
    // the depth of the vertices' centre. Screen-space draws keep submission order.
    float sortDepth = __builtin_nanf("");
    // Within the same queue, lower orders draw first.
    int sortingOrder = 0;
    // Drawn with this texture instead of the material's (sprites of one atlas-less UI sharing a
    // material); null: the material's.
    const Texture* texture = nullptr;
};

// Receives geometry built for one camera. The renderer copies the vertices and indices into its
// own frame buffers before returning (they may be reused at once), and reuses those buffers from
// frame to frame, so steady-state submission allocates nothing. Indices are triangles into the
// vertices of the same call.
class DynamicGeometrySink {
public:
    virtual ~DynamicGeometrySink() = default;
    virtual void Draw(const Material& material, const DynamicVertex* vertices, int vertexCount,
                      const std::uint16_t* indices, int indexCount, const DynamicDrawOptions& options) = 0;

    // A quad from four corners in the order bottom-left, bottom-right, top-right, top-left.
    void DrawQuad(const Material& material, const DynamicVertex (&corners)[4],
                  const DynamicDrawOptions& options) {
        static constexpr std::uint16_t kQuad[6] = {0, 2, 1, 0, 3, 2};
        Draw(material, corners, 4, kQuad, 6, options);
    }
};

} // namespace engine
