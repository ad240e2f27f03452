#include "ShadowCache.h"

#include <ash/core/Fingerprint.h>

namespace ash::render::gl {

namespace {

// Keys of 0 mean "nothing drawn": a fingerprint never is.
struct Hash : Fingerprint {
    template <class T>
    void mix(const T& v) {
        raw(v);
    }
    void mix(const void* data, std::size_t n) { bytes(data, n); }
    std::uint64_t value() const { return Fingerprint::value() == 0 ? 1 : Fingerprint::value(); }
};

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
}

const ShadowCache::Work& ShadowCache::update(const FramePlan& plan, int size) {
    ++frame_;
    work_.drawCached = work_.drawMoving = work_.sampleMoving = false;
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
    }
    return work_;
}

}  // namespace ash::render::gl
