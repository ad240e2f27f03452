#include <ash/core/Object.h>

#include "Pool.h"

namespace ash {

static std::uint64_t nextObjectId = 1;

Object::Object() : id_(nextObjectId++) {}
Object::~Object() {
    if (life_) life_->alive = false;
}

// From the pool: references find their targets' tokens side by side.
void Object::makeLife() const { life_ = std::allocate_shared<LifeToken>(PoolAllocator<LifeToken>()); }

}  // namespace ash
