#include "GLShaders.h"

namespace ash::render::gl {

const char* versionHeader(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}

// Lighting shared by the per-vertex and per-pixel paths. Light w components: position.w is the
// type (0 directional, 1 point, 2 spot), direction.w the range. LIGHT_COUNT is compiled in: a
// loop of known length costs far less on simple GPUs (and on software GL) than one that breaks.
#define ASH_LIGHTING                                                                          \
    "#define MAX_LIGHTS 8\n"                                                                  \
    "uniform vec4 uLightPos[MAX_LIGHTS];\n"                                                   \
    "uniform vec4 uLightDir[MAX_LIGHTS];\n"                                                   \
    "uniform vec4 uLightColor[MAX_LIGHTS];\n"                                                 \
    "uniform vec4 uLightSpot[MAX_LIGHTS];\n"                                                  \
    "uniform int uShadowIndex;\n"                                                             \
    "uniform vec3 uCameraPos;\n"                                                              \
    "uniform float uGloss;\n"                                                                 \
    "void lightAll(vec3 P, vec3 N, float shadow, out vec3 diff, out vec3 specular) {\n"           \
    "  diff = vec3(0.0); specular = vec3(0.0);\n"                                                 \
    "  vec3 V = normalize(uCameraPos - P);\n"                                                 \
    "  float shininess = exp2(uGloss * 10.0 + 1.0);\n"                                        \
    "  for (int i = 0; i < LIGHT_COUNT; ++i) {\n"                                            \
    "    int type = int(uLightPos[i].w + 0.5);\n"                                             \
    "    vec3 L; float att = 1.0;\n"                                                          \
    "    if (type == 0) { L = -uLightDir[i].xyz; }\n"                                         \
    "    else {\n"                                                                            \
    "      vec3 d = uLightPos[i].xyz - P; float dist = length(d);\n"                          \
    "      L = d / max(dist, 1e-4);\n"                                                        \
    "      float r = uLightDir[i].w;\n"                                                       \
    "      float x = clamp(1.0 - (dist * dist) / (r * r), 0.0, 1.0);\n"                       \
    "      att = x * x;\n"                                                                    \
    "      if (type == 2) att *= smoothstep(uLightSpot[i].x, uLightSpot[i].y, dot(-L, uLightDir[i].xyz));\n" \
    "    }\n"                                                                                 \
    "    if (i == uShadowIndex) att *= shadow;\n"                                             \
    "    float ndl = max(dot(N, L), 0.0);\n"                                                  \
    "    diff += uLightColor[i].rgb * (ndl * att);\n"                                         \
    "    vec3 H = normalize(L + V);\n"                                                        \
    "    float s = ndl > 0.0 ? pow(max(dot(N, H), 0.0), shininess) : 0.0;\n"                  \
    "    specular += uLightColor[i].rgb * (s * att * uGloss);\n"                                  \
    "  }\n"                                                                                   \
    "}\n"

const char* kSceneVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n"
    "layout(location = 3) in mat4 aModel;\n"
    "uniform mat4 uViewProj;\n"
    "uniform vec4 uMainTexST;\n"
    "out vec2 vUv;\n"
    "out vec3 vWorld;\n"
    "out vec3 vNormal;\n"
    "#ifdef VERTEX_LIT\n"
    "out vec3 vDiffuse;\n"
    "out vec3 vSpecular;\n"
    ASH_LIGHTING
    "#endif\n"
    "#ifdef SHADOWS\n"
    "uniform mat4 uShadowViewProj;\n"
    "out vec4 vShadow;\n"
    "#endif\n"
    "void main() {\n"
    "  vec4 world = aModel * vec4(aPos, 1.0);\n"
    "  vWorld = world.xyz;\n"
    "  vNormal = normalize(transpose(inverse(mat3(aModel))) * aNormal);\n"
    "  vUv = aUv * uMainTexST.xy + uMainTexST.zw;\n"
    "#ifdef VERTEX_LIT\n"
    "  lightAll(vWorld, vNormal, 1.0, vDiffuse, vSpecular);\n"
    "#endif\n"
    "#ifdef SHADOWS\n"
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
    "#ifdef SHADOWS\n"
    "uniform highp sampler2DShadow uShadowMap;\n"
    "uniform vec2 uShadowTexel;\n"
    "in vec4 vShadow;\n"
    "#endif\n"
    "uniform sampler2D uMainTex;\n"
    "uniform vec4 uColor;\n"
    "uniform vec3 uEmission;\n"
    "uniform float uCutoff;\n"
    "uniform vec3 uAmbient;\n"
    "uniform vec3 uFogColor;\n"
    "uniform vec3 uFog;\n"  // start, end, on
    "uniform vec3 uEye;\n"
    "layout(location = 0) out vec4 fragColor;\n"
    "#ifdef SHADOWS\n"
    "float shadowAt() {\n"
    "  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;\n"
    "  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;\n"
    "  float s = 0.0;\n"
    "  for (int y = -1; y <= 1; y += 2)\n"
    "    for (int x = -1; x <= 1; x += 2)\n"
    "      s += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * 0.5 * uShadowTexel, p.z - 0.0015));\n"
    "  return s * 0.25;\n"
    "}\n"
    "#endif\n"
    "void main() {\n"
    "  vec4 albedo = texture(uMainTex, vUv) * uColor;\n"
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
    "#ifdef SHADOWS\n"
    "  shadow = shadowAt();\n"
    "#endif\n"
    "  vec3 diff, specular;\n"
    "  lightAll(vWorld, N, shadow, diff, specular);\n"
    "  col = albedo.rgb * (uAmbient + diff) + specular;\n"
    "#endif\n"
    "  col += uEmission;\n"
    "  float f = uFog.z * clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);\n"
    "  fragColor = vec4(mix(col, uFogColor, f), albedo.a);\n"
    "}\n";

const char* kDepthVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 3) in mat4 aModel;\n"
    "uniform mat4 uViewProj;\n"
    "void main() { gl_Position = uViewProj * (aModel * vec4(aPos, 1.0)); }\n";

const char* kDepthFragment =
    "layout(location = 0) out vec4 fragColor;\n"
    "void main() { fragColor = vec4(1.0); }\n";

// The shell of an outline: the mesh pushed out along its smoothed normals by a width in pixels.
const char* kOutlineVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 3) in mat4 aModel;\n"
    "layout(location = 7) in vec3 aSmooth;\n"
    "uniform mat4 uViewProj;\n"
    "uniform vec2 uPixel;\n"  // 2 / target size
    "uniform float uWidth;\n"
    "void main() {\n"
    "  vec4 clip = uViewProj * (aModel * vec4(aPos, 1.0));\n"
    "  vec4 n = uViewProj * vec4(mat3(aModel) * aSmooth, 0.0);\n"
    "  vec2 dir = length(n.xy) > 1e-6 ? normalize(n.xy) : vec2(0.0);\n"
    "  clip.xy += dir * uPixel * uWidth * clip.w;\n"
    "  gl_Position = clip;\n"
    "}\n";

const char* kOutlineFragment =
    "uniform vec4 uColor;\n"
    "layout(location = 0) out vec4 fragColor;\n"
    "void main() { fragColor = uColor; }\n";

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
    "void main() {\n"
    "  vec4 c = texture(uTex, vUv) * vColor;\n"
    "  float f = uFog.z * clamp((distance(vWorld, uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);\n"
    "  fragColor = vec4(mix(c.rgb, uFogColor, f), c.a);\n"
    "}\n";

// One triangle over the whole window.
const char* kPostVertex =
    "void main() {\n"
    "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// Tone mapping, grading, vignette, grain and an ordered dither over the scene picture.
const char* kPostFragment =
    "uniform sampler2D uScene;\n"
    "uniform vec2 uOutSize;\n"
    "uniform vec2 uSceneSize;\n"
    "uniform float uExposure;\n"
    "uniform float uContrast;\n"
    "uniform float uSaturation;\n"
    "uniform vec3 uTint;\n"
    "uniform float uVignette;\n"
    "uniform float uGrain;\n"
    "uniform float uTime;\n"
    "uniform float uLevels;\n"  // 0: no dither
    "uniform int uToneMap;\n"
    "uniform float uGamma;\n"  // the player's brightness: 1 leaves the picture as it is
    "layout(location = 0) out vec4 fragColor;\n"
    "float hash(vec2 p) {\n"
    "  vec3 p3 = fract(vec3(p.xyx) * 0.1031);\n"
    "  p3 += dot(p3, p3.yzx + 33.33);\n"
    "  return fract((p3.x + p3.y) * p3.z);\n"
    "}\n"
    "float bayer(ivec2 p) {\n"
    "  int x = p.x & 3, y = p.y & 3;\n"
    "  int m[16] = int[16](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);\n"
    "  return (float(m[y * 4 + x]) + 0.5) / 16.0;\n"
    "}\n"
    "void main() {\n"
    "  vec2 uv = gl_FragCoord.xy / uOutSize;\n"
    "  vec3 c = texture(uScene, uv).rgb * uExposure;\n"
    "  if (uToneMap != 0) {\n"  // a filmic curve; the 0.6 keeps mid-tones where 8 bits had them
    "    c *= 0.6;\n"
    "    c = (c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14);\n"
    "  }\n"
    "  c = (c - 0.5) * uContrast + 0.5;\n"
    "  float l = dot(c, vec3(0.2126, 0.7152, 0.0722));\n"
    "  c = mix(vec3(l), c, uSaturation) * uTint;\n"
    "  vec2 d = uv - 0.5;\n"
    "  c *= 1.0 - uVignette * smoothstep(0.25, 0.75, length(d) * 1.2);\n"
    "  ivec2 cell = ivec2(uv * uSceneSize);\n"
    "  if (uGrain > 0.0) c += (hash(vec2(cell) + fract(uTime * 7.31) * 97.0) - 0.5) * uGrain;\n"
    "  c = pow(clamp(c, 0.0, 1.0), vec3(1.0 / uGamma));\n"
    "  if (uLevels > 1.0) c = floor(c * (uLevels - 1.0) + bayer(cell)) / (uLevels - 1.0);\n"
    "  fragColor = vec4(c, 1.0);\n"
    "}\n";

}  // namespace ash::render::gl
