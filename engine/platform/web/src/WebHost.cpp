// Browser build: the assets are the packed file system's, the settings folder is the one the
// page backs with browser storage, and the device is touch when its main pointer is coarse.
#include <ash/platform/Host.h>
#include <ash/platform/WebPage.h>

#include <emscripten.h>

namespace ash::platform {

PlatformInfo hostInfo() {
    PlatformInfo info;
    info.assetRoot = web::kAssetRoot;
    info.dataFolder = web::kDataFolder;
    info.touch = EM_ASM_INT({ return typeof matchMedia == 'function' && matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
    return info;
}

}  // namespace ash::platform
