#pragma once
// One run of the game: options applied to a runtime, the scene loaded, frames run, and the
// record and report written at the end. Shared by main() and the end-to-end tests.
#include "AppOptions.h"

#include "Bot/PlayerBot.h"

#include <ash/input/InputScript.h>
#include <ash/log/Log.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ashgrove {

class Run {
public:
    // Applies the options (seed, input script, recorder) and loads the first scene.
    // ok() is false with message() set when the input file or the scene cannot be read.
    // `earlier` holds what was logged before the run began (opening the preference store): it
    // counts for --strict and heads the report's log.
    Run(ash::Runtime& rt, AppOptions options, std::vector<ash::log::Entry> earlier = {});
    ~Run();

    bool ok() const { return ok_; }
    const std::string& message() const { return message_; }
    const AppOptions& options() const { return options_; }
    ash::Runtime& runtime() { return rt_; }

    // Runs headless frames with the fixed frame time until options.frames or a quit request.
    void runHeadless();
    int framesRun() const { return frames_; }
    int errorCount() const;
    void countFrame() { ++frames_; }
    // The player bot of an --autoplay run (none otherwise).
    const PlayerBot* bot() const { return bot_.get(); }
    // Writes the record and the report files asked for; false with message() set on failure.
    bool finish();

private:
    ash::Runtime& rt_;
    AppOptions options_;
    std::vector<ash::log::Entry> earlier_;
    ash::log::Capture capture_;
    std::unique_ptr<ash::InputScriptPlayer> player_;
    std::unique_ptr<ash::InputRecorder> recorder_;
    std::unique_ptr<PlayerBot> bot_;
    int demoRounds_ = 0;
    std::vector<std::string> rounds_;             // summaries of the bot's finished rounds (soak)
    std::vector<std::pair<double, long>> memory_;  // (game minutes, resident KiB), soak only
    double clock_ = 0, nextSample_ = 0;
    double roundStart_ = 0;  // clock_ when the bot's round began
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    void newRound(ash::Runtime& rt);
    void sampleMemory();
    bool ok_ = true;
    std::string message_;
    int frames_ = 0;
};

}  // namespace ashgrove
