#include "Run.h"
#include "StopSignal.h"

#include <ash/files/Files.h>
#include <ash/nav/NavMesh.h>
#include <ash/render/Render.h>
#include <ash/render/RenderScale.h>
#include <ash/render/Screen.h>
#include <ash/scene/SceneFile.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace ashgrove {

namespace {
constexpr double kSoakRoundSeconds = 20 * 60;
// The report's log lines: the house writes a few thousand an hour, and a game left running (or a
// soak) must not keep them all. Later lines are only counted (errors still fail --strict).
constexpr std::size_t kKeptLogLines = 10000;
}

Run::Run(ash::Runtime& rt, AppOptions options, std::vector<ash::log::Entry> earlier)
    : rt_(rt), options_(std::move(options)), earlier_(std::move(earlier)), capture_(kKeptLogLines) {
    std::uint64_t seed = options_.seed.value_or(
        options_.headless ? 1 : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    rt_.random().reseed(seed);

    if (!options_.inputFile.empty()) {
        // A pipe is fine here (a script made on the fly); a device or a folder is not, and nothing
        // reads past the limit (a pipe from /dev/zero would otherwise fill memory).
        std::string readError;
        auto bytes = ash::files::readLimited(options_.inputFile, readError,
                                             {.limit = ash::InputScript::kMaxFileBytes, .allowPipe = true});
        if (!bytes) {
            ok_ = false;
            message_ = "input file: " + readError;
            return;
        }
        const std::string& text = *bytes;
        std::string err;
        auto script = ash::InputScript::parse(text, err);
        if (!script) {
            ok_ = false;
            message_ = options_.inputFile + ": " + err;
            return;
        }
        // A recorded run replays at the frame time it was recorded with, unless told otherwise.
        if (script->frameTime && !options_.frameTimeGiven) options_.frameTime = *script->frameTime;
        player_ = std::make_unique<ash::InputScriptPlayer>(std::move(*script));
    }
    if (!options_.recordFile.empty()) {
        recorder_ = std::make_unique<ash::InputRecorder>();
        recorder_->setFrameTime(options_.frameTime);
        recorder_->attach(rt_.input());
    }
    if (options_.soak) options_.autoplay = true;
    if (options_.autoplay) newRound(rt_);
    if (player_ || recorder_ || bot_) {
        rt_.setInputFeeder([this](ash::Runtime& r) {
            // Events belong to the frame that starts at this time.
            double start = r.time().unscaledNow() - r.time().unscaledDelta();
            if (recorder_) {
                recorder_->setTime(start);
                // A window's frames vary: keep each one so that a headless replay runs the same frames.
                if (!options_.headless) recorder_->addFrame(r.time().unscaledDelta());
            }
            if (player_) player_->feed(r.input(), start);
            if (bot_) {
                clock_ += r.time().unscaledDelta();
                if (options_.soak && clock_ >= nextSample_) sampleMemory();
                // A soak's round that has not ended in twenty game minutes (the bot stuck, or
                // enemies switched off by the menu's fiddling and no way out found) goes back to
                // the menu, so that hours of soak keep changing scenes and settings.
                if (options_.soak && clock_ - roundStart_ > kSoakRoundSeconds) bot_->leave();
                bot_->feed(r);
                if (bot_->finished()) {
                    // A plain headless run is over. A soak, and the demo in the window, start a
                    // new round once the game is back at the menu.
                    if (options_.headless && !options_.soak)
                        r.requestQuit();
                    else if (r.scene().name() == "Menu") {
                        if (options_.soak) rounds_.push_back(bot_->summaryJson());
                        newRound(r);
                    }
                }
            }
        });
    }
    // A headless run lays its canvases out for the size it was given, as the window would.
    if (options_.headless) ash::render::Screen::setSize(options_.width, options_.height);
    if (!rt_.loadSceneNow(options_.scene)) {
        ok_ = false;
        message_ = "cannot load scene \"" + options_.scene + "\": " + rt_.lastLoadError();
    }
}

Run::~Run() { rt_.setInputFeeder(nullptr); }

void Run::newRound(ash::Runtime& rt) {
    // The bot's own seed follows the run's, so a soak replays; the game's random source is untouched.
    const int round = demoRounds_++;
    roundStart_ = clock_;
    const bool restless = options_.soak && round % 2 == 1;
    bot_ = std::make_unique<PlayerBot>(rt.random().seed() + std::uint64_t(round),
                                       restless ? PlayerBot::Mode::Monkey : PlayerBot::Mode::Play);
    bot_->maxDeaths = options_.autoplayDeaths;
    bot_->fiddleSettings = options_.soak;
}

void Run::sampleMemory() {
    // Resident memory from the kernel's page counts (Linux); nothing elsewhere.
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    memory_.emplace_back(clock_ / 60.0, resident * (sysconf(_SC_PAGESIZE) / 1024));
    nextSample_ = clock_ + 60;
}

void Run::runHeadless() {
    // A recording of a windowed run replays its own frame times, and by default all of its frames.
    static const std::vector<float> none;
    const std::vector<float>& recorded = player_ ? player_->script().frameTimes : none;
    int limit = options_.frames.value_or(recorded.empty() ? 600 : int(recorded.size()));
    while (frames_ < limit && !rt_.quitRequested() && !stopRequested()) {
        float dt = std::size_t(frames_) < recorded.size() ? recorded[std::size_t(frames_)] : options_.frameTime;
        rt_.frame(dt);
        ++frames_;
    }
}

int Run::errorCount() const {
    int n = capture_.count(ash::log::Level::Error);
    for (const auto& e : earlier_) n += e.level == ash::log::Level::Error ? 1 : 0;
    return n;
}

bool Run::finish() {
    bool good = true;
    if (recorder_) {
        std::string err;
        if (!recorder_->save(options_.recordFile, err)) {
            message_ = err;
            good = false;
        }
    }
    if (!options_.reportFile.empty()) {
        std::vector<ash::log::Entry> lines = earlier_;
        lines.insert(lines.end(), capture_.entries().begin(), capture_.entries().end());
        if (capture_.dropped() > 0)
            lines.push_back({ash::log::Level::Info,
                             std::to_string(capture_.dropped()) + " more log lines were not kept"});
        std::string text = ash::scene::report(rt_.scene(), lines);
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_discarded() && j.is_object()) {
            // The picture's scale: the setting, the frame rate held, the scale in force and the
            // lowest it went (a headless run draws nothing and reports no frame times, so its
            // figures are the same on every machine).
            using ash::render::RenderScale;
            nlohmann::json render = {{"renderScale", RenderScale::inForce()},
                                     {"lowestRenderScale", RenderScale::lowest()},
                                     {"renderScaleSetting", RenderScale::setting()},
                                     {"frameRate", RenderScale::frameRate()},
                                     {"framesTimed", RenderScale::framesReported()}};
            if (auto* r = rt_.findService<ash::render::Renderer>(); r && r->drawsPictures()) {
                render["targetWidth"] = r->stats().targetWidth;
                render["targetHeight"] = r->stats().targetHeight;
            }
            j["render"] = render;
            if (bot_) {
                // The bot's summary joins the report as "autoplay".
                j["autoplay"] = nlohmann::json::parse(bot_->summaryJson());
                if (options_.soak) {
                    nlohmann::json rounds = nlohmann::json::array();
                    for (const auto& r : rounds_) rounds.push_back(nlohmann::json::parse(r));
                    j["soak"]["rounds"] = rounds;
                }
            }
            // What differs from machine to machine stays out unless asked for: the same seed and
            // input give the same report, byte for byte.
            if (options_.timings) {
                nlohmann::json t;
                t["wallSeconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
                t["navigationMilliseconds"] = rt_.scene().service<ash::NavMesh>().lastBakeMilliseconds();
                if (options_.soak) {
                    nlohmann::json mem = nlohmann::json::array();
                    for (auto [minute, kib] : memory_) mem.push_back({minute, kib});
                    t["residentKiB"] = mem;
                }
                j["timings"] = t;
            }
            text = j.dump(2);
        }
        // Whole or not at all: a full disk or a kill leaves the old report as it was.
        std::string err;
        if (!ash::files::writeReplacing(options_.reportFile, text + "\n", err)) {
            message_ = err;
            good = false;
        }
    }
    return good;
}

}  // namespace ashgrove
