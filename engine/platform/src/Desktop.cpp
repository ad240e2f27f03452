#include <ash/platform/Desktop.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>

namespace ash::platform {

std::string missingDisplay() {
    const char* current = SDL_GetCurrentVideoDriver();
    if (!current) return "SDL has no video driver running";
    const std::string_view driver = current;
    if (driver != "offscreen" && driver != "dummy") return {};
    // Asked for by name (tests, screenshots on a server): nothing is missing.
    if (const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER); asked && std::string_view(asked).find(driver) != std::string_view::npos)
        return {};
    return "no display was found (neither DISPLAY nor WAYLAND_DISPLAY leads to one): start the game from a desktop "
           "session, or set SDL_VIDEODRIVER=offscreen to draw without a window";
}

int addControllerMappings(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = path + ": no such file";
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        return -1;
    }
    if (std::size_t(st.st_size) > kMaxMappingFileBytes) {
        error = path + ": larger than " + std::to_string(kMaxMappingFileBytes >> 20) + " MiB";
        return -1;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = path + ": cannot be read";
        return -1;
    }
    text.resize(std::min(text.size(), kMaxMappingFileBytes));
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    const int added = rw ? SDL_GameControllerAddMappingsFromRW(rw, 1) : -1;
    if (added < 0) {
        error = path + ": " + SDL_GetError();
        return -1;
    }
    return added;
}

namespace {

// "$HOME/Pictures" or "/abs/path", as the user-dirs file writes them; anything else is ignored.
std::string expandUserDir(std::string value, const std::string& home) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.starts_with("$HOME")) {
        if (home.empty()) return {};
        value = home + value.substr(5);
    }
    if (!value.starts_with("/")) return {};
    // The home folder itself means "no pictures folder set" in that file.
    if (value == home || value == home + "/") return {};
    return value;
}

}  // namespace

std::string picturesFolder(const EnvLookup& getenv) {
    auto env = [&](const char* name) -> std::string {
        const char* v = getenv(name);
        return v ? v : "";
    };
    const std::string home = env("HOME");
    if (auto v = expandUserDir(env("XDG_PICTURES_DIR"), home); !v.empty()) return v;
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        std::string line;
        for (int n = 0; n < 200 && std::getline(in, line); ++n) {
            constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
            if (!line.starts_with(kKey)) continue;
            if (auto v = expandUserDir(line.substr(kKey.size()), home); !v.empty()) return v;
        }
    }
    return home.empty() ? std::string() : home + "/Pictures";
}

std::string picturesFolder() {
    return picturesFolder([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

}  // namespace ash::platform
