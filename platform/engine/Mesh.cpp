/*
 * Holds editable triangle geometry and builds simple shapes from it. Positions come first: their
 * count is what the normal, colour and uv setters check against, and what SetTriangles checks its
 * indices against. Setters that alter drawn data raise version_ after the change, so a setter that
 * throws on a bad argument leaves both data and version as they were. The shape functions collect
 * vertices and indices in a Builder, whose Make feeds them through these same setters in the
 * required order.
 */
#include "platform/engine/Mesh.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine {

using math::Color;
using math::Vector2;
using math::Vector3;

// id_ and version_ are left out on purpose: their default initialisers give the copy a new id and
// version 1, and gpu_ starts null. Any other new member must be added here to be copied.
Mesh::Mesh(const Mesh& other)
    : name(other.name), vertices_(other.vertices_), normals_(other.normals_), colors_(other.colors_),
      uv_(other.uv_), submeshes_(other.submeshes_), bounds_(other.bounds_), dynamic_(other.dynamic_) {}

Mesh::~Mesh() = default;

std::uint32_t Mesh::NextId() {
    // Atomic, so meshes created on several threads get distinct ids.
    static std::atomic<std::uint32_t> next{1};
    return next++;
}

namespace {
template <class T>
void AssignStream(std::vector<T>& stream, std::span<const T> values, std::size_t count, const char* what) {
    // Checked before the stream is touched, so a mismatch keeps the old contents. Empty input is
    // accepted for any vertex count and clears the stream.
    if (!values.empty() && values.size() != count)
        throw std::invalid_argument(std::string("Mesh: ") + what + " count " + std::to_string(values.size()) +
                                    " differs from the vertex count " + std::to_string(count));
    stream.assign(values.begin(), values.end());
}
} // namespace

void Mesh::SetVertices(std::span<const Vector3> positions) {
    // Only a change of count drops the other streams; with an equal count they stay, so normals
    // may need recalculating after a deformation. Index lists and bounds are not touched here, so
    // set the triangles again after changing the count.
    if (positions.size() != vertices_.size()) {
        normals_.clear();
        colors_.clear();
        uv_.clear();
    }
    vertices_.assign(positions.begin(), positions.end());
    ++version_;
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
    AssignStream(normals_, normals, vertices_.size(), "normal");
    ++version_;
}

void Mesh::SetColors(std::span<const Color> colors) {
    AssignStream(colors_, colors, vertices_.size(), "colour");
    ++version_;
}

void Mesh::SetUVs(std::span<const Vector2> uvs) {
    AssignStream(uv_, uvs, vertices_.size(), "uv");
    ++version_;
}

void Mesh::SetSubMeshCount(int count) {
    // A negative count acts as 0. Shrinking discards the last lists; growing keeps the existing
    // ones and adds empty ones. Either may invalidate references returned by GetTriangles.
    submeshes_.resize(static_cast<std::size_t>(std::max(0, count)));
    ++version_;
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices, int submesh, bool calculateBounds) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("Mesh: index count " + std::to_string(indices.size()) +
                                    " is not a multiple of 3");
    // Checking every index here lets RecalculateNormals index the vertices without checks of its
    // own.
    for (std::uint32_t i : indices) {
        if (i >= vertices_.size())
            throw std::invalid_argument("Mesh: index " + std::to_string(i) + " past the " +
                                        std::to_string(vertices_.size()) + " vertices");
    }
    // A fresh mesh gets submesh 0 on demand; any other number must first be made with
    // SetSubMeshCount, so submesh 1 on an empty mesh throws.
    if (submeshes_.empty() && submesh == 0) submeshes_.resize(1);
    if (submesh < 0 || submesh >= subMeshCount())
        throw std::out_of_range("Mesh: submesh " + std::to_string(submesh) + " past the " +
                                std::to_string(subMeshCount()) + " submeshes");
    submeshes_[static_cast<std::size_t>(submesh)].assign(indices.begin(), indices.end());
    // The box covers all vertices, not just those this submesh uses. Pass false when filling
    // several submeshes and recalculate once, or when the bounds are set by hand.
    if (calculateBounds) RecalculateBounds();
    ++version_;
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int submesh) const {
    // Static, so the reference returned for a bad submesh number stays valid after the call.
    static const std::vector<std::uint32_t> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return submeshes_[static_cast<std::size_t>(submesh)];
}

int Mesh::indexCount() const {
    std::size_t n = 0;
    for (const auto& s : submeshes_)
        n += s.size();
    return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex rather than zero, which would wrongly pull the origin into the box
    // of a mesh lying away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    // Sums face normals per vertex, then normalises. Vertices are joined by index, not position,
    // so corners duplicated for hard edges or uv seams are not smoothed together.
    normals_.assign(vertices_.size(), Vector3::zero);
    for (const auto& s : submeshes_) {
        for (std::size_t t = 0; t + 2 < s.size(); t += 3) {
            const Vector3& a = vertices_[s[t]];
            const Vector3& b = vertices_[s[t + 1]];
            const Vector3& c = vertices_[s[t + 2]];
            // Clockwise front faces in this left-handed frame: (b - a) x (c - a) is the front
            // normal, its length twice the area (so larger faces weigh more).
            const Vector3 n = Vector3::Cross(b - a, c - a);
            normals_[s[t]] += n;
            normals_[s[t + 1]] += n;
            normals_[s[t + 2]] += n;
        }
    }
    for (Vector3& n : normals_)
        n = n.sqrMagnitude() > 1e-20f ? n.normalized() : Vector3::up;
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    submeshes_.clear();
    bounds_ = {};
    // The version keeps counting rather than restarting, so a cleared mesh cannot match a version
    // seen earlier. The name, id and dynamic flag survive.
    ++version_;
}

namespace {

// Gathers one shape's vertices and indices; p, n and uv grow together in Vertex, so their lengths
// always match.
struct Builder {
    std::vector<Vector3> p, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> idx;

    std::uint32_t Vertex(const Vector3& pos, const Vector3& normal, const Vector2& t) {
        p.push_back(pos);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<std::uint32_t>(p.size() - 1);
    }
    // Two triangles a b c and a c d: pass the corners clockwise as seen from the front.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        idx.insert(idx.end(), {a, b, c, a, c, d});
    }
    std::shared_ptr<Mesh> Make(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        // Positions must go in first, since the later setters check against their count.
        // SetTriangles comes last and also computes the bounds.
        mesh->SetVertices(p);
        mesh->SetNormals(n);
        mesh->SetUVs(uv);
        const std::vector<Color> white(p.size(), Color::white);
        mesh->SetColors(white);
        mesh->SetTriangles(idx);
        return mesh;
    }
};

} // namespace

// Winding: front faces are the ones whose corners run clockwise when seen from the front; every
// builder below orders a face's corners that way, as seen from outside.
std::shared_ptr<Mesh> Mesh::CreateCube(const Vector3& size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    // Each face: its outward normal and the direction that is up for a viewer outside it.
    const Vector3 faces[6][2] = {
        {Vector3::right, Vector3::up},  {Vector3::left, Vector3::up},    {Vector3::up, Vector3::forward},
        {Vector3::down, Vector3::back}, {Vector3::forward, Vector3::up}, {Vector3::back, Vector3::up},
    };
    for (const auto& f : faces) {
        // The viewer looks along -n; in this left-handed frame their right is up x forward.
        const Vector3 n = f[0], v = f[1], u = Vector3::Cross(v, -n);
        auto corner = [&](float su, float sv) {
            // Each component of local is 1 or -1, so scaling by the half size lands on a box
            // corner: size (2, 4, 6) puts the right face's first corner at (1, -2, -3). Each face
            // has its own four vertices, 24 in all, which keeps the edges hard.
            const Vector3 local = n + u * su + v * sv;
            return Vector3::Scale(local, h);
        };
        const std::uint32_t a = b.Vertex(corner(-1, -1), n, {0, 0});
        const std::uint32_t c1 = b.Vertex(corner(1, -1), n, {1, 0});
        const std::uint32_t c2 = b.Vertex(corner(1, 1), n, {1, 1});
        const std::uint32_t d = b.Vertex(corner(-1, 1), n, {0, 1});
        b.Quad(a, d, c2, c1);
    }
    return b.Make("Cube");
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float width, float length, int segments) {
    Builder b;
    // Zero or negative segments give a single cell.
    const int s = std::max(1, segments);
    for (int z = 0; z <= s; ++z) {
        for (int x = 0; x <= s; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(s);
            const float v = static_cast<float>(z) / static_cast<float>(s);
            b.Vertex({(u - 0.5f) * width, 0.0f, (v - 0.5f) * length}, Vector3::up, {u, v});
        }
    }
    // Rows hold s + 1 vertices, one more than the cells: with s = 2, at(1, 2) is 2 × 3 + 1 = 7.
    // The vertex loops above must keep x as the inner loop for this to hold.
    const auto at = [s](int x, int z) { return static_cast<std::uint32_t>(z * (s + 1) + x); };
    for (int z = 0; z < s; ++z) {
        for (int x = 0; x < s; ++x)
            b.Quad(at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x + 1, z));
    }
    return b.Make("Plane");
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
    Builder b;
    const float w = width * 0.5f, h = height * 0.5f;
    const std::uint32_t a = b.Vertex({-w, -h, 0}, Vector3::back, {0, 0});
    const std::uint32_t c1 = b.Vertex({w, -h, 0}, Vector3::back, {1, 0});
    const std::uint32_t c2 = b.Vertex({w, h, 0}, Vector3::back, {1, 1});
    const std::uint32_t d = b.Vertex({-w, h, 0}, Vector3::back, {0, 1});
    // Bottom left, top left, top right, bottom right: clockwise for a viewer on the -Z side
    // looking along +Z.
    b.Quad(a, d, c2, c1);
    return b.Make("Quad");
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(float radius, float width, int segments) {
    Builder b;
    // Fewer than three sides would enclose no volume.
    const int n = std::max(3, segments);
    const float hw = width * 0.5f;
    for (int i = 0; i < n; ++i) {
        const float a0 = math::Mathf::PI * 2.0f * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = math::Mathf::PI * 2.0f * static_cast<float>(i + 1) / static_cast<float>(n);
        const Vector3 d0{0.0f, std::cos(a0), std::sin(a0)}, d1{0.0f, std::cos(a1), std::sin(a1)};
        const float u0 = static_cast<float>(i) / static_cast<float>(n);
        // Reaches exactly 1 on the last segment. Neighbouring segments do not share vertices, so
        // the texture closes without running backwards from the last u to 0.
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(n);
        // Side.
        const std::uint32_t p0 = b.Vertex(Vector3{-hw, 0, 0} + d0 * radius, d0, {u0, 0});
        const std::uint32_t p1 = b.Vertex(Vector3{hw, 0, 0} + d0 * radius, d0, {u0, 1});
        const std::uint32_t p2 = b.Vertex(Vector3{hw, 0, 0} + d1 * radius, d1, {u1, 1});
        const std::uint32_t p3 = b.Vertex(Vector3{-hw, 0, 0} + d1 * radius, d1, {u1, 0});
        b.Quad(p0, p3, p2, p1);
        // Caps.
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 cn{side, 0, 0};
            const std::uint32_t c = b.Vertex({side * hw, 0, 0}, cn, {0.5f, 0.5f});
            const std::uint32_t e0 = b.Vertex(Vector3{side * hw, 0, 0} + d0 * radius, cn,
                                              {0.5f + d0.y * 0.5f, 0.5f + d0.z * 0.5f});
            const std::uint32_t e1 = b.Vertex(Vector3{side * hw, 0, 0} + d1 * radius, cn,
                                              {0.5f + d1.y * 0.5f, 0.5f + d1.z * 0.5f});
            // The two caps face opposite ways, so the same rim order would turn one of them inside
            // out.
            if (side > 0)
                b.idx.insert(b.idx.end(), {c, e0, e1});
            else
                b.idx.insert(b.idx.end(), {c, e1, e0});
        }
    }
    return b.Make("Cylinder");
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments) {
    Builder b;
    // 24 segments give 24 columns and 12 rows, hence 25 × 13 = 325 vertices. The minimums keep a
    // closed shape for tiny or negative input.
    const int lon = std::max(3, segments), lat = std::max(2, segments / 2);
    for (int y = 0; y <= lat; ++y) {
        const float v = static_cast<float>(y) / static_cast<float>(lat);
        const float theta = v * math::Mathf::PI;
        // The inclusive end repeats the first column at u = 1, so the texture seam has vertices
        // for both edges.
        for (int x = 0; x <= lon; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(lon);
            const float phi = u * math::Mathf::PI * 2.0f;
            // Row 0 is the bottom pole, since -cos(0) is -1, and v rises to the top. The unit
            // normal also serves as the position once scaled by the radius.
            const Vector3 n{std::sin(theta) * std::cos(phi), -std::cos(theta),
                            std::sin(theta) * std::sin(phi)};
            b.Vertex(n * radius, n, {u, v});
        }
    }
    const auto at = [lon](int x, int y) { return static_cast<std::uint32_t>(y * (lon + 1) + x); };
    for (int y = 0; y < lat; ++y) {
        for (int x = 0; x < lon; ++x)
            b.Quad(at(x, y), at(x, y + 1), at(x + 1, y + 1), at(x + 1, y));
    }
    return b.Make("Sphere");
}

} // namespace engine
