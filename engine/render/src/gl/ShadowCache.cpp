#include "ShadowCache.h"

#include <ash/render/Skin.h>

#include <algorithm>
#include <cmath>

namespace ash::render::gl {

namespace {

struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void mix(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void mix(const T& v) {
        mix(&v, sizeof v);
    }
    std::uint64_t value() const { return h == 0 ? 1 : h; }
};

using Rect = ShadowCache::Rect;

Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

// The texels of a map of `size` a caster can cover: its box (a posed mesh's: the box of what
// each joint moves, where the joint is) seen from the light, a texel more each side.
Rect footprint(const FramePlan& plan, const DrawBatch& b, int size) {
    const Rect all{0, 0, size, size};
    Rect out;
    for (std::uint32_t k = 0; k < b.instanceCount; ++k) {
        const Mat4& world = plan.instances[b.firstInstance + k];
        Bounds box;
        if (b.jointCount) {
            if (b.mesh->jointBounds.size() != b.jointCount) return all;
            box = Skin::posedBounds(*b.mesh, world, plan.joints.data() + b.firstJoint);
        } else {
            box = b.mesh->bounds.transformed(world);
        }
        Vec2 lo(1e30f), hi(-1e30f);
        for (int c = 0; c < 8; ++c) {
            const Vec3 corner(c & 1 ? box.max.x : box.min.x, c & 2 ? box.max.y : box.min.y, c & 4 ? box.max.z : box.min.z);
            const Vec4 clip = plan.shadowViewProj * Vec4(corner, 1);
            if (clip.w <= 1e-6f) return all;  // reaches behind a spot light: anywhere in its map
            const Vec2 ndc = Vec2(clip) / clip.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
        const auto texel = [size](float ndc, bool up) {
            const float t = (ndc * 0.5f + 0.5f) * float(size);
            return std::clamp(up ? int(std::ceil(t)) + 1 : int(std::floor(t)) - 1, 0, size);
        };
        const Rect r{texel(lo.x, false), texel(lo.y, false), 0, 0};
        out = unite(out, {r.x, r.y, texel(hi.x, true) - r.x, texel(hi.y, true) - r.y});
    }
    return out;
}

}  // namespace

std::uint64_t casterKeyOf(const FramePlan& plan, const DrawBatch& b) {
    Hash h;
    h.mix(b.mesh);
    h.mix(b.mesh->version);
    h.mix(b.submesh);
    h.mix(b.instanceCount);
    h.mix(plan.instances.data() + b.firstInstance, sizeof(Mat4) * b.instanceCount);
    // A posed mesh's shadow moves with its joints even where its object stands still.
    h.mix(b.jointCount);
    if (b.jointCount) h.mix(plan.joints.data() + b.firstJoint, sizeof(Mat4) * b.jointCount);
    return h.value();
}

void ShadowCache::reset() {
    casters_.clear();
    lightKey_ = movingKey_ = 0;
    movingInStep_ = false;
}

const ShadowCache::Work& ShadowCache::update(const FramePlan& plan, int size) {
    ++frame_;
    work_.drawCached = work_.drawMoving = work_.sampleMoving = false;
    work_.restore = {};
    work_.still.clear();
    work_.moving.clear();
    Hash light;
    light.mix(size);
    light.mix(plan.shadowViewProj);
    bool stale = light.value() != lightKey_;

    // Each caster's key, and whether the cached map still shows it as it is.
    const auto& list = plan.shadowCasters;
    keys_.resize(list.size());
    counts_.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DrawBatch& b = list[i];
        keys_[i] = casterKeyOf(plan, b);
        if (b.jointCount) continue;  // posed: moving while it is drawn
        const std::pair<const Mesh*, int> shape{b.mesh, b.submesh};
        auto [it, fresh] = casters_.try_emplace(Id{shape, counts_[shape]++});
        Caster& c = it->second;
        if (fresh) {
            c.stillFrames = kSettleFrames;  // what comes into the light's reach is taken to stand still
        } else if (c.key != keys_[i]) {
            c.stillFrames = 0;
        } else if (c.stillFrames < kSettleFrames) {
            ++c.stillFrames;
        }
        c.key = keys_[i];
        c.seen = frame_;
        // Moved while in the cached map (it shows it where it was), or settled outside it.
        if (c.cached ? c.key != c.cachedKey : c.stillFrames >= kSettleFrames) stale = true;
    }
    for (auto it = casters_.begin(); it != casters_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        if (it->second.cached) stale = true;  // gone from the light's reach, still in the map
        it = casters_.erase(it);
    }

    // The still casters into the cached map; the moving ones on top of it.
    if (stale) {
        work_.drawCached = true;
        lightKey_ = light.value();
        ++generation_;
        movingInStep_ = false;
    }
    counts_.clear();
    Hash moving;
    moving.mix(generation_);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DrawBatch& b = list[i];
        bool still = false;
        if (!b.jointCount) {
            const std::pair<const Mesh*, int> shape{b.mesh, b.submesh};
            Caster& c = casters_[Id{shape, counts_[shape]++}];
            if (stale) {
                c.cached = c.stillFrames >= kSettleFrames;
                c.cachedKey = c.key;
            }
            still = c.cached;
        }
        if (still) {
            work_.still.push_back(i);
        } else {
            work_.moving.push_back(i);
            moving.mix(i);
            moving.mix(keys_[i]);
        }
    }
    if (work_.moving.empty()) {
        movingKey_ = 0;
        return work_;
    }
    work_.sampleMoving = true;
    if (moving.value() != movingKey_) {
        work_.drawMoving = true;
        movingKey_ = moving.value();
        work_.restore = movingInStep_ ? movingRect_ : Rect{0, 0, size, size};
        movingRect_ = {};
        for (std::size_t i : work_.moving) movingRect_ = unite(movingRect_, footprint(plan, list[i], size));
        movingInStep_ = true;
    }
    return work_;
}

}  // namespace ash::render::gl
