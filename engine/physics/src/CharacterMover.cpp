// The character controller: collide-and-slide on convex sweeps of its capsule.
//
// Per move: push out of overlaps; slide the horizontal part (up to four sweeps: move to the
// hit, keep a skin gap, project the rest on the surface, follow the crease of two walls, stop
// at a third); when a wall blocks it on the ground, try step up / slide / step down and keep
// that only if it got further and the new floor is within the step offset; then the vertical
// part, snapping down to the floor while grounded. Steep surfaces act as walls.
#include "WorldImpl.h"

#include <ash/core/Behaviour.h>
#include <ash/core/Runtime.h>
#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/physics/PhysicsBody.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ash {

void CharacterMover::describe(TypeBuilder<CharacterMover>& t) {
    t.field("height", &CharacterMover::height)
        .field("radius", &CharacterMover::radius)
        .field("stepOffset", &CharacterMover::stepOffset)
        .field("slopeLimit", &CharacterMover::slopeLimit)
        .state("isGrounded", &CharacterMover::isGrounded_)
        .state("velocity", &CharacterMover::velocity_);
}

void CharacterMover::describeShape(physics::ShapeDesc& d) const {
    d.kind = physics::ShapeDesc::Kind::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.axis = 1;
}

// A controller that is not live moves nowhere and gets empty flags, without its scene being asked
// for a physics world.
ControllerFlags CharacterMover::move(Vec3 delta) {
    if (!isLive()) return {};
    return scene().service<PhysicsWorld>().impl().moveController(*this, delta);
}

}  // namespace ash

namespace ash::physics {

namespace {

constexpr float kSkin = 0.02f;
// A move across is cut into equal parts no longer than this (a stair tread is 0.28 m): short
// enough that a walk climbs the same at 4 and at 240 fps; walking at 60 fps takes 3 a frame.
constexpr float kMaxPart = 0.03f;
constexpr int kMaxParts = 256;  // 7.7 m in one frame; more is a teleport, not a walk
// Bounds the work of one slide; motion still left after the last sweep is dropped.
constexpr int kSlideSweeps = 4;
// A round resolves just the deepest overlap, so a capsule stuck in a corner may need several.
constexpr int kPushOutRounds = 4;

// Result of one sweep. Without a hit, fraction stays 1 and collider null, meaning the whole path
// is free.
struct Sweep {
    bool hit = false;
    float fraction = 1;
    Vec3 normal{0, 1, 0};
    Vec3 point{0};
    Collider* collider = nullptr;
};

// Decides what can stop the controller, for sweeps, overlap tests and the floor ray alike. Objects
// without an entry, the controller itself, triggers, bodies with no child colliders and ignored
// pairs are passed through.
bool blocks(const WorldImpl& w, const Entry* self, const btCollisionObject* obj) {
    const Entry* e = WorldImpl::entryOf(obj);
    if (!e || e == self || e->kind == EntryKind::Trigger) return false;
    if (e->kind == EntryKind::Body && e->body->children.empty()) return false;
    return !w.entriesIgnore(*self, *e);
}

// Keeps the nearest hit whose normal opposes the motion. Leaving out the others lets a capsule
// that already touches a floor or wall slide along it or leave it.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const WorldImpl& world;
    const Entry* self;
    btVector3 dir;
    Sweep best;

    SweepCallback(const WorldImpl& w, const Entry* s, btVector3 d) : world(w), self(s), dir(d) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(world, self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we move away from or along do not stop us.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        // Returning the unchanged closest fraction keeps Bullet's search range as it was, so a
        // rejected hit cannot hide a valid one behind it.
        if (r.m_hitFraction >= best.fraction && best.hit) return m_closestHitFraction;
        // An object can hold several colliders; the index, or -1 without shape info, goes to
        // colliderOf along with the object.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        best.hit = true;
        best.fraction = float(r.m_hitFraction);
        if (n.length2() > 0) n.normalize();
        best.normal = fromBt(n);
        best.point = fromBt(r.m_hitPointLocal);
        best.collider = WorldImpl::colliderOf(r.m_hitCollisionObject, child);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Finds the deepest overlap of the probe and the push, as long as that overlap is deep, that
// undoes it.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const WorldImpl& world;
    const Entry* self;
    const btCollisionObject* probe;
    float depth = 0;
    Vec3 push{0};

    OverlapCallback(const WorldImpl& w, const Entry* s, const btCollisionObject* p) : world(w), self(s), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(world, self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = float(cp.getDistance());
        // Distances are negative in an overlap. After one of -0.03 depth is 0.03, so a later
        // contact at -0.01 is skipped.
        if (d >= -1e-4f || -d <= depth) return 0;
        // The normal points from the second object towards the first.
        const Vec3 n = fromBt(cp.m_normalWorldOnB);
        depth = -d;
        // The probe can be either object of the pair; the sign is chosen so that push leads the
        // probe out of the obstacle.
        push = (w0->getCollisionObject() == probe ? n : -n) * depth;
        return 0;
    }
};

struct Mover {
    WorldImpl& world;
    ColliderState& state;
    const Entry* self;
    const btConvexShape* shape;
    float slopeCos;
    std::vector<ControllerHit> hits;

    // For a unit normal, y is the cosine of the slope. With a limit of 45 degrees slopeCos is
    // about 0.707: a 30 degree floor (0.866) passes, a 60 degree one (0.5) does not.
    bool walkable(Vec3 n) const { return n.y >= slopeCos - 1e-4f; }

    // The round bottom meets a step's edge at a slant: look straight down just beyond the
    // touching point (away from the axis) for the surface it really rests on.
    // Height of the surface it rests on, or none when the hit is no floor.
    std::optional<float> standsOn(const Sweep& s, Vec3 centre) {
        if (!s.hit) return std::nullopt;
        if (walkable(s.normal)) return s.point.y;
        Vec3 outward(s.point.x - centre.x, 0, s.point.z - centre.z);
        const float l = glm::length(outward);
        // A touch straight below the axis has no outward direction, and dividing by its length
        // would fail, so the ray then goes down at the point itself.
        outward = l > 1e-5f ? outward * (0.02f / l) : Vec3(0);
        // The ray starts 0.05 above the touching point and runs 0.1 down, so it finds surfaces up
        // to 0.05 above or below that point.
        const Vec3 from = s.point + outward + Vec3(0, 0.05f, 0);
        const Vec3 to = from - Vec3(0, 0.1f, 0);
        struct Down final : btCollisionWorld::ClosestRayResultCallback {
            const WorldImpl& world;
            const Entry* self;
            Down(const WorldImpl& w, const Entry* e, btVector3 a, btVector3 b)
                : ClosestRayResultCallback(a, b), world(w), self(e) {}
            bool needsCollision(btBroadphaseProxy* p) const override {
                return blocks(world, self, static_cast<const btCollisionObject*>(p->m_clientObject));
            }
        } cb(world, self, toBt(from), toBt(to));
        world.bullet().rayTest(toBt(from), toBt(to), cb);
        if (cb.hasHit() && walkable(glm::normalize(fromBt(cb.m_hitNormalWorld)))) return float(cb.m_hitPointWorld.y());
        return std::nullopt;
    }

    // Sweeps the capsule with no rotation, so it stays upright however the object is turned. A
    // path too short to have a direction counts as free, which also avoids a division by zero.
    Sweep sweep(Vec3 from, Vec3 to) {
        Sweep none;
        const Vec3 d = to - from;
        const float len = glm::length(d);
        if (len < 1e-6f) return none;
        SweepCallback cb(world, self, toBt(d / len));
        const btTransform a(btQuaternion::getIdentity(), toBt(from));
        const btTransform b(btQuaternion::getIdentity(), toBt(to));
        world.bullet().convexSweepTest(shape, a, b, cb, 0);
        return cb.best;
    }

    // Reports a collider once per move, with its first touch. The controller and moveLength fields
    // are filled in by moveController before delivery.
    void record(const Sweep& s, Vec3 dir) {
        if (!s.collider) return;
        for (const ControllerHit& h : hits)
            if (h.collider == s.collider) return;
        ControllerHit h;
        h.collider = s.collider;
        h.object = &s.collider->object();
        h.physicsBody = s.collider->attachedBody();
        h.point = s.point;
        h.normal = s.normal;
        h.moveDirection = dir;
        hits.push_back(h);
    }

    // Moves c out of overlaps, testing again from the new place after each push. An overlap of
    // 0.03 moves it 0.04: the depth plus half the skin, so that it ends clear of the surface.
    void pushOut(Vec3& c) {
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btConvexShape*>(shape));
        for (int i = 0; i < kPushOutRounds; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(c)));
            OverlapCallback cb(world, self, &probe);
            world.bullet().contactTest(&probe, cb);
            if (cb.depth <= 0) return;
            c += cb.push + glm::normalize(cb.push) * (kSkin * 0.5f);
        }
    }

    // Slides along surfaces; true when a wall took some of the motion.
    bool slide(Vec3& c, Vec3 move, bool horizontal, ControllerFlags& flags) {
        const float want = glm::length(move);
        if (want < 1e-6f) return false;
        const Vec3 wantDir = move / want;
        Vec3 planes[2];
        int nplanes = 0;
        bool blocked = false;
        Vec3 rem = move;
        for (int i = 0; i < kSlideSweeps; ++i) {
            const float len = glm::length(rem);
            if (len < 1e-6f) break;
            const Vec3 dir = rem / len;
            const Sweep s = sweep(c, c + rem);
            if (!s.hit) {
                c += rem;
                break;
            }
            record(s, dir);
            const float dist = s.fraction * len;
            Vec3 n = s.normal;
            if (horizontal && !walkable(n)) {
                // A steep surface is a wall: slide along its horizontal normal.
                n.y = 0;
                const float nl = glm::length(n);
                n = nl > 1e-4f ? n / nl : -dir;
                flags.sides = true;
                blocked = true;
            } else if (n.y < -0.1f) {
                flags.above = true;
            }
            // The skin gap is kept along the wall's horizontal normal: the slanted normal of a
            // step's edge against the round bottom would lift the capsule a little at every hit,
            // and many short moves would ratchet it up a ledge higher than the step offset.
            c += dir * dist + n * kSkin;
            const Vec3 left = dir * (len - dist);
            if (nplanes == 0) {
                rem = left - n * glm::dot(left, n);
            } else if (nplanes == 1) {
                Vec3 crease = glm::cross(planes[0], n);
                const float cl = glm::length(crease);
                if (cl < 1e-4f) {
                    rem = left - n * glm::dot(left, n);
                } else {
                    crease /= cl;
                    rem = crease * glm::dot(left, crease);
                }
            } else {
                rem = Vec3(0);
            }
            if (nplanes < 2) planes[nplanes++] = n;
            if (horizontal) rem.y = std::max(rem.y, 0.0f);
            if (glm::dot(rem, wantDir) <= 1e-6f) rem = Vec3(0);
        }
        return blocked;
    }
};

// One part of a move, no longer than kMaxPart across: one try at a step up, then the vertical part.
// `foot`: from the capsule's centre down to its lowest point.
ControllerFlags movePart(Mover& m, ColliderState& s, Vec3& c, Vec3 delta, bool wasGrounded, float step, float foot) {
    ControllerFlags flags;

    // Horizontal part.
    const Vec3 horiz(delta.x, 0, delta.z);
    bool stepped = false;
    float landed = s.groundY;
    if (glm::length(horiz) > 1e-6f) {
        const Vec3 dirH = glm::normalize(horiz);
        Vec3 p1 = c;
        ControllerFlags f1;
        const std::size_t hitsBefore = m.hits.size();
        const bool blocked = m.slide(p1, horiz, true, f1);
        if (blocked && wasGrounded && step > 0) {
            Vec3 p2 = c;
            ControllerFlags f2;
            std::vector<ControllerHit> keep(m.hits.begin() + long(hitsBefore), m.hits.end());
            m.hits.resize(hitsBefore);
            float up = step;
            const Sweep u = m.sweep(p2, p2 + Vec3(0, up, 0));
            if (u.hit) up = std::max(0.0f, u.fraction * up - kSkin);
            p2.y += up;
            m.slide(p2, horiz, true, f2);
            const float downLen = up + 2 * kSkin;
            const Sweep d = m.sweep(p2, p2 - Vec3(0, downLen, 0));
            bool accept = false;
            if (auto floorY = m.standsOn(d, p2)) {
                p2.y -= std::max(0.0f, d.fraction * downLen - kSkin);
                // The new floor must be within the step offset of the floor it stood on.
                accept = *floorY - s.groundY <= step + 1e-3f && glm::dot(p2 - c, dirH) > glm::dot(p1 - c, dirH) + 1e-3f;
                if (accept) {
                    m.record(d, Vec3(0, -1, 0));
                    landed = *floorY;
                }
            }
            if (accept) {
                p1 = p2;
                f1 = f2;
                f1.below = true;
                stepped = true;
            } else {
                m.hits.resize(hitsBefore);
                m.hits.insert(m.hits.end(), keep.begin(), keep.end());
            }
        }
        c = p1;
        flags.sides = flags.sides || f1.sides;
        flags.above = flags.above || f1.above;
    }

    // Vertical part.
    bool grounded = stepped;
    if (delta.y <= 0) {
        const float fall = -delta.y;
        const float snap = (wasGrounded || stepped) ? step : 0.0f;
        const float len = std::max(fall, snap) + kSkin;
        const Sweep d = m.sweep(c, c - Vec3(0, len, 0));
        if (d.hit) {
            const float travel = std::max(0.0f, d.fraction * len - kSkin);
            if (auto floorY = m.standsOn(d, c)) {
                if (travel <= fall + 1e-6f || snap > 0) {
                    c.y -= travel;
                    grounded = true;
                    // Touching a step's edge with its side, the look beyond the edge finds the
                    // step's top above the feet: that is no floor it stands on, and taking it as
                    // one would let the next step up climb a ledge above the step offset.
                    if (*floorY <= c.y - foot + 2 * kSkin) landed = *floorY;
                    m.record(d, Vec3(0, -1, 0));
                } else {
                    c.y -= fall;
                }
            } else if (travel <= fall) {
                // Onto a steep surface: slide down it by what is left of the fall.
                c.y -= travel;
                m.record(d, Vec3(0, -1, 0));
                flags.sides = true;
                ControllerFlags fs;
                m.slide(c, Vec3(0, -(fall - travel), 0), false, fs);
            } else {
                c.y -= fall;
            }
        } else {
            c.y -= fall;
        }
    } else {
        const float len = delta.y + kSkin;
        const Sweep u = m.sweep(c, c + Vec3(0, len, 0));
        if (u.hit) {
            c.y += std::max(0.0f, u.fraction * len - kSkin);
            flags.above = true;
            m.record(u, Vec3(0, 1, 0));
        } else {
            c.y += delta.y;
        }
    }
    flags.below = grounded;
    if (grounded) s.groundY = landed;
    return flags;
}


}  // namespace

ControllerFlags WorldImpl::moveController(CharacterMover& cc, Vec3 delta) {
    ensureStructure();
    if (!cc.state_) return {};
    ColliderState& s = *cc.state_;
    {
        ShapeDesc d;
        cc.describeShape(d);
        if (!(ShapeKey{d, Vec3(1), false} == s.key)) refreshShape(s);
    }
    if (!s.shape || !s.ownEntry.inWorld) return {};

    Transform& t = cc.transform();
    const Vec3 offset = t.rotation() * cc.center.value();
    Vec3 c = t.position() + offset;
    const Vec3 start = c;
    bool wasGrounded = cc.isGrounded_;
    const float step = std::max(0.0f, cc.stepOffset);
    Mover m{*this, s, &s.ownEntry, static_cast<const btConvexShape*>(s.shape.get()),
            std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f))), {}};

    m.pushOut(c);
    btVector3 lo, hi;
    m.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const float foot = -float(lo.y());

    // A long frame's move (a slow machine) in parts no longer than a stair's tread, so each
    // tread gets its own step up and the same input reaches the same place at any frame rate.
    const float across = glm::length(Vec3(delta.x, 0, delta.z));
    const int parts = std::clamp(int(std::ceil(across / kMaxPart)), 1, kMaxParts);
    ControllerFlags flags;
    for (int i = 0; i < parts; ++i) {
        const ControllerFlags f = movePart(m, s, c, delta / float(parts), wasGrounded, step, foot);
        flags.sides = flags.sides || f.sides;
        flags.above = flags.above || f.above;
        flags.below = f.below;
        wasGrounded = f.below;
    }
    const bool grounded = flags.below;

    t.setPosition(c - offset);
    placeController(s, c);
    cc.isGrounded_ = grounded;
    cc.flags_ = flags;
    const float dt = cc.runtime().time().delta();
    cc.velocity_ = dt > 0 ? (c - start) / dt : Vec3(0);

    // Hits go to the controller's behaviours once all is settled.
    const float moveLength = glm::length(delta);
    std::vector<std::pair<ControllerHit, Ref<Collider>>> out;
    for (ControllerHit& h : m.hits) {
        h.controller = &cc;
        h.moveLength = moveLength;
        out.emplace_back(h, Ref<Collider>(h.collider));
    }
    const Ref<Collider> self(&cc);
    for (auto& [hit, ref] : out) {
        if (!ref || !ref->state_ || !self) continue;
        // A named reference: clang 14 cannot capture a structured binding.
        const ControllerHit& h = hit;
        deliverTo(cc, [&](Behaviour& b) { b.onControllerHit(h); });
    }
    return flags;
}

}  // namespace ash::physics
