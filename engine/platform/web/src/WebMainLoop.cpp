// Browser build: the page calls one frame per animation frame (no Asyncify; exceptions are
// WebAssembly's own, which Asyncify cannot carry).
#include <ash/platform/MainLoop.h>

#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <utility>

extern "C" void ash_web_first_frame();  // web/library.js

namespace ash::platform {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> last;
    bool drawn = false;
};

void step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    // Nothing is meant to escape a frame; the desktop's main() catches what does, here nobody
    // above us can, so say what and end the game as main() would (status 5).
    try {
        const bool more = loop->frame();
        if (!loop->drawn) {
            loop->drawn = true;
            ash_web_first_frame();
        }
        if (more) return;
        emscripten_cancel_main_loop();
        auto last = std::move(loop->last);
        delete loop;
        last();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ashgrove: internal error: %s\n", e.what());
        emscripten_cancel_main_loop();
        emscripten_force_exit(5);
    } catch (...) {
        std::fprintf(stderr, "ashgrove: internal error\n");
        emscripten_cancel_main_loop();
        emscripten_force_exit(5);
    }
}

}  // namespace

void runMainLoop(std::function<bool()> frame, std::function<void()> last) {
    // fps 0: the browser's animation frames. No simulated endless loop: main returns normally
    // (the loop's state lives on the heap), so nothing unwinds through main's catch blocks.
    emscripten_set_main_loop_arg(step, new Loop{std::move(frame), std::move(last)}, 0, 0);
}

}  // namespace ash::platform
