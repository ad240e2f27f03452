#include "OutlineFade.h"

#include <ash/render/Environment.h>
#include <ash/render/OutlineHighlight.h>

#include <algorithm>

namespace ashgrove {

void OutlineFade::describe(ash::TypeBuilder<OutlineFade>& t) {
    t.state("outlineColor", &OutlineFade::outlineColor)
        .state("fadeStart", &OutlineFade::fadeStart)
        .state("fadeEnd", &OutlineFade::fadeEnd);
}

float OutlineFade::opacity(float distance, float start, float end) {
    if (start == end) return 0;
    return std::clamp((distance - end) / (start - end), 0.0f, 1.0f);
}

void OutlineFade::onStart() {
    if (auto* p = scene().find("Player")) Player = &p->transform();
    const auto& env = scene().service<ash::render::Environment>();
    fadeStart = env.fogStart;
    fadeEnd = env.fogEnd;
    outline = getComponent<ash::render::OutlineHighlight>();
    if (outline) outlineColor = outline->color();
}

void OutlineFade::onAfterFrame() {
    if (!outline) {
        reportMissing("outline", "has no outline highlight on the object; nothing fades");
        return;
    }
    if (!Player) {
        reportMissing("Player", "found no active object named \"Player\"; the outline stays as it is");
        return;
    }
    const float d = glm::distance(transform().position(), Player->position());
    outlineColor.a = opacity(d, fadeStart, fadeEnd);
    outline->setColor(outlineColor);
}

}  // namespace ashgrove
