#include <ash/core/Core.h>
#include <ash/core/Runtime.h>
#include <ash/physics/Physics.h>

namespace ash::physics {

void install(Runtime& rt) {
    registerCoreComponents();
    Registry& r = Registry::global();
    r.add<Collider>();
    r.add<BoxShape>();
    r.add<SphereShape>();
    r.add<CapsuleShape>();
    r.add<MeshShape>();
    r.add<CharacterMover>();
    r.add<PhysicsBody>();
    r.add<Joint>();
    r.add<HingeJoint>();
    r.add<ConeTwistJoint>();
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
