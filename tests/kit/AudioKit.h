#pragma once
// Shared pieces of the audio tests: a runtime with an empty scene and the audio module
// installed, clips made in code, and WAV files written into memory.
#include <ash/audio/Audio.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace audiotest {

using ash::Vec3;
using ash::audio::AudioClip;
using ash::audio::AudioSource;

inline constexpr float kDt = 1.0f / 64;

struct World {
    ash::Runtime rt;
    ash::SceneObject* obj = nullptr;
    AudioSource* source = nullptr;

    explicit World(ash::audio::AudioOptions o = {ash::audio::BackendChoice::Silent, {}}) {
        ash::log::setEcho(false);
        ash::audio::install(rt, o);
        rt.setScene(std::make_unique<ash::Scene>(rt, "t"));
        obj = &rt.scene().create("Speaker");
        source = &obj->addComponent<AudioSource>();
    }
    ash::audio::AudioSystem& audio() { return *rt.findService<ash::audio::AudioSystem>(); }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    // Frames until the source stops (at most `limit`); -1 when it never does.
    int framesUntilStopped(int limit, float dt = kDt) {
        for (int i = 1; i <= limit; ++i) {
            rt.frame(dt);
            if (!source->isPlaying()) return i;
        }
        return -1;
    }
};

// A mono clip of `seconds` at 1000 frames a second: lengths are exact.
inline std::shared_ptr<AudioClip> tone(float seconds, std::string name = "tone") {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * 1000));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>((i % 20) * 1000 - 10000);
    return AudioClip::fromSamples(std::move(name), 1, 1000, std::move(s));
}

// A RIFF/WAVE file in memory.
struct WavLayout {
    int format = 1;
    int channels = 1;
    std::uint32_t rate = 8000;
    int bits = 16;
    int blockAlign = -1;  // -1: the right one
    bool extensible = false;
    bool withFmt = true;
    bool withData = true;
    int fmtSize = -1;     // -1: the right one
    std::vector<std::uint8_t> data;
    std::uint32_t dataSizeField = 0xFFFFFFFF;  // as written in the header; all ones: the real size
    bool oddChunkFirst = false;                 // an odd-sized chunk before "fmt " (needs its pad byte)
};

inline void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void tag(std::vector<std::uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

inline std::vector<std::uint8_t> wav(const WavLayout& s) {
    std::vector<std::uint8_t> b;
    tag(b, "RIFF");
    put32(b, 0);
    tag(b, "WAVE");
    if (s.oddChunkFirst) {
        tag(b, "LIST");
        put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    if (s.withFmt) {
        tag(b, "fmt ");
        int size = s.fmtSize >= 0 ? s.fmtSize : (s.extensible ? 40 : 16);
        put32(b, static_cast<std::uint32_t>(size));
        std::size_t start = b.size();
        put16(b, s.extensible ? 0xFFFE : static_cast<unsigned>(s.format));
        put16(b, static_cast<unsigned>(s.channels));
        put32(b, s.rate);
        int align = s.blockAlign >= 0 ? s.blockAlign : s.channels * s.bits / 8;
        put32(b, s.rate * static_cast<std::uint32_t>(align));
        put16(b, static_cast<unsigned>(align));
        put16(b, static_cast<unsigned>(s.bits));
        if (s.extensible) {
            put16(b, 22);
            put16(b, static_cast<unsigned>(s.bits));
            put32(b, 0);
            put16(b, static_cast<unsigned>(s.format));  // sub-format GUID starts with the format tag
            b.insert(b.end(), 14, 0);
        }
        while (b.size() - start < static_cast<std::size_t>(size)) b.push_back(0);
        b.resize(start + static_cast<std::size_t>(size));
    }
    if (s.withData) {
        tag(b, "data");
        put32(b, s.dataSizeField == 0xFFFFFFFF ? static_cast<std::uint32_t>(s.data.size()) : s.dataSizeField);
        b.insert(b.end(), s.data.begin(), s.data.end());
    }
    std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(riff >> (8 * i));
    return b;
}

}  // namespace audiotest
