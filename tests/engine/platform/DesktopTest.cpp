// The desktop's surroundings: where pictures go, and the community gamepad mapping file.
#include <ash/platform/Desktop.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "ScratchDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(PicturesFolder, FromTheEnvironmentTheUserDirsFileOrHome) {
    const fs::path cfg = ash::test::scratchDir("desktop-cfg");
    std::ofstream(cfg / "user-dirs.dirs") << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                             "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const fs::path homeOnly = ash::test::scratchDir("desktop-homeonly");
    std::ofstream(homeOnly / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/\"\n";  // "not set" in that file
    struct Case {
        std::map<std::string, std::string> env;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{{"HOME", "/home/p"}, {"XDG_PICTURES_DIR", "/data/pics"}}, "/data/pics"},
        {{{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", cfg.string()}}, "/home/p/Bilder"},
        {{{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", homeOnly.string()}}, "/home/p/Pictures"},
        {{{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/nonexistent"}}, "/home/p/Pictures"},
        {{{"HOME", "/home/p"}, {"XDG_PICTURES_DIR", "relative/pics"}, {"XDG_CONFIG_HOME", "/nonexistent"}}, "/home/p/Pictures"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        auto lookup = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(ash::platform::picturesFolder(lookup), c.expected) << c.expected;
    }
}

class ControllerMappings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
};

TEST_F(ControllerMappings, AFileOfMappingsIsAddedAndBadPlacesAreRefused) {
    const fs::path d = ash::test::scratchDir("desktop-pads");
    const char* guid = "03000000aabb00000000000000000000";
    std::ofstream(d / "gamecontrollerdb.txt")
        << "# a community file\n"
        << guid << ",Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n";
    std::string error;
    EXPECT_EQ(ash::platform::addControllerMappings((d / "gamecontrollerdb.txt").string(), error), 1) << error;
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Test Pad"), std::string::npos);
    SDL_free(mapping);

    ASSERT_EQ(::mkfifo((d / "fifo.txt").c_str(), 0600), 0);
    {
        std::ofstream big(d / "big.txt");
        big << std::string(ash::platform::kMaxMappingFileBytes + 1, '#');
    }
    for (const char* name : {"missing.txt", "fifo.txt", "big.txt"}) {
        error.clear();
        EXPECT_EQ(ash::platform::addControllerMappings((d / name).string(), error), -1) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

}  // namespace
