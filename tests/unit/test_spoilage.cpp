// Food going bad in the bag at the day's turn, and the salting barrel and smokehouse.
#include "camp_fixture.h"
#include "game/cooking/v2_cooking.h"

namespace {

// The tests put food in the bag, move the day and run the daily test, either directly or through
// the clock. An age is the day on which a stack began, kept by item id in food_age, and a food
// turns into makanan_basi once the days since then reach its shelf life.
class SpoilageTest : public CampTest {
public:
    void SetUp() override {
        CampTest::SetUp();
        stand_at(26.0, 36.0);  // clear of the camp's own buildings
        // The bag, the hotbar and the ages are cleared together. A leftover stack or age would
        // spoil during a test and add its own toast; the last call throws away the toasts that
        // setting up has caused.
        game->inventory.clear();
        game->hotbar.assign(6, "");
        game->food_age.clear();
        toasts();
    }

    // Runs the daily test on each day up to and including `last`.
    void days_until(int last) {
        // Going day by day lets each spoilage happen on its own day. Nothing runs if the day is
        // already reached, so a test can call this again with a later day.
        while (game->day_count < last) {
            game->day_count++;
            game->_check_spoilage();
        }
    }
    // The clock passes midnight in the vitals stage.
    void pass_midnight() {
        game->time_of_day = 23.999;
        game->was_night = true;  // well into the night: no nightfall news
        // The vitals stage is called directly with a tenth of a second, as night and outside the
        // cave, so the daily work runs without the rest of a game step.
        game->_update_day_night_and_vitals(0.1, true, false);
    }
};

// The difference between the two numbers is the shelf life. Raw fish gained on day 7 with two days
// is good on day 8 and gone on day 9; salted fish lasts 7 days, smoked meat 14 and tinned food 30.
TEST_F(SpoilageTest, EachFoodSpoilsOnItsShelfDay) {
    struct Case {
        const char* id;
        int gained;
        int first_spoiled;
    };
    const Case cases[] = {
        {"raw_fish", 7, 9},  {"raw_meat", 3, 5}, {"tomat", 2, 5},        {"sate", 10, 14},
        {"ikan_asin", 1, 8}, {"dendeng", 1, 11}, {"daging_asap", 1, 15}, {"makanan_kaleng", 1, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        game->inventory.clear();
        game->hotbar.assign(6, "");
        game->food_age.clear();
        // The day must be set before the item is added, since adding is what records the age.
        game->day_count = c.gained;
        game->_add_item(c.id, 1);
        // Both sides of the limit are tested, the last good day and the first bad one, so a shelf
        // life that is off by one in either direction fails.
        days_until(c.first_spoiled - 1);
        EXPECT_EQ(count(c.id), 1) << "still fresh on day " << game->day_count;
        days_until(c.first_spoiled);
        EXPECT_EQ(count(c.id), 0);
        EXPECT_EQ(count("makanan_basi"), 1);
    }
}

// Spoiled food is in the list too: it must not spoil a second time. 200 days is far beyond the
// longest shelf life in the table above.
TEST_F(SpoilageTest, FoodsWithoutAShelfLifeNeverSpoil) {
    for (const char* id : {"cooked_meat", "cooked_fish", "clean_water", "salep", "makanan_basi", "wood"})
        game->_add_item(id, 2);
    days_until(200);
    for (const char* id : {"cooked_meat", "cooked_fish", "clean_water", "salep", "makanan_basi", "wood"})
        EXPECT_EQ(count(id), 2) << id;
    EXPECT_TRUE(toasts().empty());
}

TEST_F(SpoilageTest, AStackIsAsOldAsItsFirstUnitAndSpoilsWhole) {
    // Wood takes the first hotbar slot, so the meat sits in slot 1 and the test can see that its
    // replacement lands in that same slot.
    game->_add_item("wood", 1);
    game->day_count = 3;
    game->_add_item("raw_meat", 1);
    game->day_count = 4;
    game->_add_item("raw_meat", 1);
    // The second unit does not renew the age. Counted from day 3 the two-day limit is reached on
    // day 5; counted from day 4 the meat would last until day 6.
    EXPECT_EQ(game->food_age.at("raw_meat"), 3);
    ASSERT_EQ(game->hotbar[1], "raw_meat");
    game->day_count = 5;
    game->_check_spoilage();
    EXPECT_EQ(count("raw_meat"), 0);
    EXPECT_EQ(count("makanan_basi"), 2);
    EXPECT_EQ(game->hotbar[1], "makanan_basi") << "the spoiled stack frees its slot for what replaces it";
    // The age goes with the stack, so meat gained later starts anew.
    EXPECT_EQ(game->food_age.count("raw_meat"), 0u);
    const auto t = toasts();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back(), "Daging Mentah basi! +2 Makanan Basi (HP -10 kalau dimakan — buang saja).");
    EXPECT_EQ(game->last_toast.color, "#f87171");
}

TEST_F(SpoilageTest, SpoiledFoodEntersAFullBagAndAStackWithoutAnAgeCountsFromToday) {
    const char* fillers[] = {"stone", "fiber", "pelt", "fang", "iron_ore", "crystal", "garam", "rumput", "cacing"};
    for (const char* id : fillers) game->_add_item(id, 1);
    game->day_count = 1;
    game->_add_item("raw_fish", 3);
    game->day_count = 3;
    // Setting the count directly goes past _add_item, which would have recorded a day.
    game->inventory.set("berry", 2);  // as a save can bring it: no age recorded
    game->_check_spoilage();
    EXPECT_EQ(count("makanan_basi"), 3);
    EXPECT_EQ(count("berry"), 2) << "an unaged stack counts as started today";
    // Nine fillers, the berries and one stack of spoiled food. The three fish became one entry,
    // and the full bag did not turn it away.
    EXPECT_EQ(int(game->inventory.size()), 11);
}

TEST_F(SpoilageTest, EatingTheLastUnitForgetsTheAge) {
    game->day_count = 2;
    game->_add_item("tomat", 1);
    // Eating the last unit must drop the recorded day 2. If it stayed, the new tomato of day 4
    // would be judged as old and be gone on day 5, before the check on day 6. From day 4 its three
    // days last until day 7.
    game->_consume_food("tomat");
    game->day_count = 4;
    game->_add_item("tomat", 1);
    EXPECT_EQ(game->food_age.at("tomat"), 4);
    days_until(6);
    EXPECT_EQ(count("tomat"), 1);
}

TEST_F(SpoilageTest, MidnightSpoilsAndAnnouncesReadyPreservers) {
    game->day_count = 7;
    game->_add_item("raw_fish", 1);
    Node3D* barrel = building("salt_curing", 26.0, 39.0);
    Node3D* smoke = building("smokehouse", 29.0, 36.0);
    // A preserver's state is these two properties, what lies in it and the day it is ready.
    // Setting them directly spares the test the deposits.
    barrel->set_prop("input", std::string("raw_meat"));
    barrel->set_prop("ready_day", 8);
    smoke->set_prop("input", std::string("ikan_tuna"));
    smoke->set_prop("ready_day", 9);

    pass_midnight();
    EXPECT_EQ(game->day_count, 8);
    EXPECT_EQ(count("raw_fish"), 1);
    // The fish of day 7 has one more day, and the smokehouse is due on day 9, so the first
    // midnight has the barrel's news alone.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Pengasin siap diambil! (Daging Mentah sudah jadi asin.)"}));

    pass_midnight();
    EXPECT_EQ(count("raw_fish"), 0);
    EXPECT_EQ(count("makanan_basi"), 1);
    // Spoilage is told before the preservers. The barrel is announced again because nobody has
    // emptied it: the news comes each morning while the product waits.
    EXPECT_EQ(toasts(),
              (std::vector<std::string>{
                  "Ikan Sungai Segar basi! +1 Makanan Basi (HP -10 kalau dimakan — buang saja).",
                  "Pengasin siap diambil! (Daging Mentah sudah jadi asin.)",
                  "Pengasap siap diambil! (Ikan Tuna Besar sudah jadi asap.)",
              }));
}

// The tuna was put in the bag first, yet the meat is taken, so the choice follows the smokehouse's
// own order and not that of the bag.
TEST_F(SpoilageTest, TheSmokehouseTakesTheFirstPreservableAndTwoWood) {
    Node3D* smoke = building("smokehouse", 26.0, 38.0);
    game->day_count = 6;
    game->_add_item("ikan_tuna", 1);
    game->_add_item("raw_meat", 1);
    game->_add_item("wood", 5);
    EXPECT_EQ(game->_preserver_status_text(smoke, "smokehouse"),
              "[AKSI / E] Pengasap (kosong — isi daging/ikan + 2 kayu)");

    press();
    EXPECT_EQ(count("raw_meat"), 0);
    EXPECT_EQ(count("ikan_tuna"), 1);
    EXPECT_EQ(count("wood"), 3);
    EXPECT_EQ(variant_string(smoke->get_prop("input")), "raw_meat");
    // The product is ready on the day after the deposit, 6 + 1 = 7.
    EXPECT_EQ(variant_int(smoke->get_prop("ready_day")), 7);
    EXPECT_EQ(game->last_toast.text, "Daging Mentah dimasukkan ke Pengasap — jadi Daging Asap besok pagi (hari 7)!");

    // again on the deposit day: only the reminder
    toasts();
    // A second press on the same day must not take the tuna or more wood, nor replace what lies
    // inside.
    press();
    EXPECT_EQ(toasts(),
              (std::vector<std::string>{"Pengasap: Daging Mentah sedang diawetkan — siap besok pagi (hari 7)."}));
    EXPECT_EQ(count("ikan_tuna"), 1);
    EXPECT_EQ(count("wood"), 3);
    EXPECT_EQ(game->_preserver_status_text(smoke, "smokehouse"),
              "[AKSI / E] Pengasap: Daging Mentah sedang diawetkan — siap besok pagi (hari 7)");

    game->day_count = 7;
    EXPECT_EQ(game->_preserver_status_text(smoke, "smokehouse"), "[AKSI / E] Pengasap: Daging Asap SIAP diambil!");
    press();
    EXPECT_EQ(count("daging_asap"), 1);
    // The product's age begins on the day it is taken out, so its 14 days are not shortened by
    // time spent in the smokehouse.
    EXPECT_EQ(game->food_age.at("daging_asap"), 7);
    EXPECT_EQ(variant_string(smoke->get_prop("input")), "");
    // An empty input and a ready day of 0 are the empty state again, which lets the next deposit
    // in.
    EXPECT_EQ(variant_int(smoke->get_prop("ready_day")), 0);
    EXPECT_EQ(game->last_toast.text, "Ambil dari Pengasap: +1 Daging Asap (tahan 14 hari)!");
}

TEST_F(SpoilageTest, TheBarrelNeedsSaltAndSomethingToSalt) {
    Node3D* barrel = building("salt_curing", 26.0, 38.0);
    // With an empty bag both things are missing. The food is asked for first, so the player is not
    // sent for salt with nothing to use it on.
    press();
    EXPECT_EQ(game->last_toast.text, "Pengasin kosong — bawa daging/ikan mentah dulu (berburu/mancing).");
    EXPECT_EQ(game->last_toast.color, "#fef08a");

    game->_add_item("raw_meat", 2);
    press();
    EXPECT_EQ(game->last_toast.text, "Pengasin butuh 1 Garam! Masak 1 air laut di api unggun sampai kering.");
    // A refused deposit takes nothing: both pieces of meat remain and the barrel stays empty.
    EXPECT_EQ(count("raw_meat"), 2);
    EXPECT_EQ(variant_string(barrel->get_prop("input")), "");

    game->_add_item("ikan_makerel", 1);
    // The meat is removed so that the mackerel is the one thing left to salt.
    game->_remove_item("raw_meat", 2);
    game->_add_item("garam", 2);
    press();
    // One of the two salts is used. The deposit falls on day 1, hence day 2 in the toast.
    EXPECT_EQ(count("garam"), 1);
    EXPECT_EQ(game->last_toast.text, "Ikan Makerel Kecil dimasukkan ke Pengasin — jadi Ikan Asin besok pagi (hari 2)!");
    // Searching backwards from position 0 can match at the start only, so this tests the beginning
    // of the text and leaves the rest open.
    EXPECT_EQ(game->_preserver_status_text(barrel, "salt_curing").rfind("[AKSI / E] Pengasin: ", 0), 0u);

    // the product enters a bag over capacity
    const char* fillers[] = {"stone",   "fiber",  "pelt",   "fang", "iron_ore",
                             "crystal", "rumput", "cacing", "daun", "tali"};
    // The third argument lets the fillers in past the bag's limit. Taking out the finished product
    // must still work, otherwise the barrel could not be emptied.
    for (const char* id : fillers) game->_add_item(id, 1, true);
    game->day_count = 2;
    press();
    EXPECT_EQ(count("ikan_asin"), 1);
    EXPECT_EQ(game->last_toast.text, "Ambil dari Pengasin: +1 Ikan Asin (tahan 7 hari)!");
}

}  // namespace
