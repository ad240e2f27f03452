#include "Scripts/HudDisplay.h"

#include "Scripts/Inventory.h"
#include "Scripts/TakeController.h"

#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>

#include <algorithm>

namespace ashgrove {

void HudDisplay::describe(ash::TypeBuilder<HudDisplay>& t) {
    t.field("KeyTotal", &HudDisplay::KeyTotal)
        .field("BookTotal", &HudDisplay::BookTotal)
        .field("EnergyGauge", &HudDisplay::EnergyGauge)
        .field("GunControls", &HudDisplay::GunControls)
        .field("Pause", &HudDisplay::Pause)
        .field("Messages", &HudDisplay::Messages)
        .field("messageTop", &HudDisplay::messageTop)
        .field("messageStep", &HudDisplay::messageStep)
        .field("messageWidth", &HudDisplay::messageWidth)
        .field("cornerClear", &HudDisplay::cornerClear)
        .field("BookF", &HudDisplay::BookF)
        .field("missingOne", &HudDisplay::missingOne)
        .field("missingMany", &HudDisplay::missingMany)
        .field("countWords", &HudDisplay::countWords)
        .field("tooMany", &HudDisplay::tooMany)
        .state("keysInHouse", &HudDisplay::keysInHouse_);
}

void HudDisplay::onStart() {
    restScale_.clear();
    for (const auto& m : Messages) {
        const ash::RectLayout* r = m ? m->getComponent<ash::RectLayout>() : nullptr;
        restScale_.push_back(r ? r->scale : ash::Vec3{1, 1, 1});
    }
}

std::string HudDisplay::refusal(int books) const {
    const int missing = TakeController::kBooksToEscape - books;
    using ash::i18n::tr;
    if (missing <= 0) return tr(tooMany);
    if (missing == 1) return tr(missingOne);
    const auto index = static_cast<size_t>(missing - 2);
    const std::string count = index < countWords.size() ? tr(countWords[index]) : std::to_string(missing);
    std::string out = tr(missingMany);
    if (auto at = out.find("{count}"); at != std::string::npos) out.replace(at, 7, count);
    return out;
}

int HudDisplay::slotOf(const ash::SceneObject& message) const {
    for (const Shown& s : shown_)
        if (s.message.get() == &message) return s.slot;
    return -1;
}

void HudDisplay::countKeys() {
    // A key the placement found no point for stays hidden for the run: it is not in the house.
    int live = 0;
    for (ash::SceneObject* k : scene().findAllWithTag("doorKey"))
        if (k->activeInHierarchy()) ++live;
    keysInHouse_ = live + TakeController::KeyCount;
}

void HudDisplay::stackMessages(bool paused) {
    // Gone or hidden messages free their slots; a new one takes the lowest free slot and keeps
    // it while it shows, so text never jumps under the player's eyes.
    std::erase_if(shown_, [](const Shown& s) { return !s.message || !s.message->activeInHierarchy(); });
    for (size_t i = 0; i < Messages.size(); ++i) {
        ash::SceneObject* m = Messages[i].get();
        if (!m || !m->activeInHierarchy()) continue;
        ash::RectLayout* r = m->getComponent<ash::RectLayout>();
        if (!r) {
            reportMissing("Messages", "holds an object without a RectLayout; it cannot be placed");
            continue;
        }
        int slot = slotOf(*m);
        if (slot < 0) {
            slot = 0;
            while (std::any_of(shown_.begin(), shown_.end(), [slot](const Shown& s) { return s.slot == slot; }))
                ++slot;
            shown_.push_back({Messages[i], slot});
        }
        r->anchoredPosition.y = messageTop - messageStep * static_cast<float>(slot);
        if (ash::SceneObject* parent = m->parent()) {
            // A narrow screen's corners hold the counters and buttons: the column keeps off them.
            const float room = ash::placementOf(*parent).rect.width() - 2 * cornerClear;
            r->sizeDelta.x = std::clamp(room, std::min(200.0f, messageWidth), messageWidth);
        }
        // Collapsed, not switched off: a hidden message's own timer must not start again.
        const ash::Vec3 rest = i < restScale_.size() ? restScale_[i] : ash::Vec3{1, 1, 1};
        r->scale = paused ? ash::Vec3{0, 0, rest.z} : rest;
    }
}

void HudDisplay::onAfterFrame() {
    if (keysInHouse_ < 0) countKeys();
    if (auto* t = KeyTotal.get()) t->text = "/ " + std::to_string(std::max(keysInHouse_, TakeController::KeyCount));
    else reportMissing("KeyTotal", "is not set; the keys' total is not shown");
    if (auto* t = BookTotal.get()) t->text = "/ " + std::to_string(TakeController::kBooksToEscape);
    else reportMissing("BookTotal", "is not set; the books' total is not shown");

    const Inventory* inv = Inventory::Instance.get();
    const bool gun = inv && inv->HaveElectricGun;
    if (auto* g = EnergyGauge.get()) {
        if (g->activeSelf() != gun) g->setActive(gun);
    } else {
        reportMissing("EnergyGauge", "is not set; the gauge is left as the scene has it");
    }
    for (const auto& c : GunControls)
        if (ash::SceneObject* o = c.get(); o && o->activeSelf() != gun) o->setActive(gun);

    if (auto* t = BookF.get(); t && t->object().activeInHierarchy()) {
        t->text = refusal(TakeController::BookCount);
        t->translate = false;  // put together from translated parts
    }

    const ash::SceneObject* pause = Pause.get();
    stackMessages(pause && pause->activeInHierarchy());
}

}  // namespace ashgrove
