#pragma once
// Identity and safe references. Every scene object and component carries a life token;
// a Ref to something destroyed tests as empty and never dangles.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace ash {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t id() const { return id_; }
    // Made when first asked for (most objects are never referred to), so the tokens of what is
    // referred to lie together.
    const std::shared_ptr<LifeToken>& life() const {
        if (!life_) makeLife();
        return life_;
    }
    bool alive() const { return !life_ || life_->alive; }

protected:
    void kill() { life()->alive = false; }

private:
    void makeLife() const;
    mutable std::shared_ptr<LifeToken> life_;
    std::uint64_t id_;
};

// Type-erased part of a reference, used by the field tables and the scene loader.
class RefBase {
public:
    Object* rawObject() const { return life_ && life_->alive ? ptr_ : nullptr; }
    void setRaw(Object* o) {
        ptr_ = o;
        life_ = o ? o->life() : nullptr;
    }
    void reset() { setRaw(nullptr); }

protected:
    Object* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { setRaw(p); }
    Ref(T& p) { setRaw(&p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { setRaw(o.get()); }

    T* get() const { return static_cast<T*>(rawObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
};

}  // namespace ash
