#pragma once
// The browser page around the game (browser build only; web/pre.js is its other half).
// The page mounts browser storage (IndexedDB) at kDataFolder and reads it back before main();
// this side writes it back when the settings file changes and when the page is hidden.
#include <ash/core/Runtime.h>

#include <functional>
#include <string_view>

namespace ash::platform::web {

inline constexpr const char* kDataFolder = "/data";
inline constexpr const char* kAssetRoot = "/assets";

// The highest device pixel ratio the canvas is drawn at: a phone at ratio 3 would draw nine
// times the pixels of ratio 1. Whole numbers 1..4; absent means kDefaultMaxPixelRatio.
inline constexpr std::string_view kMaxPixelRatioKey = "MaxPixelRatio";
inline constexpr int kDefaultMaxPixelRatio = 2;
// $ASHGROVE_MAX_PIXEL_RATIO, else the stored value; out of range or absent gives the default.
int maxPixelRatio(const Prefs& prefs);

// Before the window opens: caps the pixel ratio, starts syncing the settings, and calls
// `onHidden` when the page is hidden or left (before the settings are stored).
void attachPage(Runtime& rt, std::function<void()> onHidden);

// Saves unsaved settings and writes the settings folder to browser storage now.
void storeSettings(Runtime& rt);

// The game is over (the player quit, or the frames asked for have run): the page says so.
void gameEnded(int status);

}  // namespace ash::platform::web
