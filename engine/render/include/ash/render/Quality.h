#pragma once
// Quality levels: a fixed table of named levels that trade picture for cost. One level is in
// force for the current runtime (index 3 by default; every new runtime starts there). Changing the level applies the cheap parts
// (lights, anisotropy, per-pixel lighting) at once; the expensive parts (internal resolution,
// anti-aliasing, shadow map size: render targets are rebuilt) either at once or at the next
// scene load, as the caller asks.
#include <span>
#include <string>
#include <vector>

namespace ash::render {

struct QualityLevel {
    std::string name;
    float resolutionScale = 1;  // internal render size relative to the window
    int msaa = 0;               // samples of the scene target (0: none)
    int shadowMapSize = 0;      // 0: no shadows
    int anisotropy = 1;         // the largest anisotropic filtering factor
    int maxLights = 4;          // lights per frame beyond the ambient light
    bool perPixelLighting = true;  // the project-default lighting path
    float shadowDistance = 20;  // metres covered by a directional light's shadow
    bool edgeFilter = false;    // anti-aliasing by a post-process edge filter (where there is no MSAA)
};

enum class AnisotropicMode { Disabled, PerTexture, ForceOn };

class Quality {
public:
    static constexpr int kDefault = 3;

    static std::span<const QualityLevel> levels();
    static std::vector<std::string> names();  // for menus
    static int count() { return int(levels().size()); }

    // The level asked for last (what menus show and store).
    static int level();
    // Out-of-range indices are clamped to the table. applyExpensive false: the render-target
    // parts of the level wait until applyPending() (the renderer calls it on a scene load).
    static void set(int index, bool applyExpensive = true);
    static void applyPending();
    // What the renderer uses this frame: the cheap parts of level(), the expensive parts of the
    // level last applied in full.
    static QualityLevel effective();
    static bool hasPending();

    static AnisotropicMode anisotropicMode();
    static void setAnisotropicMode(AnisotropicMode m);
    // The filtering factor for a texture that asks for `textureLevel` under the current mode.
    static int anisotropyFor(int textureLevel);

    // Bumped on every change (renderers re-read targets and samplers when it moves).
    static unsigned version();
};

}  // namespace ash::render
