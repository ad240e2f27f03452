#include <ash/platform/Host.h>

#include <SDL.h>

namespace ash::platform {

PlatformInfo hostInfo() {
    PlatformInfo info;
    info.assetRoot = Assets::searchRoot();
    info.dataFolder = Prefs::defaultFolder();
    // The system's own list (a phone's or a desktop's settings); works before SDL_Init.
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = list; l->language; ++l)
            info.languages.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
        SDL_free(list);
    }
    return info;
}

}  // namespace ash::platform
