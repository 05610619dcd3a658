// The camp chest's grid, taking and storing, quick stack, and the merchant's barters.
#include "camp_fixture.h"
#include "engine/ui/controls.h"
#include "game/items/item_db.h"

namespace {

// Taking from the chest and bartering both refuse with this same text when a new kind would not
// fit.
const char* FULL_BAG = "Tas penuh (10/10 jenis)! Buat Tas Kulit (+8 slot) atau simpan ke Peti.";
// The trailing slash lets slot() append a button's name directly.
const char* GRID = "UI/HUD/ChestPanel/VBox/ChestGrid/";

// Plain materials nothing in a fresh world hands out, to fill the bag with.
const char* FILLERS[] = {"stone",  "fiber",  "pelt", "fang",     "iron_ore", "crystal", "garam",
                         "rumput", "cacing", "daun", "semanggi", "tali",     "tulang",  "kain"};

// Gives each test an empty bag beside the camp's chest with both panels open, plus helpers that
// press the real buttons, so the tests go through the same path as a click.
class ChestTest : public CampTest {
public:
    void SetUp() override {
        CampTest::SetUp();
        stand_at(17.5, 23.0);  // by the fresh camp's chest, away from the story trace
        empty_bag();
        game->get_node("UI/HUD/ChestPanel")->show();
        game->get_node("UI/HUD/MerchantPanel")->show();
        game->_refresh_chest_ui();
        toasts();
    }

    // The bag, the hotbar and the food ages are cleared together; otherwise a hotbar slot could
    // name an item that is gone, or an old age could carry over to new food.
    void empty_bag() {
        game->inventory.clear();
        game->hotbar.assign(6, "");
        game->food_age.clear();
    }
    // Fills up to a number of kinds, not units. Kinds already held are skipped, since adding to
    // them would not use up room. A failed assertion here ends only this helper, not the calling
    // test.
    void fill_bag_to(int kinds) {
        for (const char* id : FILLERS)
            if (int(game->inventory.size()) < kinds && !game->inventory.has(id)) game->_add_item(id, 1, true);
        ASSERT_EQ(int(game->inventory.size()), kinds);
    }

    // Indices count from 0 while the buttons are named from BtnSlot1.
    Button* slot(int i) {
        game->flush_changes();  // the grid shows what the rules changed once flushed
        return game->get_node_as<Button>(std::string(GRID) + "BtnSlot" + std::to_string(i + 1));
    }
    int visible_slots() {
        int n = 0;
        for (Node* c : game->get_node(GRID)->children()) n += c->visible ? 1 : 0;
        return n;
    }
    // The item must already be on the hotbar; otherwise the selection stays put and the assertion
    // reports it.
    void select_hotbar_item(const std::string& id) {
        for (int i = 0; i < 6; i++)
            if (game->hotbar[size_t(i)] == id) game->selected_slot = i;
        ASSERT_EQ(game->hotbar[size_t(game->selected_slot)], id);
    }
    bool barter(int trade_number) {
        return game
            ->get_node_as<Button>("UI/HUD/MerchantPanel/VBox/TradeList/Trade" + std::to_string(trade_number) +
                                  "/Row/BtnBarter")
            ->press();
    }
};

// Each stage adds four slots, from 12 at stage 1 to 24 at stage 4. The last row goes back to stage
// 2 to show that slots are hidden again, not only revealed.
TEST_F(ChestTest, TheGridHasOneSlotPerKindTheShelterAllows) {
    struct Case {
        int level;
        int slots;
    };
    for (const Case& c : {Case{1, 12}, Case{2, 16}, Case{3, 20}, Case{4, 24}, Case{2, 16}}) {
        game->shelter_level = c.level;
        game->_refresh_chest_ui();
        EXPECT_EQ(visible_slots(), c.slots) << "shelter stage " << c.level;
    }
}

TEST_F(ChestTest, SlotsShowTheChestsKindsInOrderThenFreeSlots) {
    // Wood goes in before berry and must be shown first, so the grid keeps the order of storing,
    // not the alphabet.
    game->chest_storage.set("wood", 30);
    game->chest_storage.set("berry", 4);
    game->_refresh_chest_ui();
    EXPECT_EQ(slot(0)->text, "🪵 Kayu (x30)\n[Ambil 1]");
    EXPECT_EQ(slot(1)->text, "🍒 Buah (x4)\n[Ambil 1]");
    for (int i = 2; i < 12; i++) EXPECT_EQ(slot(i)->text, "[Simpan Slot Aktif]") << i;
}

TEST_F(ChestTest, TakingOneMovesAUnitOnlyWhenTheBagHasRoom) {
    game->chest_storage.set("wood", 2);
    // Stone is the first of the fillers and wood is not among them, so the full bag below holds
    // one kind from the chest but not the other.
    game->chest_storage.set("stone", 1);
    game->_refresh_chest_ui();

    // a full bag that holds no wood refuses it, and the chest keeps it
    fill_bag_to(10);
    slot(0)->press();
    EXPECT_EQ(game->chest_storage.get("wood"), 2);
    EXPECT_FALSE(game->inventory.has("wood"));
    EXPECT_TRUE(toasted(FULL_BAG));

    // a kind the full bag already holds still comes out; the last unit leaves the chest's list
    slot(1)->press();
    EXPECT_EQ(count("stone"), 2);
    EXPECT_FALSE(game->chest_storage.has("stone"));
    // Stone was the second kind, so once it is used up its slot turns free while wood keeps the
    // first.
    EXPECT_EQ(slot(1)->text, "[Simpan Slot Aktif]");

    // with room, wood comes out one at a time
    empty_bag();
    slot(0)->press();
    EXPECT_EQ(count("wood"), 1);
    EXPECT_EQ(game->chest_storage.get("wood"), 1);
}

TEST_F(ChestTest, StoringTakesOneOfTheSelectedHotbarItem) {
    // an empty selected slot does nothing
    game->_add_item("stone", 3);
    // Stone is the only item in the bag and does not sit in this slot, so the press has nothing to
    // store.
    game->selected_slot = 4;
    slot(0)->press();
    EXPECT_TRUE(game->chest_storage.empty());
    EXPECT_EQ(count("stone"), 3);

    select_hotbar_item("stone");
    // Drops the sounds played so far, leaving one pickup sound for each unit stored below.
    AudioSystem::get().take_played();
    slot(5)->press();  // any free slot stores; it lands as the chest's next kind
    slot(5)->press();
    EXPECT_EQ(game->chest_storage.get("stone"), 2);
    EXPECT_EQ(count("stone"), 1);
    EXPECT_EQ(slot(0)->text, "🪨 Batu (x2)\n[Ambil 1]");
    EXPECT_EQ(AudioSystem::get().take_played(), (std::vector<std::string>{"SfxPickup", "SfxPickup"}));
}

TEST_F(ChestTest, StoringTheLastRawMeatForgetsItsAgeAndTakingItBackStartsANewOne) {
    game->day_count = 3;
    game->_add_item("raw_meat", 1);
    select_hotbar_item("raw_meat");
    slot(0)->press();
    EXPECT_FALSE(game->inventory.has("raw_meat"));
    EXPECT_EQ(game->hotbar[size_t(game->selected_slot)], "");
    EXPECT_EQ(game->food_age.count("raw_meat"), 0u);

    // days in the chest do not age it
    for (game->day_count = 4; game->day_count <= 9; game->day_count++) game->_check_spoilage();
    game->day_count = 9;
    EXPECT_EQ(game->chest_storage.get("raw_meat"), 1);
    slot(0)->press();
    EXPECT_EQ(count("raw_meat"), 1);
    // The stored value is the day the meat entered the bag: 9 now, not the 3 from before it was
    // stored.
    EXPECT_EQ(game->food_age.at("raw_meat"), 9);
}

TEST_F(ChestTest, AFullChestOffersNoFreeSlot) {
    // Twelve kinds fill every slot of a stage 1 shelter's chest.
    for (int i = 0; i < 12; i++) game->chest_storage.set(FILLERS[i], 1);
    game->_add_item("wood", 5);
    game->_refresh_chest_ui();
    for (int i = 0; i < 12; i++) EXPECT_NE(slot(i)->text, "[Simpan Slot Aktif]") << i;
    EXPECT_FALSE(game->chest_storage.has("wood"));
}

TEST_F(ChestTest, QuickStackMovesOnlyKindsTheChestAlreadyHolds) {
    game->chest_storage.set("wood", 1);
    game->_add_item("wood", 7);
    game->_add_item("stone", 3);
    game->get_node_as<Button>("UI/HUD/ChestPanel/VBox/BtnQuickStack")->press();
    EXPECT_EQ(game->chest_storage.get("wood"), 8);
    EXPECT_FALSE(game->chest_storage.has("stone"));
    EXPECT_FALSE(game->inventory.has("wood"));
    EXPECT_EQ(count("stone"), 3);
    // The toast counts units, not kinds: seven wood moved.
    EXPECT_EQ(game->last_toast.text, "Quick-Stack memindahkan 7 item sejenis ke Peti!");
    EXPECT_EQ(game->last_toast.color, "#34d399");
    EXPECT_EQ(slot(0)->text, "🪵 Kayu (x8)\n[Ambil 1]");

    // nothing to move still reports
    game->_quick_stack_to_chest();
    // No wood is left in the bag and the chest has no stone, so nothing matches.
    EXPECT_EQ(game->last_toast.text, "Quick-Stack memindahkan 0 item sejenis ke Peti!");
}

TEST_F(ChestTest, TheMerchantHasSixRowsWithTheirLabels) {
    for (int i = 0; i < 6; i++) {
        const std::string row = "UI/HUD/MerchantPanel/VBox/TradeList/Trade" + std::to_string(i + 1) + "/Row/";
        Label* label = game->get_node_as<Label>(row + "LblTrade");
        ASSERT_NE(label, nullptr) << row;
        // The table counts from 0 and the rows from 1, so Trade1 shows entry 0.
        EXPECT_EQ(label->text, ItemDB::MERCHANT_TRADES[size_t(i)].label);
        EXPECT_EQ(game->get_node_as<Button>(row + "BtnBarter")->text, "BARTER");
    }
    // One label is also checked as plain text, because the loop compares the panel only with the
    // table and would pass whatever the table said.
    EXPECT_EQ(game->get_node_as<Label>("UI/HUD/MerchantPanel/VBox/TradeList/Trade4/Row/LblTrade")->text,
              "Tukar 8 Kayu -> 2 Air Kelapa Segar");
}

TEST_F(ChestTest, BartersSwapTheGoodsOrRefuseWithoutTakingAnything) {
    struct Case {
        const char* what;
        int trade;
        std::vector<std::pair<const char*, int>> bag;
        int fill_to;  // kinds, 0 for no filling
        std::vector<std::pair<const char*, int>> bag_after;
        const char* toast;
    };
    // The trade of fish for seed takes 2 fish and gives 3 seed. In the refused row those 2 fish
    // are all there are, so the swap would free their slot, yet it is still refused: room is
    // judged with the goods still in the bag.
    const Case cases[] = {
        {"eight wood buy two water",
         4,
         {{"wood", 8}},
         0,
         {{"wood", 0}, {"clean_water", 2}},
         "Barter sukses! Memperoleh +2 Air Kelapa / Rebus"},
        {"seven wood are short",
         4,
         {{"wood", 7}},
         0,
         {{"wood", 7}, {"clean_water", 0}},
         "Barang tukar kurang: Kayu Gelondong!"},
        {"a full bag without seed keeps the fish",
         2,
         {{"cooked_fish", 2}},
         10,
         {{"cooked_fish", 2}, {"seed", 0}},
         FULL_BAG},
        {"a full bag with seed takes more",
         2,
         {{"cooked_fish", 3}, {"seed", 1}},
         10,
         {{"cooked_fish", 1}, {"seed", 4}},
         "Barter sukses! Memperoleh +3 Bibit Umbi & Beri"},
        {"pelts for arrows, repeatable",
         3,
         {{"pelt", 5}},
         0,
         {{"pelt", 3}, {"arrow", 10}},
         "Barter sukses! Memperoleh +10 Anak Panah Batu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        empty_bag();
        for (const auto& [id, n] : c.bag) game->_add_item(id, n);
        // Filling comes after the goods are added, so they count towards the ten kinds and the bag
        // ends up exactly full.
        if (c.fill_to) fill_bag_to(c.fill_to);
        toasts();
        // The press itself succeeds even when the trade is refused; the counts and the toast tell
        // the two apart.
        ASSERT_TRUE(barter(c.trade));
        for (const auto& [id, n] : c.bag_after) EXPECT_EQ(count(id), n) << id;
        EXPECT_EQ(game->last_toast.text, c.toast);
    }
    // the same barter again while the goods last
    empty_bag();
    // Sixteen wood pay for exactly two trades of eight, giving 2 + 2 water and leaving no wood
    // entry in the bag.
    game->_add_item("wood", 16);
    barter(4);
    barter(4);
    EXPECT_EQ(count("clean_water"), 4);
    EXPECT_FALSE(game->inventory.has("wood"));
}

}  // namespace
