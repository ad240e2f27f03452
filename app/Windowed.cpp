// The windowed game: an SDL window with the OpenGL renderer, frames with real frame times, and
// optionally a screenshot of the last of a fixed number of frames (docs/rendering.md).
#include "AppOptions.h"
#include "DisplayPrefs.h"
#include "ScreenshotKey.h"
#include "StopSignal.h"
#include "Scripts/PrefKeys.h"
#ifdef __EMSCRIPTEN__
#include "WebHooks.h"
#endif

#include <ash/log/Log.h>
#include <ash/platform/Desktop.h>
#include <ash/platform/MainLoop.h>
#include <ash/platform/Window.h>
#include <ash/render/Quality.h>
#include <ash/render/Render.h>
#include <ash/render/RenderScale.h>
#include <ash/render/Texture.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

namespace ashgrove {
namespace {

void setWindowIcon(ash::Runtime& rt, ash::platform::Window& window) {
    std::string error;
    auto bytes = rt.assets().readFile("icons/ashgrove.png", &error);
    auto icon = bytes ? ash::render::decodeImage(*bytes, error) : nullptr;
    if (!icon) {
        ash::log::warning("no window icon: " + error);
        return;
    }
    // The texture's rows are bottom-up (as GL reads them); a window icon's are top-down.
    const std::size_t row = std::size_t(icon->width) * 4;
    std::vector<std::uint8_t> topDown(icon->rgba.size());
    for (int y = 0; y < icon->height; ++y)
        std::copy_n(icon->rgba.begin() + std::ptrdiff_t(row * std::size_t(icon->height - 1 - y)), row,
                    topDown.begin() + std::ptrdiff_t(row * std::size_t(y)));
    window.setIcon(topDown, icon->width, icon->height);
}

// Pads SDL does not know: the community mapping file in the data folder (SDL itself reads the
// file named by SDL_GAMECONTROLLERCONFIG_FILE).
void addControllerMappings(const std::string& dataFolder) {
    if (dataFolder.empty()) return;
    const std::string path = dataFolder + "/gamecontrollerdb.txt";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::string error;
    const int added = ash::platform::addControllerMappings(path, error);
    if (added < 0) ash::log::warning("gamepad mappings not read: " + error);
    else ash::log::info("gamepad mappings: " + std::to_string(added) + " from " + path);
}

// The frames of one windowed run, one per call of step() (a browser page calls them one by one).
struct Frames {
    Frames(ash::Runtime& r, const AppOptions& o, ash::render::Renderer* g, ScreenshotKey* s, DisplayPrefs* d)
        : rt(r), options(o), renderer(g), shots(s), display(d), wantShot(!o.screenshotFile.empty()) {
        if (o.frameTimeGiven) dt = o.frameTime;
    }
    ash::Runtime& rt;
    const AppOptions& options;
    ash::render::Renderer* renderer;
    ScreenshotKey* shots;  // the player's own screenshots; none when --screenshot takes the frames
    DisplayPrefs* display;  // none when --fullscreen decides for this run
    bool wantShot;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    float dt = 1.0f / 60.0f;  // the first frame has no measured time yet (replaced by --dt when given)
    int frame = 0;
    std::vector<std::uint8_t> pixels;
    int pw = 0, ph = 0;
    ash::render::FramePacer pacer;  // holds the frame rate on the desktop

    // False once the run is over.
    bool step() {
        if (rt.quitRequested() || stopRequested()) return false;
        const auto start = Clock::now();
        const bool lastFrame = options.frames && frame + 1 >= *options.frames;
        // Without a frame count the last frame is not known in advance: keep every one.
        if (wantShot && (lastFrame || !options.frames)) renderer->requestCapture();
        rt.frame(dt);
        ++frame;
        if (display) display->follow();
        if (wantShot) {
            std::vector<std::uint8_t> px;
            int w = 0, h = 0;
            if (renderer->takeCapture(px, w, h)) {
                pixels = std::move(px);
                pw = w;
                ph = h;
            }
        }
        if (shots) shots->afterFrame(dt);
        // The frame's work, presented (the swap waits for the software driver's threads), goes
        // to the render scale; then the rest of the frame's budget is waited out.
        const auto worked = Clock::now();
        ash::render::RenderScale::reportFrame(std::chrono::duration<float, std::milli>(worked - start).count());
        if (lastFrame) return false;
#ifndef __EMSCRIPTEN__
        // A page's frames are paced by the browser; a desktop window's by this wait.
        std::this_thread::sleep_until(pacer.next(start, worked, ash::render::RenderScale::frameRate()));
#endif
        auto now = Clock::now();
        // --dt: fixed steps, so a scripted run's screenshot shows the same moment every time.
        dt = options.frameTimeGiven ? options.frameTime : std::chrono::duration<float>(now - last).count();
        last = now;
        return true;
    }

    // The screenshot and the last frame's figures; the run's status.
    int finish() {
        bool shotTaken = false;
        if (wantShot) {
            if (pixels.empty()) {
                ash::log::error("no picture was drawn for " + options.screenshotFile);
            } else if (std::string why; !ash::render::writePng(options.screenshotFile, pw, ph, pixels, &why)) {
                ash::log::error(why);
                std::fprintf(stderr, "ashgrove: %s\n", why.c_str());
            } else {
                shotTaken = true;
                ash::log::info("screenshot " + options.screenshotFile + " (" + std::to_string(pw) + "x" + std::to_string(ph) +
                               ", " + std::to_string(frame) + " frames)");
            }
        }
        const auto& s = renderer->stats();
        ash::log::debug("last frame: " + std::to_string(s.drawCalls) + " draw calls, " + std::to_string(s.triangles) +
                        " triangles, " + std::to_string(s.visible) + "/" + std::to_string(s.renderers) + " renderers seen, " +
                        std::to_string(s.targetWidth) + "x" + std::to_string(s.targetHeight) + " at render scale " +
                        std::to_string(s.renderScale) + "% (lowest " + std::to_string(ash::render::RenderScale::lowest()) + "%)");
        // A picture that could not be written is a write failure, like the report's.
        return wantShot && !shotTaken ? 4 : 0;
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
    wo.mode = DisplayPrefs::modeOf(PrefKeys::WindowMode.read(rt.prefs()));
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
        return afterLast(2);
    }
    setWindowIcon(rt, *window);
    addControllerMappings(options.dataFolder);
    ash::render::install(rt);
    ash::render::Renderer* renderer = ash::render::installGL(rt, error);
    if (!renderer) {
        ash::log::error("no renderer: " + error);
        return afterLast(2);
    }
    // The runtime destroys the window before the renderer: free GL objects while the context lives.
    window->setBeforeContextLoss([renderer] { renderer->releaseBackend(); });
    if (options.quality) ash::render::Quality::set(*options.quality, true);
    using ash::render::RenderScale;
    RenderScale::setSetting(options.renderScale ? *options.renderScale : PrefKeys::RenderScale.read(rt.prefs()));
    RenderScale::setFrameRate(options.frameRate ? *options.frameRate : PrefKeys::FrameRate.read(rt.prefs()));

    const bool wantShot = !options.screenshotFile.empty();
    if (wantShot && !options.frames) ash::log::info("--screenshot without --frames: the picture is taken when the game quits");
    ScreenshotKey* shots = wantShot ? nullptr : &rt.addService<ScreenshotKey>(*renderer);

    // --fullscreen is this run's choice: the stored mode is neither applied nor replaced.
    auto display = options.fullscreen ? nullptr : std::make_shared<DisplayPrefs>(DisplayPrefs{rt, *window});
    if (display) display->follow();
    else window->setVsync(PrefKeys::VSync.on(rt.prefs()));
    auto frames = std::make_shared<Frames>(rt, options, renderer, shots, display.get());
    auto status = std::make_shared<int>(0);
    ash::platform::runMainLoop([frames, display] { return frames->step(); },
                               [frames, status, afterLast = std::move(afterLast)] { *status = afterLast(frames->finish()); });
    // The browser returns before the first frame; the status then goes to the page.
    return *status;
}

}  // namespace ashgrove
