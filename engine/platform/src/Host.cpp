#include <ash/platform/Host.h>

namespace ash::platform {

PlatformInfo hostInfo() {
    PlatformInfo info;
    info.assetRoot = Assets::searchRoot();
    info.dataFolder = Prefs::defaultFolder();
    return info;
}

}  // namespace ash::platform
