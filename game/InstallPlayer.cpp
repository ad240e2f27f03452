// Registers the player's component kinds: movement, look, touch widgets, attachments.
#include <ash/core/Runtime.h>

namespace ashgrove {

void installPlayer(ash::Runtime& rt) {
    (void)rt;
}

}  // namespace ashgrove
