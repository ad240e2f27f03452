#include <ash/anim/Anim.h>
#include <ash/core/Core.h>

namespace ash::anim {

void install(Runtime& rt) {
    registerCoreComponents();
    Registry::global().add<AnimationPlayer>();
    rt.assets().setLoader(AnimationClip::kAssetKind,
                          [](Assets& assets, const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
                              auto text = assets.readFile(path, &error);
                              if (!text) return nullptr;
                              return AnimationClip::fromJson(*text, path, error);
                          });
}

}  // namespace ash::anim
