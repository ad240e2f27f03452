// Assets are read through the one bounded reader: a link to a device, a folder or a file past the
// limit is refused by name, and a loader sees the refusal, never a partial buffer.
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/scene/SceneFile.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace ash {
namespace {

namespace fs = std::filesystem;

TEST(AssetRead, WhatIsNotASmallRegularFileIsRefusedByName) {
    log::setEcho(false);
    const fs::path root = fs::temp_directory_path() / ("ash-assetread-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    std::ofstream(root / "ok.txt") << "fine";
    fs::create_symlink("/dev/zero", root / "zero.png");
    fs::create_directory(root / "folder.json");
    ASSERT_EQ(::mkfifo((root / "fifo.json").c_str(), 0600), 0);
    std::ofstream(root / "big.bin") << std::string(2000, 'x');
    fs::create_symlink("/dev/zero", root / "scenes" / "Zero.json");
    Runtime rt;
    rt.assets().setRoot(root.string());
    const struct {
        const char* path;
        std::size_t limit;
        bool read;
        const char* said;
    } cases[] = {
        {"ok.txt", Assets::kMaxFileBytes, true, ""},
        {"zero.png", Assets::kMaxFileBytes, false, "not a regular file"},
        {"folder.json", Assets::kMaxFileBytes, false, "not a regular file"},
        {"fifo.json", Assets::kMaxFileBytes, false, "not a regular file"},
        {"big.bin", 1000, false, "larger than the limit of 1000 bytes"},
        {"../ok.txt", Assets::kMaxFileBytes, false, "refused asset path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        auto bytes = rt.assets().readFile(c.path, &error, c.limit);
        EXPECT_EQ(bytes.has_value(), c.read);
        if (!c.read) {
            EXPECT_NE(error.find(c.said), std::string::npos) << error;
            EXPECT_NE(error.find(fs::path(c.path).filename().string()), std::string::npos) << error;
        }
    }
    // A scene file that is a device is a scene that cannot be read, at once.
    scene::install(rt);
    EXPECT_FALSE(rt.loadSceneNow("Zero"));
    EXPECT_NE(rt.lastLoadError().find("not a regular file"), std::string::npos) << rt.lastLoadError();
    fs::remove_all(root);
}

}  // namespace
}  // namespace ash
