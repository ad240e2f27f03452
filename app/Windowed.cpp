// The windowed game: an SDL window with the OpenGL renderer, frames with real frame times, and
// optionally a screenshot of the last of a fixed number of frames (docs/rendering.md).
#include "AppOptions.h"
#include "StopSignal.h"
#ifdef __EMSCRIPTEN__
#include "WebHooks.h"
#endif

#include <ash/log/Log.h>
#include <ash/platform/MainLoop.h>
#include <ash/platform/Window.h>
#include <ash/render/Quality.h>
#include <ash/render/Render.h>
#include <ash/render/Texture.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace ashgrove {

namespace {

// The frames of one windowed run, one per call of step() (a browser page calls them one by one).
struct Frames {
    Frames(ash::Runtime& r, const AppOptions& o, ash::render::Renderer* g)
        : rt(r), options(o), renderer(g), wantShot(!o.screenshotFile.empty()) {}
    ash::Runtime& rt;
    const AppOptions& options;
    ash::render::Renderer* renderer;
    bool wantShot;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    float dt = 1.0f / 60.0f;  // the first frame has no measured time yet
    int frame = 0;
    std::vector<std::uint8_t> pixels;
    int pw = 0, ph = 0;

    // False once the run is over.
    bool step() {
        if (rt.quitRequested() || stopRequested()) return false;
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
        if (lastFrame) return false;
        auto now = Clock::now();
        dt = std::chrono::duration<float>(now - last).count();
        last = now;
        return true;
    }

    // The screenshot and the last frame's figures; the run's status.
    int finish() {
        bool shotTaken = false;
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
                       " triangles, " + std::to_string(s.visible) + "/" + std::to_string(s.renderers) + " renderers seen");
        return wantShot && !shotTaken ? 5 : 0;
    }
};

}  // namespace

int runWindowed(ash::Runtime& rt, const AppOptions& options, std::function<int(int)> afterLast) {
#ifdef __EMSCRIPTEN__
    attachWebPage(rt);
#endif
    ash::platform::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.touchMouse = options.touch;
    wo.gles = options.gles;
    std::string error;
    ash::platform::Window* window = ash::platform::openWindow(rt, wo, error);
    if (!window) {
        ash::log::error("no window: " + error + " (use --headless to run without one)");
        return afterLast(2);
    }
    ash::render::install(rt);
    ash::render::Renderer* renderer = ash::render::installGL(rt, error);
    if (!renderer) {
        ash::log::error("no renderer: " + error);
        return afterLast(2);
    }
    // The runtime destroys the window before the renderer: free GL objects while the context lives.
    window->setBeforeContextLoss([renderer] { renderer->releaseBackend(); });
    if (options.quality) ash::render::Quality::set(*options.quality, true);

    if (!options.screenshotFile.empty() && !options.frames)
        ash::log::info("--screenshot without --frames: the picture is taken when the game quits");

    auto frames = std::make_shared<Frames>(rt, options, renderer);
    auto status = std::make_shared<int>(0);
    ash::platform::runMainLoop([frames] { return frames->step(); },
                               [frames, status, afterLast = std::move(afterLast)] { *status = afterLast(frames->finish()); });
    // The browser returns before the first frame; the status then goes to the page.
    return *status;
}

}  // namespace ashgrove
