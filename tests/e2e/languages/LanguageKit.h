#pragma once
// The real scenes in a runtime of their own, with a preference file that outlives it (so a
// "restart" is a second Game on the same folder), and English restored when a test ends.
#include "Modules.h"
#include "SceneKit.h"
#include "ScratchDir.h"

#include <ash/audio/Mixer.h>
#include <ash/core/Core.h>
#include <ash/i18n/Translation.h>
#include <ash/log/Log.h>
#include <ash/render/Quality.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <memory>
#include <string>

namespace langtest {

namespace fs = std::filesystem;

inline fs::path folder(const std::string& name, bool fresh = true) {
    fs::path d = ash::test::removedAtExit(fs::temp_directory_path() / ("ashgrove-lang-" + std::to_string(::getpid()))) / name;
    if (fresh) fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Sets environment variables for one test and puts the old values back.
class Env {
public:
    void set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Env() {
        for (auto& [name, old] : saved_) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

struct Game : testkit::SceneRun {
    fs::path dir;

    // `systemLanguages`: what the platform says the player speaks ("de-DE").
    explicit Game(fs::path folder, std::vector<std::string> systemLanguages = {}, bool touch = false)
        : dir(std::move(folder)) {
        ash::log::setEcho(false);
        rtp = std::make_unique<ash::Runtime>(std::make_unique<ash::Prefs>((dir / "prefs.json").string()));
        rt().platform().touch = touch;
        rt().platform().languages = std::move(systemLanguages);
        ash::audio::Mixer::reset();
        ashgrove::installModules(rt());
    }
    ~Game() {
        ash::audio::Mixer::reset();
        ash::render::Quality::set(ash::render::Quality::kDefault, true);
        ash::i18n::use(nullptr, {});
    }
};

}  // namespace langtest
