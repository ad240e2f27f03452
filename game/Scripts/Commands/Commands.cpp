#include "Scripts/Commands/Commands.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/audio/AudioSource.h>
#include <ash/physics/BoxShape.h>
#include <ash/physics/PhysicsWorld.h>
#include <ash/physics/PhysicsBody.h>
#include <ash/render/Material.h>
#include <ash/render/Mesh.h>
#include <ash/render/MeshHolder.h>
#include <ash/render/MeshDrawer.h>
#include <ash/ui/Button.h>
#include <ash/ui/Canvas.h>
#include <ash/ui/Image.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>

#include <fmt/format.h>

#include <vector>

namespace ashgrove {

namespace {

ash::Scene* activeScene() {
    ash::Runtime* rt = ash::Runtime::current();
    return rt ? &rt->scene() : nullptr;
}

const char* const kNoBody = "No rigid body is attached to the object.";

}  // namespace

ash::SceneObject* ObjectArg::sceneObject() const { return dynamic_cast<ash::SceneObject*>(raw()); }

ash::SceneObject* ObjectArg::resolve() const {
    ash::Object* o = raw();
    if (auto* so = dynamic_cast<ash::SceneObject*>(o)) return so;
    if (auto* c = dynamic_cast<ash::Component*>(o)) return &c->object();
    return nullptr;
}

std::string Tools::format(ash::Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

std::string Tools::format(ash::Color c) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}

std::map<std::string, ash::Ref<ash::SceneObject>, std::less<>>& Tools::objects() {
    static std::map<std::string, ash::Ref<ash::SceneObject>, std::less<>> registry;
    return registry;
}

void Tools::Teleport(ObjectArg Object, ObjectArg point, bool withRotation) {
    ash::SceneObject* what = Object.resolve();
    ash::SceneObject* where = point.resolve();
    if (!what || !where) return;
    ash::Transform& t = what->transform();
    const ash::Transform& p = where->transform();
    if (withRotation)
        t.setPositionAndRotation(p.position(), p.rotation());
    else
        t.setPosition(p.position());
}

void Tools::PlayAnimation(ObjectArg animSource, NameArg name, bool Fade) {
    ash::SceneObject* o = animSource.resolve();
    if (!o || !name.has()) return;
    auto* player = o->getComponent<ash::anim::AnimationPlayer>();
    if (!player) return;
    if (Fade)
        player->crossFade(name.value());
    else
        player->play(name.value());
}

void Tools::PlaySound(ObjectArg audioSource, std::shared_ptr<ash::audio::AudioClip> clip, bool isHaveClip) {
    ash::SceneObject* o = audioSource.resolve();
    if (!o) return;
    auto* source = o->getComponent<ash::audio::AudioSource>();
    if (!source) return;
    if (isHaveClip) source->setClip(std::move(clip));
    source->play();
}

void Tools::Jump(ObjectArg obj, float jumpHeight) {
    ash::SceneObject* o = obj.sceneObject();
    if (!o) return;
    auto* rb = o->getComponent<ash::PhysicsBody>();
    if (!rb) {
        ash::log::error(kNoBody);
        return;
    }
    rb->addImpulse(ash::vec::up * jumpHeight);
    ash::log::debug(fmt::format("{0} jumped with height: {1}", o->name(), jumpHeight));
}

void Tools::ThrowObject(ObjectArg obj, ash::Vec3 direction, float force) {
    ash::SceneObject* o = obj.sceneObject();
    if (!o) return;
    auto* rb = o->getComponent<ash::PhysicsBody>();
    if (!rb) {
        ash::log::error(kNoBody);
        return;
    }
    rb->addImpulse(direction * force);
    ash::log::debug(fmt::format("{0} thrown with force: {1} in direction {2}", o->name(), force, format(direction)));
}

void Tools::Tag(ObjectArg obj, NameArg Tagg) {
    ash::SceneObject* o = obj.resolve();
    if (!o || !Tagg.has()) return;
    o->setTag(std::string(Tagg.value()));
}

void Tools::Find(ash::SceneObject* obj, NameArg Name) {
    if (!obj || !Name.has()) return;
    (void)obj->scene().find(Name.value());
}

void Tools::AddUIButtonToObject(ObjectArg obj, std::string_view buttonText, std::function<void()> onClickAction) {
    ash::SceneObject* o = obj.resolve();
    if (!o) {
        ash::log::error("Invalid object.");
        return;
    }
    ash::Scene& scene = o->scene();
    ash::SceneObject& canvasObj = scene.create("Canvas", o);
    canvasObj.addComponent<ash::Canvas>().mode = ash::CanvasMode::World;

    ash::SceneObject& buttonObj = scene.create("Button", &canvasObj);
    auto& rect = buttonObj.addComponent<ash::RectLayout>();
    rect.sizeDelta = {160, 50};
    // The button's face: presses need something drawn to land on.
    buttonObj.addComponent<ash::Image>();
    auto& button = buttonObj.addComponent<ash::Button>();
    if (onClickAction) button.clicked.add(std::move(onClickAction));

    ash::SceneObject& textObj = scene.create("Text", &buttonObj);
    auto& text = textObj.addComponent<ash::Text>();
    text.text = std::string(buttonText);
    text.alignment = ash::TextAlign::Center;  // the default font stands in for any named one

    buttonObj.transform().setLocalPosition(ash::Vec3(0));
    ash::log::debug("UI Button added to object.");
}

void Tools::ScaleObject(std::string_view name, float scaleX, float scaleY, float scaleZ) {
    ash::Scene* scene = activeScene();
    ash::SceneObject* o = scene ? scene->find(name) : nullptr;
    if (!o) {
        ash::log::error("Object not found: " + std::string(name));
        return;
    }
    o->transform().setLocalScale({scaleX, scaleY, scaleZ});
    ash::log::debug(fmt::format("Object scaled: {0} to ({1}, {2}, {3})", name, scaleX, scaleY, scaleZ));
}

void Tools::ChangeColor(ObjectArg obj, ash::Color color) {
    ash::SceneObject* o = obj.resolve();
    if (!o) {
        ash::log::error("Object is null.");
        return;
    }
    auto* r = o->getComponent<ash::render::MeshDrawer>();
    if (!r) {
        ash::log::error("No Renderer component found on the object.");
        return;
    }
    if (!r->sharedMaterial()) r->setSharedMaterial(std::make_shared<ash::render::Material>());
    r->material()->setColor(color);
    ash::log::debug("Object material color changed to " + format(color));
}

void Tools::CreateObject(const std::string& name, float x, float y, float z) {
    auto& reg = objects();
    auto it = reg.find(name);
    // A cube of an unloaded scene no longer holds its name.
    if (it != reg.end() && !it->second) reg.erase(it), it = reg.end();
    if (it != reg.end()) {
        ash::log::error("Object is can't created: " + name);
        return;
    }
    ash::Scene* scene = activeScene();
    if (!scene) return;
    ash::SceneObject& cube = scene->create(name);
    cube.transform().setPosition({x, y, z});
    cube.addComponent<ash::render::MeshHolder>().mesh = ash::render::makePrimitive("cube");
    cube.addComponent<ash::render::MeshDrawer>().setSharedMaterial(std::make_shared<ash::render::Material>());
    cube.addComponent<ash::BoxShape>();
    reg[name] = &cube;
    ash::log::debug(fmt::format("Object is created: {0} at ({1}, {2}, {3})", name, x, y, z));
}

void Tools::MoveObject(const std::string& name, float x, float y, float z) {
    auto& reg = objects();
    auto it = reg.find(name);
    if (it == reg.end() || !it->second) return;
    it->second->transform().setPosition({x, y, z});
    ash::log::debug(fmt::format("Object is moved: {0} to ({1}, {2}, {3})", name, x, y, z));
}

void Tools::DestroyObject(const std::string& name) {
    auto& reg = objects();
    auto it = reg.find(name);
    if (it == reg.end()) return;
    ash::SceneObject* o = it->second.get();
    reg.erase(it);
    if (!o) return;
    o->scene().destroy(*o);
    ash::log::debug("Object is Destroyed: " + name);
}

void Tools::Raycast(ash::Transform* Point, float distance, std::function<void(ash::SceneObject*)> onHit,
                    std::function<void()> onMiss) {
    if (!Point) return;
    auto& physics = Point->scene().service<ash::PhysicsWorld>();
    auto hit = physics.raycast(Point->position(), Point->forward(), distance);
    if (hit && hit->object) {
        ash::log::debug("Collide object: " + hit->object->name());
        if (onHit) onHit(hit->object);
    } else {
        ash::log::debug("Raycast is not collided.");
        if (onMiss) onMiss();
    }
}

std::string Tools::ReverseString(std::string_view str) {
    // Whole letters are reversed, never the bytes inside one (that would leave broken text).
    std::vector<std::string_view> letters;
    std::size_t i = 0;
    while (i < str.size()) {
        std::size_t j = i + 1;
        while (j < str.size() && (static_cast<unsigned char>(str[j]) & 0xC0) == 0x80 && j - i < 4) ++j;
        letters.push_back(str.substr(i, j - i));
        i = j;
    }
    std::string out;
    out.reserve(str.size());
    for (auto it = letters.rbegin(); it != letters.rend(); ++it) out += *it;
    return out;
}

}  // namespace ashgrove
