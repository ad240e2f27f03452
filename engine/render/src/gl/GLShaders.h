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
extern const char* kBackgroundVertex;
extern const char* kBackgroundFragment;

// Variant bits of the scene shader.
// kBlend: the batch is blended (alpha is its opacity; else the finished colour's luma).
// kSkinned: the mesh is posed by joint matrices (a skinned model).
enum SceneVariant : int { kVertexLit = 1, kUnlit = 2, kCutout = 4, kShadows = 8, kLightGrid = 16, kBlend = 32, kSkinned = 64 };
// Variant bits of the full-window pass.
enum PostVariant : int { kEdgeFilter = 1, kPointSample = 2 };
// Variant bits of the finishing every colour-making program applies (scene, outline, world
// widgets, background): the steps that once were a full-window pass.
enum FinishVariant : int {
    kToneMap = 1, kGrade = 2, kVignette = 4, kGrain = 8, kDither = 16, kGamma = 32, kFinishBits = 63
};

// The defines of a scene variant: its bits, the lights it loops over by type, the type of light
// that takes the shadow map (-1: none), its finishing bits. Bits that cannot apply are dropped;
// `key` names the result.
std::string sceneDefines(int variant, int dir, int point, int spot, int shadowType, int finish, std::string& key);
std::string postDefines(int variant, std::string& key);
// The finishing defines of another program (overlay, background); `key` = name + bits.
std::string finishedDefines(const char* name, int finish, std::string& key);
// The depth-only program (shadow casters, outline masks), posed by joints when `skinned`.
std::string depthDefines(bool skinned, std::string& key);
// The outline shell's program with the given finishing, posed by joints when `skinned`.
std::string outlineDefines(bool skinned, int finish, std::string& key);
// The finishing bits that apply (the volume's effects need grading on).
int finishBits(int finish);
// The end of the key of every program made with this finishing ("-f" and its bits).
std::string finishKey(int finish);

// Every program the backend builds, as full vertex and fragment sources for `es` or desktop GL
// (for checking them without a context).
struct ProgramSource {
    std::string name, vertex, fragment;
};
std::vector<ProgramSource> programSources(bool es);

}  // namespace ash::render::gl
