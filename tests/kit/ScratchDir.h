#pragma once
// A fresh, empty folder of the test's own under the system's temporary folder, named by the
// process and a label so that tests running side by side never share one.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace ash::test {

inline std::filesystem::path scratchDir(const std::string& label) {
    const auto d = std::filesystem::temp_directory_path() / ("ash-" + label + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

}  // namespace ash::test
