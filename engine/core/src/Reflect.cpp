/*
 * Kinds are linked by base pointers: lookups walk from a TypeInfo up that chain, and a
 * MethodBinding repeats the walk at call time to turn its stored name into a call on the target.
 */
#include <ash/core/Component.h>
#include <ash/core/Reflect.h>
#include <ash/core/SceneObject.h>
#include <ash/log/Log.h>

#include <algorithm>

namespace ash {

// Base fields come first: the chain is gathered from this kind upwards, then read backwards. A
// name declared in both base and derived kind appears twice here, while field() stops at the
// derived one.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

Registry& Registry::global() {
    static Registry r;
    return r;
}

const TypeInfo* Registry::find(std::string_view name) const {
    for (auto* t : kinds_)
        if (t->name == name) return t;
    return nullptr;
}

// Kinds are compared by address, so inserting the same TypeInfo again changes nothing. If two
// share a name, find returns the one inserted first.
void Registry::insert(TypeInfo& t) {
    if (std::find(kinds_.begin(), kinds_.end(), &t) == kinds_.end()) kinds_.push_back(&t);
}

bool MethodBinding::invoke() const {
    Component* c = target.get();
    if (!c) {
        log::error("binding to \"" + method + "\" has no target");
        return false;
    }
    const MethodInfo* m = c->type().method(method);
    if (!m) {
        log::error(c->type().name + " on " + c->object().name() + " has no method \"" + method + "\"");
        return false;
    }
    m->call(*c);
    return true;
}

}  // namespace ash
