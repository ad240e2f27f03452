// The HUD's bookkeeping over the interaction controller's counts: the totals beside them, the
// gun's gauge only with the gun in hand, the exit's refusal with the real count, and the
// messages stacked so none lies over another and hidden (not switched off) while paused.
#include "ItemsKit.h"
#include "Scripts/HudDisplay.h"

#include <ash/ui/RectLayout.h>
#include <gtest/gtest.h>

using ashgrove::HudDisplay;
using ashgrove::TakeController;

namespace {

struct Hud : ::testing::Test {
    std::unique_ptr<itemstest::Items> h;
    HudDisplay* hud{};
    ash::Text *keyTotal{}, *bookTotal{}, *refusal{};
    ash::SceneObject *gauge{}, *fire{}, *pause{};
    std::vector<ash::SceneObject*> messages;

    // `keys` door keys lie in the house, `hiddenKeys` more the placement left hidden.
    void make(int keys = 3, int hiddenKeys = 0) {
        h.reset();
        h = std::make_unique<itemstest::Items>();
        ash::Scene& s = h->scene();
        ash::Scene::Batch batch(s);
        for (int i = 0; i < keys + hiddenKeys; ++i) h->thing("Key" + std::to_string(i), "doorKey").setActive(i < keys);
        auto& ui = s.create("UI");
        hud = &ui.addComponent<HudDisplay>();
        keyTotal = &s.create("KeyTotal").addComponent<ash::Text>();
        bookTotal = &s.create("BookTotal").addComponent<ash::Text>();
        gauge = &s.create("EnergyGauge");
        fire = &s.create("FireButton");
        hud->GunControls.push_back(fire);
        pause = &h->hidden("SensMenu");
        refusal = &h->bookF->addComponent<ash::Text>();
        messages.clear();
        for (const char* n : {"A", "B", "C"}) {
            auto& m = h->hidden(n);
            m.addComponent<ash::RectLayout>().sizeDelta = {900, 40};
            messages.push_back(&m);
            hud->Messages.push_back(&m);
        }
        hud->Messages.push_back(h->bookF);
        h->bookF->addComponent<ash::RectLayout>();
        hud->KeyTotal = keyTotal;
        hud->BookTotal = bookTotal;
        hud->EnergyGauge = gauge;
        hud->Pause = pause;
        hud->BookF = refusal;
    }
    void SetUp() override { make(); }

    float y(const ash::SceneObject& m) { return m.getComponent<ash::RectLayout>()->anchoredPosition.y; }
    ash::Vec3 scale(const ash::SceneObject& m) { return m.getComponent<ash::RectLayout>()->scale; }
};

TEST_F(Hud, TotalsCountTheKeysTheHouseHoldsAndTheBooksTheExitWants) {
    struct Case {
        int keys, hiddenKeys;
        const char* total;
    };
    for (const Case c : {Case{3, 0, "/ 3"}, Case{2, 4, "/ 2"}, Case{0, 1, "/ 0"}}) {
        make(c.keys, c.hiddenKeys);
        h->frames(2);
        EXPECT_EQ(keyTotal->text, c.total) << c.keys << " keys shown, " << c.hiddenKeys << " left hidden";
        EXPECT_EQ(bookTotal->text, "/ 8");
    }
    make(3);
    h->frames(2);
    auto* key = h->scene().find("Key0");
    h->look(*key);
    h->pressE();
    h->frames(1);
    EXPECT_EQ(h->keyText->text, "1") << "the count is the controller's: keys in hand";
    EXPECT_EQ(keyTotal->text, "/ 3") << "a key taken is still one of the house's";
    TakeController::KeyCount = 5;  // more in hand than were counted: the total never reads less
    h->frames(1);
    EXPECT_EQ(keyTotal->text, "/ 5");
}

TEST_F(Hud, TheGaugeAndFireButtonShowOnlyWhileTheGunIsInHand) {
    struct Step {
        bool gun, crowbar, shown;
    };
    for (const Step s : {Step{false, false, false}, Step{true, false, true}, Step{false, true, false},
                         Step{true, false, true}, Step{false, false, false}}) {
        h->inventory->HaveElectricGun = s.gun;
        h->inventory->HaveCrowbar = s.crowbar;
        h->frames(1);
        EXPECT_EQ(gauge->activeSelf(), s.shown) << "gun " << s.gun << ", crowbar " << s.crowbar;
        EXPECT_EQ(fire->activeSelf(), s.shown) << "the fire button goes with the gauge";
    }
}

TEST_F(Hud, TheRefusalSaysHowManyBooksAreStillMissing) {
    struct Case {
        int books;
        const char* text;
    };
    for (const Case c : {Case{0, "The door will not open. Eight books are still missing from the house."},
                         Case{1, "The door will not open. Seven books are still missing from the house."},
                         Case{5, "The door will not open. Three books are still missing from the house."},
                         Case{6, "The door will not open. Two books are still missing from the house."},
                         Case{7, "The door will not open. One book is still missing from the house."},
                         Case{9, "The door will not open."}})
        EXPECT_EQ(hud->refusal(c.books), c.text) << c.books << " books";
    hud->countWords.resize(2);  // a short word list falls back to digits
    EXPECT_EQ(hud->refusal(2), "The door will not open. 6 books are still missing from the house.");
    EXPECT_EQ(hud->refusal(5), "The door will not open. Three books are still missing from the house.");
}

TEST_F(Hud, TheExitsMessageCarriesTheCountAtTheDoor) {
    auto& exit = h->thing("ExitDoor", "ExitDoor");
    for (int i = 0; i < 5; ++i) {
        auto& book = h->thing("Book" + std::to_string(i), "book");
        h->look(book);
        h->pressE();
    }
    h->look(exit);
    h->pressE();
    ASSERT_TRUE(h->bookF->activeSelf());
    EXPECT_EQ(refusal->text, "The door will not open. Three books are still missing from the house.");
}

TEST_F(Hud, MessagesKeepTheirOwnSlotsAndNeverShareOne) {
    ash::SceneObject *a = messages[0], *b = messages[1], *c = messages[2];
    h->frames(1);
    a->setActive(true);
    h->frames(1);
    b->setActive(true);
    h->frames(1);
    EXPECT_EQ(hud->slotOf(*a), 0);
    EXPECT_EQ(hud->slotOf(*b), 1);
    EXPECT_FLOAT_EQ(y(*a), hud->messageTop);
    EXPECT_FLOAT_EQ(y(*b), hud->messageTop - hud->messageStep);
    a->setActive(false);
    h->frames(1);
    EXPECT_EQ(hud->slotOf(*a), -1);
    EXPECT_EQ(hud->slotOf(*b), 1) << "a message does not jump while it shows";
    c->setActive(true);
    a->setActive(true);
    h->frames(1);
    EXPECT_EQ(hud->slotOf(*a), 0) << "the lowest free slot, in the list's order";
    EXPECT_EQ(hud->slotOf(*c), 2);
    EXPECT_FLOAT_EQ(y(*c), hud->messageTop - 2 * hud->messageStep);
    b->setActive(false);
    h->scene().destroy(*a);
    h->frames(2);
    EXPECT_EQ(hud->slotOf(*c), 2);
    b->setActive(true);
    h->frames(1);
    EXPECT_EQ(hud->slotOf(*b), 0) << "a destroyed message gives its slot back";
}

TEST_F(Hud, ThePauseScreenCollapsesTheMessagesWithoutEndingThem) {
    ash::SceneObject* a = messages[0];
    a->getComponent<ash::RectLayout>()->scale = {1.5f, 1.5f, 1};  // taken when the HUD starts
    h->frames(1);
    a->setActive(true);
    h->frames(1);
    EXPECT_EQ(scale(*a), ash::Vec3(1.5f, 1.5f, 1)) << "its own scale while nothing is paused";
    pause->setActive(true);
    h->frames(1);
    EXPECT_TRUE(a->activeSelf()) << "still shown: its own timer runs on";
    EXPECT_EQ(scale(*a).x, 0);
    EXPECT_EQ(scale(*a).y, 0);
    pause->setActive(false);
    h->frames(1);
    EXPECT_EQ(scale(*a), ash::Vec3(1.5f, 1.5f, 1));
}

}  // namespace
