#pragma once

#include "platform/engine/GpuCache.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// CPU-side geometry: per-vertex positions, normals, colours and uvs (the optional streams are
// either empty or as long as the positions), and one index list of triangles per submesh (each
// submesh draws with the renderer's material of the same index). Writable at any time: the car
// damage code dents the body by rewriting its positions, and every change bumps version(), which
// tells the renderer to upload the mesh again before its next draw.
//
// Meshes are shared assets: MeshFilters hold them through std::shared_ptr.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}
    // A copy holds the same data, no GPU copy and its own version.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    std::string name;

    const std::vector<math::Vector3>& vertices() const { return vertices_; }
    const std::vector<math::Vector3>& normals() const { return normals_; }
    const std::vector<math::Color>& colors() const { return colors_; }
    const std::vector<math::Vector2>& uv() const { return uv_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // Unique per mesh (a copy gets its own), in creation order: the renderer sorts draws by it, so
    // the order of a frame's draws never depends on where meshes happen to sit in memory.
    std::uint32_t id() const { return id_; }

    // Setting positions of another count drops the optional streams of the old count. Reuses the
    // vectors' storage, so rewriting the same number of vertices every frame allocates nothing.
    void SetVertices(std::span<const math::Vector3> positions);
    // Throw std::invalid_argument when the count differs from the positions' (empty clears).
    void SetNormals(std::span<const math::Vector3> normals);
    void SetColors(std::span<const math::Color> colors);
    void SetUVs(std::span<const math::Vector2> uvs);

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int count);
    // Three indices per triangle, counter-clockwise seen from the front. Throws
    // std::invalid_argument for a count not divisible by 3 or an index past the vertices, and
    // std::out_of_range for a submesh past subMeshCount (submesh 0 always exists after a set).
    void SetTriangles(std::span<const std::uint32_t> indices, int submesh = 0, bool calculateBounds = true);
    const std::vector<std::uint32_t>& GetTriangles(int submesh = 0) const;
    int indexCount() const; // over all submeshes

    // Local-space bounding box of the positions.
    const math::Bounds& bounds() const { return bounds_; }
    void SetBounds(const math::Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    // Area-weighted smooth normals from the triangles of all submeshes.
    void RecalculateNormals();
    void Clear();

    // Tell the renderer this mesh changes often (it keeps a streaming buffer for it).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    // Bumped by every change; the renderer re-uploads when it differs from what it uploaded. Call
    // MarkModified() after writing through EditVertices().
    std::uint64_t version() const { return version_; }
    void MarkModified() { ++version_; }
    // In-place access for deformation jobs; the count must not change. Call MarkModified() (and
    // RecalculateBounds / RecalculateNormals where needed) when done.
    std::span<math::Vector3> EditVertices() { return vertices_; }

    // The renderer's GPU copy (see GpuCache); null until first drawn.
    std::unique_ptr<GpuCache>& gpuCache() const { return gpu_; }

    // Primitives built in code, centred at the origin, normals out, white vertex colours, uvs 0..1.
    static std::shared_ptr<Mesh> CreateCube(const math::Vector3& size = {1.0f, 1.0f, 1.0f});
    // A flat grid on the XZ plane facing +Y, `width` × `length` metres, `segments` cells a side.
    static std::shared_ptr<Mesh> CreatePlane(float width = 10.0f, float length = 10.0f, int segments = 1);
    // A quad on the XY plane facing -Z (towards a default camera), for sprites and water.
    static std::shared_ptr<Mesh> CreateQuad(float width = 1.0f, float height = 1.0f);
    // A cylinder along the local X axis (a wheel), `segments` sides.
    static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float width = 1.0f, int segments = 24);
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24);

private:
    std::vector<math::Vector3> vertices_;
    std::vector<math::Vector3> normals_;
    std::vector<math::Color> colors_;
    std::vector<math::Vector2> uv_;
    std::vector<std::vector<std::uint32_t>> submeshes_;
    math::Bounds bounds_{};
    std::uint64_t version_ = 1;
    bool dynamic_ = false;
    mutable std::unique_ptr<GpuCache> gpu_;
    std::uint32_t id_ = NextId();
    static std::uint32_t NextId();
};

} // namespace engine
