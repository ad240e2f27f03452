#pragma once
// The keys of the preference store, their types and the default every reader names.
// On/off settings are stored as 1 or 0 and are on only when they equal 1.
#include <ash/input/Input.h>
#include <ash/prefs/Prefs.h>

#include <string_view>

namespace ashgrove {

struct IntPref {
    std::string_view key;
    int fallback;
    int read(const ash::Prefs& p) const { return p.getInt(key, fallback); }
    bool on(const ash::Prefs& p) const { return read(p) == 1; }
    void write(ash::Prefs& p, int v) const { p.setInt(key, v); }
};

struct FloatPref {
    std::string_view key;
    float fallback;
    float read(const ash::Prefs& p) const { return p.getFloat(key, fallback); }
    void write(ash::Prefs& p, float v) const { p.setFloat(key, v); }
};

namespace PrefKeys {
inline constexpr IntPref IE{"IE", 0};                  // image effects (post-processing)
inline constexpr IntPref GE{"GE", 0};                  // graphic enhancements
inline constexpr IntPref ExtraLocks{"ExtraLocks", 0};  // planks on the exit door
inline constexpr IntPref Nightmare{"Nightmare", 0};    // some readers test hasKey first
inline constexpr IntPref Item{"Item", 0};              // the extra item is in the house
inline constexpr IntPref Vorna{"Vorna", 0};            // the main antagonist is present
inline constexpr IntPref Mom{"Mom", 1};
inline constexpr IntPref Baby{"Baby", 1};
inline constexpr IntPref Thael{"Thael", 1};            // the apparition
inline constexpr IntPref Darker{"Darker", 0};          // short fog, no map
inline constexpr IntPref Quality{"Quality", 3};        // quality level index
inline constexpr IntPref RenderScale{"RenderScale", 0}; // 0 automatic, else 50..100 % of the level's resolution
inline constexpr IntPref FrameRate{"FrameRate", 60};    // 60, 30, or 0 for uncapped
inline constexpr IntPref Diff{"Diff", 2};              // 1 Easy, 2 Normal, 3 Hard, 4 Extreme
inline constexpr FloatPref Sen{"Sen", 3.5f};           // look sensitivity

// Player options of the menu beyond the game's own settings. Each default leaves the game as
// it is without them.
inline constexpr FloatPref MasterVolume{"MasterVol", 1};   // 0..1, every sound
inline constexpr FloatPref MusicVolume{"MusicVol", 1};     // 0..1, music sources
inline constexpr FloatPref EffectsVolume{"EffectsVol", 1}; // 0..1, every other source
inline constexpr FloatPref Brightness{"Bright", 1};        // display gamma, 0.5..2
inline constexpr IntPref InvertY{"InvertY", 0};            // 1: mouse and pad up looks down
inline constexpr FloatPref FieldOfView{"FOV", 68};         // degrees; absent: the scene's camera
inline constexpr IntPref HeadBob{"HeadBob", 1};            // 0: the head stays still
inline constexpr IntPref Subtitles{"Subs", 0};             // voices and sound captions
inline constexpr IntPref Language{"Language", 0};          // 0: the system's; else an id of Languages.h
inline constexpr IntPref LogLevel{"LogLevel", 2};          // 0 error, 1 warning, 2 info, 3 debug (--log-level wins)
inline constexpr FloatPref CameraShake{"CameraShake", 1};  // 0..1 of a blow's shake; 0: none
// Display and comfort.
inline constexpr IntPref WindowMode{"WindowMode", 0};   // 0 windowed, 1 full screen, 2 borderless full screen
inline constexpr IntPref VSync{"VSync", 0};             // 1: frames wait for the display's refresh
inline constexpr FloatPref UiScale{"UIScale", 1};       // 0.8..1.1 (touch 1..1.1), the in-game interface's size
inline constexpr IntPref SubtitleSize{"SubSize", 1};    // 0 small, 1 as the scene has it, 2 large
inline constexpr IntPref SubtitleBack{"SubBack", 0};    // 1: a dark plate behind the subtitles
inline constexpr IntPref MouseFire{"Mouse.Fire", 0};   // the mouse button that fires: 0 left, 1 right, 2 middle
inline constexpr IntPref ToggleHold{"ToggleHold", 0};   // 1: held actions (work free, recharge) toggle on a press
inline constexpr IntPref BrightnessSet{"BrightSet", 0}; // 1: the first start's brightness screen was seen
// Key bindings: the keyboard key of each action, stored as its ash::Key number (KeyBindings.h).
inline constexpr IntPref KeyForward{"Key.Forward", int(ash::Key::W)};
inline constexpr IntPref KeyBack{"Key.Back", int(ash::Key::S)};
inline constexpr IntPref KeyLeft{"Key.Left", int(ash::Key::A)};
inline constexpr IntPref KeyRight{"Key.Right", int(ash::Key::D)};
inline constexpr IntPref KeyInteract{"Key.Interact", int(ash::Key::E)};
inline constexpr IntPref KeyCrouch{"Key.Crouch", int(ash::Key::C)};
inline constexpr IntPref KeyMap{"Key.Map", int(ash::Key::R)};
inline constexpr IntPref KeyDrop{"Key.Drop", int(ash::Key::Space)};
inline constexpr IntPref KeyThrow{"Key.Throw", int(ash::Key::LeftShift)};
inline constexpr IntPref KeyFree{"Key.Free", int(ash::Key::F)};
inline constexpr IntPref KeySpin{"Key.Spin", int(ash::Key::X)};
inline constexpr IntPref KeyScreenshot{"Key.Screenshot", int(ash::Key::F12)};
}  // namespace PrefKeys

}  // namespace ashgrove
