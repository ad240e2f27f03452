#include <ash/core/Component.h>
#include "Pool.h"
#include <ash/core/Membership.h>
#include <ash/core/Runtime.h>
#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/log/Log.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace ash {

void* Component::operator new(std::size_t size) { return poolAllocate(PoolFamily::Components, size); }
void Component::operator delete(void* p, std::size_t size) noexcept { poolFree(PoolFamily::Components, p, size); }

// ---- components --------------------------------------------------------------------------------

namespace {
// Fields already reported by reportMissing, by component: most never have one, so they are kept
// here rather than in every component (the loops that walk components every frame stay small).
std::unordered_map<const Component*, std::vector<std::string>>& reportedFields() {
    static auto* m = new std::unordered_map<const Component*, std::vector<std::string>>();
    return *m;
}
}  // namespace

Component::~Component() {
    if (indexKind_) object_->scene().unindex(*this);
    if (auto& r = reportedFields(); !r.empty()) r.erase(this);
}
Scene& Component::scene() const { return object_->scene(); }
Runtime& Component::runtime() const { return object_->scene().runtime(); }

void Component::describe(TypeBuilder<Component>& t) { t.field("enabled", &Component::enabled_); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    std::vector<Component*> created, toggled{this};
    object_->scene().deliver(created, toggled);
}

std::string Component::label() const { return type().name + " on '" + object_->path() + "'"; }

bool Component::hasReported(std::string_view field) const {
    const auto& r = reportedFields();
    auto it = r.find(this);
    if (it == r.end()) return false;
    for (const auto& f : it->second)
        if (f == field) return true;
    return false;
}

bool Component::reportMissing(std::string_view field, std::string_view what) const {
    if (hasReported(field)) return false;
    reportedFields()[this].emplace_back(field);
    // Appended piece by piece: `" " + std::string` trips a false -Wrestrict in GCC 12 at -O3.
    std::string msg = label();
    msg.append(": ").append(field);
    if (!what.empty()) msg.append(" ").append(what);
    log::error(msg);
    return true;
}

void Component::setLive(bool on) {
    if (live_ == on) return;
    live_ = on;
    object_->scene().componentLive(*this, on);
    if (on) {
        onEnabled();
    } else {
        onDisabled();
        // Leaving the worlds: a leave may run callbacks that end this component's other memberships.
        for (MembershipBase* m = memberships_; m; m = m->next_) m->leave();
    }
}

}  // namespace ash
