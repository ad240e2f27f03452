#pragma once
// Options of the ashgrove executable, parsed in main.cpp (see docs/headless.md).
#include <ash/core/Runtime.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ashgrove {

struct AppOptions {
    std::string scene = "Menu";
    bool headless = false;
    std::optional<int> frames;            // stop after N frames (headless: required, default 600)
    float frameTime = 1.0f / 60.0f;       // headless fixed frame time
    bool frameTimeGiven = false;          // --dt was given (it then wins over a recording's)
    std::optional<std::uint64_t> seed;
    std::string inputFile;                // --input
    std::string recordFile;               // --record
    std::string reportFile;               // --report
    std::string screenshotFile;           // --screenshot (windowed: write the last frame as PNG)
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool gles = false;                    // --gles: an OpenGL ES 3.0 context (the phone's renderer)
    bool touch = false;                   // --touch: the mouse acts as one finger, touch widgets shown
    std::optional<int> quality;           // --quality N: overrides the stored quality level
    std::optional<int> renderScale;       // --render-scale N: 0 automatic, 50..100 fixed (overrides the store)
    std::optional<int> frameRate;         // --frame-rate N: 0 uncapped, else frames per second (overrides the store)
    bool strict = false;                  // --strict: a run that logged errors exits with 3
    bool timings = false;                 // --timings: the report gets the machine-dependent "timings"
    std::string dataDir;                  // --data-dir: folder of the preference store
    std::string dataFolder;               // the folder in use: prefs, the log, gamepad mappings (may be empty)
    bool autoplay = false;                // --autoplay: the player bot plays (a demo in the window)
    int autoplayDeaths = 3;               // --autoplay-deaths: the bot gives up after this many deaths
    bool soak = false;                    // --soak: the bot plays round after round (playing, then
                                          // restless random input), changing settings in the menu
};

// Runs the game in a real window until it quits (or options.frames have run), then calls
// `afterLast` with the window's status (2 no window, 5 no screenshot, else 0) and returns what it
// returns. When it is called the first scene is loaded and scripted input/recording are hooked
// into the runtime already; it opens the window, runs rt.frame(real frame time) and presents.
// In a browser it returns 0 before the first frame and `afterLast` runs when the frames end.
// Defined in Windowed.cpp (the platform and render modules).
int runWindowed(ash::Runtime& rt, const AppOptions& options, std::function<int(int)> afterLast);

}  // namespace ashgrove
