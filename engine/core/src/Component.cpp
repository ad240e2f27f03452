#include <ash/core/Component.h>
#include <ash/core/Membership.h>
#include <ash/core/Runtime.h>
#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/log/Log.h>

#include <array>
#include <new>

namespace ash {

// ---- pooled storage ----------------------------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
#define ASH_POOLED_COMPONENTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ASH_POOLED_COMPONENTS 0
#endif
#endif
#ifndef ASH_POOLED_COMPONENTS
#define ASH_POOLED_COMPONENTS 1  // the address sanitizer sees each component on its own instead
#endif

namespace {
constexpr std::size_t kGrain = 16;           // sizes are rounded up to this
constexpr std::size_t kLargest = 1024;       // larger components come from the heap as they are
constexpr std::size_t kChunk = 64 * 1024;    // a pool grows by this much at a time

struct Pool {
    void* free = nullptr;  // freed blocks, linked through their first word
    char* next = nullptr;  // the unused rest of the newest chunk
    char* end = nullptr;
};
// One thread makes and frees components. The pools live as long as the process: components of
// static fixtures go after every other static has, and their blocks must still be there.
std::array<Pool, kLargest / kGrain + 1>& pools() {
    static auto* p = new std::array<Pool, kLargest / kGrain + 1>();
    return *p;
}
}  // namespace

void* Component::operator new(std::size_t size) {
    if (!ASH_POOLED_COMPONENTS || size > kLargest) return ::operator new(size);
    const std::size_t cls = (size + kGrain - 1) / kGrain;
    Pool& pool = pools()[cls];
    if (void* p = pool.free) {
        pool.free = *static_cast<void**>(p);
        return p;
    }
    const std::size_t block = cls * kGrain;
    if (std::size_t(pool.end - pool.next) < block) {
        pool.next = static_cast<char*>(::operator new(kChunk));
        pool.end = pool.next + kChunk;
    }
    void* p = pool.next;
    pool.next += block;
    return p;
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!ASH_POOLED_COMPONENTS || size > kLargest) {
        ::operator delete(p, size);
        return;
    }
    Pool& pool = pools()[(size + kGrain - 1) / kGrain];
    *static_cast<void**>(p) = pool.free;
    pool.free = p;
}

// ---- components --------------------------------------------------------------------------------

Component::~Component() {
    if (indexKind_) object_->scene().unindex(*this);
}

Transform& Component::transform() const { return object_->transform(); }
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
    for (const auto& f : reported_)
        if (f == field) return true;
    return false;
}

bool Component::reportMissing(std::string_view field, std::string_view what) const {
    if (hasReported(field)) return false;
    reported_.emplace_back(field);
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
