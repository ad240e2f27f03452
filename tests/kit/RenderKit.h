#pragma once
// A runtime with an empty scene and the render module installed, a 1280 x 720 screen and the
// default quality level; helpers to place cameras and meshes.
#include <ash/core/Core.h>
#include <ash/render/Camera.h>
#include <ash/render/MeshHolder.h>
#include <ash/render/MeshDrawer.h>
#include <ash/render/Quality.h>
#include <ash/render/Render.h>
#include <ash/render/Screen.h>

#include <memory>
#include <string>

namespace rtest {

struct RenderWorld {
    ash::Runtime rt;
    ash::Scene* scene = nullptr;

    RenderWorld() {
        ash::render::install(rt);  // the screen and quality start at their defaults with the runtime
        auto s = std::make_unique<ash::Scene>(rt, "t");
        scene = s.get();
        rt.setScene(std::move(s));
    }

    ash::render::Camera& camera(ash::Vec3 pos = ash::Vec3(0), ash::Vec3 eulerDeg = ash::Vec3(0), float fov = 60,
                                float aspect = 16.0f / 9.0f) {
        auto& o = scene->create("Camera");
        o.transform().setPosition(pos);
        o.transform().setRotation(ash::eulerDegrees(eulerDeg));
        auto& c = o.addComponent<ash::render::Camera>();
        c.fieldOfView = fov;
        c.aspect = aspect;
        c.isMain = true;
        return c;
    }

    std::shared_ptr<ash::render::Material> material(const std::string& name) {
        auto m = std::make_shared<ash::render::Material>();
        m->path = name;
        return m;
    }

    ash::render::MeshDrawer& mesh(const std::string& name, const std::string& primitive, ash::Vec3 pos,
                                    std::shared_ptr<ash::render::Material> mat, ash::Vec3 scale = ash::Vec3(1)) {
        auto& o = scene->create(name);
        o.transform().setPosition(pos);
        o.transform().setLocalScale(scale);
        // Through the asset cache, as scene files get them: one mesh shared by every user.
        o.addComponent<ash::render::MeshHolder>().mesh = rt.assets().load<ash::render::Mesh>("primitive:" + primitive);
        auto& r = o.addComponent<ash::render::MeshDrawer>();
        r.materials = {std::move(mat)};
        return r;
    }

    void frame() { rt.frame(1.0f / 60.0f); }
};

}  // namespace rtest
