#pragma once
// A public field whose writes are counted. Systems that mirror such fields elsewhere (the physics
// world keeps Bullet shapes made from colliders' sizes) compare trackedWrites() with the count
// they last saw, and look at the fields again only when it moved, instead of every step.
// Code writes through the assignment operators; writers that go through the field tables with a
// raw pointer (animation curves) call noteTrackedWrite() themselves.
#include <cstdint>
#include <utility>

namespace ash {

namespace detail {
inline std::uint64_t trackedWrites = 0;
}

inline std::uint64_t trackedWrites() { return detail::trackedWrites; }
inline void noteTrackedWrite() { ++detail::trackedWrites; }

template <class T>
class Tracked {
public:
    Tracked() = default;
    Tracked(const T& v) : value_(v) {}
    Tracked(T&& v) : value_(std::move(v)) {}
    Tracked(const Tracked& o) : value_(o.value_) {}
    Tracked& operator=(const Tracked& o) {
        value_ = o.value_;
        noteTrackedWrite();
        return *this;
    }
    Tracked& operator=(const T& v) {
        value_ = v;
        noteTrackedWrite();
        return *this;
    }
    Tracked& operator=(T&& v) {
        value_ = std::move(v);
        noteTrackedWrite();
        return *this;
    }

    const T& value() const { return value_; }
    operator const T&() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};  // first and only member: the field tables address the value through the wrapper
};

}  // namespace ash
