#include <ash/core/Core.h>
#include <ash/core/Runtime.h>
#include <ash/physics/Physics.h>

namespace ash::physics {

void install(Runtime& rt) {
    registerCoreComponents();
    Registry& r = Registry::global();
    r.add<Collider, Component>("Collider");
    r.add<BoxShape, Collider>("BoxShape");
    r.add<SphereShape, Collider>("SphereShape");
    r.add<CapsuleShape, Collider>("CapsuleShape");
    r.add<MeshShape, Collider>("MeshShape");
    r.add<CharacterMover, Collider>("CharacterMover");
    r.add<PhysicsBody, Component>("PhysicsBody");
    rt.assets().setLoader(CollisionMesh::kAssetKind,
                          [](Assets& assets, const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
                              auto text = assets.readFile(path, &error);
                              if (!text) return nullptr;
                              auto mesh = std::make_shared<CollisionMesh>();
                              std::string why;
                              if (!parseMeshText(*text, mesh->data, why)) {
                                  error = path + ": " + why;
                                  return nullptr;
                              }
                              mesh->path = path;
                              return mesh;
                          });
}

}  // namespace ash::physics
