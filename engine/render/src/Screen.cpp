#include <ash/render/Screen.h>

namespace ash::render {
namespace {
int gWidth = 1280, gHeight = 720;
unsigned gVersion = 1;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
unsigned Screen::version() { return gVersion; }

void Screen::setSize(int width, int height) {
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    if (width == gWidth && height == gHeight) return;
    gWidth = width;
    gHeight = height;
    ++gVersion;
}

}  // namespace ash::render
