#pragma once
// Bullet-side bookkeeping of a PhysicsWorld. Private to the physics module (and its benchmarks).
#include <ash/core/Behaviour.h>
#include <ash/core/Object.h>
#include <ash/physics/CharacterMover.h>
#include <ash/physics/Collider.h>
#include <ash/physics/Contact.h>
#include <ash/physics/PhysicsWorld.h>

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ash {
class Behaviour;
class CharacterMover;
class Joint;
class Transform;
class PhysicsBody;
class Scene;
}  // namespace ash

namespace ash::physics {

struct BodyState;

// Takes `item` out of a list of states that each keep their own place in it (`index`): the last
// one moves into the gap, so removal costs the same whatever the list's length.
template <class State>
void removeIndexed(std::vector<State*>& list, State& item) {
    State* last = list.back();
    list[item.index] = last;
    last->index = item.index;
    list.pop_back();
}

// One collision object in the Bullet world.
enum class EntryKind : std::uint8_t { Fixed, Trigger, Controller, Body };

struct Entry {
    EntryKind kind = EntryKind::Fixed;
    btCollisionObject* object = nullptr;   // owned by the collider or body state
    ColliderState* collider = nullptr;     // Fixed, Trigger, Controller
    BodyState* body = nullptr;             // Body
    std::uint32_t layerBits = 0;           // layers of the colliders in it
    bool fixedFlag = false;                // on a static-flagged object: never pairs with another such
    bool inWorld = false;
    std::vector<const Entry*> ignores;     // entries it passes through
};

// The triangles of a mesh collider at its current scale (Bullet keeps pointers into them).
struct MeshStorage {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ShapeKey {
    ShapeDesc desc;
    Vec3 scale{1};
    bool hull = false;
    bool operator==(const ShapeKey& o) const;
};

struct ColliderState {
    Collider* collider = nullptr;
    const Transform* xf = nullptr;               // the collider's transform (kept: read every step)
    std::uint64_t poseStamp = ~0ull;             // the transform's change stamp when it was read
    CharacterMover* controller = nullptr;
    std::size_t index = 0;                       // in WorldImpl::colliders_
    std::unique_ptr<btCollisionShape> shape;     // at the object's scale, centre not applied
    std::unique_ptr<btCollisionShape> inflated;  // controller: the slightly larger world shape
    std::unique_ptr<MeshStorage> mesh;
    ShapeKey key;
    bool built = false;
    bool trigger = false;                        // as placed
    // Placement: standalone (own object) or a child of a body's compound.
    std::unique_ptr<btCollisionObject> own;
    Entry ownEntry;
    BodyState* body = nullptr;
    int childIndex = -1;
    Mat4 pose{0};                                // world matrix last read
    Mat4 relPose{0};                             // body child: pose relative to the body last used
    // Behaviours that hear this collider's contacts (its object's, and its body's object's),
    // gathered again when the scene's behaviours or this collider's body change.
    std::vector<Ref<Behaviour>> receivers;
    std::uint64_t receiversVersion = 0;
    const BodyState* receiversBody = nullptr;
    float groundY = 0;                           // controller: height of the floor it last stood on
};

struct BodyState {
    PhysicsBody* rb = nullptr;
    std::size_t index = 0;
    Entry entry;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btSphereShape> placeholder;  // for a body without colliders
    std::vector<ColliderState*> children;        // compound child index -> collider
    bool dirty = true;                           // compound to rebuild
    // Settings as applied.
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true, kinematic = false;
    bool applied = false;
    // Pose written to (dynamic) or read from (kinematic) the transform last.
    Vec3 pos{0};
    Quat rot{1, 0, 0, 0};
    std::uint64_t poseStamp = ~0ull;  // the transform's change stamp when pos and rot were read
    // Velocities before the last step: contacts report how fast things met, not the rebound.
    btVector3 preVel{0, 0, 0};
    btVector3 preAng{0, 0, 0};
};

// A body that moves by the solver (not kinematic), and a collider's layer as a mask bit (WorldImpl.cpp).
bool isDynamic(const Entry& e);
std::uint32_t layerBit(const Collider& c);

class WorldImpl {
public:
    explicit WorldImpl(Scene& scene);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    Scene& scene() const { return scene_; }
    btDiscreteDynamicsWorld& bullet() { return *world_; }

    // Registration from the components' lifecycle.
    // Joining and leaving (through the components' memberships).
    void addCollider(Collider& c);
    void removeCollider(Collider& c) { removeColliderImpl(c, false); }
    // No exit events: the collider is going away in its destructor.
    void dropCollider(Collider& c) { removeColliderImpl(c, true); }
    void addBody(PhysicsBody& rb);
    void removeBody(PhysicsBody& rb);

    // Brings Bullet up to date: placements, shapes, settings, and (when `poses`) transforms.
    void sync(bool poses);
    void ensureStructure();
    void step(float dt);

    std::optional<RaycastHit> cast(Vec3 from, Vec3 to, LayerMask mask, bool hitTriggers);

    void ignore(Collider& a, Collider& b, bool on);
    bool isIgnoring(const Collider& a, const Collider& b) const;
    bool entriesIgnore(const Entry& a, const Entry& b) const;
    static bool pairAllowed(const Entry& a, const Entry& b);

    // The collider of a hit on `obj`; childIndex is the compound child, or -1.
    static Collider* colliderOf(const btCollisionObject* obj, int childIndex);
    static Entry* entryOf(const btCollisionObject* obj) {
        return obj ? static_cast<Entry*>(obj->getUserPointer()) : nullptr;
    }

    // Bodies.
    void applyBodySettings(BodyState& b);
    Vec3 bodyVelocity(const BodyState& b) const;
    void setBodyVelocity(BodyState& b, Vec3 v);
    Vec3 bodyAngularVelocity(const BodyState& b) const;  // degrees per second
    void setBodyAngularVelocity(BodyState& b, Vec3 degrees);
    void bodyImpulse(BodyState& b, Vec3 impulse, const Vec3* worldPoint);
    // Brings one body up to date now (its settings and compound), so an impulse lands on it.
    void refreshBody(BodyState& b);

    // Controllers: collide-and-slide (Controller.cpp), and re-placing the world object after it.
    ControllerFlags moveController(CharacterMover& cc, Vec3 delta);
    void placeController(ColliderState& s, Vec3 capsuleCentre);
    void setGravity(Vec3 g);
    void refreshShape(ColliderState& s);

    // Contacts.
    struct Event {
        enum Type : std::uint8_t { TriggerBegin, TriggerStay, TriggerEnd, ContactBegin, ContactStay } type;
        Collider* a = nullptr;
        Collider* b = nullptr;
        Ref<Collider> refA, refB;
        const Collider* removing = nullptr;  // a side being removed now: valid though its Ref may not be
        Contact forA, forB;
    };
    // Delivers queued events unless a delivery is already under way (then it picks them up).
    void flush();
    void deliverTo(Collider& c, const std::function<void(Behaviour&)>& fn);
    // The behaviours that hear the collider's contacts; `scratch` holds them when it is not in the world.
    const std::vector<Ref<Behaviour>>& receiversOf(Collider& c, std::vector<Ref<Behaviour>>& scratch);

    std::uint64_t stepCount() const { return stepCount_; }

    // Joints (Joints.cpp): the Bullet body of a body in the world, and a joint's constraint gone.
    static btRigidBody* rigidBodyOf(PhysicsBody& rb);
    static void jointLost(Joint& j);

private:
    struct PairState {
        Collider* a = nullptr;
        Collider* b = nullptr;
        Ref<Collider> refA, refB;
        bool trigger = false;
        std::uint64_t seen = 0;     // step last seen in contact
        std::size_t event = 0;      // this step's contact event in pending_
    };
    struct PairKeyHash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& k) const {
            return std::hash<std::uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
        }
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    void removeColliderImpl(Collider& c, bool silent);
    void place(ColliderState& s);              // decide standalone or body child and do it
    void unplace(ColliderState& s);
    void addEntry(Entry& e, bool force = false);
    void removeEntry(Entry& e);
    void readdEntry(Entry& e);
    void rebuildBody(BodyState& b);
    void syncPoses();
    void writeBack();
    void collectContacts();
    void endPairsOf(const Collider& c);
    void queueTriggerEnd(const PairState& ps, const Collider* removing);
    void deliver(const Event& ev);
    void rebuildIgnores();
    BodyState* findBodyFor(const Collider& c) const;
    void reresolveSubtree(const Transform& t);
    void buildShape(ColliderState& s, const ShapeKey& key);

    Scene& scene_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<ColliderState*> colliders_;
    std::unordered_map<const Collider*, std::unique_ptr<ColliderState>> colliderStates_;
    std::vector<BodyState*> bodies_;
    std::unordered_map<const PhysicsBody*, std::unique_ptr<BodyState>> bodyStates_;
    bool structureDirty_ = false;
    std::uint64_t seenWrites_ = ~0ull;  // trackedWrites() when the colliders' settings were last read

    struct IgnorePair {
        Ref<Collider> a, b;
    };
    std::vector<IgnorePair> ignorePairs_;
    bool ignoresDirty_ = false;

    std::unordered_map<PairKey, PairState, PairKeyHash> pairs_;
    std::vector<Event> pending_;
    bool dispatching_ = false;
    std::uint64_t stepCount_ = 0;
};

// Removes the constraints of a body that is going, or of every body, and tells their joints.
void detachJointsOf(btDiscreteDynamicsWorld& world, btRigidBody& body);
void detachAllJoints(btDiscreteDynamicsWorld& world);

// Matrix helpers shared by the module.
btTransform toBt(Vec3 p, Quat q);
inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
// Position, rotation and scale of a world matrix (scale from column lengths).
void decompose(const Mat4& m, Vec3& pos, Quat& rot, Vec3& scale);

}  // namespace ash::physics
