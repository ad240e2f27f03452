#pragma once
// Subtitles at the bottom of the screen: the captions of sounds that matter (a chaser's cue,
// Vorna's voice, a door, a trap) while the player has subtitles on. Sources carry their caption
// (AudioSource.caption); this shows the newest few until their sound is over.
#include <ash/core/Core.h>

#include <string>
#include <vector>

namespace ash {
class Image;
class Text;
}

namespace ashgrove {

class Captions : public ash::Behaviour {
    ASH_COMPONENT(Captions, ash::Behaviour)
public:
    static constexpr std::size_t kLines = 3;
    static constexpr float kMinSeconds = 2;  // long enough to read a short line

    ash::Ref<ash::Text> text;
    ash::Ref<ash::Image> plate;  // behind the lines while "SubBack" is on and there are lines
    // "clip|caption" pairs: the caption of every sound of that clip (its file's name without
    // folder and extension, "door-open"), whichever source plays it.
    std::vector<std::string> clipCaptions;

    struct Line {
        std::string text;
        float left = 0;  // real seconds until it goes
    };
    const std::vector<Line>& lines() const { return lines_; }
    // The font size factor of a "SubSize" value (held to 0..2).
    static float sizeFactor(int subtitleSize);

protected:
    void onCreate() override;
    void onFrame() override;

private:
    std::vector<Line> lines_;
    float baseFontSize_ = 0;  // the scene's size, "SubSize" 1
};

}  // namespace ashgrove
