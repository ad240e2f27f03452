// Animation clip files: an accepted clip has a name and a finite length covering its events.
#include "FuzzKit.h"

#include <ash/anim/AnimationClip.h>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    std::string error;
    auto clip = ash::anim::AnimationClip::fromJson(ash::fuzz::text(data, size), "anim/fuzz.json", error);
    if (!clip) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (clip->name.empty() || !std::isfinite(clip->length) || clip->length < 0) std::abort();
    return 0;
}
