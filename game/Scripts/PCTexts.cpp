#include "Scripts/PCTexts.h"

#include "Scripts/FirstPersonController.h"

#include <ash/ui/Text.h>

namespace ashgrove {

void PCTexts::describe(ash::TypeBuilder<PCTexts>& t) {
    t.field("text", &PCTexts::text).field("textMobile", &PCTexts::textMobile).method("Mobile", &PCTexts::Mobile);
}

void PCTexts::onStart() {
    if (FirstPersonController::mobileMode(runtime())) Mobile();
}

void PCTexts::Mobile() {
    if (auto* label = text.get())
        label->text = textMobile;
    else
        reportMissing("text");
}

}  // namespace ashgrove
