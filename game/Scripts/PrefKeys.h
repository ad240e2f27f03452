#pragma once
// The keys of the preference store, their types and the default every reader names.
// On/off settings are stored as 1 or 0 and are on only when they equal 1.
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
inline constexpr IntPref Diff{"Diff", 2};              // 1 Easy, 2 Normal, 3 Hard, 4 Extreme
inline constexpr FloatPref Sen{"Sen", 3.5f};           // look sensitivity
}  // namespace PrefKeys

}  // namespace ashgrove
