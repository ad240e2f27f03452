#pragma once
// Loudness by bus, kept by the current runtime (as the quality level and the screen are): a master volume over everything, and one volume per bus a
// source is sent to (music or effects). The player's volume settings live here, so every
// scene's sources follow them without knowing about them.
//
// Captions: a source with a caption text posts it each time it starts playing; whatever shows
// subtitles takes the posts with takeCaptions() once a frame.
#include <map>
#include <string>
#include <vector>

namespace ash::audio {

enum class AudioBus { Effects, Music };

struct CaptionPost {
    std::string text;
    float seconds = 0;  // how long the sound lasts (the clip's length, at least a moment)
};

class Mixer {
public:
    // 0..1; values outside (or not numbers) are held to the range.
    static float master();
    static void setMaster(float v);
    static float bus(AudioBus b);
    static void setBus(AudioBus b, float v);
    // The factor a source on `b` is played with.
    static float gain(AudioBus b) { return master() * bus(b); }
    static void reset();  // every volume back to 1, no captions waiting

    static void postCaption(CaptionPost c);
    // The caption of every source that plays a clip of this name and has none of its own.
    static void setClipCaption(std::string clipName, std::string text);
    static std::string clipCaption(const std::string& clipName);
    static std::vector<CaptionPost> takeCaptions();
};

}  // namespace ash::audio

#include <ash/core/Reflect.h>
ASH_ENUM_NAMES(ash::audio::AudioBus, "Effects", "Music");
