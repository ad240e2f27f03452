// What the desktop platform layer reports before start-up: the asset root and the data folder.
#include <ash/platform/Host.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for the test's length, putting the old value back after.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Host, AssetRootAndDataFolderFollowTheEnvironment) {
    EnvVar assets("ASHGROVE_ASSETS", "/opt/ashgrove-test/assets");
    EnvVar data("ASHGROVE_DATA_DIR", "/tmp/ashgrove-test-data");
    const ash::PlatformInfo info = ash::platform::hostInfo();
    EXPECT_EQ(info.assetRoot, "/opt/ashgrove-test/assets");
    EXPECT_EQ(info.dataFolder, "/tmp/ashgrove-test-data");
    EXPECT_FALSE(info.touch);
}

TEST(Host, WithoutOverridesTheSettingsGoUnderTheUsersDataHome) {
    EnvVar data("ASHGROVE_DATA_DIR", nullptr);
    EnvVar xdg("XDG_DATA_HOME", "/home/someone/.data");
    EXPECT_EQ(ash::platform::hostInfo().dataFolder, "/home/someone/.data/ashgrove");
    EnvVar assets("ASHGROVE_ASSETS", nullptr);
    // From the build tree the source tree's assets are found (the test's executable sits inside it).
    EXPECT_FALSE(ash::platform::hostInfo().assetRoot.empty());
}

}  // namespace
