#pragma once
// Scratch folders for tests that write files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace ash::test {

// Hands back `d`, which is removed with everything in it when the test program exits, so runs
// leave nothing behind in the system's temporary folder.
inline std::filesystem::path removedAtExit(std::filesystem::path d) {
    struct Folders {
        std::vector<std::filesystem::path> all;
        ~Folders() {
            for (const auto& f : all) {
                std::error_code ec;
                std::filesystem::remove_all(f, ec);
            }
        }
    };
    static Folders folders;
    for (const auto& f : folders.all)
        if (f == d) return d;
    folders.all.push_back(d);
    return d;
}

// A fresh, empty folder of the test's own under the system's temporary folder, named by the
// process and a label so that tests running side by side never share one; gone at exit.
inline std::filesystem::path scratchDir(const std::string& label) {
    const auto d = std::filesystem::temp_directory_path() / ("ash-" + label + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return removedAtExit(d);
}

// A fixture with a folder of each test's own, made by mkdtemp (no other process can have taken
// the name) and removed with everything in it when the test ends.
class ScratchFolderTest : public ::testing::Test {
protected:
    explicit ScratchFolderTest(std::string label) : label_(std::move(label)) {}
    void SetUp() override {
        std::string tmpl = (std::filesystem::path(::testing::TempDir()) / (label_ + "-XXXXXX")).string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    static void put(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static std::string get(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir;

private:
    std::string label_;
};

}  // namespace ash::test
