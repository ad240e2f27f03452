// The windowed game: an SDL window with the OpenGL renderer, frames with real frame times, and
// optionally a screenshot of the last of a fixed number of frames (docs/rendering.md).
#include "AppOptions.h"
#include "StopSignal.h"
#include "Scripts/PrefKeys.h"

#include <ash/log/Log.h>
#include <ash/platform/Window.h>
#include <ash/render/Quality.h>
#include <ash/render/Render.h>
#include <ash/render/RenderScale.h>
#include <ash/render/Texture.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace ashgrove {

int runWindowed(ash::Runtime& rt, const AppOptions& options) {
    ash::platform::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.touchMouse = options.touch;
    wo.gles = options.gles;
    // The game holds its frame rate itself (RenderScale::frameRate): a frame's work is then the
    // time until it is presented, which a wait for the display's refresh would hide from the
    // render scale.
    wo.vsync = false;
    std::string error;
    ash::platform::Window* window = ash::platform::openWindow(rt, wo, error);
    if (!window) {
        ash::log::error("no window: " + error + " (use --headless to run without one)");
        return 2;
    }
    ash::render::install(rt);
    ash::render::Renderer* renderer = ash::render::installGL(rt, error);
    if (!renderer) {
        ash::log::error("no renderer: " + error);
        return 2;
    }
    // The runtime destroys the window before the renderer: free GL objects while the context lives.
    window->setBeforeContextLoss([renderer] { renderer->releaseBackend(); });
    if (options.quality) ash::render::Quality::set(*options.quality, true);
    using ash::render::RenderScale;
    RenderScale::setSetting(options.renderScale ? *options.renderScale : PrefKeys::RenderScale.read(rt.prefs()));
    RenderScale::setFrameRate(options.frameRate ? *options.frameRate : PrefKeys::FrameRate.read(rt.prefs()));

    const bool wantShot = !options.screenshotFile.empty();
    if (wantShot && !options.frames) ash::log::info("--screenshot without --frames: the picture is taken when the game quits");

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    float dt = 1.0f / 60.0f;  // the first frame has no measured time yet
    int frame = 0;
    bool shotTaken = false;
    std::vector<std::uint8_t> pixels;
    int pw = 0, ph = 0;
    ash::render::FramePacer pacer;
    while (!rt.quitRequested() && !stopRequested()) {
        const auto start = Clock::now();
        const bool lastFrame = options.frames && frame + 1 >= *options.frames;
        // Without a frame count the last frame is not known in advance: keep every one.
        if (wantShot && (lastFrame || !options.frames)) renderer->requestCapture();
        rt.frame(dt);
        ++frame;
        if (wantShot) {
            std::vector<std::uint8_t> px;
            int w = 0, h = 0;
            if (renderer->takeCapture(px, w, h)) {
                pixels = std::move(px);
                pw = w;
                ph = h;
            }
        }
        // The frame's work, presented (the swap waits for the software driver's threads), goes
        // to the render scale; then the rest of the frame's budget is waited out.
        const auto worked = Clock::now();
        ash::render::RenderScale::reportFrame(std::chrono::duration<float, std::milli>(worked - start).count());
        if (lastFrame) break;
        std::this_thread::sleep_until(pacer.next(start, worked, ash::render::RenderScale::frameRate()));
        auto now = Clock::now();
        dt = std::chrono::duration<float>(now - last).count();
        last = now;
    }
    if (wantShot) {
        if (pixels.empty()) {
            ash::log::error("no picture was drawn for " + options.screenshotFile);
        } else if (!ash::render::writePng(options.screenshotFile, pw, ph, pixels)) {
            ash::log::error("cannot write " + options.screenshotFile);
        } else {
            shotTaken = true;
            ash::log::info("screenshot " + options.screenshotFile + " (" + std::to_string(pw) + "x" + std::to_string(ph) +
                           ", " + std::to_string(frame) + " frames)");
        }
    }
    const auto& s = renderer->stats();
    ash::log::info("last frame: " + std::to_string(s.drawCalls) + " draw calls, " + std::to_string(s.triangles) +
                   " triangles, " + std::to_string(s.visible) + "/" + std::to_string(s.renderers) + " renderers seen, " +
                   std::to_string(s.targetWidth) + "x" + std::to_string(s.targetHeight) + " at render scale " +
                   std::to_string(s.renderScale) + "% (lowest " + std::to_string(ash::render::RenderScale::lowest()) + "%)");
    return wantShot && !shotTaken ? 5 : 0;
}

}  // namespace ashgrove
