/*
 * Turns a footfall into a sound in three stages: surface casts a ray to name the floor, Step picks
 * the clip list for that name, and source finds where to play it. An empty name, an empty list or
 * a missing source ends the step silently.
 */
#include "Scripts/Footsteps.h"

#include <ash/audio/AudioSource.h>
#include <ash/physics/PhysicsWorld.h>
#include <ash/render/Material.h>
#include <ash/render/MeshDrawer.h>

namespace ashgrove {

void Footsteps::describe(ash::TypeBuilder<Footsteps>& t) {
    t.field("Player", &Footsteps::Player)
        .field("Wood", &Footsteps::Wood)
        .field("Carpet", &Footsteps::Carpet)
        .field("Tile", &Footsteps::Tile)
        .field("Floor", &Footsteps::Floor)
        .field("volume", &Footsteps::volume)
        .field("Source", &Footsteps::Source)
        .method("Step", &Footsteps::Step);
}

ash::audio::AudioSource* Footsteps::source() {
    if (Source) return Source.get();
    auto* s = getComponent<ash::audio::AudioSource>();
    if (!s) reportMissing("AudioSource", "is not on the object; the steps are silent");
    return s;
}

std::string Footsteps::surface() {
    ash::SceneObject* feet = Player.get();
    if (!feet) {
        reportMissing("Player", "is not set; no steps are heard");
        return "";
    }
    // The ray starts 0.3 above the object's position and is 0.8 long, so it finds floors down to
    // 0.5 below it.
    const ash::Vec3 from = feet->transform().position() + ash::Vec3(0, 0.3f, 0);
    auto& world = scene().service<ash::PhysicsWorld>();
    // The player's own capsule is on its own layer, never part of the floor mask.
    auto hit = world.raycast(from, -ash::vec::up, 0.8f, Floor.without(feet->layer()));
    if (!hit || !hit->object) return "";
    // Only the first material decides, and its path is matched in lower case. A missing material
    // gives an empty name, which falls through to "wood".
    if (auto* drawer = hit->object->getComponent<ash::render::MeshDrawer>(); drawer && !drawer->materials.empty()) {
        const std::string& name = drawer->materials.front() ? drawer->materials.front()->path : std::string();
        if (name.find("carpet") != std::string::npos) return "carpet";
        if (name.find("tiles") != std::string::npos || name.find("concrete") != std::string::npos) return "tile";
    }
    return "wood";
}

void Footsteps::Step() {
    const std::string s = surface();
    const auto& set = s == "carpet" ? Carpet : s == "tile" ? Tile : Wood;
    // The empty name has to be tested here, because the choice above maps it to Wood and a step in
    // mid-air would otherwise sound.
    if (s.empty() || set.empty()) return;
    auto* src = source();
    if (!src) return;
    src->setClip(set[std::size_t(random().range(0, int(set.size())))]);
    src->setVolume(volume);
    src->play();
}

}  // namespace ashgrove
