#include <ash/core/Runtime.h>
#include <ash/render/Screen.h>

namespace ash::render {
namespace {

// Kept by the runtime: each runtime (each test) starts at the default size.
struct ScreenState {
    int width = 1280, height = 720;
    unsigned version = 1;
};

ScreenState& state() {
    return Runtime::currentState<ScreenState>();
}

}  // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
unsigned Screen::version() { return state().version; }

void Screen::setSize(int width, int height) {
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    ScreenState& s = state();
    if (width == s.width && height == s.height) return;
    s.width = width;
    s.height = height;
    ++s.version;
}

}  // namespace ash::render
