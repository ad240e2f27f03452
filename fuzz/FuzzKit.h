#pragma once
// Shared by the fuzz targets: a scratch folder for readers that take files, and quiet logs.
#include <ash/log/Log.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace ash::fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One folder per process, removed at exit (by its holder's destructor: a handler registered while
// the folder's path was being made would run after that path is gone); its files are rewritten
// for every input.
inline const std::filesystem::path& scratch() {
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder{[] {
        log::setEcho(false);
        auto d = std::filesystem::temp_directory_path() / ("ashgrove-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }()};
    return folder.path;
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// Quiet logs, set once before the first input.
inline bool quiet() {
    static const bool done = (log::setEcho(false), true);
    return done;
}

}  // namespace ash::fuzz
