#include <ash/platform/Window.h>

#include <ash/platform/Desktop.h>

#include <ash/log/Log.h>
#include <ash/render/Screen.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace ash::platform {
namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kLookPixelsPerSecond = 900;  // right stick fully over: as a brisk mouse
constexpr float kTriggerDown = 0.5f, kTriggerUp = 0.35f;
constexpr int kMaxFingers = 10;

int sdlInitCount = 0;

float stickValue(Sint16 raw) { return std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f); }

// Radial dead zone, rescaled so that the live range starts at 0.
glm::vec2 deadZone(glm::vec2 v) {
    float l = glm::length(v);
    if (l < kStickDeadZone) return glm::vec2(0);
    float scaled = std::min(1.0f, (l - kStickDeadZone) / (1 - kStickDeadZone));
    return v / l * scaled;
}

}  // namespace

struct Window::Impl {
    Runtime& rt;
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;
    int w = 0, h = 0;           // drawable pixels
    float toPixels = 1;         // window units to drawable pixels
    bool fullscreen = false;
    WindowMode mode = WindowMode::Windowed;
    bool vsync = false;
    bool touchMouse = false;
    bool appliedLock = false, appliedVisible = true, firstApply = true;

    struct Pad {
        SDL_GameController* controller = nullptr;
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
        bool leftTrigger = false, rightTrigger = false;
    };
    std::map<SDL_JoystickID, Pad> pads;
    std::function<void()> beforeContextLoss;
    glm::vec2 lastMove{0};

    std::array<SDL_FingerID, kMaxFingers> fingers{};
    std::array<bool, kMaxFingers> fingerUsed{};
    int mouseFinger = -1;  // the finger slot the mouse holds in touch mode

    explicit Impl(Runtime& r) : rt(r) {}

    void updateSize() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &w, &h);
        toPixels = ww > 0 ? float(w) / float(ww) : 1.0f;
        render::Screen::setSize(w, h);
    }
    glm::vec2 mousePixels(int x, int y) const { return {float(x) * toPixels, float(h) - float(y) * toPixels}; }

    int allocFinger(SDL_FingerID id) {
        for (int i = 0; i < kMaxFingers; ++i)
            if (!fingerUsed[std::size_t(i)]) {
                fingerUsed[std::size_t(i)] = true;
                fingers[std::size_t(i)] = id;
                return i;
            }
        return -1;
    }
    int findFinger(SDL_FingerID id) const {
        for (int i = 0; i < kMaxFingers; ++i)
            if (fingerUsed[std::size_t(i)] && fingers[std::size_t(i)] == id) return i;
        return -1;
    }
    void freeFinger(int slot) {
        if (slot >= 0) fingerUsed[std::size_t(slot)] = false;
    }

    void pointer(PointerEvent::Type type, int id, glm::vec2 pos) { rt.input().pointer(PointerEvent{type, id, pos}); }

    void applyCursor() {
        Input& in = rt.input();
        bool lock = in.cursorLocked(), visible = in.cursorVisible();
        if (firstApply || lock != appliedLock) {
            // Some drivers (offscreen) have no relative mode; motion deltas still arrive.
            SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
            appliedLock = lock;
        }
        if (firstApply || visible != appliedVisible) {
            SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
            appliedVisible = visible;
        }
        firstApply = false;
    }

    void setFullscreen(bool on) { setMode(on ? WindowMode::Borderless : WindowMode::Windowed); }

    bool setMode(WindowMode m) {
        const Uint32 flag = m == WindowMode::Fullscreen   ? SDL_WINDOW_FULLSCREEN
                            : m == WindowMode::Borderless ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                                          : 0;
        const bool ok = window && SDL_SetWindowFullscreen(window, flag) == 0;
        if (ok) {
            mode = m;
            fullscreen = m != WindowMode::Windowed;
        } else {
            log::warning(std::string("window mode not changed: ") + SDL_GetError());
        }
        updateSize();
        return ok;
    }

    void padButton(int button, bool down) {
        GamepadBinding b = gamepadButtonBinding(button);
        if (auto moved = rt.input().padKey(button)) b.key = *moved;  // the player's own binding
        if (b.key) rt.input().keyEvent(*b.key, down);
        if (b.menuKey) rt.input().keyEvent(*b.menuKey, down);
        if (b.mouseButton) rt.input().mouseButton(*b.mouseButton, down);
    }

    void handle(const SDL_Event& e) {
        Input& in = rt.input();
        switch (e.type) {
        case SDL_QUIT: rt.requestQuit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) updateSize();
            // The game pauses: a player who switched away is not killed meanwhile.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.loseFocus();
            break;
        case SDL_APP_WILLENTERBACKGROUND: in.loseFocus(); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                setFullscreen(!fullscreen);
                break;
            }
            Key k = keyFromScancode(int(e.key.keysym.scancode));
            if (k != Key::Unknown) in.keyboardKey(k, down);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
            glm::vec2 pos = mousePixels(e.motion.x, e.motion.y);
            in.mouseMove(pos);
            if (touchMouse) {
                if (mouseFinger >= 0) pointer(PointerEvent::Type::Drag, mouseFinger, pos);
            } else {
                in.mouseMotion({float(e.motion.xrel) * toPixels, -float(e.motion.yrel) * toPixels});
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE                                       ? 2
                                                                                                 : -1;
            if (b < 0) break;
            glm::vec2 pos = mousePixels(e.button.x, e.button.y);
            if (touchMouse) {
                // The mouse is one finger: no mouse buttons reach the game.
                if (b != 0) break;
                if (down && mouseFinger < 0) {
                    mouseFinger = allocFinger(SDL_FingerID(-1));
                    if (mouseFinger >= 0) pointer(PointerEvent::Type::Press, mouseFinger, pos);
                } else if (!down && mouseFinger >= 0) {
                    pointer(PointerEvent::Type::Release, mouseFinger, pos);
                    freeFinger(mouseFinger);
                    mouseFinger = -1;
                }
                break;
            }
            // Widgets turn the left button into pointer -1 themselves (while the cursor is free).
            in.mouseMove(pos);
            in.mouseButton(b, down);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            glm::vec2 pos{e.tfinger.x * float(w), (1 - e.tfinger.y) * float(h)};
            if (e.type == SDL_FINGERDOWN) {
                int slot = allocFinger(e.tfinger.fingerId);
                if (slot >= 0) pointer(PointerEvent::Type::Press, slot, pos);
            } else if (int slot = findFinger(e.tfinger.fingerId); slot >= 0) {
                bool up = e.type == SDL_FINGERUP;
                pointer(up ? PointerEvent::Type::Release : PointerEvent::Type::Drag, slot, pos);
                if (up) freeFinger(slot);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                if (!pads.count(id)) {
                    pads[id].controller = c;
                    log::info(std::string("gamepad connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
                } else {
                    SDL_GameControllerClose(c);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
                SDL_GameControllerClose(it->second.controller);
                pads.erase(it);
                in.setAxis("Horizontal", 0);
                in.setAxis("Vertical", 0);
                lastMove = glm::vec2(0);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: padButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN); break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto it = pads.find(e.caxis.which); it != pads.end() && e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                Pad& p = it->second;
                p.axes[e.caxis.axis] = stickValue(e.caxis.value);
                // Triggers act as buttons with a little hysteresis: left = Left Shift, right = fire.
                auto trigger = [&](bool& state, float v, auto press) {
                    if (!state && v > kTriggerDown) press(state = true);
                    else if (state && v < kTriggerUp) press(state = false);
                };
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
                    trigger(p.leftTrigger, p.axes[e.caxis.axis], [&](bool d) { in.keyEvent(Key::LeftShift, d); });
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                    trigger(p.rightTrigger, p.axes[e.caxis.axis], [&](bool d) { in.mouseButton(0, d); });
            }
            break;
        default: break;
        }
    }

    void sticks() {
        if (pads.empty()) return;
        // The strongest deflection of all pads wins.
        glm::vec2 move(0), look(0);
        for (auto& [id, p] : pads) {
            glm::vec2 m = deadZone({p.axes[SDL_CONTROLLER_AXIS_LEFTX], p.axes[SDL_CONTROLLER_AXIS_LEFTY]});
            glm::vec2 l = deadZone({p.axes[SDL_CONTROLLER_AXIS_RIGHTX], p.axes[SDL_CONTROLLER_AXIS_RIGHTY]});
            if (glm::length(m) > glm::length(move)) move = m;
            if (glm::length(l) > glm::length(look)) look = l;
        }
        // SDL's stick y grows downwards; ours grows forward / up.
        glm::vec2 axes{move.x, -move.y};
        if (axes != lastMove) {
            rt.input().setAxis("Horizontal", axes.x);
            rt.input().setAxis("Vertical", axes.y);
            lastMove = axes;
        }
        if (look != glm::vec2(0)) {
            float dt = rt.time().unscaledDelta();
            rt.input().mouseMotion(glm::vec2(look.x, -look.y) * kLookPixelsPerSecond * dt);
        }
    }
};

Window::Window(Runtime& rt, const WindowOptions& options) : RuntimeService(rt), impl_(std::make_unique<Impl>(rt)) {
    Impl& m = *impl_;
    m.options = options;
    m.touchMouse = options.touchMouse;
    // Touches are fingers only, the mouse is the mouse only: no synthesised twins.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (sdlInitCount++ == 0 && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        m.error = std::string("SDL video: ") + SDL_GetError();
        return;
    }
    if (std::string why = missingDisplay(); !why.empty()) {
        m.error = why;
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::info(std::string("no gamepad support: ") + SDL_GetError());

#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    const bool es = true;  // WebGL 2 is OpenGL ES 3.0; nothing else can be had in a browser
#else
    const bool es = options.gles;
#endif
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into our own targets; the window needs colour only.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const WindowMode mode = options.fullscreen ? WindowMode::Borderless : options.mode;
    if (mode == WindowMode::Borderless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (mode == WindowMode::Fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
    if (!m.window) {
        m.error = std::string("cannot open a window: ") + SDL_GetError();
        return;
    }
    m.mode = mode;
    m.fullscreen = mode != WindowMode::Windowed;
    m.context = SDL_GL_CreateContext(m.window);
    if (!m.context) {
        m.error = std::string("cannot create an OpenGL ") + (es ? "ES 3.0" : "3.3") + " context: " + SDL_GetError() +
                  ". Install the graphics driver's OpenGL support (on Debian: libgl1-mesa-dri), or try"
                  " LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer";
        return;
    }
    SDL_GL_MakeCurrent(m.window, m.context);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    m.vsync = options.vsync;
    m.updateSize();
    // Key names as the player's keyboard layout prints them.
    rt.input().setKeyLabeler([](Key k) { return keyLabel(k); });
    // Gamepads already plugged in arrive as device-added events at the first poll.
}

Window::~Window() {
    Impl& m = *impl_;
    m.rt.input().setKeyLabeler(nullptr);
    if (m.beforeContextLoss) m.beforeContextLoss();
    for (auto& [id, p] : m.pads) SDL_GameControllerClose(p.controller);
    if (m.context) SDL_GL_DeleteContext(m.context);
    if (m.window) SDL_DestroyWindow(m.window);
    if (--sdlInitCount == 0) SDL_Quit();
}

bool Window::ok() const { return impl_->error.empty(); }
const std::string& Window::error() const { return impl_->error; }
int Window::width() const { return impl_->w; }
int Window::height() const { return impl_->h; }
bool Window::fullscreen() const { return impl_->fullscreen; }
void Window::setFullscreen(bool on) { impl_->setFullscreen(on); }
WindowMode Window::mode() const { return impl_->mode; }
bool Window::setMode(WindowMode mode) { return impl_->setMode(mode); }
bool Window::vsync() const { return impl_->vsync; }
void Window::setVsync(bool on) {
    // Adaptive sync (-1) is not asked for: a missed refresh waits for the next one.
    if (impl_->context && SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) impl_->vsync = on;
}
bool Window::touchMouse() const { return impl_->touchMouse; }
void Window::setTouchMouse(bool on) { impl_->touchMouse = on; }
std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}
int Window::gamepadCount() const { return int(impl_->pads.size()); }
bool Window::setIcon(const std::vector<std::uint8_t>& rgba, int w, int h) {
    if (!impl_->window || w <= 0 || h <= 0 || rgba.size() != std::size_t(w) * std::size_t(h) * 4) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_SetWindowIcon(impl_->window, s);
    SDL_FreeSurface(s);
    return true;
}
void Window::setBeforeContextLoss(std::function<void()> fn) { impl_->beforeContextLoss = std::move(fn); }

void Window::run(Phase phase, float dt) {
    (void)dt;
    Impl& m = *impl_;
    if (!m.window) return;
    if (phase == Phase::Input) {
        m.applyCursor();
        SDL_Event e;
        while (SDL_PollEvent(&e)) m.handle(e);
        m.sticks();
    } else if (phase == Phase::Present) {
        SDL_GL_SwapWindow(m.window);
    }
}

Window* openWindow(Runtime& rt, const WindowOptions& options, std::string& error) {
    if (Window* w = rt.findService<Window>()) return w->ok() ? w : nullptr;
    // A window that failed stays as an inert service (it has nothing to poll or show).
    Window& w = rt.addService<Window>(options);
    if (!w.ok()) {
        error = w.error();
        return nullptr;
    }
    return &w;
}

}  // namespace ash::platform
