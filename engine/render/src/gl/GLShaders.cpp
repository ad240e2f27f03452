#include "GLShaders.h"

#include <set>

namespace ash::render::gl {

const char* versionHeader(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}

// Lighting shared by the per-vertex and per-pixel paths. The lights that reach the object are
// grouped by type (DIR_LIGHTS directional, then POINT_LIGHTS point, then SPOT_LIGHTS spot lights)
// and every count is compiled in: software GL and simple GPUs run both sides of a branch, so a
// variant without branches costs only the lights it has. direction.w is 1 / range squared.
// LIGHT_GRID (per pixel): the point and spot lights come from a grid over the floor plan whose
// cells list the (up to four) lights that reach them, so a pixel pays for those only: a loop
// ends when every pixel shaded together has run out of lights. uShadowLight is the index of the
// one that takes the shadow map (spot lights have their own cone in uLightSpot; point lights
// have one that never cuts).
// SHADOW_DIR / SHADOW_SPOT: the first light of that group takes the shadow map. The highlight's
// falloff is Schlick's rational form of pow(n.h, shininess): a division where pow costs two
// transcendental calls per light. Matte materials have no variant of their own: leaving the
// highlight out saved too little to pay for the memory of more programs under software GL.
// A light lights only inside its box (uLightBoxMin..uLightBoxMax: a room's lamp stays in its
// room; a light without a box of its own has one around everything).
#define ASH_LIGHTING                                                                          \
    "#define MAX_LIGHTS 8\n"                                                                  \
    "uniform vec4 uLightPos[MAX_LIGHTS];\n"                                                   \
    "uniform vec4 uLightDir[MAX_LIGHTS];\n"                                                   \
    "uniform vec4 uLightColor[MAX_LIGHTS];\n"                                                 \
    "uniform vec4 uLightSpot[MAX_LIGHTS];\n"                                                  \
    "uniform vec3 uLightBoxMin[MAX_LIGHTS];\n"                                                \
    "uniform vec3 uLightBoxMax[MAX_LIGHTS];\n"                                                \
    "uniform vec3 uCameraPos;\n"                                                              \
    "uniform float uGloss;\n"                                                                 \
    "uniform float uShininess;\n" /* exp2(uGloss * 10 + 1), worked out once a material */    \
    "#ifdef LIGHT_GRID\n"                                                                     \
    "uniform highp usampler2D uLightGrid;\n"                                                  \
    "uniform vec3 uGrid;\n"                                                                   \
    "uniform ivec2 uGridSize;\n"                                                              \
    "uniform int uShadowLight;\n"                                                             \
    "#endif\n"                                                                                \
    "void addLight(vec3 N, vec3 V, vec3 L, vec3 color, float att, float shininess, inout vec3 diff, inout vec3 specular) {\n" \
    "  float ndl = max(dot(N, L), 0.0);\n"                                                    \
    "  diff += color * (ndl * att);\n"                                                        \
    "  vec3 H = normalize(L + V);\n"                                                          \
    "  float nh = max(dot(N, H), 0.0);\n"                                                     \
    "  specular += color * (nh / (shininess - shininess * nh + nh) * att * uGloss * step(1e-6, ndl));\n" \
    "}\n"                                                                                     \
    "float inside(int i, vec3 P) {\n"                                                         \
    "  vec3 q = step(uLightBoxMin[i], P) * step(P, uLightBoxMax[i]);\n"                       \
    "  return q.x * q.y * q.z;\n"                                                             \
    "}\n"                                                                                     \
    "float reach(int i, vec3 P, out vec3 L) {\n"                                              \
    "  vec3 d = uLightPos[i].xyz - P; float d2 = dot(d, d);\n"                                \
    "  L = d * inversesqrt(max(d2, 1e-8));\n"                                                 \
    "  float x = clamp(1.0 - d2 * uLightDir[i].w, 0.0, 1.0);\n"                               \
    "  return x * x * inside(i, P);\n"                                                        \
    "}\n"                                                                                     \
    "void lightAll(vec3 P, vec3 N, vec3 V, float shadow, out vec3 diff, out vec3 specular) {\n" \
    "  diff = vec3(0.0); specular = vec3(0.0);\n"                                             \
    "  float shininess = uShininess;\n"                                                       \
    "  for (int i = 0; i < DIR_LIGHTS; ++i) {\n"                                              \
    "    float att = inside(i, P);\n"                                                         \
    "#ifdef SHADOW_DIR\n"                                                                     \
    "    if (i == 0) att *= shadow;\n"                                                        \
    "#endif\n"                                                                                \
    "    addLight(N, V, -uLightDir[i].xyz, uLightColor[i].rgb, att, shininess, diff, specular);\n" \
    "  }\n"                                                                                   \
    "#ifdef LIGHT_GRID\n"                                                                     \
    "  ivec2 cell = clamp(ivec2(floor((P.xz - uGrid.xy) * uGrid.z)), ivec2(0), uGridSize - 1);\n" \
    "  uvec4 list = texelFetch(uLightGrid, cell, 0);\n"                                         \
    "  for (int k = 0; k < 4; ++k) {\n"                                                        \
    "    if (list[k] >= 255u) break;\n"                                                         \
    "    int i = int(list[k]);\n"                                                               \
    "    vec3 L; float att = reach(i, P, L);\n"                                                 \
    "    att *= smoothstep(uLightSpot[i].x, uLightSpot[i].y, dot(-L, uLightDir[i].xyz));\n"     \
    "    att *= i == uShadowLight ? shadow : 1.0;\n"                                             \
    "    addLight(N, V, L, uLightColor[i].rgb, att, shininess, diff, specular);\n"              \
    "  }\n"                                                                                     \
    "#endif\n"                                                                                  \
    "  for (int i = DIR_LIGHTS; i < DIR_LIGHTS + POINT_LIGHTS; ++i) {\n"                      \
    "    vec3 L; float att = reach(i, P, L);\n"                                               \
    "    addLight(N, V, L, uLightColor[i].rgb, att, shininess, diff, specular);\n"            \
    "  }\n"                                                                                   \
    "  for (int i = DIR_LIGHTS + POINT_LIGHTS; i < DIR_LIGHTS + POINT_LIGHTS + SPOT_LIGHTS; ++i) {\n" \
    "    vec3 L; float att = reach(i, P, L);\n"                                               \
    "    att *= smoothstep(uLightSpot[i].x, uLightSpot[i].y, dot(-L, uLightDir[i].xyz));\n"   \
    "#ifdef SHADOW_SPOT\n"                                                                    \
    "    if (i == DIR_LIGHTS + POINT_LIGHTS) att *= shadow;\n"                                \
    "#endif\n"                                                                                \
    "    addLight(N, V, L, uLightColor[i].rgb, att, shininess, diff, specular);\n"            \
    "  }\n"                                                                                   \
    "}\n"

// The finishing of a colour, done where the colour is made (every scene, outline, world-widget
// and background fragment) so that the scene target holds display-space 8-bit colour and no
// full-window pass is needed for it. Each step is compiled in only when used: TONE_MAP (a filmic
// curve on the float colour: bright light does not clip; without it the colour clips as an 8-bit
// target would), GRADE (exposure, contrast, saturation, tint), VIGNETTE, GRAIN, GAMMA (the
// player's brightness), DITHER (ordered, to uLevels levels). Positions are the target's pixels
// (gl_FragCoord), so grain and dither cells are the internal picture's pixels at every size.
#define ASH_FINISH                                                                            \
    "#if defined(GRADE) || defined(TONE_MAP) || defined(GAMMA)\n"                             \
    "#define FINISH\n"                                                                        \
    "#endif\n"                                                                                \
    "uniform vec2 uTargetSize;\n"                                                             \
    "uniform float uExposure;\n"                                                              \
    "uniform float uContrast;\n"                                                              \
    "uniform float uSaturation;\n"                                                            \
    "uniform vec3 uTint;\n"                                                                   \
    "uniform float uVignette;\n"                                                              \
    "uniform float uGrain;\n"                                                                 \
    "uniform float uTime;\n"                                                                  \
    "uniform float uLevels;\n"                                                                \
    "uniform float uGamma;\n"                                                                 \
    "float grainHash(vec2 p) {\n"                                                             \
    "  vec3 p3 = fract(vec3(p.xyx) * 0.1031);\n"                                              \
    "  p3 += dot(p3, p3.yzx + 33.33);\n"                                                      \
    "  return fract((p3.x + p3.y) * p3.z);\n"                                                 \
    "}\n"                                                                                     \
    /* The 4 x 4 Bayer matrix from the bits of the cell: reversed interleave of (x xor y) and y. */ \
    "float bayer(ivec2 p) {\n"                                                                \
    "  int a = (p.x ^ p.y) & 3, b = p.y & 3;\n"                                               \
    "  int v = ((a & 1) << 3) | ((b & 1) << 2) | (a & 2) | ((b & 2) >> 1);\n"                 \
    "  return (float(v) + 0.5) / 16.0;\n"                                                     \
    "}\n"                                                                                     \
    "vec3 finishColor(vec3 c) {\n"                                                            \
    "#ifdef GRADE\n"                                                                          \
    "  c *= uExposure;\n"                                                                     \
    "#endif\n"                                                                                \
    "#ifdef TONE_MAP\n" /* the 0.6 keeps mid-tones where 8 bits had them */                   \
    "  c = max(c, 0.0) * 0.6;\n"                                                              \
    "  c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);\n"                       \
    "#else\n"                                                                                 \
    "  c = clamp(c, 0.0, 1.0);\n"                                                             \
    "#endif\n"                                                                                \
    "#ifdef GRADE\n"                                                                          \
    "  c = (c - 0.5) * uContrast + 0.5;\n"                                                    \
    "  float l = dot(c, vec3(0.2126, 0.7152, 0.0722));\n"                                     \
    "  c = mix(vec3(l), c, uSaturation) * uTint;\n"                                           \
    "#endif\n"                                                                                \
    "#ifdef VIGNETTE\n"                                                                       \
    "  vec2 d = gl_FragCoord.xy / uTargetSize - 0.5;\n"                                       \
    "  c *= 1.0 - uVignette * smoothstep(0.25, 0.75, length(d) * 1.2);\n"                     \
    "#endif\n"                                                                                \
    "#if defined(GRAIN) || defined(DITHER)\n"                                                 \
    "  ivec2 cell = ivec2(gl_FragCoord.xy);\n"                                                \
    "#endif\n"                                                                                \
    "#ifdef GRAIN\n"                                                                          \
    "  c += (grainHash(vec2(cell) + fract(uTime * 7.31) * 97.0) - 0.5) * uGrain;\n"           \
    "#endif\n"                                                                                \
    "  c = clamp(c, 0.0, 1.0);\n"                                                             \
    "#ifdef GAMMA\n"                                                                          \
    "  c = pow(c, vec3(1.0 / uGamma));\n"                                                     \
    "#endif\n"                                                                                \
    "#ifdef DITHER\n"                                                                         \
    "  c = floor(c * (uLevels - 1.0) + bayer(cell)) / (uLevels - 1.0);\n"                     \
    "#endif\n"                                                                                \
    "  return c;\n"                                                                           \
    "}\n"

// The pose of a skinned mesh (SKINNED): up to four joints a vertex, their matrices from bind
// space to the object's. Every program that draws a skinned mesh (scene, shadow and outline
// mask depth, outline shell) poses it by this same text, so the depth-only passes land on the
// scene pass's depths (gl_Position is invariant).
#define ASH_SKIN_INPUTS                                                                       \
    "#ifdef SKINNED\n"                                                                        \
    "layout(location = 8) in vec4 aJoints;\n"                                                 \
    "layout(location = 9) in vec4 aWeights;\n"                                                \
    "uniform mat4 uJoints[32];\n"                                                             \
    "#endif\n"

#define ASH_SKIN_MODEL                                                                        \
    "#ifdef SKINNED\n"                                                                        \
    "  mat4 skin = uJoints[int(aJoints.x)] * aWeights.x + uJoints[int(aJoints.y)] * aWeights.y +\n" \
    "              uJoints[int(aJoints.z)] * aWeights.z + uJoints[int(aJoints.w)] * aWeights.w;\n" \
    "  mat4 model = aModel * skin;\n"                                                         \
    "#else\n"                                                                                 \
    "  mat4 model = aModel;\n"                                                                \
    "#endif\n"

const char* kSceneVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n"
    "layout(location = 3) in mat4 aModel;\n"
    ASH_SKIN_INPUTS
    "uniform mat4 uViewProj;\n"
    "uniform vec4 uMainTexST;\n"
    "invariant gl_Position;\n"
    "out vec2 vUv;\n"
    "out vec3 vWorld;\n"
    "out vec3 vNormal;\n"
    "#ifdef VERTEX_LIT\n"
    "out vec3 vDiffuse;\n"
    "out vec3 vSpecular;\n"
    ASH_LIGHTING
    "#endif\n"
    "#if defined(SHADOW_DIR) || defined(SHADOW_SPOT)\n"
    "uniform mat4 uShadowViewProj;\n"
    "out vec4 vShadow;\n"
    "#endif\n"
    "void main() {\n"
    ASH_SKIN_MODEL
    "  vec4 world = model * vec4(aPos, 1.0);\n"
    "  vWorld = world.xyz;\n"
    "  vNormal = normalize(transpose(inverse(mat3(model))) * aNormal);\n"
    "  vUv = aUv * uMainTexST.xy + uMainTexST.zw;\n"
    "#ifdef VERTEX_LIT\n"
    "  lightAll(vWorld, vNormal, normalize(uCameraPos - vWorld), 1.0, vDiffuse, vSpecular);\n"
    "#endif\n"
    "#if defined(SHADOW_DIR) || defined(SHADOW_SPOT)\n"
    "  vShadow = uShadowViewProj * world;\n"
    "#endif\n"
    "  gl_Position = uViewProj * world;\n"
    "}\n";

const char* kSceneFragment =
    "in vec2 vUv;\n"
    "in vec3 vWorld;\n"
    "in vec3 vNormal;\n"
    "#ifdef VERTEX_LIT\n"
    "in vec3 vDiffuse;\n"
    "in vec3 vSpecular;\n"
    "#elif !defined(UNLIT)\n"
    ASH_LIGHTING
    "#endif\n"
    "#if defined(SHADOW_DIR) || defined(SHADOW_SPOT)\n"
    "uniform highp sampler2DShadow uShadowMap;\n"
    "in vec4 vShadow;\n"
    "#endif\n"
    "uniform sampler2D uMainTex;\n"
    "uniform vec4 uColor;\n"
    "uniform vec3 uEmission;\n"
    "uniform float uCutoff;\n"
    "uniform vec3 uAmbient;\n"
    "uniform vec3 uFogColor;\n"
    "uniform vec3 uFog;\n"  // start, 1 / (end - start), on
    "uniform vec3 uEye;\n"
    "layout(location = 0) out vec4 fragColor;\n"
    ASH_FINISH
    "#if defined(SHADOW_DIR) || defined(SHADOW_SPOT)\n"
    "float shadowAt() {\n"
    "  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;\n"
    "  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;\n"
    // One filtered compare: the linear filter already blends the four nearest texels' answers,
    // and four such reads (a wider blur) looked the same at a seventh of the shadowed room's cost.
    "  return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));\n"
    "}\n"
    "#endif\n"
    "void main() {\n"
    "  vec4 albedo = texture(uMainTex, vUv) * uColor;\n"
    "  vec3 toEye = uEye - vWorld;\n"  // one length for the fog and the view direction
    "  float eyeDist = length(toEye);\n"
    "#ifdef CUTOUT\n"
    "  if (albedo.a < uCutoff) discard;\n"
    "#endif\n"
    "  vec3 col;\n"
    "#if defined(UNLIT)\n"
    "  col = albedo.rgb;\n"
    "#elif defined(VERTEX_LIT)\n"
    "  col = albedo.rgb * (uAmbient + vDiffuse) + vSpecular;\n"
    "#else\n"
    "  vec3 N = normalize(vNormal);\n"
    "  if (!gl_FrontFacing) N = -N;\n"
    "  float shadow = 1.0;\n"
    "#if defined(SHADOW_DIR) || defined(SHADOW_SPOT)\n"
    "  shadow = shadowAt();\n"
    "#endif\n"
    "  vec3 diff, specular;\n"
    "  lightAll(vWorld, N, toEye / max(eyeDist, 1e-6), shadow, diff, specular);\n"
    "  col = albedo.rgb * (uAmbient + diff) + specular;\n"
    "#endif\n"
    "  col += uEmission;\n"
    "  float f = uFog.z * clamp((eyeDist - uFog.x) * uFog.y, 0.0, 1.0);\n"
    "  vec3 c = finishColor(mix(col, uFogColor, f));\n"
    "#ifdef BLEND\n"
    "  fragColor = vec4(c, albedo.a);\n"
    "#else\n"  // the luma in alpha, for the edge filter
    "  fragColor = vec4(c, dot(c, vec3(0.299, 0.587, 0.114)));\n"
    "#endif\n"
    "}\n";

const char* kDepthVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 3) in mat4 aModel;\n"
    ASH_SKIN_INPUTS
    "uniform mat4 uViewProj;\n"
    "invariant gl_Position;\n"  // the depth pass and the colour pass must land on the same depths
    "void main() {\n"
    ASH_SKIN_MODEL
    "  vec4 world = model * vec4(aPos, 1.0);\n"
    "  gl_Position = uViewProj * world;\n"
    "}\n";

const char* kDepthFragment =
    "layout(location = 0) out vec4 fragColor;\n"
    "void main() { fragColor = vec4(1.0); }\n";

// The shell of an outline: the mesh pushed out along its smoothed normals by a width in pixels.
const char* kOutlineVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 3) in mat4 aModel;\n"
    "layout(location = 7) in vec3 aSmooth;\n"
    ASH_SKIN_INPUTS
    "uniform mat4 uViewProj;\n"
    "uniform vec2 uPixel;\n"  // 2 / target size
    "uniform float uWidth;\n"
    "void main() {\n"
    ASH_SKIN_MODEL
    "  vec4 clip = uViewProj * (model * vec4(aPos, 1.0));\n"
    "  vec4 n = uViewProj * vec4(mat3(model) * aSmooth, 0.0);\n"
    "  vec2 dir = length(n.xy) > 1e-6 ? normalize(n.xy) : vec2(0.0);\n"
    "  clip.xy += dir * uPixel * uWidth * clip.w;\n"
    "  gl_Position = clip;\n"
    "}\n";

const char* kOutlineFragment =
    "uniform vec4 uColor;\n"
    "layout(location = 0) out vec4 fragColor;\n"
    ASH_FINISH
    "void main() {\n"  // opacity comes from the blend; alpha takes the luma, as the scene's
    "  vec3 c = finishColor(uColor.rgb);\n"
    "  fragColor = vec4(c, dot(c, vec3(0.299, 0.587, 0.114)));\n"
    "}\n";

const char* kOverlayVertex =
    "layout(location = 0) in vec2 aPos;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform mat4 uMatrix;\n"
    "uniform mat4 uModelM;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "out vec3 vWorld;\n"
    "void main() {\n"
    "  vUv = aUv;\n"
    "  vColor = aColor;\n"
    "  vec4 w = uModelM * vec4(aPos, 0.0, 1.0);\n"
    "  vWorld = w.xyz;\n"
    "  gl_Position = uMatrix * w;\n"
    "}\n";

const char* kOverlayFragment =
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "in vec3 vWorld;\n"
    "uniform sampler2D uTex;\n"
    "uniform vec3 uFogColor;\n"
    "uniform vec3 uFog;\n"
    "uniform vec3 uEye;\n"
    "layout(location = 0) out vec4 fragColor;\n"
    ASH_FINISH
    "void main() {\n"
    "  vec4 c = texture(uTex, vUv) * vColor;\n"
    "  float f = uFog.z * clamp((distance(vWorld, uEye) - uFog.x) * uFog.y, 0.0, 1.0);\n"
    "  c.rgb = mix(c.rgb, uFogColor, f);\n"
    "#ifdef FINISH\n"  // widgets in the world are finished with the scene; screen widgets are drawn as they are
    "  c.rgb = finishColor(c.rgb);\n"
    "#endif\n"
    "  fragColor = c;\n"
    "}\n";

// One triangle over the whole window.
const char* kPostVertex =
    "void main() {\n"
    "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// The background where nothing was drawn, finished like the scene: the same triangle on the far
// plane, so the depth test keeps it to the pixels still at the cleared depth (used only when the
// finishing depends on the pixel: vignette, grain, dither; else the clear colour is finished on
// the CPU).
const char* kBackgroundVertex =
    "void main() {\n"
    "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);\n"
    "}\n";

const char* kBackgroundFragment =
    "uniform vec3 uBackground;\n"
    "layout(location = 0) out vec4 fragColor;\n"
    ASH_FINISH
    "void main() {\n"
    "  vec3 c = finishColor(uBackground);\n"
    "  fragColor = vec4(c, dot(c, vec3(0.299, 0.587, 0.114)));\n"
    "}\n";

// What is left for a full-window pass once the scene target holds finished colour: the edge
// filter (EDGE_FILTER: anti-aliasing by a luma edge filter; the scene is the window's size), or a
// change of size (POINT_SAMPLE: whole texels, read without filtering; else filtered) where a
// blit is not used.
const char* kPostFragment =
    "uniform sampler2D uScene;\n"
    "uniform vec2 uOutSize;\n"
    "uniform vec2 uSceneSize;\n"  // the part of the target drawn, in texels
    "uniform vec4 uUvArea;\n"     // xy: that part's share of the target; zw: the last texel centre
    "layout(location = 0) out vec4 fragColor;\n"
    "#ifdef EDGE_FILTER\n"
    // Blends across an edge along its direction, found from the luma of the four diagonal
    // neighbours: two filtered reads a third of the way out on either side (where four reads at a
    // sixth and a half cost a sixth of a frame more for the same blend on straight edges); a
    // blend that overshoots the local range falls back to half as wide.
    "vec3 edgeFilter(vec2 uv) {\n"
    "  ivec2 at = ivec2(gl_FragCoord.xy);\n"  // the scene is the window's size here
    // The scene wrote each pixel's luma into alpha (blended things keep the luma beneath them).
    "  vec4 mc = texelFetch(uScene, at, 0);\n"
    "  vec3 m = mc.rgb;\n"
    "  float lNW = texelFetch(uScene, at + ivec2(-1, -1), 0).a;\n"
    "  float lNE = texelFetch(uScene, at + ivec2(1, -1), 0).a;\n"
    "  float lSW = texelFetch(uScene, at + ivec2(-1, 1), 0).a;\n"
    "  float lSE = texelFetch(uScene, at + ivec2(1, 1), 0).a;\n"
    "  float lM = mc.a;\n"
    "  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));\n"
    "  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));\n"
    "  vec2 dir = vec2((lSW + lSE) - (lNW + lNE), (lNW + lSW) - (lNE + lSE));\n"
    "  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);\n"
    "  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * (1.0 / 3.0);\n"
    // The nearest texels a third of the way out, fetched directly (the target is read unfiltered).
    "  vec2 p = gl_FragCoord.xy;\n"
    "  ivec2 hi = ivec2(uSceneSize) - 1;\n"
    "  ivec2 a = clamp(ivec2(floor(p - dir)), ivec2(0), hi), c = clamp(ivec2(floor(p + dir)), ivec2(0), hi);\n"
    "  vec4 bc = 0.5 * (texelFetch(uScene, a, 0) + texelFetch(uScene, c, 0));\n"
    "  vec3 b = bc.rgb;\n"
    "  float lB = bc.a;\n"
    "  return (lB < lMin || lB > lMax) ? 0.5 * (m + b) : b;\n"
    "}\n"
    "#endif\n"
    "void main() {\n"
    "  vec2 uv = gl_FragCoord.xy / uOutSize;\n"
    "#ifdef EDGE_FILTER\n"
    "  vec3 c = edgeFilter(uv);\n"
    "#elif defined(POINT_SAMPLE)\n"
    "  vec3 c = texelFetch(uScene, ivec2(uv * uSceneSize), 0).rgb;\n"
    "#else\n"
    "  vec3 c = texture(uScene, min(uv * uUvArea.xy, uUvArea.zw)).rgb;\n"
    "#endif\n"
    "  fragColor = vec4(c, 1.0);\n"
    "}\n";

int finishBits(int finish) {
    if (!(finish & kGrade)) finish &= ~(kVignette | kGrain | kDither);  // the volume's effects come with it
    return finish & kFinishBits;
}

std::string finishKey(int finish) { return "-f" + std::to_string(finishBits(finish)); }

namespace {

std::string finishDefines(int finish, std::string& key) {
    key += finishKey(finish);
    finish = finishBits(finish);
    std::string d;
    if (finish & kToneMap) d += "#define TONE_MAP\n";
    if (finish & kGrade) d += "#define GRADE\n";
    if (finish & kVignette) d += "#define VIGNETTE\n";
    if (finish & kGrain) d += "#define GRAIN\n";
    if (finish & kDither) d += "#define DITHER\n";
    if (finish & kGamma) d += "#define GAMMA\n";
    return d;
}

}  // namespace

std::string sceneDefines(int variant, int dir, int point, int spot, int shadowType, int finish, std::string& key) {
    if (variant & kUnlit) variant &= ~(kVertexLit | kShadows | kLightGrid);
    if (variant & kVertexLit) variant &= ~kLightGrid;
    if (variant & kVertexLit) variant &= ~kShadows;  // shadows need the per-pixel path
    if (variant & kUnlit) dir = point = spot = 0;
    if (!(variant & kShadows) || (shadowType == 0 && dir == 0) || (shadowType == 2 && spot == 0 && !(variant & kLightGrid)) ||
        (shadowType != 0 && shadowType != 2)) {
        variant &= ~kShadows;
        shadowType = -1;
    }
    key = "scene" + std::to_string(variant) + "-" + std::to_string(dir) + std::to_string(point) + std::to_string(spot) +
          "-" + std::to_string(shadowType);
    std::string d = "#define DIR_LIGHTS " + std::to_string(dir) + "\n#define POINT_LIGHTS " + std::to_string(point) +
                    "\n#define SPOT_LIGHTS " + std::to_string(spot) + "\n";
    if (variant & kVertexLit) d += "#define VERTEX_LIT\n";
    if (variant & kUnlit) d += "#define UNLIT\n";
    if (variant & kCutout) d += "#define CUTOUT\n";
    if (variant & kLightGrid) d += "#define LIGHT_GRID\n";
    if (variant & kBlend) d += "#define BLEND\n";
    if (variant & kSkinned) d += "#define SKINNED\n";
    if (shadowType == 0) d += "#define SHADOW_DIR\n";
    if (shadowType == 2) d += "#define SHADOW_SPOT\n";
    return d + finishDefines(finish, key);
}

std::string postDefines(int variant, std::string& key) {
    if (variant & kEdgeFilter) variant |= kPointSample;
    variant &= kEdgeFilter | kPointSample;
    key = "post" + std::to_string(variant);
    std::string d;
    if (variant & kEdgeFilter) d += "#define EDGE_FILTER\n";
    if (variant & kPointSample) d += "#define POINT_SAMPLE\n";
    return d;
}

std::string finishedDefines(const char* name, int finish, std::string& key) {
    key = name;
    return finishDefines(finish, key);
}

std::string depthDefines(bool skinned, std::string& key) {
    key = skinned ? "depth-skinned" : "depth";
    return skinned ? "#define SKINNED\n" : "";
}

std::string outlineDefines(bool skinned, int finish, std::string& key) {
    const std::string d = finishedDefines(skinned ? "outline-skinned" : "outline", finish, key);
    return skinned ? "#define SKINNED\n" + d : d;
}

std::vector<ProgramSource> programSources(bool es) {
    std::vector<ProgramSource> out;
    std::set<std::string> seen;
    const std::string head = versionHeader(es);
    auto add = [&](const std::string& key, const std::string& defines, const char* vs, const char* fs) {
        if (seen.insert(key).second) out.push_back({key, head + defines + vs, head + defines + fs});
    };
    std::string key;
    // Every bit combination with a mix of lights, and every light count of one kind up to the most.
    struct Lights {
        int dir, point, spot;
    };
    const Lights mixes[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 1}, {2, 3, 3}};
    // The scene variants unfinished and with every finishing step; every finishing on its own
    // over one scene variant and the other finished programs.
    for (int v = 0; v < 64; ++v)
        for (const Lights& l : mixes)
            for (int shadow : {-1, 0, 2})
                for (int finish : {0, int(kFinishBits)}) {
                    std::string d = sceneDefines(v, l.dir, l.point, l.spot, shadow, finish, key);
                    add(key, d, kSceneVertex, kSceneFragment);
                }
    // Skinned meshes over the paths and blends they meet (the bits combine as above).
    for (int v : {0, int(kVertexLit), int(kUnlit), int(kCutout | kShadows), int(kLightGrid | kShadows), int(kBlend)})
        for (const Lights& l : mixes) {
            std::string d = sceneDefines(v | kSkinned, l.dir, l.point, l.spot, 2, kFinishBits, key);
            add(key, d, kSceneVertex, kSceneFragment);
        }
    for (int n = 0; n <= 8; ++n) {
        std::string d = sceneDefines(kShadows, 0, n - std::min(n, 1), std::min(n, 1), 2, kToneMap, key);
        add(key, d, kSceneVertex, kSceneFragment);
    }
    for (int finish = 0; finish <= kFinishBits; ++finish) {
        std::string d = sceneDefines(0, 1, 2, 1, -1, finish, key);
        add(key, d, kSceneVertex, kSceneFragment);
        for (bool skinned : {false, true}) {
            d = outlineDefines(skinned, finish, key);
            add(key, d, kOutlineVertex, kOutlineFragment);
        }
        d = finishedDefines("overlay", finish, key);
        add(key, d, kOverlayVertex, kOverlayFragment);
        d = finishedDefines("background", finish, key);
        add(key, d, kBackgroundVertex, kBackgroundFragment);
    }
    for (int v = 0; v < 4; ++v) {
        std::string d = postDefines(v, key);
        add(key, d, kPostVertex, kPostFragment);
    }
    for (bool skinned : {false, true}) {
        std::string d = depthDefines(skinned, key);
        add(key, d, kDepthVertex, kDepthFragment);
    }
    return out;
}

}  // namespace ash::render::gl
