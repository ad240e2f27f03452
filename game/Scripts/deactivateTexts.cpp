#include "Scripts/deactivateTexts.h"

namespace ashgrove {

void deactivateTexts::describe(ash::TypeBuilder<deactivateTexts>& t) { t.method("Deact", &deactivateTexts::Deact); }

void deactivateTexts::onEnabled() {
    // Delayed calls outlive the hiding: the hide left from an earlier showing would cut this
    // one short.
    cancelCall("Deact");
    callLater("Deact", kShowTime);
}

void deactivateTexts::Deact() { object().setActive(false); }

}  // namespace ashgrove
