#pragma once
// Shared by the fuzz targets: a scratch folder for readers that take files, and quiet logs.
#include <ash/log/Log.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace ash::fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One folder per process, removed at exit; its files are rewritten for every input.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        log::setEcho(false);
        auto d = std::filesystem::temp_directory_path() / ("ashgrove-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch(), ec);
        });
        return d;
    }();
    return dir;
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
