// ashgrove: the game. Without options it opens a window on the main menu; --headless runs
// frames without a window for tests, scripted runs and bug reports (docs/headless.md).
#include "AppOptions.h"
#include "Modules.h"
#include "Run.h"
#include "StopSignal.h"
#ifdef __EMSCRIPTEN__
#include "WebHooks.h"
#endif

#include <ash/log/Log.h>
#include <ash/platform/Host.h>
#include <ash/scene/SceneFile.h>

#include <Scripts/PrefKeys.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

using namespace ashgrove;

namespace {

// A browser runs the frames after main() has returned: what they use lives on past it there.
#ifdef __EMSCRIPTEN__
#define ASH_OUTLIVES_MAIN static
#else
#define ASH_OUTLIVES_MAIN
#endif

int run(int argc, char** argv) {
    // Named, not argv[0]: the help (and the man page made from it) reads the same however it was started.
    CLI::App cli{"Ashgrove: a first-person horror escape game.", "ashgrove"};
    ASH_OUTLIVES_MAIN AppOptions o;
    bool listKinds = false;
    // An empty value is never "not given": `--report ""` would run and write nothing, and a
    // windowed `--data-dir ""` wrote into the player's real preference folder.
    const CLI::Validator nonEmpty([](std::string& text) { return text.empty() ? std::string("must not be empty") : std::string(); },
                                  "NONEMPTY");
    // CLI11 reads "-1" into an unsigned as 2^64-1 and "" as 0: digits only, and they must fit.
    const CLI::Validator seedNumber(
        [](std::string& text) {
            std::uint64_t v = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
            return digits && ec == std::errc() && end == text.data() + text.size()
                       ? std::string()
                       : "not a whole number from 0 to 18446744073709551615: \"" + text + "\"";
        },
        "SEED");
    cli.set_version_flag("--version", std::string("ashgrove ") + ASHGROVE_VERSION);
    cli.add_option("--scene", o.scene, "Scene to start in")->capture_default_str()->check(nonEmpty);
    cli.add_flag("--headless", o.headless, "Run without a window (needs --frames or runs 600)");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::Range(1, 100000000));
    // A range check alone lets "nan" through (it compares false both ways).
    const CLI::Validator finite(
        [](std::string& text) {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            return end != text.c_str() && *end == 0 && std::isfinite(v) ? std::string() : "not a finite number: " + text;
        },
        "FINITE");
    auto* dt = cli.add_option("--dt", o.frameTime, "Frame time in seconds (headless; windowed: fixed steps)")->check(finite)->check(CLI::Range(0.001f, 0.25f));
    std::string seedText;
    auto* seedOpt = cli.add_option("--seed", seedText, "Seed of the random source (a run replays exactly)")->check(seedNumber);
    // An unreadable input file is the run's failure (exit 2), not a bad option.
    cli.add_option("--input", o.inputFile, "Play timed input from this file (docs/input-scripts.md)")->check(nonEmpty);
    cli.add_option("--record", o.recordFile, "Write the run's input to this file, in the same format")->check(nonEmpty);
    cli.add_option("--report", o.reportFile, "Write the scene's state and the log as JSON at the end")->check(nonEmpty);
    cli.add_option("--screenshot", o.screenshotFile, "Windowed: write the last frame as PNG")->check(nonEmpty);
    cli.add_option("--width", o.width, "Window width")->check(CLI::Range(160, 8192));
    cli.add_option("--height", o.height, "Window height")->check(CLI::Range(120, 8192));
    cli.add_flag("--fullscreen", o.fullscreen, "Fullscreen window");
    cli.add_flag("--gles", o.gles, "Windowed: draw through an OpenGL ES 3.0 context, as phones do");
    cli.add_flag("--touch", o.touch, "Touch mode: the mouse acts as one finger");
    cli.add_option("--quality", o.quality, "Quality level for this run")->check(CLI::Range(0, 15));
    cli.add_option("--render-scale", o.renderScale, "Windowed: 3D picture scale, 0 automatic or 50-100 %")
        ->check(CLI::IsMember({0}) | CLI::Range(50, 100));
    cli.add_option("--frame-rate", o.frameRate, "Windowed: frames per second held, 0 uncapped")
        ->check(CLI::IsMember({0}) | CLI::Range(10, 1000));
    cli.add_option("--data-dir", o.dataDir, "Folder of the preference store (headless default: none, in memory)")->check(nonEmpty);
    cli.add_flag("--strict", o.strict, "Exit with 3 when the run logged errors");
    cli.add_flag("--timings", o.timings,
                 "Add \"timings\" to the report: wall time, navigation mesh times, resident memory (differ by machine)");
    cli.add_flag("--autoplay", o.autoplay, "The player bot plays from the menu to the exit; headless runs end when it is done");
    cli.add_flag("--soak", o.soak, "With --autoplay: round after round until --frames, memory sampled each minute");
    cli.add_option("--autoplay-deaths", o.autoplayDeaths, "Deaths after which the bot gives up")->check(CLI::Range(1, 1000));
    std::string logLevel;
    auto* logLevelOpt = cli.add_option("--log-level", logLevel, "Least severe messages shown and kept: error, warning, info or debug (default: the stored LogLevel, else info)")
                            ->check(CLI::IsMember({"error", "warning", "info", "debug"}));
    cli.add_flag("--list-components", listKinds, "Print every component kind with its fields and defaults");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help prints and exits 0; every bad option exits 1.
        return cli.exit(e) == 0 ? 0 : 1;
    }
    o.frameTimeGiven = dt->count() > 0;
    if (seedOpt->count() > 0) o.seed = std::stoull(seedText);
    // An option that would do nothing in this mode is refused, not silently dropped.
    const auto given = [&](const char* name) { return cli.get_option(name)->count() > 0; };
    const char* const windowOnly[] = {"--screenshot", "--width",  "--height",      "--fullscreen",
                                      "--gles",       "--quality", "--render-scale", "--frame-rate"};
    for (const char* name : windowOnly)
        if (o.headless && given(name)) {
            std::fprintf(stderr, "ashgrove: %s needs a window; it does nothing with --headless\n", name);
            return 1;
        }
    if (o.timings && o.reportFile.empty()) {
        std::fprintf(stderr, "ashgrove: --timings goes into the report; give --report too\n");
        return 1;
    }
    if (given("--autoplay-deaths") && !o.autoplay && !o.soak) {
        std::fprintf(stderr, "ashgrove: --autoplay-deaths needs --autoplay or --soak\n");
        return 1;
    }

    // Headless runs leave the player's settings alone unless a folder is named. What opening the
    // store logs (a damaged file) belongs to the run: its report and --strict see it.
    // Where the files and settings are comes from the platform layer.
    ash::PlatformInfo host = ash::platform::hostInfo();
    host.touch = host.touch || o.touch;
    if (!o.dataDir.empty()) host.dataFolder = o.dataDir;
    std::unique_ptr<ash::Prefs> prefs;
    std::vector<ash::log::Entry> startupLog;
    // The run's log in the data folder, for a player who reports a fault (headless runs keep
    // none unless a folder is named).
    ASH_OUTLIVES_MAIN std::unique_ptr<ash::log::FileLog> fileLog;
    const std::string folder = !o.dataDir.empty() ? o.dataDir : o.headless ? std::string() : host.dataFolder;
    o.dataFolder = folder;
    {
        ash::log::Capture opening;
        if (!folder.empty()) prefs = std::make_unique<ash::Prefs>(folder + "/prefs.json");
        // The level comes before the log file, so the file holds what the player chose.
        if (logLevelOpt->count() > 0)
            ash::log::setLevel(*ash::log::levelFromName(logLevel));
        else if (prefs)
            ash::log::setLevel(ash::log::Level(std::clamp(PrefKeys::LogLevel.read(*prefs), 0, ash::log::kLevelCount - 1)));
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            fileLog = std::make_unique<ash::log::FileLog>(folder + "/ashgrove.log");
        }
        startupLog = opening.entries();
    }
    ASH_OUTLIVES_MAIN ash::Runtime rt(std::move(prefs));
    rt.platform() = host;
    rt.assets().setRoot(host.assetRoot);
    installModules(rt, o.headless);
    if (listKinds) {
        std::cout << ash::scene::describeKinds() << "\n";
        return 0;
    }

    // Before the run starts: reading an input pipe nobody writes to can then be ended too.
    installStopSignals();
    ASH_OUTLIVES_MAIN Run run(rt, o, std::move(startupLog));
    if (!run.ok()) {
        std::fprintf(stderr, "ashgrove: %s\n", run.message().c_str());
        return 2;
    }
    // After the last frame (for a browser: when the page's frames end, long after main()).
    auto end = [&](int status) {
        // Whatever was set in this run (the pause screen's sensitivity, say) survives closing the
        // window or being asked to stop. A store nobody changed is left as it is on disk (a damaged
        // file stays for whoever wants to look at it).
        // A store that could not be written is a write failure like the report's (its error is
        // in the log, and so in the report).
        const bool storeLost = rt.prefs().hasUnsavedChanges() && !rt.prefs().save();
        if (!run.finish()) {
            std::fprintf(stderr, "ashgrove: %s\n", run.message().c_str());
            if (status == 0) status = 4;
        }
        if (storeLost) {
            std::fprintf(stderr, "ashgrove: the settings of this run could not be written to %s\n", rt.prefs().file().c_str());
            if (status == 0) status = 4;
        }
        if (status == 0 && o.strict && run.errorCount() > 0) status = 3;
#ifdef __EMSCRIPTEN__
        endOfWebGame(rt, status);
#endif
        return status;
    };
    if (o.headless) {
        run.runHeadless();
        return end(0);
    }
    return runWindowed(rt, run.options(), end);
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing is meant to escape; if something does, say what instead of aborting (exit 5).
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ashgrove: internal error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "ashgrove: internal error\n");
    }
    return 5;
}

