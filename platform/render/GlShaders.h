/*
 * Holds the GLSL text for surface drawing, shadow depth, sky and blit passes. Stages are joined by
 * the names and types of their varyings, so kSurfaceVertex feeds either kLitFragment or
 * kUnlitFragment, and kFullscreenVertex feeds kSkyFragment or kBlitFragment through vNdc. The
 * fullscreen stage reads no attributes: vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and
 * (-1,3). Depth written by the kDepthVertex pair is what kLitFragment later compares against, so
 * both passes need the same uLightVP.
 */
#pragma once

// GLSL ES 3.00 sources of the renderer's programs. Attribute locations: 0 position, 1 normal,
// 2 colour, 3 uv.
namespace render::shaders {

// UVs are scaled by uUvST.xy, then shifted by uUvST.zw: with (2, 2, 0.5, 0) the uv (0.25, 0.5)
// becomes (1, 1). The bias is added after the normal is normalised, so uNormalBias is a
// world-space distance whatever the model's scale. vShadow leaves here undivided, and ShadowAt
// does the division by w.
inline constexpr const char* kSurfaceVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvST;
uniform mat4 uLightVP;
uniform float uNormalBias;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = normalize(uNormalMat * aNormal);
    vColor = aColor;
    vUv = aUv * uUvST.xy + uUvST.zw;
    // Pushing the receiver along its normal keeps lit faces from shadowing themselves (acne).
    vShadow = uLightVP * vec4(w.xyz + vNormal * uNormalBias, 1.0);
    gl_Position = uViewProj * w;
}
)";

// Shared by the lit and unlit fragment shaders: fog and the material's base colour.
#define GR_SURFACE_COMMON                                                                                    \
    "precision highp float;\n"                                                                               \
    "in vec3 vWorld; in vec3 vNormal; in vec4 vColor; in vec2 vUv; in vec4 vShadow;\n"                       \
    "uniform sampler2D uTex; uniform vec4 uColor; uniform vec3 uCamPos;\n"                                   \
    "uniform int uFog; uniform vec3 uFogColor; uniform vec4 uFogParams;\n"                                   \
    "out vec4 fragColor;\n"                                                                                  \
    "vec3 ApplyFog(vec3 c) {\n"                                                                              \
    "    if (uFog == 0) return c;\n"                                                                         \
    "    float d = distance(vWorld, uCamPos);\n"                                                             \
    "    float f;\n"                                                                                         \
    "    if (uFogParams.x < 0.5) f = clamp((uFogParams.z - d) / (uFogParams.z - uFogParams.y), 0.0, 1.0);\n" \
    "    else if (uFogParams.x < 1.5) f = exp(-uFogParams.w * d);\n"                                         \
    "    else { float e = uFogParams.w * d; f = exp(-e * e); }\n"                                            \
    "    return mix(uFogColor, c, f);\n"                                                                     \
    "}\n"

inline constexpr const char* kLitFragment = "#version 300 es\n" GR_SURFACE_COMMON R"(
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform int uSoft;
uniform float uShadowStrength;
uniform float uDepthBias;
uniform float uSlopeBias;
uniform vec2 uShadowTexel;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uGloss;
uniform float uEmission;
float ShadowAt(float ndl) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // Surfaces at a slope to the light change depth across one texel (and across the filter):
    // push the test back by as much, or they shadow themselves in stripes.
    float slope = sqrt(max(1.0 - ndl * ndl, 0.0)) / max(ndl, 0.2);
    p.z -= uDepthBias + uSlopeBias * slope;
    if (uSoft == 0) return texture(uShadowMap, p);
    // Four taps, each a bilinear 2 x 2 comparison (the shadow sampler filters): a soft edge about
    // three texels wide for the price of four lookups.
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.75) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * uShadowTexel, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.75) * uShadowTexel, p.z));
    return s * 0.25;
}
void main() {
    vec4 base = uColor * vColor * texture(uTex, vUv);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -uLightDir), 0.0);
    float shadow = 1.0;
    if (uShadowOn == 1 && ndl > 0.0) shadow = mix(1.0, ShadowAt(ndl), uShadowStrength);
    vec3 v = normalize(uCamPos - vWorld);
    vec3 h = normalize(v - uLightDir);
    float spec = uGloss > 0.0 ? pow(max(dot(n, h), 0.0), exp2(uGloss * 10.0 + 1.0)) * uGloss : 0.0;
    vec3 c = base.rgb * (uAmbient + uLightColor * (ndl * shadow)) + uLightColor * (spec * shadow * ndl)
           + base.rgb * uEmission;
    fragColor = vec4(ApplyFog(c), base.a);
}
)";

// Takes no light or shadow but still fades into fog. With linear fog from 10 to 50, a point 30
// away keeps (50 - 30) / (50 - 10) = 0.5 of its colour. Alpha bypasses the fog.
inline constexpr const char* kUnlitFragment = "#version 300 es\n" GR_SURFACE_COMMON R"(
void main() {
    vec4 base = uColor * vColor * texture(uTex, vUv);
    fragColor = vec4(ApplyFog(base.rgb), base.a);
}
)";

#undef GR_SURFACE_COMMON

// Applies no normal offset: kSurfaceVertex moves the receiver at lookup instead, so casters keep
// their true shape in the map.
inline constexpr const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightVP;
void main() { gl_Position = uLightVP * (uModel * vec4(aPos, 1.0)); }
)";

// Depth comes from rasterisation, so the body stays empty; ES 3.0 still needs a fragment stage to
// link. No texture is read, so transparent texels cast shadows like solid ones.
inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// One triangle over the whole viewport.
inline constexpr const char* kFullscreenVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojecting the pixel on the near and far planes and subtracting gives its view ray, for
// perspective and orthographic cameras alike. Powers below 1 make the colour leave the horizon
// quickly: at t = 0.5 the upper mix is already 0.5^0.6 = 0.66 of uTop.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float t = dir.y;
    vec3 c = t >= 0.0 ? mix(uHorizon, uTop, pow(t, 0.6)) : mix(uHorizon, uBottom, pow(-t, 0.4));
    fragColor = vec4(c, 1.0);
}
)";

// The curve works per channel and leaves alpha alone: 1.0 maps to about 0.80 and 4.0 to about
// 0.97. Its limit, 2.51 / 2.43, lies just above 1, which is why the result is clamped.
inline constexpr const char* kBlitFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform sampler2D uTex;
uniform int uToneMap;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vNdc * 0.5 + 0.5);
    if (uToneMap == 1) {
        // A filmic curve (Narkowicz's fit of ACES): HDR highlights roll off instead of clipping.
        vec3 x = c.rgb;
        c.rgb = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
    }
    fragColor = c;
}
)";

} // namespace render::shaders
