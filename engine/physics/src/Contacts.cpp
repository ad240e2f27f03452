// Contacts after each step: trigger begin/stay/end and collision begin/stay, from Bullet's
// contact manifolds, delivered to the behaviours of both sides.
#include "WorldImpl.h"

#include <ash/core/Behaviour.h>
#include <ash/core/SceneObject.h>
#include <ash/physics/CharacterMover.h>
#include <ash/physics/PhysicsBody.h>

namespace ash::physics {

namespace {
// Solid contacts count from this separation down (Bullet keeps points a little apart).
constexpr float kContactDistance = 0.01f;

bool senses(const Entry& e) {
    return e.kind == EntryKind::Controller || (e.kind == EntryKind::Body && !e.body->kinematic);
}

Vec3 pointVelocity(const Entry& e, const btVector3& p) {
    if (e.kind == EntryKind::Body) {
        const BodyState& s = *e.body;
        return fromBt(s.preVel + s.preAng.cross(p - s.body->getCenterOfMassPosition()));
    }
    if (e.kind == EntryKind::Controller && e.collider && e.collider->controller)
        return e.collider->controller->velocity();
    return Vec3(0);
}

void addPoint(Contact& c, Vec3 point, Vec3 normal, float sep) {
    if (c.pointCount >= int(c.points.size())) return;
    c.points[std::size_t(c.pointCount++)] = {point, normal, sep};
}

void fillSide(Contact& c, Collider& self, Collider& other) {
    c.thisCollider = &self;
    c.collider = &other;
    c.object = &other.object();
    c.physicsBody = other.attachedBody();
}
}  // namespace

void WorldImpl::collectContacts() {
    const int n = dispatcher_->getNumManifolds();
    std::size_t seen = 0;  // pairs seen in this step
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const Entry* e0 = entryOf(o0);
        const Entry* e1 = entryOf(o1);
        if (!e0 || !e1) continue;
        const bool trig = e0->kind == EntryKind::Trigger || e1->kind == EntryKind::Trigger;
        if (!trig && !senses(*e0) && !senses(*e1)) continue;
        const float limit = trig ? 0.0f : kContactDistance;
        // The points of a manifold mostly belong to one pair: look it up once.
        Collider* lastA = nullptr;
        Collider* lastB = nullptr;
        PairState* last = nullptr;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > limit) continue;
            Collider* c0 = colliderOf(o0, e0->kind == EntryKind::Body ? pt.m_index0 : -1);
            Collider* c1 = colliderOf(o1, e1->kind == EntryKind::Body ? pt.m_index1 : -1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swap = c1->id() < c0->id();
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            bool fresh = false;
            if (a != lastA || b != lastB) {
                auto [it, added] = pairs_.try_emplace(PairKey{a->id(), b->id()});
                last = &it->second;
                lastA = a;
                lastB = b;
                fresh = added;
            }
            PairState& ps = *last;
            if (fresh) {
                ps.a = a;
                ps.b = b;
                ps.refA = Ref<Collider>(a);
                ps.refB = Ref<Collider>(b);
                ps.trigger = trig;
            }
            if (ps.seen != stepCount_) {
                const bool begin = fresh || ps.seen + 1 < stepCount_;
                ps.seen = stepCount_;
                ++seen;
                // Nobody on either side listens: the pair is tracked, but no event is made.
                std::vector<Ref<Behaviour>> scratch;
                if (receiversOf(*a, scratch).empty() && receiversOf(*b, scratch).empty()) {
                    ps.event = std::size_t(-1);
                    continue;
                }
                Event ev;
                ev.a = a;
                ev.b = b;
                ev.refA = ps.refA;
                ev.refB = ps.refB;
                if (trig) {
                    if (begin) {
                        ev.type = Event::TriggerBegin;
                        pending_.push_back(ev);
                    }
                    ev.type = Event::TriggerStay;
                    pending_.push_back(std::move(ev));
                    continue;
                }
                fillSide(ev.forA, *a, *b);
                fillSide(ev.forB, *b, *a);
                const Entry& ea = swap ? *e1 : *e0;
                const Entry& eb = swap ? *e0 : *e1;
                const btVector3& pa = swap ? pt.m_positionWorldOnB : pt.m_positionWorldOnA;
                ev.forA.relativeVelocity = pointVelocity(ea, pa) - pointVelocity(eb, pa);
                ev.forB.relativeVelocity = -ev.forA.relativeVelocity;
                if (begin) {
                    ev.type = Event::ContactBegin;
                    pending_.push_back(ev);
                }
                ev.type = Event::ContactStay;
                ps.event = pending_.size();
                pending_.push_back(std::move(ev));
            }
            if (trig) continue;
            // Points go on this step's stay event (and its begin, just before it).
            const Vec3 onA = fromBt(swap ? pt.m_positionWorldOnB : pt.m_positionWorldOnA);
            const Vec3 onB = fromBt(swap ? pt.m_positionWorldOnA : pt.m_positionWorldOnB);
            // Bullet's normal points from body1 towards body0.
            const Vec3 towardsA = fromBt(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
            const float sep = float(pt.getDistance());
            for (std::size_t k : {ps.event, ps.event - 1}) {
                if (k >= pending_.size()) continue;
                Event& ev = pending_[k];
                if (ev.a != a || ev.b != b || (ev.type != Event::ContactStay && ev.type != Event::ContactBegin)) continue;
                addPoint(ev.forA, onB, towardsA, sep);
                addPoint(ev.forB, onA, -towardsA, sep);
            }
        }
    }
    // Pairs not seen in this step have ended (none has when every pair was seen).
    if (seen == pairs_.size()) return;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        PairState& ps = it->second;
        if (ps.seen == stepCount_) {
            ++it;
            continue;
        }
        if (ps.trigger) queueTriggerEnd(ps, nullptr);
        it = pairs_.erase(it);
    }
}

void WorldImpl::queueTriggerEnd(const PairState& ps, const Collider* removing) {
    Event ev;
    ev.type = Event::TriggerEnd;
    ev.a = ps.a;
    ev.b = ps.b;
    ev.refA = ps.refA;
    ev.refB = ps.refB;
    ev.removing = removing;
    pending_.push_back(ev);
}

void WorldImpl::endPairsOf(const Collider& c) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        PairState& ps = it->second;
        if (ps.a != &c && ps.b != &c) {
            ++it;
            continue;
        }
        if (ps.trigger) queueTriggerEnd(ps, &c);
        it = pairs_.erase(it);
    }
    // Begin/stay events of this collider still waiting are void now.
    for (Event& ev : pending_)
        if ((ev.a == &c || ev.b == &c) && ev.type != Event::TriggerEnd) ev.a = ev.b = nullptr;
}

void WorldImpl::flush() {
    if (dispatching_) return;
    dispatching_ = true;
    // Handlers may disable colliders, which queues more events: index, do not iterate.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Event ev = std::move(pending_[i]);  // moved out: handlers may queue more
        deliver(ev);
    }
    pending_.clear();
    dispatching_ = false;
}

void WorldImpl::deliver(const Event& ev) {
    if (!ev.a || !ev.b) return;
    auto valid = [&](Collider* raw, const Ref<Collider>& ref) { return ref.get() == raw || ev.removing == raw; };
    if (!valid(ev.a, ev.refA) || !valid(ev.b, ev.refB)) return;
    Collider& a = *ev.a;
    Collider& b = *ev.b;
    switch (ev.type) {
        case Event::TriggerBegin:
            deliverTo(a, [&](Behaviour& x) { x.onTriggerBegin(b); });
            deliverTo(b, [&](Behaviour& x) { x.onTriggerBegin(a); });
            break;
        case Event::TriggerStay:
            deliverTo(a, [&](Behaviour& x) { x.onTriggerStay(b); });
            deliverTo(b, [&](Behaviour& x) { x.onTriggerStay(a); });
            break;
        case Event::TriggerEnd:
            deliverTo(a, [&](Behaviour& x) { x.onTriggerEnd(b); });
            deliverTo(b, [&](Behaviour& x) { x.onTriggerEnd(a); });
            break;
        case Event::ContactBegin:
            deliverTo(a, [&](Behaviour& x) { x.onContactBegin(ev.forA); });
            deliverTo(b, [&](Behaviour& x) { x.onContactBegin(ev.forB); });
            break;
        case Event::ContactStay:
            deliverTo(a, [&](Behaviour& x) { x.onContactStay(ev.forA); });
            deliverTo(b, [&](Behaviour& x) { x.onContactStay(ev.forB); });
            break;
    }
}

const std::vector<Ref<Behaviour>>& WorldImpl::receiversOf(Collider& c, std::vector<Ref<Behaviour>>& scratch) {
    // Kept with the collider until a behaviour goes live or stops, or the collider's body changes.
    ColliderState* s = c.state_;
    PhysicsBody* rb = c.attachedBody();
    const BodyState* body = rb ? rb->state_ : nullptr;
    std::vector<Ref<Behaviour>>& list = s ? s->receivers : scratch;
    const bool kept = s && s->receiversVersion == scene_.liveVersion() && s->receiversBody == body && (!rb || body);
    if (kept) return list;
    list.clear();
    auto collect = [&](const SceneObject& o) {
        for (const auto& comp : o.components())
            if (comp->isBehaviour() && comp->isLive()) list.emplace_back(static_cast<Behaviour*>(comp.get()));
    };
    collect(c.object());
    if (rb && &rb->object() != &c.object()) collect(rb->object());
    if (s) {
        s->receiversVersion = scene_.liveVersion();
        s->receiversBody = body;
    }
    return list;
}

void WorldImpl::deliverTo(Collider& c, const std::function<void(Behaviour&)>& fn) {
    std::vector<Ref<Behaviour>> scratch;
    // A copy: a handler may add behaviours (and so refill the list).
    const std::vector<Ref<Behaviour>> targets = receiversOf(c, scratch);
    for (const Ref<Behaviour>& t : targets) {
        Behaviour* b = t.get();
        // An object going away (or a scene unloading) hears nothing more.
        if (b && b->isLive() && !b->object().isPendingDestroy()) fn(*b);
    }
}

// Which pairs may touch: ignored pairs and the layer matrix.

void WorldImpl::ignore(Collider& a, Collider& b, bool on) {
    if (&a == &b) return;
    auto same = [&](const IgnorePair& p) {
        return (p.a.get() == &a && p.b.get() == &b) || (p.a.get() == &b && p.b.get() == &a);
    };
    ignorePairs_.erase(std::remove_if(ignorePairs_.begin(), ignorePairs_.end(),
                                      [](const IgnorePair& p) { return !p.a || !p.b; }),
                       ignorePairs_.end());
    auto it = std::find_if(ignorePairs_.begin(), ignorePairs_.end(), same);
    if (on && it == ignorePairs_.end()) ignorePairs_.push_back({Ref<Collider>(&a), Ref<Collider>(&b)});
    if (!on && it != ignorePairs_.end()) ignorePairs_.erase(it);
    ignoresDirty_ = true;
    ensureStructure();
    if (!on) {
        // Let the broadphase find the pair again.
        for (Collider* c : {&a, &b}) {
            if (!c->state_) continue;
            ColliderState& s = *c->state_;
            if (s.body) readdEntry(s.body->entry);
            else readdEntry(s.ownEntry);
        }
    }
}

bool WorldImpl::isIgnoring(const Collider& a, const Collider& b) const {
    for (const IgnorePair& p : ignorePairs_)
        if ((p.a.get() == &a && p.b.get() == &b) || (p.a.get() == &b && p.b.get() == &a)) return true;
    return false;
}

bool WorldImpl::entriesIgnore(const Entry& a, const Entry& b) const {
    for (const Entry* e : a.ignores)
        if (e == &b) return true;
    return false;
}

void WorldImpl::rebuildIgnores() {
    ignoresDirty_ = false;
    auto entryFor = [](Collider* c) -> Entry* {
        if (!c || !c->state_) return nullptr;
        ColliderState& s = *c->state_;
        if (s.body) return &s.body->entry;
        return s.ownEntry.inWorld ? &s.ownEntry : nullptr;
    };
    for (ColliderState* s : colliders_) s->ownEntry.ignores.clear();
    for (BodyState* b : bodies_) b->entry.ignores.clear();
    for (const IgnorePair& p : ignorePairs_) {
        Entry* ea = entryFor(p.a.get());
        Entry* eb = entryFor(p.b.get());
        if (!ea || !eb || ea == eb) continue;
        ea->ignores.push_back(eb);
        eb->ignores.push_back(ea);
        btBroadphaseProxy* pa = ea->object->getBroadphaseHandle();
        btBroadphaseProxy* pb = eb->object->getBroadphaseHandle();
        if (pa && pb) world_->getPairCache()->removeOverlappingPair(pa, pb, dispatcher_.get());
    }
}

bool WorldImpl::pairAllowed(const Entry& a, const Entry& b) {
    if (&a == &b) return false;
    if (a.kind == EntryKind::Body && a.body->children.empty()) return false;
    if (b.kind == EntryKind::Body && b.body->children.empty()) return false;
    if (a.fixedFlag && b.fixedFlag) return false;
    const bool trig = a.kind == EntryKind::Trigger || b.kind == EntryKind::Trigger;
    const bool mobile = isDynamic(a) || isDynamic(b) || a.kind == EntryKind::Controller || b.kind == EntryKind::Controller;
    if (!trig && !mobile) return false;
    for (const Entry* e : a.ignores)
        if (e == &b) return false;
    return true;
}

// ---- controllers -----------------------------------------------------------------------------

}  // namespace ash::physics
