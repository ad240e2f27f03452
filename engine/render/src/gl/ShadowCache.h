#pragma once
// Which shadow casters the backend draws in a frame, and into which map. Casters that stand
// still are drawn into a cached map, again only when one of them, the light or the map's size
// changes. Casters that move (skinned ones, and any other moved lately) are drawn each frame they
// move into a second map, over a copy of the cached one: a figure walking through the
// moonlight costs its own draws, not the room's. CPU only (no GL), so it is tested directly.
#include "../FramePlan.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace ash::render::gl {

using detail::DrawBatch;
using detail::FramePlan;

// What one caster draws into the map: its mesh, placement and pose (never 0).
std::uint64_t casterKeyOf(const FramePlan& plan, const DrawBatch& b);

class ShadowCache {
public:
    // A caster that moved goes back into the cached map once it has held still this many frames
    // (a door that has swung shut, a thrown book come to rest): the map is then drawn once more.
    static constexpr int kSettleFrames = 30;

    struct Work {
        bool drawCached = false;    // the still casters into the cached map (clearing it first)
        bool drawMoving = false;    // the cached map copied into the moving one, the moving casters on top
        bool sampleMoving = false;  // the frame reads the moving map; else the cached one
        // Indices into plan.shadowCasters, in its order: in the cached map, and on top of it.
        std::vector<std::size_t> still, moving;
    };

    // This frame's work for the plan's casters and a map of `size` texels; it remembers what the
    // maps then hold.
    const Work& update(const FramePlan& plan, int size);
    // The maps' contents are gone (made again): the next frame draws both.
    void reset();

private:
    struct Caster {
        std::uint64_t key = 0;        // this frame's
        std::uint64_t cachedKey = 0;  // as drawn into the cached map
        int stillFrames = 0;          // frames its key has held, up to kSettleFrames
        bool cached = false;
        unsigned seen = 0;  // the last frame it was drawn in
    };
    // Unskinned batches by mesh, sub-mesh and their count before it of the same two: a batch
    // holds every unskinned caster of its mesh and sub-mesh, so this stays put frame to frame.
    using Id = std::pair<std::pair<const Mesh*, int>, int>;
    std::map<Id, Caster> casters_;
    std::map<std::pair<const Mesh*, int>, int> counts_;  // this frame's, for the ids
    std::vector<std::uint64_t> keys_;                    // this frame's, a caster each
    std::uint64_t lightKey_ = 0;                         // the cached map's size and light; 0: the map holds nothing
    std::uint64_t movingKey_ = 0;                        // what the moving map holds over the cached one; 0: nothing
    unsigned frame_ = 0;
    unsigned generation_ = 0;  // counts the cached map's redraws
    Work work_;
};

}  // namespace ash::render::gl
