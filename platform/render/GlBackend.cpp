/*
 * Draws a frame with OpenGL ES 3: BeginFrame sizes and clears the targets, RenderShadowMap fills
 * the depth map, each camera binds its target and draws its items, and EndFrame copies the
 * intermediate colour target to the screen when one is in use. Meshes, textures and render
 * textures carry their GPU copy in their own cache; it is made on first use and refreshed when a
 * version, size or format differs. Impl holds the GL objects and remembers the last program,
 * material and texture so that repeated state is not set again. Calls need the GL context current,
 * and the frame order above matters.
 */
#include "platform/render/GlBackend.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Texture.h"
#include "platform/render/GlShaders.h"
#include "platform/render/detail/GlProgram.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace render {
namespace {

using math::Matrix4x4;

// Bumped for every backend made: GPU copies made under an older one belong to a context that is
// gone and are remade, never deleted through the new one.
std::uint32_t gGeneration = 0;
// Number of the backend whose context is in use, 0 when there is none. The cache destructors
// compare against it, since assets can outlive the backend that filled their caches.
std::uint32_t gLiveGeneration = 0;

// Generation 0 marks a cache that was never filled. It is tested separately because
// gLiveGeneration is also 0 once the backend is gone, and 0 == 0 must not lead to GL calls without
// a context.
bool Live(std::uint32_t generation) { return generation != 0 && generation == gLiveGeneration; }

// GPU copy of a mesh, owned by the mesh's cache slot. All submeshes share one vertex and one index
// buffer; `ranges` says which part of the index buffer belongs to which submesh. The byte sizes
// are those of the last upload and decide whether the storage can be reused.
struct GlMesh final : engine::GpuCache {
    std::uint32_t generation = 0;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::size_t vboBytes = 0, iboBytes = 0;
    std::vector<std::pair<int, int>> ranges; // first index, count per submesh
    ~GlMesh() override {
        if (!Live(generation)) return;
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

// GPU copy of a Texture2D. `version` is the texture's counter at the last upload, so a mismatch
// means the pixels must be sent again.
struct GlTexture final : engine::GpuCache {
    std::uint32_t generation = 0;
    std::uint64_t version = 0;
    GLuint tex = 0;
    ~GlTexture() override {
        if (Live(generation)) glDeleteTextures(1, &tex);
    }
};

// A colour texture with an optional depth buffer and its framebuffer.
struct GlTarget final : engine::GpuCache {
    std::uint32_t generation = 0;
    std::uint64_t version = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool hdr = false;
    // Can be called repeatedly: the names go back to 0, which glDelete ignores, and the destructor
    // then has nothing left to free. With a generation that is not live the names are only
    // forgotten, because the same numbers may belong to other objects in the new context.
    void Destroy() {
        if (Live(generation)) {
            glDeleteFramebuffers(1, &fbo);
            glDeleteTextures(1, &color);
            glDeleteRenderbuffers(1, &depth);
        }
        fbo = color = depth = 0;
        width = height = 0;
    }
    ~GlTarget() override { Destroy(); }
};

// A linked shader program with its uniform locations. One struct serves all the programs: a
// uniform that a program lacks has location -1, and GL silently ignores writes to it, so shared
// code can set a uniform without asking which program it has.
struct Program {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, normalMat = -1, uvST = -1, lightVP = -1, normalBias = -1;
    GLint tex = -1, color = -1, camPos = -1, fog = -1, fogColor = -1, fogParams = -1;
    GLint shadowMap = -1, shadowOn = -1, soft = -1, shadowStrength = -1, depthBias = -1, slopeBias = -1,
          shadowTexel = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1, gloss = -1, emission = -1;
    GLint invViewProj = -1, top = -1, horizon = -1, bottom = -1, toneMap = -1;

    void Build(const char* vs, const char* fs, const char* name) {
        id = detail::BuildProgram(vs, fs, name);
        const auto at = [this](const char* u) { return glGetUniformLocation(id, u); };
        model = at("uModel");
        viewProj = at("uViewProj");
        normalMat = at("uNormalMat");
        uvST = at("uUvST");
        lightVP = at("uLightVP");
        normalBias = at("uNormalBias");
        tex = at("uTex");
        color = at("uColor");
        camPos = at("uCamPos");
        fog = at("uFog");
        fogColor = at("uFogColor");
        fogParams = at("uFogParams");
        shadowMap = at("uShadowMap");
        shadowOn = at("uShadowOn");
        soft = at("uSoft");
        shadowStrength = at("uShadowStrength");
        depthBias = at("uDepthBias");
        slopeBias = at("uSlopeBias");
        shadowTexel = at("uShadowTexel");
        lightDir = at("uLightDir");
        lightColor = at("uLightColor");
        ambient = at("uAmbient");
        gloss = at("uGloss");
        emission = at("uEmission");
        invViewProj = at("uInvViewProj");
        top = at("uTop");
        horizon = at("uHorizon");
        bottom = at("uBottom");
        toneMap = at("uToneMap");
        // glUniform writes to the program in use, hence the bind. Sampler units are part of the
        // program's state, so setting them once is enough: the main texture is read from unit 0
        // and the shadow map from unit 1.
        glUseProgram(id);
        if (tex >= 0) glUniform1i(tex, 0);
        if (shadowMap >= 0) glUniform1i(shadowMap, 1);
    }
};

// Interleaved vertex of uploaded meshes: 36 bytes.
struct MeshVertex {
    // The field order fixes the attribute offsets in MeshOf: position at 0, normal at 12, colour
    // at 24, texture coordinates at 28. Moving a field means changing those offsets too.
    float px, py, pz;
    float nx, ny, nz;
    std::uint8_t r, g, b, a;
    float u, v;
};
// The strides and offsets are passed to GL as plain numbers, so padding or a new field would shift
// every attribute. These checks turn that into a compile error.
static_assert(sizeof(MeshVertex) == 36);
static_assert(sizeof(engine::DynamicVertex) == 24);

// Writes nine floats column by column, as glUniformMatrix3fv expects them. For a scale of (2, 1,
// 1) the cofactors on the diagonal are 1, 2, 2 and the determinant is 2, which gives 0.5, 1, 1: a
// normal shrinks along the axis on which the surface is stretched.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    // Inverse transpose of the upper 3 x 3: normals stay perpendicular under non-uniform scale.
    const float a = m(0, 0), b = m(0, 1), c = m(0, 2), d = m(1, 0), e = m(1, 1), f = m(1, 2), g = m(2, 0),
                h = m(2, 1), i = m(2, 2);
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    // A flattened object, say with a scale of 0 on one axis, has no inverse. The factor becomes 0
    // and the normals come out as zero vectors instead of infinities or NaN.
    det = std::abs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // Inverse-transpose = cofactor matrix / det; GL takes it column by column.
    const float cof[9] = {A, D, G, B, E, H, C, F, I};
    for (int k = 0; k < 9; ++k)
        out[k] = cof[k] * det;
}

} // namespace

// Everything that needs GL types, kept out of the header. Methods that create or upload something
// also change GL bindings, so callers bind what they need after calling them.
struct GlBackend::Impl {
    bool offscreenScreen;
    std::uint32_t generation;
    bool floatTargets = false;
    Program lit, unlit, depth, sky, blit;
    GLuint emptyVao = 0;
    // Buffers for geometry rebuilt each frame. The Cap fields are allocated bytes, while the
    // Uploaded fields count vertices and indices already sent. The frame and version start at a
    // value of all one bits, so that the first list does not pass for one already seen.
    GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;
    std::size_t dynVboCap = 0, dynIboCap = 0, dynUploadedV = 0, dynUploadedI = 0;
    std::uint64_t dynFrame = ~0ull, dynVersionSeen = ~0ull;
    GlTarget screen;      // the off-screen "screen" (headless)
    GlTarget colorTarget; // scaled / HDR target of the screen cameras
    bool useColorTarget = false;
    // The shadow map outlives the frame and is remade when the resolution changes, but its
    // contents count only while shadowReady is set. BeginFrame clears that flag and
    // RenderShadowMap sets it.
    GLuint shadowTex = 0, shadowFbo = 0;
    int shadowRes = 0;
    ShadowSetup shadow;
    bool shadowReady = false;
    FrameSetup frame;
    // Scratch space for MeshOf, kept between uploads so that the storage is reused once it has
    // grown to the largest mesh.
    std::vector<MeshVertex> staging;
    std::vector<std::uint32_t> stagingIdx;
    std::vector<float> readFloats;
    std::shared_ptr<engine::Texture2D> white = engine::Texture2D::whiteTexture();

    // State caches, reset at each camera.
    const engine::Material* lastMaterial = nullptr;
    // Compared by address and never dereferenced. Code that binds another program has to set this
    // to null, or DrawItems would take its own program to be still in use.
    const Program* lastProgram = nullptr;
    const engine::Texture* lastTexture = nullptr;

    // Needs a current GL context. The generation is published before anything is created, so
    // caches filled from now on count as live.
    explicit Impl(bool offscreen) : offscreenScreen(offscreen), generation(++gGeneration) {
        gLiveGeneration = generation;
        lit.Build(shaders::kSurfaceVertex, shaders::kLitFragment, "Lit");
        unlit.Build(shaders::kSurfaceVertex, shaders::kUnlitFragment, "Unlit");
        depth.Build(shaders::kDepthVertex, shaders::kDepthFragment, "ShadowDepth");
        sky.Build(shaders::kFullscreenVertex, shaders::kSkyFragment, "Sky");
        blit.Build(shaders::kFullscreenVertex, shaders::kBlitFragment, "Blit");
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &dynVao);
        glGenBuffers(1, &dynVbo);
        glGenBuffers(1, &dynIbo);
        // The vertex array records the attribute layout and the index buffer bound while it is
        // active, so it must be bound before the buffers. DynamicVertex has position at 0, colour
        // at 12 and texture coordinates at 16.
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
        const GLsizei stride = sizeof(engine::DynamicVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        // With the array switched off, every vertex reads the constant set on the next line. That
        // constant belongs to the context and not to the vertex array.
        glDisableVertexAttribArray(1);
        glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f); // dynamic geometry faces up for the lit shader
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
        glBindVertexArray(0);
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // Rendering to half floats is an extension in OpenGL ES 3.0 and part of the core in 3.2,
        // so either one is accepted. glGetString returns null on failure, hence the tests before
        // strstr.
        floatTargets = (ext && (std::strstr(ext, "GL_EXT_color_buffer_half_float") ||
                                std::strstr(ext, "GL_EXT_color_buffer_float"))) ||
                       (version && (std::strstr(version, "OpenGL ES 3.2") != nullptr));
        glFrontFace(GL_CW); // meshes list front faces clockwise (see engine::Mesh)
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }

    ~Impl() {
        // The targets go first, while this generation is still the live one: Destroy frees nothing
        // once gLiveGeneration has changed. Their own destructors run after this body and then
        // find only zero names.
        screen.Destroy();
        colorTarget.Destroy();
        for (Program* p : {&lit, &unlit, &depth, &sky, &blit})
            glDeleteProgram(p->id);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &dynVao);
        glDeleteBuffers(1, &dynVbo);
        glDeleteBuffers(1, &dynIbo);
        glDeleteTextures(1, &shadowTex);
        glDeleteFramebuffers(1, &shadowFbo);
        // Cleared only if it is still this backend's number, as a backend made in the meantime has
        // put in its own. Textures and meshes destroyed later then skip their GL calls.
        if (gLiveGeneration == generation) gLiveGeneration = 0;
    }

    // Makes `t` a target of the size and format asked for, (re)creating it when they differ.
    void EnsureTarget(GlTarget& t, int w, int h, bool hdr, bool withDepth) {
        // Called each frame and on each use of a render texture, so the usual case has to end
        // here. A change of size, format or depth remakes the whole target and loses its contents.
        if (t.generation == generation && t.fbo && t.width == w && t.height == h && t.hdr == hdr &&
            (t.depth != 0) == withDepth)
            return;
        if (t.generation != generation) t.fbo = t.color = t.depth = 0;
        t.Destroy();
        t.generation = generation;
        t.width = w;
        t.height = h;
        t.hdr = hdr;
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        if (hdr)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // There are no mipmaps, and GL's default minification filter would need them: the texture
        // would be incomplete and could not be sampled. Linear filtering also smooths the picture
        // when a blit scales it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        // Depth lives in a renderbuffer, which can be tested against but not sampled. Only the
        // colour of a target can be used as a texture.
        if (withDepth) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("render target " + std::to_string(w) + " x " + std::to_string(h) +
                                     " is incomplete");
    }

    // Finds or makes the GPU side of a render texture. An HDR request falls back to 8 bits per
    // channel when the context cannot render to floats, so readers must look at the target's `hdr`
    // and not at the texture's format. May leave this target's framebuffer bound.
    GlTarget& TargetOf(const engine::RenderTexture& rt) {
        auto& cache = rt.gpuCache();
        auto* t = dynamic_cast<GlTarget*>(cache.get());
        if (!t) {
            cache = std::make_unique<GlTarget>();
            t = static_cast<GlTarget*>(cache.get());
        }
        const bool hdr = rt.format() == engine::RenderTextureFormat::DefaultHDR && floatTargets;
        EnsureTarget(*t, rt.width(), rt.height(), hdr, rt.depth() > 0);
        return *t;
    }

    // 0 is the window's own framebuffer. Off screen the name exists only after the first
    // BeginFrame has created the target.
    GLuint ScreenFbo() const { return offscreenScreen ? screen.fbo : 0; }

    // A null texture means the screen cameras' target: the intermediate colour target when the
    // frame uses one, else the screen itself.
    void BindTarget(engine::RenderTexture* rt) {
        if (rt)
            glBindFramebuffer(GL_FRAMEBUFFER, TargetOf(*rt).fbo);
        else
            glBindFramebuffer(GL_FRAMEBUFFER, useColorTarget ? colorTarget.fbo : ScreenFbo());
    }

    // Sets the scissor as well as the viewport because glClear ignores the viewport; without it, a
    // camera covering part of the target would clear all of it. The scissor test stays on, so code
    // that means the whole target must switch it off.
    void BindCamera(const CameraSetup& c) {
        BindTarget(c.target);
        const math::Rect& v = c.viewport;
        glViewport(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
                   static_cast<GLsizei>(v.height));
        glScissor(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
                  static_cast<GLsizei>(v.height));
        glEnable(GL_SCISSOR_TEST);
    }

    // Returns the GL name to sample for a texture, uploading it first if needed; null stands for
    // the white texture, which leaves the material's colour unchanged. Whatever is not a
    // RenderTexture must be a Texture2D, as the cast is unchecked. The name is not always bound on
    // return, so the caller binds it.
    GLuint TextureOf(const engine::Texture* t) {
        if (!t) t = white.get();
        if (const auto* rt = dynamic_cast<const engine::RenderTexture*>(t)) return TargetOf(*rt).color;
        const auto* t2 = static_cast<const engine::Texture2D*>(t);
        auto& cache = t->gpuCache();
        auto* g = dynamic_cast<GlTexture*>(cache.get());
        // A copy from an earlier context is replaced, not repaired. The assignment destroys the
        // old object, whose destructor sees a dead generation and leaves GL alone.
        if (!g || g->generation != generation) {
            cache = std::make_unique<GlTexture>();
            g = static_cast<GlTexture*>(cache.get());
            g->generation = generation;
            glGenTextures(1, &g->tex);
        }
        // Filter and wrap modes are applied along with the pixels, so a change to them takes
        // effect at the next upload, when the version has moved.
        if (g->version != t->version()) {
            g->version = t->version();
            glBindTexture(GL_TEXTURE_2D, g->tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t2->pixels().data());
            // Point filtering reads the full-size level only, keeping texels hard-edged at any
            // distance. The smooth mode blends between mipmap levels, which is why they are
            // regenerated after each upload.
            const bool point = t->filterMode == engine::FilterMode::Point;
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
            const GLint wrap = t->wrapMode == engine::TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        }
        return g->tex;
    }

    // Returns the mesh's GPU copy, creating it on first use in this context and uploading again
    // when the mesh's version differs from the copied one. The buffers and the layout are set up
    // once, and later uploads only replace the contents.
    GlMesh& MeshOf(const engine::Mesh& mesh) {
        auto& cache = mesh.gpuCache();
        auto* g = dynamic_cast<GlMesh*>(cache.get());
        if (!g || g->generation != generation) {
            cache = std::make_unique<GlMesh>();
            g = static_cast<GlMesh*>(cache.get());
            g->generation = generation;
            glGenVertexArrays(1, &g->vao);
            glGenBuffers(1, &g->vbo);
            glGenBuffers(1, &g->ibo);
            // Bound before the buffers so that it records the index buffer; drawing then needs
            // nothing but this vertex array.
            glBindVertexArray(g->vao);
            glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
            const GLsizei stride = sizeof(MeshVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(24));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(28));
            glBindVertexArray(0);
        }
        if (g->version != mesh.version()) {
            g->version = mesh.version();
            const auto& p = mesh.vertices();
            const auto& n = mesh.normals();
            const auto& c = mesh.colors();
            const auto& uv = mesh.uv();
            staging.resize(p.size());
            for (std::size_t i = 0; i < p.size(); ++i) {
                MeshVertex& v = staging[i];
                v.px = p[i].x;
                v.py = p[i].y;
                v.pz = p[i].z;
                // The optional arrays may be shorter than the positions. With 4 vertices and 2
                // normals, the last two get the up vector; missing colours become white and
                // missing texture coordinates 0.
                const math::Vector3 nn = i < n.size() ? n[i] : math::Vector3::up;
                v.nx = nn.x;
                v.ny = nn.y;
                v.nz = nn.z;
                const math::Color32 cc =
                    i < c.size() ? math::Color32::FromColor(c[i]) : math::Color32{255, 255, 255, 255};
                v.r = cc.r;
                v.g = cc.g;
                v.b = cc.b;
                v.a = cc.a;
                v.u = i < uv.size() ? uv[i].x : 0.0f;
                v.v = i < uv.size() ? uv[i].y : 0.0f;
            }
            stagingIdx.clear();
            g->ranges.clear();
            for (int s = 0; s < mesh.subMeshCount(); ++s) {
                // Submeshes are laid end to end in one index buffer. Two of them with 36 and 12
                // indices give the ranges (0, 36) and (36, 12), so the second is drawn from byte
                // 36 * 4 = 144. Indices are not shifted, since all submeshes share the same
                // vertices.
                const auto& idx = mesh.GetTriangles(s);
                g->ranges.emplace_back(static_cast<int>(stagingIdx.size()), static_cast<int>(idx.size()));
                stagingIdx.insert(stagingIdx.end(), idx.begin(), idx.end());
            }
            const GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
            // Binding an index buffer changes whichever vertex array is active. Without this, an
            // upload in the middle of drawing could put this mesh's indices into another mesh's
            // vertex array.
            glBindVertexArray(0);
            glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
            const std::size_t vb = staging.size() * sizeof(MeshVertex),
                              ib = stagingIdx.size() * sizeof(std::uint32_t);
            // Same sizes (a dented body): rewrite in place instead of reallocating.
            if (vb == g->vboBytes)
                glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), staging.data());
            else
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), staging.data(), usage);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
            if (ib == g->iboBytes)
                glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), stagingIdx.data());
            else
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), stagingIdx.data(), usage);
            // Remembered for the next upload's choice between rewriting and reallocating, so they
            // must match the size of the storage exactly.
            g->vboBytes = vb;
            g->iboBytes = ib;
        }
        return *g;
    }

    // Makes a square depth texture that is also a framebuffer without colour. On the first call
    // the names are 0 and the deletes do nothing. The filters are left to RenderShadowMap, which
    // sets them for every map.
    void EnsureShadowMap(int res) {
        if (shadowTex && shadowRes == res) return;
        glDeleteTextures(1, &shadowTex);
        glDeleteFramebuffers(1, &shadowFbo);
        shadowRes = res;
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, res, res, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        // Sampling returns the result of a comparison and not the stored depth: 1 where the
        // reference depth is less than or equal to the map's. With linear filtering the hardware
        // can blend several such results, giving softer edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // The framebuffer has no colour attachment, so colour writes and reads are switched off
        // explicitly.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("shadow map framebuffer is incomplete");
    }

    // Turns a material's blend, cull and depth-write settings into GL state. Each case sets its
    // enable flag both ways, because the state left by the previous material is unknown here.
    void SetBlend(const engine::Material& m) {
        switch (m.blendMode) {
        case engine::BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case engine::BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Colour is mixed by source alpha: 1.0 at alpha 0.5 over 0.2 gives 0.6. Alpha has its
            // own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the colour
            // factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case engine::BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light without touching the target's alpha: the factors GL_ZERO and GL_ONE keep
            // what is there.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case engine::BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        }
        switch (m.cullMode) {
        case engine::CullMode::Back:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        case engine::CullMode::Front:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case engine::CullMode::Off:
            glDisable(GL_CULL_FACE);
            break;
        }
        // Transparent surfaces are tested against depth but do not write it, so they cannot hide
        // what is drawn behind them later. glClear obeys this mask too, which is why the clearing
        // code turns it back on first.
        glDepthMask(m.isTransparent() ? GL_FALSE : GL_TRUE);
    }

    // Every shader name other than "Lit" is drawn with the unlit program.
    const Program& ProgramFor(const engine::Material& m) const {
        return m.shaderName() == "Lit" ? lit : unlit;
    }

    // Makes the program current and loads what stays the same for all items of one camera and
    // space. It must run before SetMaterial, whose uniforms go to the current program.
    void SetFrameUniforms(const Program& p, const CameraSetup& c, const Matrix4x4& viewProj,
                          bool screenSpace) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.data());
        glUniform3f(p.camPos, c.position.x, c.position.y, c.position.z);
        const LightingSetup& l = frame.lighting;
        glUniform1i(p.fog, l.fog && !screenSpace ? 1 : 0);
        glUniform3f(p.fogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b);
        glUniform4f(p.fogParams, static_cast<float>(l.fogMode), l.fogStart, l.fogEnd, l.fogDensity);
        if (&p == &lit) {
            glUniform3f(p.lightDir, l.lightDirection.x, l.lightDirection.y, l.lightDirection.z);
            glUniform3f(p.lightColor, l.lightColor.r, l.lightColor.g, l.lightColor.b);
            glUniform3f(p.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
            // The camera must want shadows and a map must have been drawn this frame. Otherwise
            // the map may hold an older frame, or may not exist at all.
            const bool on = c.shadows && shadowReady;
            glUniform1i(p.shadowOn, on ? 1 : 0);
            glUniform1i(p.soft, shadow.soft ? 1 : 0);
            glUniform1f(p.shadowStrength, shadow.strength);
            glUniform1f(p.depthBias, shadow.depthBias);
            glUniform1f(p.slopeBias, shadow.slopeBias);
            // Size of one shadow texel in texture coordinates: a 2048 map gives 1 / 2048, about
            // 0.00049. Before the first map the resolution is 0 and the division is skipped.
            const float texel = shadowRes > 0 ? 1.0f / static_cast<float>(shadowRes) : 0.0f;
            glUniform2f(p.shadowTexel, texel, texel);
            glUniformMatrix4fv(p.lightVP, 1, GL_FALSE, shadow.lightViewProjection.data());
            glUniform1f(p.normalBias, shadow.normalBias);
            // The shadow map goes on unit 1. Unit 0 is made active again because the texture code
            // elsewhere binds without choosing a unit.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, on ? shadowTex : 0);
            glActiveTexture(GL_TEXTURE0);
        } else {
            // The unlit program is built from the same vertex shader, so the shadow inputs get
            // neutral values here.
            glUniformMatrix4fv(p.lightVP, 1, GL_FALSE, Matrix4x4::identity.data());
            glUniform1f(p.normalBias, 0.0f);
        }
    }

    // Expects `p` to be in use already. An item's own texture wins over the material's main
    // texture, and when both are null TextureOf supplies white.
    void SetMaterial(const Program& p, const engine::Material& m, const engine::Texture* override) {
        glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform4f(p.uvST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                    m.mainTextureOffset.y);
        if (&p == &lit) {
            glUniform1f(p.gloss, m.GetFloat("_Glossiness", 0.0f));
            glUniform1f(p.emission, m.GetFloat("_Emission", 0.0f));
        }
        if (m.HasProperty("_FogEnabled") && m.GetFloat("_FogEnabled", 1.0f) == 0.0f) glUniform1i(p.fog, 0);
        glBindTexture(GL_TEXTURE_2D, TextureOf(override ? override : m.mainTexture.get()));
        SetBlend(m);
    }

    // Sends the frame's dynamic vertices and indices, or just what was added since the last call.
    // With 300 vertices sent and 420 in the list, it copies 120 * 24 = 2880 bytes to offset 7200.
    void UploadDynamic(const DynamicBuffers& d) {
        if (d.frame == dynFrame && d.version == dynVersionSeen && dynUploadedV == d.vertices.size() &&
            dynUploadedI == d.indices.size())
            return;
        // Keeps the index buffer binding below from altering a mesh's vertex array that is still
        // active.
        glBindVertexArray(0);
        const std::size_t vBytes = d.vertices.size() * sizeof(engine::DynamicVertex);
        const std::size_t iBytes = d.indices.size() * sizeof(std::uint32_t);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);
        // The lists only grow within a frame: upload the new tail, or everything when the
        // buffer has to grow (doubling, so growth stops early) or a new frame began.
        const bool fresh =
            d.frame != dynFrame || d.vertices.size() < dynUploadedV || d.indices.size() < dynUploadedI;
        // Stored only after `fresh` has been worked out from the old value; the other way round a
        // new frame would not be noticed.
        dynFrame = d.frame;
        if (vBytes > dynVboCap) {
            // A buffer of 2400 bytes that needs 2640 grows to 4800; one that needs 6000 grows to
            // 6000. New storage starts empty, so the uploaded count returns to 0 and the whole
            // list is sent again.
            dynVboCap = std::max(vBytes, dynVboCap * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynVboCap), nullptr, GL_STREAM_DRAW);
            dynUploadedV = 0;
        }
        if (iBytes > dynIboCap) {
            dynIboCap = std::max(iBytes, dynIboCap * 2);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynIboCap), nullptr,
                         GL_STREAM_DRAW);
            dynUploadedI = 0;
        }
        // A new frame overwrites the buffer from its start, even when the capacity was enough.
        if (fresh) dynUploadedV = dynUploadedI = 0;
        if (d.vertices.size() > dynUploadedV)
            glBufferSubData(
                GL_ARRAY_BUFFER, static_cast<GLintptr>(dynUploadedV * sizeof(engine::DynamicVertex)),
                static_cast<GLsizeiptr>((d.vertices.size() - dynUploadedV) * sizeof(engine::DynamicVertex)),
                d.vertices.data() + dynUploadedV);
        if (d.indices.size() > dynUploadedI)
            glBufferSubData(
                GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(dynUploadedI * sizeof(std::uint32_t)),
                static_cast<GLsizeiptr>((d.indices.size() - dynUploadedI) * sizeof(std::uint32_t)),
                d.indices.data() + dynUploadedI);
        dynUploadedV = d.vertices.size();
        dynUploadedI = d.indices.size();
        dynVersionSeen = d.version;
    }

    // Draws one triangle without any vertex data, so the vertex shader has to produce the three
    // corners itself. Program, textures, viewport and blend state are the caller's to set.
    void DrawFullscreen() {
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
};

GlBackend::GlBackend(bool offscreenScreen) : impl_(std::make_unique<Impl>(offscreenScreen)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
GlBackend::~GlBackend() = default;

// Needs a current context; a string the driver does not return is shown as "?".
std::string GlBackend::description() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

// BeginFrame uses the frame's hdr flag as given, without looking at this value. Ask here first: a
// float target that the context cannot render to makes EnsureTarget throw.
bool GlBackend::supportsFloatTargets() const { return impl_->floatTargets; }

// Must come first in a frame: the later calls read the frame copy, the target sizes and the shadow
// flag set here.
void GlBackend::BeginFrame(const FrameSetup& frame) {
    Impl& s = *impl_;
    s.frame = frame;
    s.shadowReady = false;
    if (s.offscreenScreen) s.EnsureTarget(s.screen, frame.screenWidth, frame.screenHeight, false, true);
    // Cameras draw straight to the screen when size and format allow. A 1440 x 810 picture on a
    // 1920 x 1080 screen, or any HDR frame, goes through the colour target and reaches the screen
    // in EndFrame.
    s.useColorTarget =
        frame.hdr || frame.colorWidth != frame.screenWidth || frame.colorHeight != frame.screenHeight;
    if (s.useColorTarget) s.EnsureTarget(s.colorTarget, frame.colorWidth, frame.colorHeight, frame.hdr, true);
    // Whatever no camera covers (the bars beside a 9:16 column) is black.
    glDisable(GL_SCISSOR_TEST);
    // The last material of the previous frame may have switched depth writes off, and glClear
    // would then leave the old depth in place.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, s.ScreenFbo());
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (s.useColorTarget) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.colorTarget.fbo);
        glViewport(0, 0, frame.colorWidth, frame.colorHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

// Clears all of a render texture, creating it if needed, and its depth if it has any. It leaves
// the framebuffer bound and the scissor off, so a camera has to be bound again before further
// drawing.
void GlBackend::ClearTexture(engine::RenderTexture& texture, const math::Color& color) {
    GlTarget& t = impl_->TargetOf(texture);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, t.width, t.height);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | (t.depth ? GL_DEPTH_BUFFER_BIT : 0));
}

// Draws the casters' depth as seen from the light. It belongs after BeginFrame, which drops the
// ready flag, and before the cameras that use the map. It also changes the framebuffer and
// viewport, which BeginCamera sets again.
void GlBackend::RenderShadowMap(const ShadowSetup& shadow, std::span<const DrawItem> casters) {
    Impl& s = *impl_;
    s.EnsureShadowMap(shadow.resolution);
    // Kept for SetFrameUniforms: the lit shader needs the same light matrix the map was drawn
    // with, along with the biases and the strength.
    s.shadow = shadow;
    glBindTexture(GL_TEXTURE_2D, s.shadowTex);
    const GLint filter = shadow.soft ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFbo);
    glViewport(0, 0, shadow.resolution, shadow.resolution);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces cast: thin geometry (a plane, a quad) still throws a shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light by 1.5 times the triangle's depth slope plus 2
    // of the smallest depth steps. Without the offset, lit surfaces would shade themselves in
    // stripes through rounding.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(s.depth.id);
    glUniformMatrix4fv(s.depth.lightVP, 1, GL_FALSE, shadow.lightViewProjection.data());
    for (const DrawItem& d : casters) {
        GlMesh& m = s.MeshOf(*d.mesh);
        glBindVertexArray(m.vao);
        glUniformMatrix4fv(s.depth.model, 1, GL_FALSE, d.localToWorld.data());
        // The submesh index is not checked, so it must be below the mesh's submesh count. MeshOf
        // has to run first, as it fills the ranges.
        const auto& r = m.ranges[static_cast<std::size_t>(d.submesh)];
        glDrawElements(GL_TRIANGLES, r.second, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(r.first) * sizeof(std::uint32_t)));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    s.shadowReady = true;
}

// Binds and clears the camera's target and forgets the cached program and material, since the
// shadow pass or the sky may have bound other state.
void GlBackend::BeginCamera(const CameraSetup& c) {
    Impl& s = *impl_;
    s.lastMaterial = nullptr;
    s.lastProgram = nullptr;
    s.BindCamera(c);
    glDepthMask(GL_TRUE);
    switch (c.clearFlags) {
    case engine::CameraClearFlags::Skybox:
    // The skybox case clears the colour as well, although the sky then covers it; depth has to be
    // cleared either way.
    case engine::CameraClearFlags::SolidColor:
        glClearColor(c.backgroundColor.r, c.backgroundColor.g, c.backgroundColor.b, c.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case engine::CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case engine::CameraClearFlags::Nothing:
        break;
    }
    if (c.clearFlags == engine::CameraClearFlags::Skybox) {
        const LightingSetup& l = s.frame.lighting;
        // The sky is drawn first and without depth, so everything drawn afterwards lands in front
        // of it.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(s.sky.id);
        // Leads from clip space back to world space, which lets the shader find the view direction
        // of each pixel.
        const Matrix4x4 inv = (c.projection * c.view).inverse();
        glUniformMatrix4fv(s.sky.invViewProj, 1, GL_FALSE, inv.data());
        glUniform3f(s.sky.top, l.skyTop.r, l.skyTop.g, l.skyTop.b);
        glUniform3f(s.sky.horizon, l.skyHorizon.r, l.skyHorizon.g, l.skyHorizon.b);
        glUniform3f(s.sky.bottom, l.skyBottom.r, l.skyBottom.g, l.skyBottom.b);
        s.DrawFullscreen();
        glDepthMask(GL_TRUE);
    }
}

// Draws the items in the order given and changes state only where an item differs from the one
// before, so sorting by program and material saves work. BeginCamera must have bound the target
// and viewport.
void GlBackend::DrawItems(const CameraSetup& c, std::span<const DrawItem> items,
                          const DynamicBuffers& dynamic) {
    Impl& s = *impl_;
    const Matrix4x4 viewProj = c.projection * c.view;
    // Maps screen items in pixels, with the origin at the viewport's lower left corner. In a 1080
    // x 1920 viewport the point (540, 960) lands in the centre.
    const Matrix4x4 screenProj =
        Matrix4x4::Ortho(0.0f, c.viewport.width, 0.0f, c.viewport.height, -1.0f, 1.0f);
    bool dynamicUploaded = false;
    bool screenSpace = false;
    bool clipping = false;
    for (const DrawItem& d : items) {
        const engine::Material& mat = *d.material;
        const Program& p = s.ProgramFor(mat);
        const bool wantScreen = d.space == engine::GeometrySpace::Screen;
        if (&p != s.lastProgram || wantScreen != screenSpace) {
            s.SetFrameUniforms(p, c, wantScreen ? screenProj : viewProj, wantScreen);
            s.lastProgram = &p;
            // Uniforms belong to a program, so the material's values have to be loaded again for
            // the new one, even if the material itself is the same.
            s.lastMaterial = nullptr;
            s.lastTexture = nullptr;
            screenSpace = wantScreen;
        }
        if (&mat != s.lastMaterial || d.texture != s.lastTexture) {
            s.SetMaterial(p, mat, d.texture);
            s.lastMaterial = &mat;
            s.lastTexture = d.texture;
        }
        if (screenSpace) {
            // Screen items ignore depth; where they overlap, the later one in the list is on top.
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        }
        if (d.clip) {
            // The clip rectangle is cut down to the viewport so that an item cannot draw outside
            // its camera. A clip from x = 100 to 300 in a viewport ending at 250 leaves a width of
            // 150. With no overlap the difference is negative, which glScissor rejects, so it is
            // raised to 0 and nothing is drawn.
            const float x0 = std::max(d.clipRect.x, c.viewport.x), y0 = std::max(d.clipRect.y, c.viewport.y);
            const float x1 = std::min(d.clipRect.xMax(), c.viewport.xMax()),
                        y1 = std::min(d.clipRect.yMax(), c.viewport.yMax());
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0),
                      static_cast<GLsizei>(std::max(0.0f, x1 - x0)),
                      static_cast<GLsizei>(std::max(0.0f, y1 - y0)));
            clipping = true;
        } else if (clipping) {
            glScissor(static_cast<GLint>(c.viewport.x), static_cast<GLint>(c.viewport.y),
                      static_cast<GLsizei>(c.viewport.width), static_cast<GLsizei>(c.viewport.height));
            clipping = false;
        }
        const Matrix4x4& model = d.localToWorld;
        glUniformMatrix4fv(p.model, 1, GL_FALSE, model.data());
        float nm[9];
        NormalMatrix(model, nm);
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, nm);
        if (d.mesh) {
            GlMesh& m = s.MeshOf(*d.mesh);
            glBindVertexArray(m.vao);
            const auto& r = m.ranges[static_cast<std::size_t>(d.submesh)];
            glDrawElements(
                GL_TRIANGLES, r.second, GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(r.first) * sizeof(std::uint32_t)));
        } else {
            // Uploaded at the first item that needs it, so a list of meshes alone costs nothing.
            // Once is enough, as the buffers do not change during the call.
            if (!dynamicUploaded) {
                s.UploadDynamic(dynamic);
                dynamicUploaded = true;
            }
            glBindVertexArray(s.dynVao);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.dynIbo);
            // The offset is in bytes: an item starting at index 300 reads from byte 1200.
            glDrawElements(
                GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(d.firstIndex) * sizeof(std::uint32_t)));
        }
    }
    // BindCamera's scissor is put back, because the next DrawItems call assumes the full viewport
    // and would otherwise inherit the last item's clip.
    if (clipping)
        glScissor(static_cast<GLint>(c.viewport.x), static_cast<GLint>(c.viewport.y),
                  static_cast<GLsizei>(c.viewport.width), static_cast<GLsizei>(c.viewport.height));
    // Leaves no mesh's vertex array active, so index buffers bound later cannot change it.
    glBindVertexArray(0);
}

// Copies a texture over a render texture or over the camera's viewport, then binds the camera
// again so that drawing can go on. A null source does nothing.
void GlBackend::Blit(const engine::Texture* source, RenderTargetIdentifier destination,
                     const CameraSetup& camera) {
    Impl& s = *impl_;
    if (!source) return;
    // Fetched before the destination is bound: for a render texture used for the first time this
    // creates its target and leaves that framebuffer bound.
    const GLuint tex = s.TextureOf(source);
    if (destination.kind == RenderTargetIdentifier::Kind::Texture && destination.texture) {
        GlTarget& t = s.TargetOf(*destination.texture);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, t.width, t.height);
        // The camera's scissor would cut the copy down to the camera's rectangle.
        glDisable(GL_SCISSOR_TEST);
    } else {
        // The camera's own target, within its viewport: on a wide window the picture lands in
        // the camera's 9:16 column instead of being stretched over the bars.
        s.BindCamera(camera);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(s.blit.id);
    // The program is shared with EndFrame, which may have left tone mapping on; a plain copy must
    // not change the colours.
    glUniform1i(s.blit.toneMap, 0);
    glBindTexture(GL_TEXTURE_2D, tex);
    s.DrawFullscreen();
    // The blit program is now in use, so the next DrawItems has to set up its own program and
    // material again.
    s.lastProgram = nullptr;
    s.lastMaterial = nullptr;
    s.BindCamera(camera);
}

// The clear is limited to the camera's viewport by the scissor that BindCamera sets. With both
// flags false the mask is 0 and nothing is cleared.
void GlBackend::ClearCurrent(const CameraSetup& camera, bool depth, bool color, const math::Color& value) {
    impl_->BindCamera(camera);
    glDepthMask(GL_TRUE);
    glClearColor(value.r, value.g, value.b, value.a);
    glClear((depth ? GL_DEPTH_BUFFER_BIT : 0) | (color ? GL_COLOR_BUFFER_BIT : 0));
}

// Returns to the camera after other work has changed the binding. The caches are dropped too, so
// the next item sets its program and material from scratch.
void GlBackend::BindCameraTarget(const CameraSetup& camera) {
    impl_->BindCamera(camera);
    impl_->lastProgram = nullptr;
    impl_->lastMaterial = nullptr;
}

// Brings the finished picture to the screen framebuffer and leaves that bound. Without a colour
// target the cameras have drawn there already and nothing is copied.
void GlBackend::EndFrame() {
    Impl& s = *impl_;
    glDisable(GL_SCISSOR_TEST);
    if (s.useColorTarget) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.ScreenFbo());
        glViewport(0, 0, s.frame.screenWidth, s.frame.screenHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(s.blit.id);
        // Tone mapping happens only here and only for HDR frames, once all cameras have been drawn
        // into the float target.
        glUniform1i(s.blit.toneMap, s.frame.hdr ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, s.colorTarget.color);
        s.DrawFullscreen();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.ScreenFbo());
}

// Reads the screen into `pixels`, with the bottom row first as GL delivers it. Call it after
// EndFrame: before that, a frame with a colour target has not reached the screen.
bool GlBackend::ReadScreen(std::vector<math::Color32>& pixels, int& width, int& height) {
    Impl& s = *impl_;
    width = s.frame.screenWidth;
    height = s.frame.screenHeight;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_FRAMEBUFFER, s.ScreenFbo());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return glGetError() == GL_NO_ERROR;
}

bool GlBackend::ReadTexture(const engine::RenderTexture& texture, std::vector<math::Color32>& pixels) {
    Impl& s = *impl_;
    GlTarget& t = s.TargetOf(texture);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    const std::size_t n = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height);
    pixels.resize(n);
    // GL does not allow a float framebuffer to be read as bytes, so the values are read as four
    // floats per pixel and converted one by one. The choice follows the target's real format,
    // which may be 8-bit even for an HDR texture.
    if (t.hdr) {
        s.readFloats.resize(n * 4);
        glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_FLOAT, s.readFloats.data());
        for (std::size_t i = 0; i < n; ++i)
            pixels[i] = math::Color32::FromColor({s.readFloats[i * 4], s.readFloats[i * 4 + 1],
                                                  s.readFloats[i * 4 + 2], s.readFloats[i * 4 + 3]});
    } else {
        glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    // Reading bound the texture's framebuffer; the screen's is put back for whatever follows.
    glBindFramebuffer(GL_FRAMEBUFFER, s.ScreenFbo());
    return glGetError() == GL_NO_ERROR;
}

// Blocks until the GPU has completed all the commands issued so far.
void GlBackend::Finish() { glFinish(); }

// These three describe the frame last begun. Before the first BeginFrame an off-screen backend
// returns 0 as its framebuffer.
unsigned GlBackend::screenFramebuffer() const { return impl_->ScreenFbo(); }
int GlBackend::screenWidth() const { return impl_->frame.screenWidth; }
int GlBackend::screenHeight() const { return impl_->frame.screenHeight; }

} // namespace render
