/*
 * Builds the draws of one canvas sorting unit in two passes over shared scratch lists. Build first
 * hands each active graphic to AddGraphic, which writes its tinted canvas-space vertices to the
 * scratch lists, cutting triangles against a mask where needed, and records an element with its
 * ranges, key and layer. It then sorts the elements and copies them in that order to the final
 * lists, moving vertices to world space and opening a new batch when the key changes or the vertex
 * limit is reached. Materials come from a cache that all batchers share.
 */
#include "platform/ui/CanvasBatcher.h"

#include "platform/engine/Material.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <map>
#include <utility>

namespace ui {

namespace {

// With at most 65535 vertices the highest index is 65534, which a 16-bit index can hold. The limit
// is checked on whole meshes, clipped meshes and batches.
constexpr int kMaxBatchVertices = 65535; // 16-bit indices

// Adding 0.5 before the cast rounds to nearest: 255 at 0.5 is 127.5 and becomes 128. The clamp
// keeps factors above 1 or below 0 from leaving the byte's range.
std::uint8_t Mul(std::uint8_t a, float f) {
    const float v = static_cast<float>(a) * f;
    return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

engine::DynamicVertex ToCanvas(const UIVertex& v, const math::Matrix4x4& m, const math::Color& tint) {
    engine::DynamicVertex out;
    out.position = m.MultiplyPoint3x4(v.position);
    out.color = {Mul(v.color.r, tint.r), Mul(v.color.g, tint.g), Mul(v.color.b, tint.b),
                 Mul(v.color.a, tint.a)};
    out.uv = v.uv0;
    return out;
}

engine::DynamicVertex Lerp(const engine::DynamicVertex& a, const engine::DynamicVertex& b, float t) {
    engine::DynamicVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    // With t between 0 and 1 the result stays between the two bytes, so no clamp is needed: 200 to
    // 100 at 0.25 gives 175.
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(static_cast<float>(x) +
                                         (static_cast<float>(y) - static_cast<float>(x)) * t + 0.5f);
    };
    v.color = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
               mix(a.color.a, b.color.a)};
    return v;
}

// Cuts a convex polygon by one edge of the clip rectangle (Sutherland–Hodgman step).
template <class Inside, class Cross>
int ClipEdge(const engine::DynamicVertex* in, int count, engine::DynamicVertex* out, Inside inside,
             Cross cross) {
    int n = 0;
    // An empty polygon skips the loop, so the modulo is not reached with a count of 0.
    for (int i = 0; i < count; ++i) {
        const engine::DynamicVertex& a = in[i];
        const engine::DynamicVertex& b = in[(i + 1) % count];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out[n++] = a;
        // The crossing is computed only when the two ends lie on opposite sides, so their
        // coordinates differ and the division in `cross` has a nonzero divisor.
        if (ia != ib) out[n++] = Lerp(a, b, cross(a, b));
    }
    return n;
}

struct MaterialKey {
    const engine::Material* base;
    const engine::Texture* texture;
    bool operator<(const MaterialKey& o) const {
        // Keys compare by address; std::less gives unrelated pointers a consistent order, which
        // the built-in operator does not promise.
        return base != o.base ? std::less<>()(base, o.base) : std::less<>()(texture, o.texture);
    }
};

std::map<MaterialKey, std::shared_ptr<engine::Material>>& MaterialCache() {
    static std::map<MaterialKey, std::shared_ptr<engine::Material>> cache;
    return cache;
}

} // namespace

const std::shared_ptr<engine::Material>& CanvasBatcher::DefaultMaterial() {
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = std::make_shared<engine::Material>("UI");
        m->name = "Default UI";
        m->SetTransparent(true);
        // Without culling, a graphic mirrored by a negative scale is still drawn.
        m->cullMode = engine::CullMode::Off;
        return m;
    }();
    return material;
}

const std::shared_ptr<engine::Material>& CanvasBatcher::DefaultSceneMaterial() {
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = std::make_shared<engine::Material>("Unlit");
        m->name = "Default UI in scene";
        m->SetTransparent(true);
        m->cullMode = engine::CullMode::Off;
        m->SetFloat("_FogEnabled", 0.0f);
        return m;
    }();
    return material;
}

const engine::Material* CanvasBatcher::MaterialFor(const Graphic& graphic, bool screenSpace) {
    const engine::Material* base = graphic.material() ? graphic.material().get()
                                   : screenSpace      ? DefaultMaterial().get()
                                                      : DefaultSceneMaterial().get();
    const engine::Texture* texture = graphic.mainTexture();
    auto& cache = MaterialCache();
    const MaterialKey key{base, texture};
    // A hit ends here, so the sweep below runs only when a new pair appears.
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    // Entries whose texture or material only the cache still holds belong to fonts and sprites
    // that are gone: drop them before adding.
    for (auto it = cache.begin(); it != cache.end();) {
        const auto& m = it->second;
        // A use count of 1 means this cached material is the texture's last owner. Entries without
        // a texture are kept.
        if (m->mainTexture && m->mainTexture.use_count() == 1)
            it = cache.erase(it);
        else
            ++it;
    }
    // Works on a copy because the base may serve graphics with other textures.
    auto material = std::make_shared<engine::Material>(*base);
    material->mainTexture = graphic.mainTextureShared();
    return (cache[key] = std::move(material)).get();
}

void CanvasBatcher::ClipInto(const UIVertex* tri[3], const math::Rect& clip, const math::Matrix4x4& toCanvas,
                             const math::Color& tint, int& vertexCount, int& indexCount) {
    // Each of the four cuts adds at most one corner to a convex polygon, so a triangle ends with 7
    // at most. The cuts alternate between the two buffers and the final result lands in `a`.
    engine::DynamicVertex a[9], b[9];
    for (int i = 0; i < 3; ++i)
        a[i] = ToCanvas(*tri[i], toCanvas, tint);
    int n = 3;
    n = ClipEdge(
        a, n, b, [&](const auto& v) { return v.position.x >= clip.xMin(); },
        [&](const auto& p, const auto& q) {
            return (clip.xMin() - p.position.x) / (q.position.x - p.position.x);
        });
    n = ClipEdge(
        b, n, a, [&](const auto& v) { return v.position.x <= clip.xMax(); },
        [&](const auto& p, const auto& q) {
            return (clip.xMax() - p.position.x) / (q.position.x - p.position.x);
        });
    n = ClipEdge(
        a, n, b, [&](const auto& v) { return v.position.y >= clip.yMin(); },
        [&](const auto& p, const auto& q) {
            return (clip.yMin() - p.position.y) / (q.position.y - p.position.y);
        });
    n = ClipEdge(
        b, n, a, [&](const auto& v) { return v.position.y <= clip.yMax(); },
        [&](const auto& p, const auto& q) {
            return (clip.yMax() - p.position.y) / (q.position.y - p.position.y);
        });
    if (n < 3) return;
    // Indices count from this graphic's first vertex, not from the start of the scratch list.
    const auto start = static_cast<std::uint32_t>(vertexCount);
    for (int i = 0; i < n; ++i)
        scratch_.push_back(a[i]);
    // A fan is enough because the polygon is convex: 5 corners give 0-1-2, 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < n; ++i) {
        scratchIndices_.push_back(start);
        scratchIndices_.push_back(start + static_cast<std::uint32_t>(i));
        scratchIndices_.push_back(start + static_cast<std::uint32_t>(i + 1));
        indexCount += 3;
    }
    vertexCount += n;
}

void CanvasBatcher::AddGraphic(Graphic& graphic, int order) {
    const VertexHelper& mesh = graphic.mesh();
    // A mesh over the limit is skipped whole, as elements are not split across batches.
    if (mesh.vertices.empty() || mesh.indices.empty() || mesh.currentVertCount() > kMaxBatchVertices) return;
    const math::Color tint{graphic.tint().r, graphic.tint().g, graphic.tint().b,
                           graphic.tint().a * graphic.inheritedAlpha()};
    if (tint.a <= 0.0f) return;
    const math::Matrix4x4& toCanvas = graphic.localToCanvas();

    Element e{};
    e.graphic = &graphic;
    e.key = graphic.batchKey();
    e.order = order;
    e.firstVertex = static_cast<int>(scratch_.size());
    e.firstIndex = static_cast<int>(scratchIndices_.size());

    // Bounds of the transformed mesh decide culling against the mask.
    math::Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const UIVertex& v : mesh.vertices) {
        const math::Vector3 p = toCanvas.MultiplyPoint3x4(v.position);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const bool clip = graphic.hasClipRect();
    const math::Rect& c = graphic.clipRect();
    // Merely touching the mask counts as outside. Nothing has been written to the scratch lists
    // yet, so returning needs no cleanup.
    if (clip && (hi.x <= c.xMin() || lo.x >= c.xMax() || hi.y <= c.yMin() || lo.y >= c.yMax())) return;
    const bool inside =
        !clip || (lo.x >= c.xMin() && hi.x <= c.xMax() && lo.y >= c.yMin() && hi.y <= c.yMax());

    int vertexCount = 0, indexCount = 0;
    if (inside) {
        for (const UIVertex& v : mesh.vertices)
            scratch_.push_back(ToCanvas(v, toCanvas, tint));
        scratchIndices_.insert(scratchIndices_.end(), mesh.indices.begin(), mesh.indices.end());
        vertexCount = mesh.currentVertCount();
        indexCount = mesh.currentIndexCount();
    } else {
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const UIVertex* tri[3] = {&mesh.vertices[mesh.indices[i]], &mesh.vertices[mesh.indices[i + 1]],
                                      &mesh.vertices[mesh.indices[i + 2]]};
            ClipInto(tri, c, toCanvas, tint, vertexCount, indexCount);
        }
        // Clipped triangles share no vertices, so a mesh within the limit can exceed it here. No
        // indices means the bounds met the mask but no triangle did. Either way the scratch lists
        // are cut back to where this graphic began.
        if (vertexCount > kMaxBatchVertices || indexCount == 0) {
            scratch_.resize(static_cast<std::size_t>(e.firstVertex));
            scratchIndices_.resize(static_cast<std::size_t>(e.firstIndex));
            return;
        }
        // Bounds shrink to the visible part, so hidden areas cause no overlaps and no extra
        // layers.
        lo = {std::max(lo.x, c.xMin()), std::max(lo.y, c.yMin())};
        hi = {std::min(hi.x, c.xMax()), std::min(hi.y, c.yMax())};
    }
    e.vertexCount = vertexCount;
    e.indexCount = indexCount;
    e.bounds = math::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);

    e.keyId = -1;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        if (keys_[k] == e.key) {
            e.keyId = static_cast<int>(k);
            break;
        }
    }
    if (e.keyId < 0) {
        e.keyId = static_cast<int>(keys_.size());
        keys_.push_back(e.key);
    }
    // The lowest layer that keeps every overlap in order: above anything earlier it overlaps that
    // draws with something else, level with earlier overlapping graphics of its own key.
    e.layer = 0;
    // Three separate buttons, each a background with a label of another key on top, get
    // backgrounds on layer 0 and labels on layer 1: two draws instead of six.
    for (const Element& earlier : elements_) {
        if (!earlier.bounds.Overlaps(e.bounds)) continue;
        e.layer = std::max(e.layer, earlier.layer + (earlier.keyId == e.keyId ? 0 : 1));
    }
    elements_.push_back(e);
}

void CanvasBatcher::Build(const Canvas& unit) {
    elements_.clear();
    keys_.clear();
    scratch_.clear();
    scratchIndices_.clear();
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    const Canvas* root = unit.rootCanvas();
    // The root decides for nested units too, because vertices are built in the root canvas's
    // space.
    screenSpace_ = root->drawsInScreenPixels();

    int order = 0;
    for (Graphic* g : unit.graphics()) {
        // Graphics that AddGraphic drops still use up an order number; gaps do no harm since
        // orders are only compared.
        if (g && g->isActiveAndEnabled()) AddGraphic(*g, order++);
    }
    drawn_ = static_cast<int>(elements_.size());

    sorted_.resize(elements_.size());
    for (std::size_t i = 0; i < sorted_.size(); ++i)
        sorted_[i] = static_cast<int>(i);
    // Order numbers are unique, so ties cannot occur and overlapping graphics of one key on one
    // layer keep their sequence.
    std::sort(sorted_.begin(), sorted_.end(), [this](int a, int b) {
        const Element& x = elements_[static_cast<std::size_t>(a)];
        const Element& y = elements_[static_cast<std::size_t>(b)];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.keyId != y.keyId) return x.keyId < y.keyId;
        return x.order < y.order;
    });

    const math::Matrix4x4 toWorld = root->transform()->localToWorldMatrix();
    int lastKey = -1;
    for (int index : sorted_) {
        const Element& e = elements_[static_cast<std::size_t>(index)];
        UIDrawBatch* batch = batches_.empty() ? nullptr : &batches_.back();
        // A run may continue into the next layer if the key stays the same. Elements of 40000 and
        // 30000 vertices with one key would total 70000, so the second opens a new batch.
        if (!batch || e.keyId != lastKey || batch->vertexCount + e.vertexCount > kMaxBatchVertices) {
            UIDrawBatch next;
            // The first graphic's material serves the whole run, so graphics with equal batch keys
            // must agree on material and texture.
            next.material = MaterialFor(*e.graphic, screenSpace_);
            next.firstVertex = static_cast<int>(vertices_.size());
            next.firstIndex = static_cast<int>(indices_.size());
            batches_.push_back(next);
            batch = &batches_.back();
            lastKey = e.keyId;
        }
        // Shifts the element's indices past the vertices already in the batch: index 5 after 100
        // vertices becomes 105.
        const int base = batch->vertexCount;
        for (int v = 0; v < e.vertexCount; ++v) {
            engine::DynamicVertex vertex = scratch_[static_cast<std::size_t>(e.firstVertex + v)];
            vertex.position = toWorld.MultiplyPoint3x4(vertex.position);
            vertices_.push_back(vertex);
        }
        for (int i = 0; i < e.indexCount; ++i)
            indices_.push_back(static_cast<std::uint16_t>(
                static_cast<int>(scratchIndices_[static_cast<std::size_t>(e.firstIndex + i)]) + base));
        batch->vertexCount += e.vertexCount;
        batch->indexCount += e.indexCount;
    }
}

} // namespace ui
