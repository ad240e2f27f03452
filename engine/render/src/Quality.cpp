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
    {"Ultra", 1.25f, 4, 4096, 16, 8, true, 40},
}};

int gLevel = Quality::kDefault;
int gApplied = Quality::kDefault;  // the level whose expensive parts are in force
AnisotropicMode gAniso = AnisotropicMode::PerTexture;
unsigned gVersion = 1;

}  // namespace

std::span<const QualityLevel> Quality::levels() { return kLevels; }

std::vector<std::string> Quality::names() {
    std::vector<std::string> out;
    for (auto& l : kLevels) out.push_back(l.name);
    return out;
}

int Quality::level() { return gLevel; }

void Quality::set(int index, bool applyExpensive) {
    index = std::clamp(index, 0, count() - 1);
    gLevel = index;
    if (applyExpensive) gApplied = index;
    ++gVersion;
}

void Quality::applyPending() {
    if (gApplied == gLevel) return;
    gApplied = gLevel;
    ++gVersion;
}

bool Quality::hasPending() { return gApplied != gLevel; }

QualityLevel Quality::effective() {
    QualityLevel q = kLevels[std::size_t(gLevel)];
    const QualityLevel& full = kLevels[std::size_t(gApplied)];
    q.resolutionScale = full.resolutionScale;
    q.msaa = full.msaa;
    q.edgeFilter = full.edgeFilter;
    q.shadowMapSize = full.shadowMapSize;
    return q;
}

AnisotropicMode Quality::anisotropicMode() { return gAniso; }

void Quality::setAnisotropicMode(AnisotropicMode m) {
    if (m == gAniso) return;
    gAniso = m;
    ++gVersion;
}

int Quality::anisotropyFor(int textureLevel) {
    const int cap = kLevels[std::size_t(gLevel)].anisotropy;
    switch (gAniso) {
    case AnisotropicMode::Disabled: return 1;
    case AnisotropicMode::ForceOn: return std::max(cap, 1);
    case AnisotropicMode::PerTexture: break;
    }
    return std::clamp(textureLevel, 1, std::max(cap, 1));
}

unsigned Quality::version() { return gVersion; }

}  // namespace ash::render
