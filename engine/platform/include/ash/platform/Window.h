#pragma once
// The platform window: an SDL window with an OpenGL 3.3 core context (GLES 3 on phones), and
// the source of keyboard, mouse, touch and gamepad input. A runtime service: it reads events in
// the Input phase and shows the drawn frame at the end of the Present phase.
#include <ash/core/Runtime.h>
#include <ash/input/Input.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <cstdint>

namespace ash::platform {

// Windowed; full screen at the display's mode (the picture may change mode); borderless full
// screen at the desktop's resolution (what --fullscreen and Alt+Return give).
enum class WindowMode { Windowed, Fullscreen, Borderless };

struct WindowOptions {
    std::string title = "Ashgrove";
    int width = 1280, height = 720;  // window size; the drawable may be larger on high-DPI screens
    bool fullscreen = false;  // Borderless, whatever `mode` says
    WindowMode mode = WindowMode::Windowed;
    bool touchMouse = false;  // the mouse acts as one finger (trying touch controls on a desktop)
    bool vsync = true;
    bool gles = false;  // an OpenGL ES 3.0 context on the desktop too (the phone's path)
};

class Window final : public RuntimeService {
public:
    // Use openWindow(): it reports failure.
    Window(Runtime& rt, const WindowOptions& options);
    ~Window() override;

    bool ok() const;
    const std::string& error() const;

    // Drawable size in pixels (also kept in render::Screen).
    int width() const;
    int height() const;
    bool fullscreen() const;
    void setFullscreen(bool on);  // Borderless or Windowed
    WindowMode mode() const;
    // False (the mode kept) when the video driver refuses it.
    bool setMode(WindowMode mode);
    bool vsync() const;
    void setVsync(bool on);
    bool touchMouse() const;
    void setTouchMouse(bool on);
    std::string videoDriver() const;
    int gamepadCount() const;
    // The window's icon from RGBA pixels, rows top first; false when there is no window.
    bool setIcon(const std::vector<std::uint8_t>& rgba, int w, int h);
    // Runs just before the GL context goes (the renderer frees its GPU objects there).
    void setBeforeContextLoss(std::function<void()> fn);

    void run(Phase phase, float dt) override;
    int order() const override { return 100; }  // after the renderer in Present

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Opens the window and makes its GL context current; nullptr with `error` set when the video
// driver or the context is unavailable.
Window* openWindow(Runtime& rt, const WindowOptions& options, std::string& error);

// The game key for an SDL scancode number, Key::Unknown for keys the game has no name for.
Key keyFromScancode(int scancode);
// The scancode of a game key (SDL_SCANCODE_UNKNOWN, 0, for Key::Unknown).
int scancodeFromKey(Key key);
// The name the keyboard's current layout gives the key at that place ("Z" for W on AZERTY),
// "" when SDL has none. Needs SDL's video part.
std::string keyLabel(Key key);

// What a gamepad button does (documented in docs/platform.md).
struct GamepadBinding {
    std::optional<Key> key;
    std::optional<Key> menuKey;  // also pressed: what the button does on a menu (A: Return)
    std::optional<int> mouseButton;
};
GamepadBinding gamepadButtonBinding(int sdlButton);

}  // namespace ash::platform
