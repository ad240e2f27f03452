#include "Scripts/DestroySelf.h"

namespace ashgrove {

void DestroySelf::describe(ash::TypeBuilder<DestroySelf>& t) {
    t.field("DestroyTimer", &DestroySelf::DestroyTimer).method("me", &DestroySelf::me);
}

void DestroySelf::onCreate() { callLater("me", DestroyTimer); }

void DestroySelf::me() { scene().destroy(object()); }

}  // namespace ashgrove
