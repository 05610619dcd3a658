// The bag, hotbar, using items, equipment and the bag panel, on a fresh headless world.
#include "camp_fixture.h"
#include "engine/ui/controls.h"
#include "game/cooking/v2_cooking.h"
#include "game/creatures/animal.h"

namespace {

// The numbers are kinds held over capacity, so this constant fits a bag at exactly ten of ten;
// tests with other counts spell the text out.
const char* FULL_BAG = "Tas penuh (10/10 jenis)! Buat Tas Kulit (+8 slot) atau simpan ke Peti.";
// Ends in a slash and is a plain C string, so callers wrap it in std::string before appending a
// node name.
const char* PANEL = "UI/HUD/BagPanel/VBox/BodySplit/";

// Kinds the tests fill the bag with: plain materials that nothing else in a fresh world hands out.
const char* FILLERS[] = {"stone",  "fiber", "pelt",     "fang", "iron_ore", "crystal", "seed", "garam", "rumput",
                         "cacing", "daun",  "semanggi", "tali", "tulang",   "kain",    "emas", "sisik", "lemak"};

// Adds to the camp fixture the tools for filling, emptying and reading the bag. The tests change
// the game's state directly or through its own methods, then read the result from the inventory,
// the drained toasts and the panel's texts.
class BagTest : public CampTest {
public:
    // The base runs first because it creates the game that the following lines use.
    void SetUp() override {
        CampTest::SetUp();
        stand_at(20.0, 22.0);
        // Its buttons answer only while the panel is open, as for a player.
        game->get_node("UI/HUD/BagPanel")->show();
    }

    // A new world in place of the fixture's, for each row of a table.
    void fresh() {
        // The old game is destroyed here, so node pointers taken before this call are dead. The
        // random generator is seeded again too, which gives every row of a table the same starting
        // state.
        TearDown();
        SetUp();
    }

    // Empties the bag and the hotbar, as if the player had dropped everything.
    void empty_bag() {
        // Inventory, hotbar and food ages are separate records of the same items. Clearing them
        // directly skips the game's own removal, so all three must go together and the panel be
        // refreshed by hand.
        game->inventory.clear();
        // The hotbar keeps its six entries; an empty string marks a free slot.
        game->hotbar.assign(6, "");
        game->food_age.clear();
        game->_refresh_bag_ui();
    }

    // Tops the bag up with filler kinds (over capacity too) until it holds n kinds.
    void fill_kinds(int n) {
        // A fresh world holds six kinds, so fill_kinds(10) adds stone, fiber, pelt and fang. A
        // filler already in the bag is skipped, as it would not raise the number of kinds.
        for (const char* id : FILLERS) {
            if (int(game->inventory.size()) >= n) return;
            if (!game->inventory.has(id)) game->_add_item(id, 1, true);
        }
        // Reached when the list runs out, or when its last name was the one needed. A failed
        // ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_EQ(int(game->inventory.size()), n) << "not enough filler kinds";
    }

    // Panels show what the rules changed once the changes are flushed, as before every drawn frame.
    std::string text_of(const std::string& path) {
        game->flush_changes();
        Node* n = game->get_node(path);
        // A dynamic_cast of a null pointer gives null, so a wrong path falls through to the
        // failure below and does not crash.
        if (auto b = dynamic_cast<Button*>(n)) return b->text;
        if (auto l = dynamic_cast<Label*>(n)) return l->text;
        ADD_FAILURE() << "no text at " << path;
        return "";
    }
    Button* grid_button(int i) {
        game->flush_changes();
        // Indices count from 0 but node names from 1: grid_button(0) is BtnItem1. The result is
        // null where no such button exists, so tests reaching past the sixteenth check it first.
        return game->get_node_as<Button>(std::string(PANEL) + "BagSection/BagGrid/BtnItem" + std::to_string(i + 1));
    }

    // Places the animal relative to the player, so with dz at 0 the size of dx is the distance
    // between them. The height is the player's own, not the ground's. The scene owns the animal;
    // the returned pointer lasts until fresh() or the end of the test.
    Animal3D* add_creature(const std::string& species, double dx, double dz) {
        Animal3D* a = game->animals_root->make_child<Animal3D>();
        a->species = species;
        a->max_hp = a->hp = 45.0;
        a->position = game->player->position + Vector3(float(dx), 0.0f, float(dz));
        return a;
    }
};

using Hotbar = std::vector<std::string>;

TEST_F(BagTest, FreshWorldPutsTheStartingKitOnTheHotbarInOrder) {
    // The gold skin comes last, through the premium grant.
    EXPECT_EQ(game->hotbar, (Hotbar{"berry", "wood", "korek", "benih_kentang", "benih_wortel", "skin_emas"}));
    EXPECT_EQ(game->selected_slot, 0);
    EXPECT_EQ(text_of("UI/HUD/HotbarPanel/HotbarBox/BtnSlot1"), "[1] 🍒 Buah\n(x3)");
    EXPECT_EQ(text_of("UI/HUD/HotbarPanel/HotbarBox/BtnSlot3"), "[3] 🔥 Korek\n(x5)");
    Button* first = game->get_node_as<Button>("UI/HUD/HotbarPanel/HotbarBox/BtnSlot1");
    ASSERT_NE(first, nullptr);
    // This tint marks the selected slot, here the first; an unselected one is plain white.
    EXPECT_EQ(color_to_hex(first->modulate), "#fef08a");
    EXPECT_EQ(first->min_size, glm::vec2(105.0f, 56.0f));
    // Berries spoil, so their day is kept; wood never does.
    EXPECT_EQ(game->food_age.count("berry"), 1u);
    EXPECT_EQ(game->food_age.count("wood"), 0u);
}

TEST_F(BagTest, CapacityCountsKindsAndRefusesTheEleventh) {
    // Four fillers on top of the starting six kinds reach ten, so the arrow below is the eleventh.
    fill_kinds(10);
    EXPECT_FALSE(game->_add_item("arrow", 3));
    EXPECT_FALSE(game->inventory.has("arrow"));
    EXPECT_EQ(toasts(), std::vector<std::string>{FULL_BAG});
    // More of a kind already held always fits.
    EXPECT_TRUE(game->_add_item("stone", 40));
    // One stone came from the filling and forty from this call.
    EXPECT_EQ(count("stone"), 41);
    // An overflow add goes past the capacity, and then every new kind is refused, naming 11/10.
    EXPECT_TRUE(game->_add_item("arrow", 1, true));
    EXPECT_EQ(game->inventory.size(), 11u);
    EXPECT_FALSE(game->_add_item("obor", 1));
    EXPECT_EQ(toasts(),
              std::vector<std::string>{"Tas penuh (11/10 jenis)! Buat Tas Kulit (+8 slot) atau simpan ke Peti."});
    // A bag already past its capacity still takes more of a kind it holds: 1 + 2 = 3 arrows, which
    // the refused calls below must leave unchanged.
    EXPECT_TRUE(game->_add_item("arrow", 2));
    // Nothing is ever added for a quantity of zero or less.
    EXPECT_FALSE(game->_add_item("arrow", 0, true));
    EXPECT_FALSE(game->_add_item("arrow", -4, true));
    EXPECT_EQ(count("arrow"), 3);
}

TEST_F(BagTest, LeatherBagRaisesTheCapacityToEighteen) {
    // Written straight into the slot, without the item passing through the bag. The capacity
    // follows what is worn: 10 + 8 = 18.
    game->equipped["bag"] = "tas_kulit";
    EXPECT_EQ(game->_bag_capacity(), 18);
    fill_kinds(17);
    // The eighteenth kind still fits and the nineteenth does not. The refusal keeps the same
    // advice to make a leather bag even while one is worn.
    EXPECT_TRUE(game->_add_item("arrow", 1));
    EXPECT_FALSE(game->_add_item("obor", 1));
    EXPECT_EQ(toasts().back(), "Tas penuh (18/18 jenis)! Buat Tas Kulit (+8 slot) atau simpan ke Peti.");
}

TEST_F(BagTest, RemovingTheLastUnitEmptiesItsSlotsAndForgetsItsAge) {
    // This overwrites the carrot seeds' slot, though the seeds stay in the bag. Both berry slots,
    // 0 and 4, must empty when the last berry goes.
    game->hotbar[4] = "berry";  // a loaded save may hold an id twice
    game->_remove_item("berry", 1);
    EXPECT_EQ(count("berry"), 2);
    EXPECT_EQ(game->hotbar[0], "berry");
    game->_remove_item("berry", 2);
    EXPECT_FALSE(game->inventory.has("berry"));
    EXPECT_EQ(game->food_age.count("berry"), 0u);
    EXPECT_EQ(game->hotbar, (Hotbar{"", "wood", "korek", "benih_kentang", "", "skin_emas"}));
    EXPECT_EQ(text_of("UI/HUD/HotbarPanel/HotbarBox/BtnSlot1"), "[1] Kosong");

    // A new kind takes the lowest empty slot; the returning berry the next one, not its old slot.
    game->day_count = 4;
    game->_add_item("stone", 2);
    game->_add_item("berry", 1);
    EXPECT_EQ(game->hotbar, (Hotbar{"stone", "wood", "korek", "benih_kentang", "berry", "skin_emas"}));
    EXPECT_EQ(game->food_age.at("berry"), 4);

    // With all six slots taken a new kind enters the bag only.
    game->_add_item("fiber", 1);
    EXPECT_EQ(count("fiber"), 1);
    EXPECT_EQ(std::count(game->hotbar.begin(), game->hotbar.end(), "fiber"), 0);
}

TEST_F(BagTest, ChoosingASlotSelectsItAndUsesWhatItHolds) {
    // A berry restores 14, and starting at 50 leaves room for the whole amount: 50 + 14 = 64.
    game->hunger = 50.0;
    game->_select_or_use_slot(0);  // berries are eaten
    EXPECT_EQ(count("berry"), 2);
    EXPECT_DOUBLE_EQ(game->hunger, 64.0);
    game->_select_or_use_slot(1);  // wood is only selected
    EXPECT_EQ(game->selected_slot, 1);
    EXPECT_EQ(count("wood"), 2);
    // The tints are changed when pending changes are flushed, so reading them earlier could show
    // the old selection.
    game->flush_changes();
    EXPECT_EQ(color_to_hex(game->get_node_as<Button>("UI/HUD/HotbarPanel/HotbarBox/BtnSlot2")->modulate), "#fef08a");
    EXPECT_EQ(color_to_hex(game->get_node_as<Button>("UI/HUD/HotbarPanel/HotbarBox/BtnSlot1")->modulate), "#ffffff");
    game->hotbar[5] = "";
    game->_select_or_use_slot(5);  // an empty slot is only selected
    EXPECT_EQ(game->selected_slot, 5);
    game->_select_or_use_slot(6);  // out of range: nothing
    EXPECT_EQ(game->selected_slot, 5);
}

TEST_F(BagTest, ABerryTamesANearbyDeerInsteadOfBeingEaten) {
    struct Case {
        const char* name;
        const char* species;
        double dx;
        bool already_tamed;
        bool tames;
    };
    // The deer at 3.59 and 3.6 close in on the reach from both sides. The other rows fail for the
    // wrong species or because a companion already lives, though both animals stand well within
    // reach.
    const Case cases[] = {
        {"deer at 3 m", "DEER", 3.0, false, true},
        {"deer just inside reach", "DEER", 3.59, false, true},
        {"deer at exactly 3.6 m", "DEER", 3.6, false, false},
        {"a boar is no deer", "BOAR", 2.0, false, false},
        {"a companion already lives", "DEER", 2.0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        game->hunger = 50.0;
        if (c.already_tamed) {
            // The pet stands 6 m off on the other side, beyond the reach, so the berry's possible
            // target is the second deer.
            Animal3D* pet = add_creature("DEER", -6.0, 0.0);
            pet->tame_companion();
            game->tamed_pet = pet;
        }
        Animal3D* a = add_creature(c.species, c.dx, 0.0);
        // Drops the sounds made while setting up, so the count below covers this one use of the
        // slot.
        AudioSystem::get().take_played();
        game->_select_or_use_slot(0);
        const std::vector<std::string> played = AudioSystem::get().take_played();
        EXPECT_EQ(std::count(played.begin(), played.end(), c.tames ? "SfxFanfare" : "SfxEat"), 1);
        // One berry of the three is spent whether it is fed to the deer or eaten.
        EXPECT_EQ(count("berry"), 2);
        EXPECT_EQ(a->is_tamed, c.tames);
        if (c.tames) {
            EXPECT_EQ(game->tamed_pet, a);
            EXPECT_DOUBLE_EQ(game->hunger, 50.0);
            EXPECT_EQ(popups(), std::vector<std::string>{"RUSA DIJINAKKAN!"});
            EXPECT_EQ(toasts(), std::vector<std::string>{"Rusa Sahabat bergabung! (+35% Bonus Panen & Regenerasi HP)"});
            EXPECT_NE(text_of(std::string(PANEL) + "EquipSection/LblCharStats").find("Sahabat: Rusa Sahabat (Aktif)"),
                      std::string::npos);
        } else {
            EXPECT_DOUBLE_EQ(game->hunger, 64.0);
            EXPECT_EQ(toasts().back(), "Konsumsi Buah Beri Hutan!");
        }
    }
}

TEST_F(BagTest, RawFoodAddsItsAmountsAndSometimesAStomachAche) {
    game->_add_item("raw_meat", 60, true);
    int aches = 0;
    // The four vitals are put back before each meal, so no value drifts into a clamp and each
    // check reads as one meal's change: hunger +12, thirst -4, hygiene -5, HP -5.
    for (int i = 0; i < 60; i++) {
        game->hp = 50.0;
        game->hunger = 50.0;
        game->thirst = 50.0;
        game->higienitas = 50.0;
        // Drawing from a copy leaves the shared generator where it was, so the meal gets the same
        // number. This holds while the ache is the meal's first draw; another draw placed before
        // it would break the prediction.
        Rng probe = Rng::global();  // the draw the meal is about to make
        const bool ache = probe.randf() < 0.15;
        aches += ache;
        game->_consume_food("raw_meat");
        EXPECT_DOUBLE_EQ(game->hunger, 62.0);
        EXPECT_DOUBLE_EQ(game->thirst, 46.0);
        EXPECT_DOUBLE_EQ(game->higienitas, 45.0);
        // An ache takes 10 more than the usual 5: 50 - 15 = 35.
        EXPECT_DOUBLE_EQ(game->hp, ache ? 35.0 : 45.0);
        const std::vector<std::string> said = toasts();
        const bool warned = std::count(said.begin(), said.end(),
                                       "Sakit perut! Makanan mentah itu berisiko (HP -10). Masak dulu lain kali!") == 1;
        EXPECT_EQ(warned, ache);
        EXPECT_EQ(said.back(), "Konsumsi Daging Mentah!");
    }
    // At a chance of 0.15, sixty meals give about nine aches. These bounds make sure that both
    // outcomes really occurred.
    EXPECT_GT(aches, 0);
    EXPECT_LT(aches, 60);
    EXPECT_FALSE(game->inventory.has("raw_meat"));
}

TEST_F(BagTest, EatingClampsAndNamesItsEffects) {
    game->_add_item("makanan_basi", 1);
    game->_add_item("salep", 1);
    // Both values start lower than the meal's loss, so they must stop at 0: HP 5 - 10 would
    // otherwise be -5.
    game->hp = 5.0;
    game->higienitas = 3.0;
    game->_consume_food("makanan_basi");
    EXPECT_DOUBLE_EQ(game->hp, 0.0);
    EXPECT_DOUBLE_EQ(game->higienitas, 0.0);
    EXPECT_EQ(toasts(),
              (std::vector<std::string>{"Makanan basi itu membuatmu mual (HP -10)! Buang saja lain kali.",
                                        "Konsumsi Makanan Basi!"}));
    EXPECT_TRUE(popups().empty());
    game->hp = 90.0;
    game->poison_remaining = 4.0;
    game->poison_dps = 2.0;
    // The salve heals 30 but 90 + 30 stops at 100, while the popup still names the full +30. The
    // poison's time and its strength must both be cleared.
    game->_consume_food("salep");
    EXPECT_DOUBLE_EQ(game->hp, 100.0);
    EXPECT_DOUBLE_EQ(game->poison_remaining, 0.0);
    EXPECT_DOUBLE_EQ(game->poison_dps, 0.0);
    EXPECT_EQ(popups(), std::vector<std::string>{"+30 HP"});
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Konsumsi Salep Semanggi!", "Racun hilang!"}));
}

TEST_F(BagTest, SwappingArmourReturnsTheOldPieceEvenOverAFullBag) {
    game->equipped["body"] = "leather_armor";
    // Two pieces, so that wearing one does not free the kind's place in the bag. With the six
    // starting kinds and three fillers the bag is at ten, and the returned leather armour becomes
    // the eleventh.
    game->_add_item("tiger_armor", 2);
    fill_kinds(10);
    game->_use_inventory_item("tiger_armor");
    EXPECT_EQ(game->equipped["body"], "tiger_armor");
    EXPECT_EQ(count("leather_armor"), 1);
    EXPECT_EQ(count("tiger_armor"), 1);
    EXPECT_EQ(game->inventory.size(), 11u);
    // All six hotbar slots were taken from the start, so the returned piece goes to the bag alone.
    EXPECT_EQ(std::count(game->hotbar.begin(), game->hotbar.end(), "leather_armor"), 0);
    EXPECT_EQ(toasts().back(), "Memasang Zirah Loreng Harimau ke slot [BODY]!");
    EXPECT_EQ(text_of(std::string(PANEL) + "EquipSection/BtnEqBody"), "🦺 Badan: Zirah Loreng Harimau");
}

TEST_F(BagTest, TakingOffTheLeatherBagMustFitTheBaseTen) {
    struct Case {
        int kinds;
        bool comes_off;
        const char* toast;
    };
    // The bag itself needs a place once it is off, and the base capacity of ten then applies. Nine
    // kinds plus the bag make ten and fit; with ten it would be the eleventh. A refusal names the
    // kinds held against ten, as in 12/10.
    const Case cases[] = {
        {9, true, "Melepas Tas Kulit (Ransel) kembali ke Tas."},
        {10, false, FULL_BAG},
        {12, false, "Tas penuh (12/10 jenis)! Buat Tas Kulit (+8 slot) atau simpan ke Peti."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        fresh();
        game->equipped["bag"] = "tas_kulit";
        fill_kinds(c.kinds);
        // Empties the list of toasts, so the check below sees just the one this press makes.
        toasts();
        game->get_node_as<Button>(std::string(PANEL) + "EquipSection/BtnEqBag")->press();
        EXPECT_EQ(game->equipped["bag"], c.comes_off ? "" : "tas_kulit");
        EXPECT_EQ(count("tas_kulit"), c.comes_off ? 1 : 0);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        if (c.comes_off) {
            EXPECT_NE(text_of(std::string(PANEL) + "EquipSection/LblCharStats").find("Tas: 10/10 jenis barang"),
                      std::string::npos);
            EXPECT_EQ(text_of(std::string(PANEL) + "EquipSection/BtnEqBag"), "📦 Tas: [Kosong]");
        }
    }
}

TEST_F(BagTest, StatsLineTruncatesAfterScaling) {
    struct Case {
        const char* head;
        const char* body;
        const char* weapon;
        const char* feet;
        int attack, defense, speed;
    };
    // The percentages are cut, not rounded. 1.15 times 100 is 114.99999999999999 in doubles, which
    // cuts to 114. Speed bonuses multiply: 1.25 times 1.15 is 1.4375, which shows as 143, where
    // adding them would give 140.
    const Case cases[] = {
        {"", "", "", "sepatu_kulit", 16, 0, 114},
        {"tiger_crown", "tiger_armor", "", "", 16, 65, 125},
        {"straw_caping", "leather_armor", "", "", 16, 33, 114},
        {"tiger_crown", "", "tiger_blade", "sepatu_kulit", 72, 18, 143},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.head) + c.body + c.weapon + c.feet);
        // Every row sets all four slots, the empty ones too, so nothing carries over from the row
        // before and no new world is needed. The bag's contents are untouched, which is why the
        // text has a fixed 6/10.
        game->equipped["head"] = c.head;
        game->equipped["body"] = c.body;
        game->equipped["weapon"] = c.weapon;
        game->equipped["feet"] = c.feet;
        // Direct writes to the slots skip the game's own equipping, so the panel is refreshed by
        // hand.
        game->_refresh_bag_ui();
        char want[300];
        std::snprintf(want, sizeof want,
                      "STATUS KARAKTER:\n• Serangan: %d DMG\n• Pertahanan: %d%%\n• Kecepatan: %d%%\n• Tas: 6/10 jenis "
                      "barang\n• Sahabat: Belum Ada",
                      c.attack, c.defense, c.speed);
        EXPECT_EQ(text_of(std::string(PANEL) + "EquipSection/LblCharStats"), want);
    }
}

TEST_F(BagTest, UnequippingReturnsThePieceAndEmptySlotsDoNothing) {
    game->_add_item("hunting_spear", 1);
    // The spear raises the damage from the bare-handed 16 to 42, and taking it off below must
    // bring back exactly 16.
    game->_use_inventory_item("hunting_spear");
    EXPECT_DOUBLE_EQ(game->_get_attack_damage(), 42.0);
    toasts();
    game->get_node_as<Button>(std::string(PANEL) + "EquipSection/BtnEqWeapon")->press();
    EXPECT_EQ(game->equipped["weapon"], "");
    EXPECT_EQ(count("hunting_spear"), 1);
    EXPECT_DOUBLE_EQ(game->_get_attack_damage(), 16.0);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Melepas Tombak Bambu Batu kembali ke Tas."});
    EXPECT_EQ(text_of(std::string(PANEL) + "EquipSection/BtnEqWeapon"), "⚔️ Senjata: [Tangan Kosong]");
    // An empty slot and an unknown slot name are both ignored without a toast.
    game->_unequip_slot("feet");
    game->_unequip_slot("nonsense");
    EXPECT_TRUE(toasts().empty());
}

TEST_F(BagTest, SortingOrdersIdsAndResetsTheHotbar) {
    empty_bag();
    // Seven kinds for six slots, added out of order. Wood, last by id, must end up in the bag but
    // off the hotbar.
    for (const char* id : {"wood", "berry", "benih_kentang", "arrow", "stone", "korek", "fiber"})
        game->_add_item(id, 1);
    game->selected_slot = 3;
    game->_sort_bag_items();
    std::vector<std::string> order;
    for (const auto& e : game->inventory) order.push_back(e.first);
    // The order is that of the id strings, not of the displayed names: benih_kentang comes before
    // berry because n sorts before r.
    EXPECT_EQ(order, (std::vector<std::string>{"arrow", "benih_kentang", "berry", "fiber", "korek", "stone", "wood"}));
    EXPECT_EQ(game->hotbar, (Hotbar{"arrow", "benih_kentang", "berry", "fiber", "korek", "stone"}));
    // The selection stays on its position, not on its item: slot 3 held the arrow before sorting
    // and holds the fiber after.
    EXPECT_EQ(game->selected_slot, 3);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Tas & Hotbar telah dirapikan!"});
    // Fewer than six kinds leave the rest of the hotbar empty.
    empty_bag();
    game->_add_item("wood", 1);
    game->_sort_bag_items();
    EXPECT_EQ(game->hotbar, (Hotbar{"wood", "", "", "", "", ""}));
}

TEST_F(BagTest, GridShowsEveryKindAndDescribesWhatIsPointedAt) {
    EXPECT_EQ(grid_button(0)->text, "🍒 Buah (x3)\n[Makan/Jinak]");
    EXPECT_EQ(grid_button(1)->text, "🪵 Kayu (x2)\n[Bahan]");
    // Six kinds fill buttons 0 to 5, so index 6 is the first free one. Sixteen buttons exist from
    // the start, and index 16 has none until a seventeenth kind needs it.
    EXPECT_EQ(grid_button(6)->text, "— Kosong —");
    EXPECT_TRUE(grid_button(6)->disabled);
    EXPECT_EQ(grid_button(15)->text, "— Kosong —");
    EXPECT_EQ(grid_button(16), nullptr);

    // The hover handler is called directly, as no pointer moves in a headless game. In the check,
    // rfind with position 0 can match at the very start alone, so a result of 0 means the text
    // begins with these words.
    grid_button(1)->on_hover();
    EXPECT_EQ(
        text_of(std::string(PANEL) + "BagSection/LblItemDesc").rfind("Kayu Gelondong: Didapat dari menebang pohon", 0),
        0u);

    // Past sixteen kinds every kind still has its button.
    game->equipped["bag"] = "tas_kulit";
    // Twelve fillers join the six starting kinds; the twelfth is semanggi, which therefore lands
    // on the last button, index 17.
    fill_kinds(18);
    ASSERT_NE(grid_button(17), nullptr);
    EXPECT_EQ(grid_button(17)->text, "☘️ Semanggi (x1)\n[Bahan]");
    EXPECT_FALSE(grid_button(17)->disabled);

    // Pressing eats; the button stays, now naming the next kind.
    game->hunger = 10.0;
    // 10 + 14 = 24, and two of the three berries remain, so the button keeps its place and shows
    // the lower count.
    grid_button(0)->press();
    EXPECT_DOUBLE_EQ(game->hunger, 24.0);
    EXPECT_EQ(grid_button(0)->text, "🍒 Buah (x2)\n[Makan/Jinak]");
    EXPECT_EQ(text_of(std::string(PANEL) + "BagSection/LblItemDesc").rfind("Buah Beri Hutan: ", 0), 0u);
    // Fewer kinds again: the extra buttons go out of sight.
    empty_bag();
    // The extra button is hidden, not removed, so it can still be looked up here. The basic
    // sixteen stay in sight even when empty.
    EXPECT_FALSE(grid_button(17)->visible);
    EXPECT_TRUE(grid_button(15)->visible);
}

// The grid uses the panel's height: twenty kinds all show without scrolling, the description keeps
// its place under the grid, and the six equipment buttons share one font size.
TEST_F(BagTest, GridUsesThePanelsHeightAndEquipmentButtonsMatch) {
    empty_bag();
    // From an empty bag this uses up the whole filler list, so wood and korek bring the count to
    // twenty. That is twice the capacity, hence the overflow flag.
    fill_kinds(18);
    game->_add_item("wood", 1, true);
    game->_add_item("korek", 1, true);
    ASSERT_EQ(game->inventory.size(), 20u);
    game->_refresh_bag_ui();
    // Positions and sizes are worked out here, since no frame is drawn in the test. It must come
    // after the refresh, so that the layout covers the buttons for all twenty kinds.
    layout_scene_ui(game.get());
    auto* grid = game->get_node_as<GridContainer>(std::string(PANEL) + "BagSection/BagGrid");
    auto* desc = game->get_node_as<Control>(std::string(PANEL) + "BagSection/LblItemDesc");
    auto* panel = game->get_node_as<Control>("UI/HUD/BagPanel");
    ASSERT_TRUE(grid && desc && panel);
    for (int i = 0; i < 20; i++) {
        Button* b = grid_button(i);
        ASSERT_NE(b, nullptr);
        // Y grows downwards, so position plus height is the lower edge, and it may not pass that
        // of the grid.
        EXPECT_LE(b->global_pos.y + b->global_size.y, grid->global_pos.y + grid->global_size.y)
            << "kind " << i + 1 << " is scrolled out";
    }
    EXPECT_GE(desc->global_pos.y, grid->global_pos.y + grid->global_size.y);
    EXPECT_LE(desc->global_pos.y + desc->global_size.y, panel->global_pos.y + panel->global_size.y);
    std::vector<int> sizes;
    for (const char* name : {"BtnEqHead", "BtnEqBody", "BtnEqWeapon", "BtnEqTool", "BtnEqBag", "BtnEqFeet"}) {
        Button* b = game->get_node_as<Button>(std::string(PANEL) + "EquipSection/" + name);
        ASSERT_NE(b, nullptr) << name;
        sizes.push_back(b->font_size);
        EXPECT_LE(b->global_pos.y + b->global_size.y, panel->global_pos.y + panel->global_size.y) << name;
    }
    // The parentheses matter: they make six entries of 19, whereas braces would make a list of
    // two, 6 and 19.
    EXPECT_EQ(sizes, std::vector<int>(6, 19));
}

TEST_F(BagTest, UsingAKitPlacesItAndMaterialsDoNothing) {
    stand_at(22.0, 10.0, 0.0, -1.0);
    game->_add_item("kompos_kit", 1);
    // Compared with a count taken beforehand, so the test does not depend on what a fresh world
    // has already built.
    const int before = game->buildings_root->child_count();
    game->_use_inventory_item("kompos_kit");
    EXPECT_EQ(game->buildings_root->child_count(), before + 1);
    EXPECT_FALSE(game->inventory.has("kompos_kit"));
    toasts();
    game->_use_inventory_item("wood");
    // An id the game does not know is ignored just like a plain material, without a toast.
    game->_use_inventory_item("not_an_item");
    EXPECT_EQ(count("wood"), 2);
    EXPECT_TRUE(toasts().empty());
}

TEST(ShelfLife, FirstRuleThatAppliesWins) {
    // The order of the rules shows in ids that share a word: ikan_asin keeps 7 days while
    // ikan_tuna keeps 2, so the special case must be tried before the general one. A result of -1
    // means no shelf life, which covers wood, cooked meat and unknown ids alike.
    const std::pair<const char*, int> cases[] = {
        {"ikan_asin", 7},      {"dendeng", 10},     {"daging_asap", 14}, {"makanan_kaleng", 30}, {"raw_meat", 2},
        {"ikan_tuna", 2},      {"alpukat", 3},      {"berry", 3},        {"kelapa", 3},          {"sate", 4},
        {"masakan_gosong", 4}, {"cooked_meat", -1}, {"clean_water", -1}, {"wood", -1},           {"no_such_item", -1},
    };
    for (const auto& [id, days] : cases) EXPECT_EQ(V2Cooking::shelf_days_for(id), days) << id;
}

}  // namespace
