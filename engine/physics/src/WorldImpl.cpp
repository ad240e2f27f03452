// The world's structure: colliders placed in the Bullet world, transform sync, stepping and
// write-back. Bodies.cpp, Queries.cpp, Contacts.cpp (with the pair filter's ignores) and
// CharacterMover.cpp hold the other roles.
#include "WorldImpl.h"

#include <ash/core/Behaviour.h>
#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/log/Log.h>
#include <ash/physics/CharacterMover.h>
#include <ash/physics/PhysicsBody.h>

#include <algorithm>
#include <cmath>

namespace ash::physics {

namespace {

// Bullet asks this filter when the broadphase is about to create an overlapping pair, not again
// while the pair lives. A change in what pairAllowed answers therefore needs the pair removed or
// the entry added again.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Entry* a = WorldImpl::entryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Entry* b = WorldImpl::entryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // An object without an Entry is not ours to judge, so its pair goes through.
        if (!a || !b) return true;
        return WorldImpl::pairAllowed(*a, *b);
    }
};

// Where a standalone collider's object sits: controllers stand upright at position + rotated centre.
btTransform standalonePose(const ColliderState& s, Vec3 pos, Quat rot) {
    // The object's rotation moves the centre of a controller but does not tilt its shape, and
    // scale is ignored, matching the unit scale that place() puts in its key.
    if (s.controller) return toBt(pos + rot * s.key.desc.center, Quat(1, 0, 0, 0));
    return toBt(pos + rot * (s.key.desc.center * s.key.scale), rot);
}

}  // namespace

// Reads the kinematic flag last applied to the Bullet body, not the component's current setting,
// so it agrees with what the world holds.
bool isDynamic(const Entry& e) { return e.kind == EntryKind::Body && e.body && !e.body->kinematic; }

// The mask keeps the shift below 32, where it would be undefined; layer 33 wraps to 33 & 31 = 1
// and gives bit 2.
std::uint32_t layerBit(const Collider& c) { return 1u << (c.object().layer() & 31); }

WorldImpl::WorldImpl(Scene& scene) : scene_(scene) {
    // Bullet's pools are filled in (so made resident) when the world is made: 4,096 contact
    // manifolds and pair algorithms each, about 4 MB a scene. A house uses a few hundred at most,
    // and past the pool Bullet takes more from the heap, so smaller pools only save memory.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to these four objects, so they have to outlive it.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Fixed colliders are updated by hand when they move (see syncPoses).
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<PairFilter>();
    // With a callback set, Bullet no longer compares filter groups and masks for pairs;
    // pairAllowed decides instead.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

WorldImpl::~WorldImpl() {
    // Bullet crashes when a world dies with objects in it; detach the components too.
    detachAllJoints(*world_);
    // Components may outlive the world, so their handle and state pointer are cleared before the
    // states they point to are freed below.
    for (ColliderState* s : colliders_) {
        if (s->ownEntry.inWorld) world_->removeCollisionObject(s->own.get());
        s->collider->world_.release();
        s->collider->state_ = nullptr;
    }
    for (BodyState* b : bodies_) {
        if (b->entry.inWorld) world_->removeRigidBody(b->body.get());
        b->rb->world_.release();
        b->rb->state_ = nullptr;
    }
    // These lists hold raw pointers into the states owned by the two maps, so they are emptied
    // first.
    colliders_.clear();
    bodies_.clear();
    colliderStates_.clear();
    bodyStates_.clear();
}

// ---- registration ------------------------------------------------------------------------

void WorldImpl::addCollider(Collider& c) {
    // Adding a collider twice is harmless: the second call changes nothing.
    if (colliderStates_.count(&c)) return;
    auto st = std::make_unique<ColliderState>();
    ColliderState& s = *st;
    s.collider = &c;
    s.xf = &c.transform();
    s.controller = dynamic_cast<CharacterMover*>(&c);
    // The slot in colliders_, kept up to date so that removal needs no search.
    s.index = colliders_.size();
    // The raw pointer stays good when the unique_ptr moves into the map, because the state itself
    // does not move on the heap.
    colliders_.push_back(&s);
    colliderStates_.emplace(&c, std::move(st));
    c.state_ = &s;
    place(s);
    // An ignore pair may already name this collider, and the entries' ignore lists have to be
    // worked out again for it. That waits for the next ensureStructure.
    if (ignorePairs_.size()) ignoresDirty_ = true;
}

void WorldImpl::removeColliderImpl(Collider& c, bool silent) {
    auto it = colliderStates_.find(&c);
    if (it == colliderStates_.end()) return;
    ColliderState& s = *it->second;
    endPairsOf(c);
    if (silent)
        for (Event& ev : pending_)
            if (ev.a == &c || ev.b == &c) ev.a = ev.b = nullptr;
    unplace(s);
    removeIndexed(colliders_, s);
    c.state_ = nullptr;
    colliderStates_.erase(it);
    if (ignorePairs_.size()) ignoresDirty_ = true;
    if (!silent) flush();
}

// Places again those colliders at or below t whose nearest body has changed. Colliders below a
// nearer body still resolve to that one and are left alone.
void WorldImpl::reresolveSubtree(const Transform& t) {
    for (const auto& comp : t.object().components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || !c->state_ || c->world_.world() != this) continue;
        ColliderState& s = *c->state_;
        // Controllers and triggers do not join bodies, so a new body makes no difference to them.
        if (s.controller || s.trigger) continue;
        if (findBodyFor(*c) != s.body) {
            unplace(s);
            place(s);
        }
    }
    for (const Transform* child : t.children()) reresolveSubtree(*child);
}

// Puts an unplaced collider where it belongs: as a child of the nearest body, or as a collision
// object of its own. It expects unplace to have run first if the collider was already placed,
// since it adds to the body's children without looking for a duplicate.
void WorldImpl::place(ColliderState& s) {
    Collider& c = *s.collider;
    // Being a controller wins over the trigger setting.
    s.trigger = c.isTrigger && !s.controller;
    physics::ShapeDesc d;
    c.describeShape(d);
    Vec3 pos, scale;
    Quat rot;
    s.pose = c.transform().localToWorld();
    s.poseStamp = c.transform().changeStamp();
    decompose(s.pose, pos, rot, scale);
    BodyState* body = (s.trigger || s.controller) ? nullptr : findBodyFor(c);
    // The key holds what the shape is built from. Controllers keep scale 1 whatever their
    // transform says, and a mesh under a body sets the last flag, so moving a mesh into or out of
    // a body gives a different key and a new shape.
    ShapeKey key{d, s.controller ? Vec3(1) : scale, body != nullptr && d.kind == ShapeDesc::Kind::Mesh};
    // An unchanged key reuses the present shape, which keeps re-placing cheap.
    if (!s.built || !(key == s.key)) buildShape(s, key);
    // Without a shape the collider stays registered but is in neither a body nor the world.
    if (!s.shape) return;
    if (body) {
        s.body = body;
        // The compound is not touched yet. rebuildBody assigns the index when ensureStructure
        // runs, so several colliders joining together cost one rebuild.
        s.childIndex = -1;
        body->children.push_back(&s);
        body->dirty = true;
        structureDirty_ = true;
        return;
    }
    Entry& e = s.ownEntry;
    e.kind = s.controller ? EntryKind::Controller : s.trigger ? EntryKind::Trigger : EntryKind::Fixed;
    e.collider = &s;
    e.body = nullptr;
    e.layerBits = layerBit(c);
    // Marks an object that is not expected to move: addEntry lets it sleep, and pairAllowed drops
    // pairs of two such entries.
    e.fixedFlag = !s.controller && c.object().isStatic();
    if (!s.own) s.own = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.own;
    o.setUserPointer(&e);
    // A controller is represented in the world by its inflated shape rather than the plain one.
    o.setCollisionShape(s.controller ? s.inflated.get() : s.shape.get());
    // A controller is a kinematic obstacle to dynamic bodies; triggers take no response.
    int flags = s.controller ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    o.setWorldTransform(standalonePose(s, pos, rot));
    e.object = &o;
    addEntry(e);
}

// Undoes place() but keeps the shape and the collision object for reuse. For a child of a body it
// edits the list of children and marks the body dirty; the compound itself is refilled later by
// rebuildBody.
void WorldImpl::unplace(ColliderState& s) {
    if (s.body) {
        auto& kids = s.body->children;
        kids.erase(std::remove(kids.begin(), kids.end(), &s), kids.end());
        s.body->dirty = true;
        structureDirty_ = true;
        s.body = nullptr;
        s.childIndex = -1;
        return;
    }
    if (s.ownEntry.inWorld) removeEntry(s.ownEntry);
}

void WorldImpl::addEntry(Entry& e, bool) {
    if (e.inWorld) return;
    if (e.kind == EntryKind::Body) {
        world_->addRigidBody(static_cast<btRigidBody*>(e.object));
    } else {
        // The group and mask are wide open because the pair filter and the cast callback make the
        // choice.
        world_->addCollisionObject(e.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Fixed colliders of static objects sleep (their pairs run only when the other side is
        // awake); everything else stays awake so that it is always sensed.
        e.object->forceActivationState(e.fixedFlag ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        world_->updateSingleAabb(e.object);
    }
    e.inWorld = true;
}

void WorldImpl::removeEntry(Entry& e) {
    if (!e.inWorld) return;
    // Whatever rested on it wakes up and falls.
    for (int i = 0, n = dispatcher_->getNumManifolds(); i < n; ++i) {
        // This has to come before the removal below, since taking an object out of the world drops
        // its contact manifolds too.
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        // A manifold can exist while the bounding boxes overlap without the shapes touching; such
        // a neighbour was not resting on anything here.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other = m->getBody0() == e.object ? m->getBody1()
                                         : m->getBody1() == e.object ? m->getBody0() : nullptr;
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
    if (e.kind == EntryKind::Body)
        world_->removeRigidBody(static_cast<btRigidBody*>(e.object));
    else
        world_->removeCollisionObject(e.object);
    e.inWorld = false;
}

// Gives the object a new broadphase proxy, so its overlaps are found and filtered afresh. An entry
// outside the world stays outside, and whatever dynamic object touches it is woken by removeEntry.
void WorldImpl::readdEntry(Entry& e) {
    if (!e.inWorld) return;
    removeEntry(e);
    addEntry(e);
}

// Maps a Bullet object and child index to a collider. The index is meaningful while the children
// match the compound's order, which ensureStructure restores after changes.
Collider* WorldImpl::colliderOf(const btCollisionObject* obj, int childIndex) {
    const Entry* e = entryOf(obj);
    if (!e) return nullptr;
    if (e->kind != EntryKind::Body) return e->collider ? e->collider->collider : nullptr;
    const auto& kids = e->body->children;
    // An index outside the list, such as -1 when the cast gave none, falls through to the first
    // child.
    if (childIndex >= 0 && childIndex < int(kids.size())) return kids[std::size_t(childIndex)]->collider;
    return kids.empty() ? nullptr : kids.front()->collider;
}

// ---- bodies --------------------------------------------------------------------------------

void WorldImpl::ensureStructure() {
    if (structureDirty_) {
        // Rebuilds just the dirty bodies, however many changes were made to them since the last
        // call.
        structureDirty_ = false;
        for (BodyState* b : bodies_)
            if (b->dirty) rebuildBody(*b);
    }
    // Comes after the bodies, because rebuildBody can set this flag and the lists need the final
    // entries.
    if (ignoresDirty_) rebuildIgnores();
}

// The way to re-place a collider after a change of shape, scale or parent: place() looks for the
// body again and rebuilds the shape if its key differs.
void WorldImpl::refreshShape(ColliderState& s) {
    unplace(s);
    place(s);
}

// Brings the world in line with the components. With poses false it applies settings and structure
// and leaves transforms as they were last followed.
void WorldImpl::sync(bool poses) {
    // Settings first. Trigger flags, shapes and layers are looked at again only after one of
    // them was written somewhere (they are Tracked; animation and layer changes count too).
    if (trackedWrites() != seenWrites_) {
        seenWrites_ = trackedWrites();
        for (std::size_t i = 0; i < colliders_.size(); ++i) {
            ColliderState& s = *colliders_[i];
            const bool trig = s.collider->isTrigger && !s.controller;
            physics::ShapeDesc d;
            s.collider->describeShape(d);
            const ShapeDesc& k = s.key.desc;
            // Scale is not compared here; syncPoses notices it through the transform.
            const bool same = d.kind == k.kind && d.center == k.center && d.size == k.size && d.radius == k.radius &&
                              d.height == k.height && d.axis == k.axis && d.mesh == k.mesh && d.convex == k.convex;
            if (trig != s.trigger || !same) {
                // Pairs begun under the old trigger setting are ended before the collider comes
                // back as the other kind.
                if (trig != s.trigger) endPairsOf(*s.collider);
                unplace(s);
                place(s);
            } else if (s.ownEntry.inWorld) {
                // The shape is unchanged, but the layer may be what was written.
                s.ownEntry.layerBits = layerBit(*s.collider);
            }
        }
        for (BodyState* b : bodies_) {
            std::uint32_t bits = 0;
            for (ColliderState* k : b->children) bits |= layerBit(*k->collider);
            b->entry.layerBits = bits;
        }
    }
    // Compared on each sync, outside the check of tracked writes above.
    for (BodyState* b : bodies_) applyBodySettings(*b);
    ensureStructure();
    if (poses) syncPoses();
}

// Follows transforms in two passes: first colliders that stand alone, then bodies with their
// children. Change stamps skip what has not moved, and colliders that change owner are re-placed
// so that both passes end with the right structure.
void WorldImpl::syncPoses() {
    for (ColliderState* sp : colliders_) {
        ColliderState& s = *sp;
        const Transform& ct = *s.xf;
        if (ct.changeStamp() == s.poseStamp) continue;  // nothing here or above has moved
        // A child of a body is left to the second pass, and its stamp stays old so that pass still
        // sees the change.
        if (!s.ownEntry.inWorld) continue;
        const Mat4 m = ct.localToWorld();
        s.poseStamp = ct.changeStamp();
        // Moved under a body (a new parent): it moves with that body from now on.
        if (!s.controller && !s.trigger && findBodyFor(*s.collider)) {
            refreshShape(s);
            continue;
        }
        // The stamp can change without the matrix doing so, for instance when the same pose is
        // written again.
        if (m == s.pose) continue;
        s.pose = m;
        Vec3 pos, scale;
        Quat rot;
        decompose(m, pos, rot, scale);
        // Scale is built into the shape, so a new one cannot be handled by moving the object.
        if (!s.controller && !(scale == s.key.scale)) {
            refreshShape(s);  // re-placed at the new pose
            continue;
        }
        s.own->setWorldTransform(standalonePose(s, pos, rot));
        // Bullet does not refresh the bounds of a fixed object that is not active, and with old
        // bounds the broadphase and casts would look for it in the old place.
        world_->updateSingleAabb(s.own.get());
    }
    // Colliders that joined a body above are in its compound before the bodies are followed.
    ensureStructure();
    // Gathered and re-placed after the loop, because refreshShape edits the children lists being
    // walked.
    std::vector<ColliderState*> leaving;
    for (BodyState* bp : bodies_) {
        BodyState& b = *bp;
        const Transform& t = b.rb->transform();
        // Nothing here or above has moved: neither has anything below that is unchanged itself.
        const bool bodyStill = t.changeStamp() == b.poseStamp;
        if (bodyStill) {
            bool partsStill = true;
            for (const ColliderState* k : b.children)
                if (k->xf->changeStamp() != k->poseStamp) partsStill = false;
            if (partsStill) continue;
        }
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        b.poseStamp = t.changeStamp();
        // The absolute value is taken because q and -q are the same rotation. A dot product of 1 -
        // 1e-6 is a turn of about 0.16 degrees, so rounding in the transform is not taken for a
        // teleport.
        const bool moved = glm::any(glm::greaterThan(glm::abs(p - b.pos), Vec3(1e-5f))) ||
                           std::fabs(glm::dot(q, b.rot)) < 1 - 1e-6f;
        if (b.kinematic) {
            b.pos = p;
            b.rot = q;
            // Bullet picks this pose up during the step and works out a velocity from it, so a
            // moving kinematic body pushes what it meets instead of jumping into it.
            b.motion->setWorldTransform(toBt(p, q));
        } else if (moved) {
            // Moved by code: teleport, keep velocity.
            b.pos = p;
            b.rot = q;
            b.body->setWorldTransform(toBt(p, q));
            // Bullet writes motion states from the interpolation pose, so it has to jump as well.
            b.body->setInterpolationWorldTransform(toBt(p, q));
            b.motion->setWorldTransform(toBt(p, q));
            b.body->activate(true);
            if (b.entry.inWorld) world_->updateSingleAabb(b.body.get());
        }
        // Children that moved relative to the body (animated parts).
        if (b.children.empty()) continue;
        const Mat4 inv = glm::inverse(glm::translate(Mat4(1), p) * glm::mat4_cast(q));
        bool changed = false;
        std::vector<std::pair<ColliderState*, Vec3>> rescaled;
        for (ColliderState* k : b.children) {
            const Transform& kt = k->collider->transform();
            // An unchanged child can be skipped only if the body is still too; otherwise its pose
            // relative to the body may differ.
            if (kt.changeStamp() == k->poseStamp && bodyStill) continue;
            // Moved out from under the body (or under a nearer one): placed again below.
            if (kt.changeStamp() != k->poseStamp && findBodyFor(*k->collider) != &b) {
                k->poseStamp = kt.changeStamp();
                leaving.push_back(k);
                continue;
            }
            const Mat4 rel = inv * kt.localToWorld();
            k->poseStamp = kt.changeStamp();
            bool same = true;
            // Compares the four columns with a tolerance, since multiplying by the inverse leaves
            // small rounding differences when body and child move together.
            for (int c = 0; c < 4 && same; ++c)
                same = glm::all(glm::lessThan(glm::abs(rel[c] - k->relPose[c]), Vec4(1e-5f)));
            if (same) continue;
            k->relPose = rel;
            Vec3 rp, rs;
            Quat rq;
            decompose(rel, rp, rq, rs);
            // The tolerance keeps rounding in the decomposed scale from rebuilding a shape each
            // time the body turns.
            if (!(rs == k->key.scale) && glm::any(glm::greaterThan(glm::abs(rs - k->key.scale), Vec3(1e-4f)))) {
                rescaled.emplace_back(k, rs);  // rescaled part: rebuild its shape and the compound
                continue;
            }
            // The false puts off recalculating the compound's bounds, which is done once below for
            // all the moved children.
            b.compound->updateChildTransform(k->childIndex, toBt(rp + rq * (k->key.desc.center * k->key.scale), rq), false);
            changed = true;
        }
        if (!rescaled.empty()) {
            // The compound still points at the old shapes: empty it before they go.
            if (b.entry.inWorld) removeEntry(b.entry);
            while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
            for (auto& [k, rs] : rescaled) buildShape(*k, ShapeKey{k->key.desc, rs, k->key.hull});
            // The body is out of the world with an empty compound at this point; the
            // ensureStructure at the end refills it and adds it back.
            b.dirty = true;
            structureDirty_ = true;
        } else if (changed) {
            b.compound->recalculateLocalAabb();
            if (b.entry.inWorld) world_->updateSingleAabb(b.body.get());
        }
    }
    for (ColliderState* k : leaving) refreshShape(*k);
    ensureStructure();
}

// Copies the result of a step from Bullet to the components. Kinematic bodies are skipped because
// their transforms drive Bullet, not the other way round.
void WorldImpl::writeBack() {
    for (BodyState* bp : bodies_) {
        BodyState& b = *bp;
        if (b.kinematic || !b.entry.inWorld) continue;
        b.rb->velocity_ = bodyVelocity(b);
        b.rb->angularVelocity_ = bodyAngularVelocity(b);
        // A sleeping body has not moved, so its transform is not written and its change stamp
        // stays the same. Its velocity was copied above all the same.
        if (!b.body->isActive()) continue;
        const btTransform& w = b.body->getWorldTransform();
        Transform& t = b.rb->transform();
        t.setPositionAndRotation(fromBt(w.getOrigin()), fromBt(w.getRotation()));
        // Read back from the transform, not from Bullet, so that syncPoses later compares against
        // exactly what the transform returns.
        b.pos = t.position();
        b.rot = t.rotation();
        b.poseStamp = t.changeStamp();  // our own write is not a move by code
    }
}

// Advances the world by dt: component changes go in first, then forces, the simulation, and the
// new poses coming back. Contacts are collected and events flushed last, when the transforms
// already hold the result.
void WorldImpl::step(float dt) {
    sync(true);
    for (BodyState* b : bodies_) {
        if (b->kinematic || !b->entry.inWorld) continue;
        Vec3& f = b->rb->pendingForce_;
        if (glm::dot(f, f) > 0) {
            b->body->activate(true);
            b->body->applyCentralForce(toBt(f));
            // The gathered force acts for one step and has to be added again to keep pushing.
            f = Vec3(0);
        }
    }
    for (BodyState* b : bodies_) {
        // Kept from before the step, because the solver changes velocities when bodies hit.
        b->preVel = b->body->getLinearVelocity();
        b->preAng = b->body->getAngularVelocity();
    }
    ++stepCount_;
    // With 0 as the maximum number of substeps Bullet makes a single step of exactly dt, with no
    // time carried over and no interpolation.
    world_->stepSimulation(dt, 0, dt);
    writeBack();
    collectContacts();
    flush();
}

// ---- casts -----------------------------------------------------------------------------------

void WorldImpl::placeController(ColliderState& s, Vec3 c) {
    if (!s.ownEntry.inWorld) return;
    // c is the centre of the shape in world space, not the object's position, and the shape stays
    // upright.
    s.own->setWorldTransform(toBt(c, Quat(1, 0, 0, 0)));
    world_->updateSingleAabb(s.own.get());
    s.pose = s.collider->transform().localToWorld();
    // With the present stamp recorded, syncPoses does not place the controller again until its
    // transform changes.
    s.poseStamp = s.collider->transform().changeStamp();
}

}  // namespace ash::physics

namespace ash::physics {

// Bullet's own call passes the new value to active bodies only, so the loop gives it to sleeping
// ones too. It does not wake them; they fall under the new gravity once something else does.
void WorldImpl::setGravity(Vec3 g) {
    world_->setGravity(toBt(g));
    for (BodyState* b : bodies_)
        if (b->useGravity && !b->kinematic) b->body->setGravity(toBt(g));
}

}  // namespace ash::physics
