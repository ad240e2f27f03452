#pragma once
// The screenshot key of a windowed game (F12 unless rebound): the next drawn frame goes to the
// player's pictures folder as a PNG, and a line at the bottom of the screen says where.
#include <ash/core/Runtime.h>

#include <ctime>
#include <string>

namespace ash::render {
class Renderer;
}

namespace ashgrove {

class ScreenshotKey final : public ash::RuntimeService {
public:
    // `folder`: where pictures go (empty: the player's pictures folder).
    ScreenshotKey(ash::Runtime& rt, ash::render::Renderer& renderer, std::string folder = {});

    // Before the frame is drawn: when the key went down in this frame, asks for its picture.
    void run(ash::Phase phase, float dt) override;
    int order() const override { return 0; }  // in Present, before the renderer (50)
    // After each frame: writes the picture taken and times the notice out.
    void afterFrame(float dt);

    const std::string& lastFile() const { return lastFile_; }

private:
    void save();
    void notice(const std::string& text);
    ash::render::Renderer& renderer_;
    std::string folder_, lastFile_;
    bool pending_ = false;
    float noticeLeft_ = 0;
};

// A file name in `folder` that is not taken yet: ashgrove-YYYY-MM-DD-HHMMSS.png, then -2, -3...
std::string freeScreenshotName(const std::string& folder, std::time_t when);

}  // namespace ashgrove
