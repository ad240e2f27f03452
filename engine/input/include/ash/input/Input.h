#pragma once
// Per-frame input state. Sources (the SDL platform, a scripted file, a test) feed raw events;
// beginFrame() turns them into this frame's state, which game code reads.
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

enum class Key : std::uint16_t {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Escape, Return, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
std::string_view keyName(Key k);                       // "W", "Space", "LeftShift", "Escape"...
std::optional<Key> keyFromName(std::string_view name);  // inverse of keyName

enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

// Screen positions are window pixels with the origin at the bottom-left, y up.
struct PointerEvent {
    enum class Type : std::uint8_t { Press, Drag, Release };
    Type type;
    int pointerId;   // a finger id, or -1 for the mouse
    glm::vec2 position;
};

// One raw event as fed by a source; also the unit of recorded input files.
struct InputEvent {
    enum class Type : std::uint8_t { KeyDown, KeyUp, Axis, MouseMove, MouseDelta, MouseDown, MouseUp, Pointer, FocusLost };
    Type type;
    Key key = Key::Unknown;
    std::string axis;        // Axis: name
    float value = 0;         // Axis: value
    glm::vec2 vec{0};        // MouseMove: position; MouseDelta: pixels
    int button = 0;          // MouseDown/Up
    PointerEvent pointer{};  // Pointer
};

class Input {
public:
    // Mouse look axes are pixel deltas times this; "Mouse Y" is positive when the mouse moves up.
    static constexpr float kMouseAxisPerPixel = 0.1f;

    Input();

    // Game side: this frame's state.
    bool keyDown(Key k) const;  // went down this frame
    bool keyHeld(Key k) const;
    bool keyUp(Key k) const;    // went up this frame
    bool anyKeyDown() const;
    // "Horizontal" (A/D, Left/Right), "Vertical" (S/W, Down/Up): -1..1, a held axis value set by a
    // source (a gamepad stick, a script) takes over from the keys; "Mouse X", "Mouse Y": this frame's deltas.
    float axis(std::string_view name) const;
    bool mouseDown(MouseButton b) const;
    bool mouseHeld(MouseButton b) const;
    bool mouseUp(MouseButton b) const;
    glm::vec2 mousePosition() const { return mousePos_; }
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    const std::vector<PointerEvent>& pointerEvents() const { return pointers_; }
    // The window lost the keyboard focus or the app went to the background this frame (the
    // game pauses on it).
    bool focusLost() const { return focusLost_; }

    bool cursorLocked() const { return cursorLocked_; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorLocked(bool on) { cursorLocked_ = on; }
    void setCursorVisible(bool on) { cursorVisible_ = on; }

    // Source side. Events are queued and take effect at the next beginFrame().
    void feed(const InputEvent& e);
    void keyEvent(Key k, bool down);
    // A key of the real keyboard, as the player bound it: see setKeyMap.
    void keyboardKey(Key physical, bool down);
    void setAxis(std::string name, float value);  // held until set again (0 clears it)
    void mouseMove(glm::vec2 pos);
    void mouseMotion(glm::vec2 deltaPixels);
    void mouseButton(int button, bool down);
    void pointer(PointerEvent e);
    // The window lost the focus, or the app went to the background: queues focusLost() and,
    // through releaseAll(), the release of everything held.
    void loseFocus();

    // The player's key bindings: a key in the map stands for the game key it maps to
    // (Key::Unknown: for nothing); keys not in it stand for themselves. Only keyboardKey() uses
    // it; scripts, recordings and gamepads name the game's keys directly.
    void setKeyMap(std::map<Key, Key> physicalToGame) { keyMap_ = std::move(physicalToGame); }
    const std::map<Key, Key>& keyMap() const { return keyMap_; }

    // The player's gamepad buttons: a pad button in the map presses that game key instead of
    // the platform's default one (its menu meaning, A for Return, stays). Empty: the defaults.
    void setPadMap(std::map<int, Key> buttonToKey) { padMap_ = std::move(buttonToKey); }
    std::optional<Key> padKey(int button) const {
        auto it = padMap_.find(button);
        return it == padMap_.end() ? std::nullopt : std::optional<Key>(it->second);
    }

    // Keys the player toggles instead of holding (game keys, after the key map): a press holds
    // the key down until the next press. Each press is still a keyDown(); losing the focus lets
    // go of them as of everything.
    void setToggledKeys(std::set<Key> keys);
    const std::set<Key>& toggledKeys() const { return toggled_; }

    // What the player's keyboard shows on the key at a game key's place (the platform's name
    // for it under the current layout: "Z" for W on an AZERTY keyboard). Without a labeler, or
    // when it has no name, the game's own name (keyName).
    void setKeyLabeler(std::function<std::string(Key)> fn) { labeler_ = std::move(fn); }
    std::string keyLabel(Key k) const;
    Key gameKey(Key physical) const;

    // Every fed event is also passed to the observer (the recorder).
    void setObserver(std::function<void(const InputEvent&)> fn) { observer_ = std::move(fn); }

    // Engine side.
    void beginFrame();  // clears the last frame's edges and deltas, then applies the queue
    void endFrame();    // clears the edges and deltas of the frame
    // Focus lost: queues the release of every held key, button and pointer and clears the axis
    // values set by sources, so all of it goes up at the next beginFrame().
    void releaseAll();

private:
    static constexpr std::size_t kKeys = std::size_t(Key::Count);
    void apply(const InputEvent& e);
    void clearEdges();

    std::vector<InputEvent> queue_;
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<bool, kKeys> physical_{};  // the key itself is down (differs from held_ for toggled keys)
    std::array<bool, 3> mHeld_{}, mDown_{}, mUp_{};
    std::map<std::string, float, std::less<>> axes_;
    glm::vec2 mousePos_{0}, mouseDelta_{0};
    std::vector<PointerEvent> pointers_;
    std::map<int, glm::vec2> activePointers_;
    std::map<Key, Key> keyMap_;  // pressed and not yet released, last position
    bool cursorLocked_ = false, cursorVisible_ = true;
    bool focusLost_ = false;
    std::function<void(const InputEvent&)> observer_;
    std::function<std::string(Key)> labeler_;
    std::set<Key> toggled_;
    std::map<int, Key> padMap_;
};

}  // namespace ash
