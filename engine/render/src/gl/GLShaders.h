#pragma once
// Shader sources. Written in the common subset of GLSL 3.30 and GLSL ES 3.00: the backend puts
// the version line (and default precisions for ES) in front, so a phone build only changes that.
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

}  // namespace ash::render::gl
