#pragma once
// Shader sources. Written in the common subset of GLSL 3.30 and GLSL ES 3.00: the backend puts
// the version line (and default precisions for ES) in front, so a phone build only changes that.
#include <string>
#include <vector>

namespace ash::render::gl {

// Prepended before the defines of a variant.
const char* versionHeader(bool es);

extern const char* kSceneVertex;
extern const char* kSceneFragment;
extern const char* kDepthVertex;
extern const char* kDepthFragment;
extern const char* kOutlineVertex;
extern const char* kOutlineFragment;
extern const char* kOverlayVertex;
extern const char* kOverlayFragment;
extern const char* kPostVertex;
extern const char* kPostFragment;

// Variant bits of the scene shader.
enum SceneVariant : int { kVertexLit = 1, kUnlit = 2, kCutout = 4, kShadows = 8, kLightGrid = 16, kMatte = 32 };
// Variant bits of the final pass.
enum PostVariant : int {
    kEdgeFilter = 1, kPointSample = 2, kToneMap = 4, kGrade = 8, kVignette = 16, kGrain = 32, kDither = 64,
    kGamma = 128
};

// The defines of a scene variant: its bits, the lights it loops over by type, the type of light
// that takes the shadow map (-1: none). Bits that cannot apply are dropped; `key` names the result.
std::string sceneDefines(int variant, int dir, int point, int spot, int shadowType, std::string& key);
std::string postDefines(int variant, std::string& key);

// Every program the backend builds, as full vertex and fragment sources for `es` or desktop GL
// (for checking them without a context).
struct ProgramSource {
    std::string name, vertex, fragment;
};
std::vector<ProgramSource> programSources(bool es);

}  // namespace ash::render::gl
