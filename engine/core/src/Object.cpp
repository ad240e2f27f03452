#include <ash/core/Object.h>

namespace ash {

static std::uint64_t nextObjectId = 1;

Object::Object() : life_(std::make_shared<LifeToken>()), id_(nextObjectId++) {}
Object::~Object() { life_->alive = false; }

}  // namespace ash
