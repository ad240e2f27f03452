/*
 * Sets audio up on a runtime: registers the source and listener components, installs the clip
 * loader and adds the audio system. The short form chooses the backend from the environment, then
 * calls the full one.
 */
#include <ash/audio/Audio.h>
#include <ash/core/Core.h>

#include <cstdlib>
#include <string_view>

namespace ash::audio {

void install(Runtime& rt) {
    AudioOptions o;
    // Unset or with another value, the default choice of AudioOptions stands.
    if (const char* env = std::getenv("ASHGROVE_AUDIO")) {
        std::string_view v(env);
        if (v == "silent") o.backend = BackendChoice::Silent;
        else if (v == "openal") o.backend = BackendChoice::OpenAL;
    }
    install(rt, o);
}

void install(Runtime& rt, const AudioOptions& options) {
    registerCoreComponents();
    Registry::global().add<AudioSource>();
    Registry::global().add<AudioListener>();
    rt.assets().setLoader(AudioClip::kAssetKind,
                          [](Assets& assets, const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
                              auto bytes = assets.readFile(path, &error);
                              if (!bytes) return nullptr;
                              // The view points into bytes and is valid only until this loader
                              // returns.
                              std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                                                 bytes->size());
                              return AudioClip::decode(view, path, error);
                          });
    // Installing again keeps the existing system, and the new options are then ignored.
    if (!rt.findService<AudioSystem>()) rt.addService<AudioSystem>(options);
}

}  // namespace ash::audio
