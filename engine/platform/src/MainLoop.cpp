#include <ash/platform/MainLoop.h>

namespace ash::platform {

void runMainLoop(std::function<bool()> frame, std::function<void()> last) {
    while (frame()) {
    }
    last();
}

}  // namespace ash::platform
