#include <ash/core/Runtime.h>
#include <ash/render/Quality.h>

#include <algorithm>
#include <array>

namespace ash::render {
namespace {

// From a chunky, cheap picture to a clean one. The low levels light per vertex at a reduced
// internal resolution (the intended low-fi look, and what a weak phone can hold); the high ones
// add shadows, anti-aliasing (an edge filter at the default level, MSAA above it) and finally
// supersampling.
const std::array<QualityLevel, 6> kLevels{{
    {"Very Low", 0.5f, 0, 0, 1, 3, false, 0},
    {"Low", 0.6667f, 0, 0, 2, 4, false, 0},
    {"Medium", 0.75f, 0, 512, 4, 4, true, 15},
    {"High", 1.0f, 0, 1024, 8, 6, true, 20, true},
    {"Very High", 1.0f, 4, 2048, 16, 8, true, 30},
    {"Ultra", 1.25f, 4, 2048, 16, 8, true, 40},
}};

// Kept by the runtime: each runtime (each test) starts at the default level.
struct QualityState {
    int level = Quality::kDefault;
    int applied = Quality::kDefault;  // the level whose expensive parts are in force
    AnisotropicMode aniso = AnisotropicMode::PerTexture;
    unsigned version = 1;
};

QualityState& state() {
    return Runtime::currentState<QualityState>();
}

}  // namespace

std::span<const QualityLevel> Quality::levels() { return kLevels; }

std::vector<std::string> Quality::names() {
    std::vector<std::string> out;
    for (auto& l : kLevels) out.push_back(l.name);
    return out;
}

int Quality::level() { return state().level; }

void Quality::set(int index, bool applyExpensive) {
    index = std::clamp(index, 0, count() - 1);
    QualityState& s = state();
    s.level = index;
    if (applyExpensive) s.applied = index;
    ++s.version;
}

void Quality::applyPending() {
    QualityState& s = state();
    if (s.applied == s.level) return;
    s.applied = s.level;
    ++s.version;
}

bool Quality::hasPending() { return state().applied != state().level; }

QualityLevel Quality::effective() {
    QualityLevel q = kLevels[std::size_t(state().level)];
    const QualityLevel& full = kLevels[std::size_t(state().applied)];
    q.resolutionScale = full.resolutionScale;
    q.msaa = full.msaa;
    q.edgeFilter = full.edgeFilter;
    q.shadowMapSize = full.shadowMapSize;
    return q;
}

AnisotropicMode Quality::anisotropicMode() { return state().aniso; }

void Quality::setAnisotropicMode(AnisotropicMode m) {
    QualityState& s = state();
    if (m == s.aniso) return;
    s.aniso = m;
    ++s.version;
}

int Quality::anisotropyFor(int textureLevel) {
    const int cap = kLevels[std::size_t(state().level)].anisotropy;
    switch (state().aniso) {
    case AnisotropicMode::Disabled: return 1;
    case AnisotropicMode::ForceOn: return std::max(cap, 1);
    case AnisotropicMode::PerTexture: break;
    }
    return std::clamp(textureLevel, 1, std::max(cap, 1));
}

unsigned Quality::version() { return state().version; }

}  // namespace ash::render
