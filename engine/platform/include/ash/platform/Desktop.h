#pragma once
// What a desktop player's system offers around the window: whether there is a display at all,
// the community gamepad mappings, and the folder screenshots go to.
#include <functional>
#include <string>

namespace ash::platform {

// After SDL's video start: a message when SDL fell back to a window-less driver (offscreen,
// dummy) that nobody asked for with SDL_VIDEODRIVER, i.e. there is no display to open a window
// on. Empty when the driver in use has a display or was asked for.
std::string missingDisplay();

// Adds the gamepad mappings of a text file in SDL's mapping format (gamecontrollerdb.txt).
// Returns how many were added; -1 with `error` set when the file is missing, not a regular
// file, larger than kMaxMappingFileBytes or not understood. Needs SDL's gamepad subsystem.
inline constexpr std::size_t kMaxMappingFileBytes = 4u << 20;
int addControllerMappings(const std::string& path, std::string& error);

// The player's pictures folder: XDG_PICTURES_DIR from the environment or from the user-dirs
// file ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else ~/Pictures.
// Empty when not even a home folder is known. `getenv` is the environment (tests pass their own).
using EnvLookup = std::function<const char*(const char*)>;
std::string picturesFolder(const EnvLookup& getenv);
std::string picturesFolder();

}  // namespace ash::platform
