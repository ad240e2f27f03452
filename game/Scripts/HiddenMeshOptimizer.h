#pragma once
// Switches off the drawing of meshes that lie wholly outside the camera's view volume and on
// again when they come back into view. One log line per change, not per frame.
#include <ash/core/Core.h>
#include <ash/render/Geometry.h>

#include <vector>

namespace ash::render {
class Camera;
class MeshDrawer;
}  // namespace ash::render

namespace ashgrove {

class HiddenMeshOptimizer : public ash::Behaviour {
    ASH_COMPONENT(HiddenMeshOptimizer, ash::Behaviour)
public:
    ash::Ref<ash::render::Camera> mainCamera;

    int hiddenCount() const { return int(switchedOff.size()); }

protected:
    void onStart() override;
    // After the frame's steps, so the test uses the pose the camera is drawn with.
    void onAfterFrame() override;
    // Switched off, it gives back every mesh it hid: they would stay undrawn for good.
    void onDisabled() override;

private:
    void DetectHiddenMeshes();
    void OptimizeHiddenMeshes();

    struct Watched {
        ash::Ref<ash::render::MeshDrawer> drawer;
        bool fixed = false;            // on a static object: its box is taken once
        ash::render::Bounds box;
    };
    void gather();

    std::vector<Watched> watched;    // every mesh drawer of the scene, gathered again now and then
    std::size_t gatheredObjects = 0; // the scene's object count when gathered
    int framesSinceGather = 0;
    std::vector<ash::render::MeshDrawer*> hiddenMeshes;  // outside the view this frame, drawn until now
    std::vector<ash::render::MeshDrawer*> cameBack;      // ours, back inside the view
    std::vector<ash::Ref<ash::render::MeshDrawer>> switchedOff;  // only these are ever switched on again
};

}  // namespace ashgrove
