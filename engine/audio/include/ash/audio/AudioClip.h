#pragma once
// A sound clip decoded to 16-bit PCM (mono or stereo), from WAV or Ogg Vorbis files under the
// asset root, or made in code.
#include <ash/core/Asset.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ash::audio {

struct AudioClip : Asset {
    static constexpr const char* kAssetKind = "AudioClip";
    // Longer sounds are refused: a few kilobytes of Ogg can claim hours of samples.
    static constexpr double kMaxSeconds = 20 * 60;

    std::string name;
    int channels = 1;      // 1 or 2
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;  // interleaved frames

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }

    // Builders; nullptr with `error` naming `path` and what is wrong.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int channels, int sampleRate,
                                                  std::vector<std::int16_t> samples);
    // RIFF/WAVE: integer PCM of 8, 16, 24 or 32 bits, or 32-bit float; mono or stereo.
    static std::shared_ptr<AudioClip> fromWav(std::span<const std::uint8_t> bytes, const std::string& path, std::string& error,
                                              double maxSeconds = kMaxSeconds);
    // Decoded block by block: a clip longer than maxSeconds is refused before it is all in memory.
    static std::shared_ptr<AudioClip> fromOgg(std::span<const std::uint8_t> bytes, const std::string& path, std::string& error,
                                              double maxSeconds = kMaxSeconds);
    // Picks the decoder by the file's first bytes.
    static std::shared_ptr<AudioClip> decode(std::span<const std::uint8_t> bytes, const std::string& path, std::string& error);
};

}  // namespace ash::audio
