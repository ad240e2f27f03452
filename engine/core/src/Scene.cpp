#include <ash/core/Runtime.h>
#include <ash/core/Scene.h>
#include <ash/log/Log.h>

#include <algorithm>
#include <unordered_set>

namespace ash {

Scene::Scene(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}

Scene::~Scene() {
    shutdown();
    // Services go last and in reverse order of creation: components unregister from them first.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
        for (auto s = services_.begin(); s != services_.end(); ++s)
            if (s->second.get() == *it) {
                services_.erase(s);
                break;
            }
    }
}

void Scene::addService(std::type_index t, std::unique_ptr<SceneService> s) {
    SceneService* raw = s.get();
    services_[t] = std::move(s);
    serviceOrder_.push_back(raw);
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
    SceneObject& o = *objects_.back();
    if (parent) {
        o.transform().parent_ = &parent->transform();
        parent->transform().children_.push_back(&o.transform());
    }
    std::vector<Component*> created, toggled;
    o.refreshActive(created, toggled);
    deliver(created, toggled);
    return o;
}

SceneObject& Scene::createTemplate(std::string name) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
    SceneObject& o = *objects_.back();
    o.template_ = true;
    return o;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->transform_.parent_ && !o->template_) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> Scene::templates() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->template_) out.push_back(o.get());
    return out;
}

SceneObject* Scene::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

std::vector<Component*> Scene::allComponents(const TypeInfo& kind) const {
    std::vector<Component*> out;
    const auto& kinds = kindsOf(kind);
    for (const TypeInfo* k : kinds) {
        const KindList& l = byKind_.at(k);
        out.reserve(out.size() + l.items.size() - l.holes);
        for (Component* c : l.items)
            if (c) out.push_back(c);
    }
    if (kinds.size() > 1)
        std::sort(out.begin(), out.end(), [](const Component* a, const Component* b) { return a->indexSeq_ < b->indexSeq_; });
    return out;
}

const std::vector<const TypeInfo*>& Scene::kindsOf(const TypeInfo& kind) const {
    auto it = kindsOf_.find(&kind);
    if (it != kindsOf_.end()) return it->second;
    std::vector<const TypeInfo*> kinds;
    for (auto& [k, list] : byKind_)
        if (k->isA(kind)) kinds.push_back(k);
    return kindsOf_.emplace(&kind, std::move(kinds)).first->second;
}

void Scene::index(Component& c) {
    const TypeInfo& kind = c.type();
    auto [it, fresh] = byKind_.try_emplace(&kind);
    if (fresh)
        for (auto& [asked, kinds] : kindsOf_)
            if (kind.isA(*asked)) kinds.push_back(&kind);
    c.indexKind_ = &kind;
    if (c.behaviour_) {
        auto& b = static_cast<Behaviour&>(c);
        b.time_ = &runtime_.time();
        // Direct step calls only for the class its kind was registered with (a subclass declared
        // without the kind macro answers with its base's kind and keeps the virtual calls).
        b.steps_ = kind.steps && kind.cppType && *kind.cppType == typeid(b) ? kind.steps : nullptr;
    }
    c.indexSlot_ = std::uint32_t(it->second.items.size());
    c.indexSeq_ = ++indexSeq_;
    it->second.items.push_back(&c);
}

void Scene::unindex(Component& c) {
    KindList& l = byKind_.at(c.indexKind_);
    l.items[c.indexSlot_] = nullptr;
    ++l.holes;
    indexHoles_ = true;
    c.indexKind_ = nullptr;
}

void Scene::compactIndex() {
    if (!indexHoles_) return;
    indexHoles_ = false;
    for (auto& [k, l] : byKind_) {
        if (l.holes == 0) continue;
        std::erase(l.items, nullptr);
        for (std::size_t i = 0; i < l.items.size(); ++i) l.items[i]->indexSlot_ = std::uint32_t(i);
        l.holes = 0;
    }
}

// ---- activation ----------------------------------------------------------------------------

Scene::Batch::Batch(Scene& s) : s_(s) { ++s_.batchDepth_; }
Scene::Batch::~Batch() {
    if (--s_.batchDepth_ == 0) {
        auto created = std::move(s_.pendingCreated_);
        auto toggled = std::move(s_.pendingToggled_);
        s_.pendingCreated_.clear();
        s_.pendingToggled_.clear();
        s_.deliver(created, toggled);
    }
}

void Scene::deliver(std::vector<Component*>& created, std::vector<Component*>& toggled) {
    if (batchDepth_ > 0) {
        pendingCreated_.insert(pendingCreated_.end(), created.begin(), created.end());
        pendingToggled_.insert(pendingToggled_.end(), toggled.begin(), toggled.end());
        return;
    }
    // Creation for everything first, then enable/disable, each judged on the state at that
    // moment: a creation step may switch other objects off again.
    for (Component* c : created) {
        if (c->created_ || !c->object_->activeInHierarchy_) continue;
        c->created_ = true;
        c->onCreate();
    }
    for (Component* c : toggled) {
        bool live = c->created_ && c->enabled_ && c->object_->activeInHierarchy_ && !shuttingDown_;
        if (!c->object_->activeInHierarchy_ && c->behaviour_) scheduler_.stopRoutines(c->id());
        c->setLive(live);
    }
}

void Scene::componentLive(Component& c, bool live) {
    if (!c.behaviour_) return;
    auto* b = static_cast<Behaviour*>(&c);
    ++liveVersion_;
    if (live) {
        addLive(*b);
        if (!b->started_) toStart_.push_back(b);
    } else {
        dropLive(*b);
        std::replace(toStart_.begin(), toStart_.end(), b, static_cast<Behaviour*>(nullptr));
    }
}

namespace {
constexpr std::uint8_t kListStep[4] = {0, 1, 2, 4};  // the step bit of each list (none for list 0)
}

void Scene::addLive(Behaviour& b) {
    for (std::size_t l = 0; l < lists_.size(); ++l) {
        if (l > 0 && (b.unusedSteps_ & kListStep[l])) continue;
        b.slots_[l] = std::uint32_t(lists_[l].size());
        lists_[l].push_back(&b);
    }
}

void Scene::dropLive(Behaviour& b) {
    for (std::size_t l = 0; l < lists_.size(); ++l) {
        auto& v = lists_[l];
        if (b.slots_[l] < v.size() && v[b.slots_[l]] == &b) {
            v[b.slots_[l]] = nullptr;
            listHoles_ = true;
        }
    }
}

void Scene::sweepBehaviours() {
    if (!listHoles_) return;
    listHoles_ = false;
    for (std::size_t l = 0; l < lists_.size(); ++l) {
        auto& v = lists_[l];
        std::erase(v, nullptr);
        for (std::size_t i = 0; i < v.size(); ++i) v[i]->slots_[l] = std::uint32_t(i);
    }
}

// The list may grow while it runs (a step that enables behaviours): walked by index. A behaviour
// whose kind leaves the step as it is leaves the list after its first call.
template <class Step>
void Scene::runStep(std::size_t list, std::uint8_t bit, Step step) {
    auto& v = lists_[list];
    for (std::size_t i = 0; i < v.size();) {
        Behaviour* b = v[i];
        if (b && b->steps_) {
            i = b->steps_->run[list - 1](v, i, listHoles_);
            continue;
        }
        ++i;
        if (!b || !b->started_) continue;
        step(*b);
        if ((b->unusedSteps_ & bit) && i - 1 < v.size() && v[i - 1] == b) {
            v[i - 1] = nullptr;
            listHoles_ = true;
        }
    }
}

// ---- frame steps ---------------------------------------------------------------------------

void Scene::runStarts() {
    // The list may grow while it runs (a start step that makes objects): those start too.
    // An object destroyed before its first frame (a duplicate singleton removing itself at
    // creation) never starts, so it runs no step before it goes at the end of the frame.
    for (std::size_t i = 0; i < toStart_.size(); ++i) {
        Behaviour* b = toStart_[i];
        if (!b || b->started_ || !b->isLive() || b->object().isPendingDestroy()) continue;
        b->started_ = true;
        b->onStart();
    }
    toStart_.clear();
}

void Scene::runFixedSteps() {
    runStep(1, Behaviour::kFixedStep, [](Behaviour& b) { b.onFixedStep(); });
}

void Scene::runFrameSteps() {
    runStep(2, Behaviour::kFrameStep, [](Behaviour& b) { b.onFrame(); });
}

void Scene::runDueWork() { scheduler_.runDue(runtime_.time().now()); }

void Scene::runAfterFrameSteps() {
    runStep(3, Behaviour::kAfterFrameStep, [](Behaviour& b) { b.onAfterFrame(); });
}

void Scene::runServices(Phase phase, float dt) {
    if (serviceOrder_.empty()) return;
    // Services may be made while others run (a service that needs another): run a stable copy.
    std::vector<SceneService*> order = serviceOrder_;
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->order() < b->order(); });
    for (auto* s : order) s->run(phase, dt);
}

// ---- destruction ---------------------------------------------------------------------------

void Scene::destroy(SceneObject& obj) {
    // Marked by a parent's destroy is not enough: it may be moved out before the frame ends.
    if (std::find(destroyQueue_.begin(), destroyQueue_.end(), &obj) != destroyQueue_.end()) return;
    std::vector<SceneObject*> stack{&obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->pendingDestroy_ = true;
        for (auto* c : o->children()) stack.push_back(c);
    }
    destroyQueue_.push_back(&obj);
}

void Scene::destroy(Component& c) {
    if (&c == &c.object().transform()) {
        log::error("the transform of " + c.object().name() + " cannot be destroyed alone");
        return;
    }
    if (std::find(destroyComponents_.begin(), destroyComponents_.end(), &c) == destroyComponents_.end())
        destroyComponents_.push_back(&c);
}

void Scene::flushDestroyed() {
    // Destroying may destroy more (a destroy step that removes another object): loop until calm.
    while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (Component* c : comps) {
            bool stillThere = false;
            for (auto& o : objects_)
                for (auto& oc : o->components_)
                    if (oc.get() == c) stillThere = true;
            if (!stillThere) continue;
            // Its object may go this round, or have been moved out from under a going parent:
            // decide once the objects are done.
            if (c->object_->pendingDestroy_)
                destroyComponents_.push_back(c);
            else
                destroyComponentNow(*c);
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<Ref<SceneObject>> refs(objs.begin(), objs.end());
        for (auto& r : refs)
            if (SceneObject* o = r.get()) destroyNow(*o);
        // What is left was moved out from under a destroyed parent in time: it stays.
        if (destroyQueue_.empty())
            for (auto& o : objects_) o->pendingDestroy_ = false;
    }
    sweepBehaviours();
    compactIndex();
}

void Scene::destroyComponentNow(Component& c) {
    if (c.live_) c.setLive(false);
    if (c.created_) c.onDestroying();
    scheduler_.forget(c.id());
    if (c.behaviour_) {
        auto* b = static_cast<Behaviour*>(&c);
        dropLive(*b);
        std::replace(toStart_.begin(), toStart_.end(), b, static_cast<Behaviour*>(nullptr));
    }
    std::erase(destroyComponents_, &c);  // asked again by its own steps
    auto& v = c.object_->components_;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == &c; });
    if (it != v.end()) v.erase(it);
}

void Scene::destroyNow(SceneObject& obj) {
    // Everything below goes with it, and so does anything a disable or destroy step makes or
    // parents under a going object: those get their own steps in a further round. Components
    // are walked by index because those steps may add more.
    std::vector<SceneObject*> doomed;
    std::unordered_set<SceneObject*> gone;
    std::vector<SceneObject*> fresh{&obj};
    while (!fresh.empty()) {
        std::vector<SceneObject*> round;
        while (!fresh.empty()) {
            SceneObject* o = fresh.back();
            fresh.pop_back();
            if (!gone.insert(o).second) continue;
            round.push_back(o);
            for (auto* c : o->children()) fresh.push_back(c);
        }
        // Disable steps first, as for a deactivation, then the destroy steps.
        for (SceneObject* o : round) o->activeInHierarchy_ = false;
        for (SceneObject* o : round)
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->behaviour_) scheduler_.stopRoutines(c->id());
                if (c->live_) c->setLive(false);
            }
        for (SceneObject* o : round)
            for (std::size_t i = 0; i < o->components_.size(); ++i)
                if (Component* c = o->components_[i].get(); c->created_) c->onDestroying();
        doomed.insert(doomed.end(), round.begin(), round.end());
        // A step may have switched a going object on again (moved it out to an active parent):
        // nothing goes while live.
        for (SceneObject* o : doomed) {
            o->activeInHierarchy_ = false;
            for (std::size_t i = 0; i < o->components_.size(); ++i)
                if (Component* c = o->components_[i].get(); c->live_) c->setLive(false);
        }
        for (SceneObject* o : doomed)
            for (auto* c : o->children())
                if (!gone.count(c)) fresh.push_back(c);
    }
    for (SceneObject* o : doomed)
        for (auto& c : o->components_) {
            scheduler_.forget(c->id());
            if (c->behaviour_) {
                auto* b = static_cast<Behaviour*>(c.get());
                dropLive(*b);
                std::replace(toStart_.begin(), toStart_.end(), b, static_cast<Behaviour*>(nullptr));
            }
        }
    // Requests made by the steps for what goes now would point at freed memory (or at a newcomer
    // made at the same address) by the next round.
    std::erase_if(destroyQueue_, [&](SceneObject* o) { return gone.count(o) > 0; });
    std::erase_if(destroyComponents_, [&](Component* c) { return gone.count(c->object_) > 0; });
    // Unlink from parents that stay: the root's, and wherever a step moved a going object.
    for (SceneObject* o : doomed)
        if (Transform* p = o->transform().parent_; p && !gone.count(&p->object())) {
            std::erase(p->children_, &o->transform());
            o->transform().parent_ = nullptr;
        }
    // Release children before parents so no object outlives the transforms it points at.
    std::vector<std::unique_ptr<SceneObject>> released;
    std::erase_if(objects_, [&](std::unique_ptr<SceneObject>& p) {
        if (!gone.count(p.get())) return false;
        released.push_back(std::move(p));
        return true;
    });
    for (auto& d : released) {
        d->transform().children_.clear();
        d->transform().parent_ = nullptr;
    }
    released.clear();
}

void Scene::shutdown() {
    if (shuttingDown_) return;
    shuttingDown_ = true;
    // Disable everything, then destroy everything. The steps may make objects or add
    // components (walked by index: the lists may grow); new objects go in a further round.
    std::size_t done = 0;
    while (done < objects_.size()) {
        const std::size_t end = objects_.size();
        for (std::size_t i = done; i < end; ++i) objects_[i]->pendingDestroy_ = true;
        for (std::size_t i = done; i < end; ++i) {
            SceneObject& o = *objects_[i];
            o.activeInHierarchy_ = false;
            for (std::size_t k = 0; k < o.components_.size(); ++k) {
                Component* c = o.components_[k].get();
                if (c->behaviour_) scheduler_.stopRoutines(c->id());
                if (c->live_) c->setLive(false);
            }
        }
        for (std::size_t i = done; i < end; ++i) {
            SceneObject& o = *objects_[i];
            for (std::size_t k = 0; k < o.components_.size(); ++k)
                if (Component* c = o.components_[k].get(); c->created_) c->onDestroying();
        }
        done = end;
    }
    for (auto& l : lists_) l.clear();
    toStart_.clear();
    for (auto& o : objects_) {
        o->transform().children_.clear();
        o->transform().parent_ = nullptr;
    }
    objects_.clear();
}

// ---- copies --------------------------------------------------------------------------------

SceneObject& Scene::instantiate(const SceneObject& source) {
    return instantiate(source, source.transform().position(), source.transform().rotation());
}

SceneObject& Scene::instantiate(const SceneObject& source, Vec3 position, Quat rotation, SceneObject* parent) {
    Batch batch(*this);
    std::unordered_map<const Object*, Object*> map;
    // The copy joins its parent only once it is whole: the parent may be inside the source.
    SceneObject& copy = cloneTree(source, nullptr, map);
    if (parent) {
        copy.transform().parent_ = &parent->transform();
        parent->transform().children_.push_back(&copy.transform());
        copy.transform().changed();
    }

    // Point references inside the copied tree at the copies.
    auto remapRef = [&](RefBase& r) {
        if (Object* o = r.rawObject()) {
            auto it = map.find(o);
            if (it != map.end()) r.setRaw(it->second);
        }
    };
    std::function<void(const FieldType&, void*)> remap = [&](const FieldType& t, void* p) {
        switch (t.kind) {
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef: remapRef(*static_cast<RefBase*>(p)); break;
            case FieldKind::Binding: remapRef(static_cast<MethodBinding*>(p)->target); break;
            case FieldKind::List:
                for (std::size_t i = 0, n = t.size(p); i < n; ++i) remap(*t.element, t.at(p, i));
                break;
            default: break;
        }
    };
    for (auto& [src, dst] : map) {
        auto* comp = dynamic_cast<Component*>(dst);
        if (!comp) continue;
        for (const FieldInfo* f : comp->type().allFields())
            if (f->editor) remap(*f->type, f->ptr(*comp));
    }

    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    std::vector<Component*> created, toggled;
    copy.refreshActive(created, toggled);
    deliver(created, toggled);
    return copy;
}

SceneObject& Scene::cloneTree(const SceneObject& src, SceneObject* parent,
                              std::unordered_map<const Object*, Object*>& map) {
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, src.name_)));
    SceneObject& o = *objects_.back();
    o.tag_ = src.tag_;
    o.layer_ = src.layer_;
    o.static_ = src.static_;
    o.activeSelf_ = src.activeSelf_;
    if (parent) {
        o.transform().parent_ = &parent->transform();
        parent->transform().children_.push_back(&o.transform());
    }
    Transform& st = src.transform();
    o.transform().localPosition_ = st.localPosition_;
    o.transform().localRotation_ = st.localRotation_;
    o.transform().localScale_ = st.localScale_;
    map[&src] = &o;
    map[&st] = &o.transform();
    for (std::size_t i = 1; i < src.components_.size(); ++i) {
        const Component& sc = *src.components_[i];
        const TypeInfo& kind = sc.type();
        if (!kind.create) {
            log::error("cannot copy component " + kind.name + " of " + src.name_);
            continue;
        }
        std::unique_ptr<Component> dc = kind.create();
        dc->object_ = &o;
        dc->transform_ = &o.transform();
        for (const FieldInfo* f : kind.allFields())
            if (f->editor) f->type->copy(f->ptr(*dc), f->ptr(sc));
        map[&sc] = dc.get();
        o.components_.push_back(std::move(dc));
        index(*o.components_.back());
    }
    for (auto* child : src.children()) cloneTree(*child, &o, map);
    return o;
}

}  // namespace ash
