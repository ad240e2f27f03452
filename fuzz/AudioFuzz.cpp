// WAV and Ogg Vorbis clips (the decoder is picked by the first bytes, as for asset files).
#include "FuzzKit.h"

#include <ash/audio/AudioClip.h>

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    std::string error;
    auto clip = ash::audio::AudioClip::decode(std::span<const std::uint8_t>(data, size), "fuzz", error);
    if (clip && (clip->channels < 1 || clip->channels > 2 || clip->samples.size() % std::size_t(clip->channels) != 0))
        std::abort();
    if (!clip && error.empty()) std::abort();
    return 0;
}
