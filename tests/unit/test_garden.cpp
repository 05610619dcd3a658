// Farm plots over the days, the four traps, coops and their eggs, compost and the toilet.
#include "camp_fixture.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/creatures/animal.h"
#include "game/creatures/chicken.h"
#include "game/items/item_db.h"
#include <glm/geometric.hpp>

namespace {

// Checks what the player builds in the camp and what time does to it: plots that grow, traps that
// catch, coops that lay and bins that turn waste into fertiliser. The fixture puts the player at
// (40, 0) with an empty bag, and most tests place a building one metre away, so that press() acts
// on it. State lives in the buildings' properties and in the bag, and tests set both directly to
// reach a situation quickly. Time is moved by setting day_count, by calling the morning routine or
// by running the building step, which with 0.0 checks the traps without letting time pass.
class GardenTest : public CampTest {
public:
    void SetUp() override {
        CampTest::SetUp();
        clear_creatures();
        game->inventory.clear();
        game->hotbar.assign(6, "");
        stand_at(40.0, 0.0);
        toasts();
        popups();
    }

    // A building with its record, as a placed kit leaves it.
    Node3D* placed(const std::string& type, double x, double z) {
        Node3D* b = building(type, x, z);
        // The record takes the position from the node, not from the arguments, because the height
        // is known only once the building stands.
        game->placed_buildings.push_back({type, b->position.x, b->position.y, b->position.z, 0.0});
        return b;
    }
    // Takes a placed building away with its record; the world's own buildings (the shipwreck, the
    // lighthouse site) stay, as the controller keeps pointers to them.
    void unplace(Node3D* b) {
        // The record goes while the node is still in the tree, and only then is the node taken
        // out.
        game->_remove_placed_building(b);
        game->buildings_root->remove_child(b);
    }
    bool has_record(const std::string& type) const {
        for (const BuildingRecord& r : game->placed_buildings)
            if (r.type == type) return true;
        return false;
    }
    Animal3D* animal_on(const char* sp, Node3D* spot) {
        std::string err;
        EXPECT_TRUE(game->_spawn_from_console(sp, spot->position.x, spot->position.z, err)) << err;
        // The newest animal is the last child of the root, so this must follow the spawn directly.
        Animal3D* a = dynamic_cast<Animal3D*>(game->animals_root->child(game->animals_root->child_count() - 1));
        // Put exactly on the spot, so that the trap's reach is not left to where the spawn set the
        // animal down.
        a->position = spot->position;
        return a;
    }
    int living_animals() const {
        int n = 0;
        // Dead animals can still be children of the root, so being listed is not enough to be
        // counted.
        for (Node* c : game->animals_root->children())
            if (auto* a = dynamic_cast<Animal3D*>(c); a && a->is_alive()) n++;
        return n;
    }
    Node3D* crops(Node3D* plot) { return dynamic_cast<Node3D*>(plot->find_child("CropVisual")); }
};

// ---- farm plots --------------------------------------------------------------------------------

TEST_F(GardenTest, TheSelectedSeedWinsElseTheFirstCropInOrder) {
    struct Case {
        const char* held;
        std::vector<const char*> bag;
        const char* chosen;
    };
    // The second case has tomat first in its bag list and still gives kentang, and the third
    // passes over lobak for selada: the fixed order of the crops decides. A held item counts only
    // when it is a seed and the bag has it.
    const Case cases[] = {
        {"benih_tomat", {"benih_kentang", "benih_tomat"}, "benih_tomat"},
        {"", {"benih_tomat", "benih_kentang"}, "benih_kentang"},
        {"wood", {"wood", "benih_lobak", "benih_selada"}, "benih_selada"},
        {"benih_tomat", {"benih_wortel"}, "benih_wortel"},  // held but none left in the bag
        {"", {"wood"}, ""},
    };
    for (const Case& c : cases) {
        game->inventory.clear();
        for (const char* id : c.bag) game->inventory.set(id, 1);
        game->hotbar[0] = c.held;
        game->selected_slot = 0;
        EXPECT_EQ(game->_choose_seed_to_plant(), c.chosen) << "holding '" << c.held << "'";
    }
}

TEST_F(GardenTest, PlantingWithoutSeedOrWaterTakesNothing) {
    Node3D* plot = placed("farm_plot", 41.0, 0.0);
    // Water without a seed: the seed is asked for first, and the water must not be spent on the
    // refusal.
    game->inventory.set("air_tawar", 1);
    press();
    EXPECT_EQ(toasts(),
              std::vector<std::string>{
                  "Butuh Benih Sayur! Petik semak (kadang dapat benih) atau ubah 1 Bibit di menu Craft (C)."});
    EXPECT_EQ(count("air_tawar"), 1);

    // Now the other way round: the seed is there, the water is missing, and the seed must stay in
    // the bag.
    game->inventory.clear();
    game->inventory.set("benih_wortel", 1);
    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Butuh 1 Air Tawar untuk menyiram bedeng saat menanam!"});
    EXPECT_EQ(count("benih_wortel"), 1);
    EXPECT_FALSE(variant_bool(plot->get_prop("planted")));
}

TEST_F(GardenTest, ACropCountsItsDaysAndHarvestsTwoOnTheThird) {
    Node3D* plot = placed("farm_plot", 41.0, 0.0);
    // The age of a crop is day_count less the day of planting, so starting at 5 instead of 0 shows
    // that the difference is used.
    game->day_count = 5;
    game->inventory.set("benih_kentang", 2);
    game->inventory.set("air_tawar", 1);
    press();
    EXPECT_TRUE(toasted("Menanam Kentang! Siram 1x saat tanam (hujan menyiram otomatis). Panen 3 hari lagi."));
    EXPECT_EQ(count("benih_kentang"), 1);
    EXPECT_EQ(count("air_tawar"), 0);
    EXPECT_EQ(variant_string(plot->get_prop("crop")), "kentang");
    EXPECT_EQ(variant_int(plot->get_prop("plant_day")), 5);
    ASSERT_TRUE(crops(plot)->visible);
    // A fresh crop shows at 0.4 of its size and gains up to 0.85 more as its growth goes from 0 to
    // 100.
    EXPECT_FLOAT_EQ(crops(plot)->scale.x, 0.4f);

    // Ages 0, 1 and 2 are all too young. The step before each press lets the plot bring its growth
    // and its look up to the new day.
    for (int day : {5, 6, 7}) {
        game->day_count = day;
        step();
        press();
        EXPECT_EQ(toasts(),
                  std::vector<std::string>{"Kentang tumbuh (" + std::to_string(day - 5) +
                                           "/3 hari) — beri pupuk untuk panen lebih cepat"});
    }
    // Two of three days are 66.7 percent, which makes the scale 0.4 + 0.85 * 2 / 3, about 0.97.
    EXPECT_NEAR(variant_real(plot->get_prop("growth")), 200.0 / 3.0, 1e-9);
    EXPECT_NEAR(crops(plot)->scale.x, 0.4f + 0.85f * 2.0f / 3.0f, 1e-5f);

    // Day 8 is three days after day 5, the first day on which the plot is ripe.
    game->day_count = 8;
    game->inventory.set("pupuk", 1);  // a ready plot harvests; it cannot be fertilised any more
    press();
    EXPECT_EQ(count("kentang"), 2);
    EXPECT_EQ(count("pupuk"), 1);
    EXPECT_EQ(popups(), std::vector<std::string>{"+2 KENTANG!"});
    // The harvest returns the plot to its unplanted state: no crop name, and the plants hidden.
    EXPECT_FALSE(variant_bool(plot->get_prop("planted")));
    EXPECT_EQ(variant_string(plot->get_prop("crop")), "");
    EXPECT_FALSE(crops(plot)->visible);
}

TEST_F(GardenTest, FertiliserMakesItTwoDaysAndThreeCrops) {
    Node3D* plot = placed("farm_plot", 41.0, 0.0);
    game->day_count = 5;
    game->inventory.set("benih_tomat", 1);
    game->inventory.set("air_tawar", 1);
    press();
    toasts();
    // Counted because the colour check sits inside the loop and would pass unseen if no sprout
    // were found.
    int sprouts = 0;
    for (Node* child : crops(plot)->children())
        if (auto* sprout = dynamic_cast<MeshInstance3D*>(child)) {
            EXPECT_EQ(sprout->material->albedo, color_hex("#dc2626")) << sprout->name();
            sprouts++;
        }
    EXPECT_EQ(sprouts, 4);

    // The fertiliser comes a day after planting, yet the two days still run from the planting on
    // day 5, so the plot is ripe on day 7.
    game->day_count = 6;
    // Two in the bag, so that a second use by mistake would show in the count.
    game->inventory.set("pupuk", 2);
    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Bedeng dipupuk! Panen 2 hari (bukan 3) + hasil +1."});
    EXPECT_EQ(count("pupuk"), 1);
    press();  // once is enough: the second press only reports
    EXPECT_EQ(toasts(), std::vector<std::string>{"Tomat tumbuh (1/2 hari) — dipupuk"});
    EXPECT_EQ(count("pupuk"), 1);

    game->day_count = 7;
    press();
    EXPECT_EQ(count("tomat"), 3);
    EXPECT_EQ(popups(), std::vector<std::string>{"+3 TOMAT!"});
    // Cleared with the harvest, so that the next crop does not start out fertilised.
    EXPECT_FALSE(variant_bool(plot->get_prop("fertilized")));
}

// A plot planted with no crop (only an old save has one) grows by time and gives tubers.
TEST_F(GardenTest, APlotWithNoCropGrowsByTime) {
    Node3D* plot =
        game->_spawn_building_node("farm_plot", Vector3(41.0f, float(game->_ground_height_at(41.0, 0.0)), 0.0f), 0.0,
                                   {{"planted", true}, {"crop", std::string()}, {"growth", 10.0}});
    EXPECT_TRUE(crops(plot)->visible);
    // Two seconds add 9, so such a plot grows by 4.5 a second, whatever the day.
    wait(2.0);
    EXPECT_NEAR(variant_real(plot->get_prop("growth")), 19.0, 0.01);
    EXPECT_NEAR(crops(plot)->scale.x, 0.4f + 0.85f * 0.19f, 1e-3f);

    // The message cuts the fraction off: 42.7 is shown as 42.
    plot->set_prop("growth", 42.7);
    game->_interact_farm_plot(plot);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Tanaman sedang tumbuh (42%)..."});
    plot->set_prop("growth", 100.0);
    game->_interact_farm_plot(plot);
    EXPECT_EQ(count("tuber"), 2);
    EXPECT_EQ(count("seed"), 1);
    EXPECT_EQ(popups(), std::vector<std::string>{"+2 UMBI SEGAR!"});
    EXPECT_FALSE(crops(plot)->visible);
}

// ---- coops and eggs ----------------------------------------------------------------------------

TEST_F(GardenTest, ACoopTakesWormsForEggsOnlyWithChickens) {
    Node3D* coop = placed("chicken_coop", 41.0, 0.0);
    // An empty coop refuses the worms, so both must still be there after the first press.
    game->inventory.set("cacing", 2);
    press();
    EXPECT_EQ(toasts(),
              std::vector<std::string>{"Kandang kosong! Pasang Jebakan Ayam di dekat ayam liar untuk menangkapnya."});
    EXPECT_EQ(count("cacing"), 2);

    // Each of the next two presses turns one worm into one egg. The third finds no worm and only
    // reports the state of the coop.
    coop->set_prop("count", 1);
    press();
    press();
    EXPECT_EQ(count("telur"), 2);
    EXPECT_EQ(count("cacing"), 0);
    EXPECT_TRUE(toasted("Ayam makan cacing — langsung bertelur! +1 Telur."));
    press();
    EXPECT_EQ(toasts(),
              std::vector<std::string>{
                  "Kandang Ayam: 1/3 ekor. Bertelur 1 butir tiap pagi; beri cacing [E] untuk +1 telur langsung."});
}

TEST_F(GardenTest, MorningEggsComeFromEveryCoopEvenIntoAFullBag) {
    placed("chicken_coop", 50.0, 0.0)->set_prop("count", 3);
    placed("chicken_coop", 55.0, 0.0)->set_prop("count", 2);
    // Fills the bag with one of each kind until an egg no longer fits. Eggs are passed over, since
    // a stack already in the bag would make room for more.
    for (const ItemDef& item : ItemDB::ITEMS) {
        if (!game->_can_fit("telur")) break;
        if (item.id != "telur") game->inventory.set(std::string(item.id), 1);
    }
    // Without this the test could pass with room to spare, had the item list run out before the
    // bag was full.
    ASSERT_FALSE(game->_can_fit("telur"));
    game->_on_new_day_morning();
    // Three and two eggs, added together and put in past the limit that _can_fit reports.
    EXPECT_EQ(count("telur"), 5);
    EXPECT_TRUE(toasted("Ayam peliharaan bertelur! +5 Telur di tas."));

    // The pets follow the last coop's count, whatever the sum.
    game->_sync_all_coop_chickens();
    // Two, from the coop placed last, and not five.
    EXPECT_EQ(game->_living_chickens(false).size(), 2u);
}

TEST_F(GardenTest, NoCoopsNoEggs) {
    game->_lay_morning_eggs();
    EXPECT_EQ(count("telur"), 0);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(GardenTest, SyncingMakesAndRemovesPetsNearTheCoop) {
    Node3D* coop = placed("chicken_coop", 44.0, 0.0);
    coop->set_prop("count", 3);
    game->_sync_all_coop_chickens();
    // With false the list holds the pets, with true the wild chickens, as the check of the wild
    // flag below bears out.
    const std::vector<Chicken3D*> pets = game->_living_chickens(false);
    ASSERT_EQ(pets.size(), 3u);
    for (Chicken3D* c : pets) {
        EXPECT_FALSE(c->wild);
        EXPECT_LE(std::fabs(c->position.x - coop->position.x), 1.0f);
        EXPECT_LE(std::fabs(c->position.z - coop->position.z), 1.0f);
    }
    coop->set_prop("count", 1);
    game->_sync_all_coop_chickens();
    ASSERT_EQ(game->_living_chickens(false).size(), 1u);
    // The surplus is taken from the later ones: the pet that was first stays the same object.
    EXPECT_EQ(game->_living_chickens(false)[0], pets[0]);
}

// ---- traps -------------------------------------------------------------------------------------

TEST_F(GardenTest, AChickenTrapFillsACoopOrWaitsForRoom) {
    Node3D* coop = placed("chicken_coop", 50.0, 0.0);
    // Three is a full coop, so the trap must neither catch the chicken nor be used up.
    coop->set_prop("count", 3);
    Node3D* trap = placed("chicken_trap", 44.0, 0.0);
    Chicken3D* wild = game->_spawn_chicken_at(trap->position);
    game->_update_buildings_step(0.0);
    EXPECT_TRUE(wild->is_alive()) << "a full coop: the trap waits";
    EXPECT_FALSE(trap->is_queued_for_deletion());

    // One place is free, so the same trap now works: the count goes to 3 and the pets are brought
    // into line with it at once.
    coop->set_prop("count", 2);
    game->_update_buildings_step(0.0);
    EXPECT_FALSE(wild->is_alive());
    EXPECT_EQ(variant_int(coop->get_prop("count")), 3);
    EXPECT_EQ(game->_living_chickens(false).size(), 3u);
    EXPECT_TRUE(game->_living_chickens(true).empty()) << "a catch is no kill: no new wild chicken";
    EXPECT_EQ(count("daging_ayam"), 0);
    EXPECT_EQ(popups(), std::vector<std::string>{"AYAM TERTANGKAP! Masuk kandang."});
    // The node is only queued for deletion and can still be looked at here, while its record is
    // gone already.
    EXPECT_TRUE(trap->is_queued_for_deletion());
    EXPECT_FALSE(has_record("chicken_trap"));
}

TEST_F(GardenTest, ASnareTakesOnePreyOnceAndReplacesIt) {
    Node3D* first = placed("snare_trap", 44.0, 0.0);
    // Only 0.3 m from the first, so both snares have the deer within reach and only its being
    // taken already spares the second.
    Node3D* second = placed("snare_trap", 44.3, 0.0);
    Animal3D* tiger = animal_on("TIGER", first);
    tiger->position.x += 0.1f;
    Animal3D* deer = animal_on("DEER", first);
    // Kept for comparison: a catch in a trap must not count as a kill by the player.
    const int killed = game->monsters_killed;
    game->_update_buildings_step(0.0);

    EXPECT_TRUE(tiger->is_alive()) << "a snare holds no tiger";
    EXPECT_FALSE(deer->is_alive());
    EXPECT_EQ(count("raw_meat"), 2);
    EXPECT_EQ(count("pelt"), 1);
    EXPECT_EQ(popups(), std::vector<std::string>{"JEBAKAN BERHASIL! +2 Daging"});
    EXPECT_TRUE(first->is_queued_for_deletion());
    EXPECT_FALSE(second->is_queued_for_deletion()) << "the deer was already taken";
    EXPECT_EQ(living_animals(), 2) << "the tiger and the deer's replacement";
    EXPECT_EQ(game->monsters_killed, killed);
    // Only the sprung snare loses its record, the other one keeps its own.
    EXPECT_TRUE(has_record("snare_trap"));
}

TEST_F(GardenTest, ACreatureThatDiedThisTickSpringsNoTrap) {
    Node3D* snare = placed("snare_trap", 44.0, 0.0);
    Animal3D* boar = animal_on("BOAR", snare);
    // The boar dies before the traps are checked, but its node is still on the snare when they
    // are.
    boar->take_hit(10000.0, boar->position);
    popups();
    // Measured after the kill, so that whatever the hit itself brought in is not taken for the
    // trap's yield.
    const int meat = count("raw_meat");
    game->_update_buildings_step(0.0);
    EXPECT_FALSE(snare->is_queued_for_deletion());
    EXPECT_EQ(count("raw_meat"), meat);
    EXPECT_TRUE(popups().empty());
}

TEST_F(GardenTest, ABearTrapHoldsATiger) {
    Node3D* trap = placed("bear_trap", 44.0, 0.0);
    Animal3D* tiger = animal_on("TIGER", trap);
    game->_update_buildings_step(0.0);
    EXPECT_FALSE(tiger->is_alive());
    EXPECT_EQ(count("fang"), 1);
    EXPECT_EQ(count("raw_meat"), 3);
    EXPECT_EQ(count("lemak"), 1);
    EXPECT_EQ(popups(), std::vector<std::string>{"JEBAKAN BERUANG: HARIMAU TERTANGKAP!"});
    // The tiger is dead, so the one living animal is the replacement for it.
    EXPECT_EQ(living_animals(), 1);
    EXPECT_FALSE(has_record("bear_trap"));

    // Four metres from the first, so the second catch is a separate one.
    Node3D* again = placed("bear_trap", 48.0, 0.0);
    animal_on("DEER", again);
    game->_update_buildings_step(0.0);
    EXPECT_EQ(count("pelt"), 1);
    EXPECT_EQ(popups(), std::vector<std::string>{"JEBAKAN BERUANG BERHASIL! +2 Daging"});
}

TEST_F(GardenTest, SpikeTrapsWoundATigerAndASecondFinishesIt) {
    Node3D* spikes = placed("spike_trap", 44.0, 0.0);
    Animal3D* tiger = animal_on("TIGER", spikes);
    game->_update_buildings_step(0.0);
    // The spikes take 55 and leave 55, so a second set brings the tiger to exactly 0.
    EXPECT_DOUBLE_EQ(tiger->hp, 55.0);
    EXPECT_TRUE(tiger->is_alive());
    EXPECT_EQ(popups(), std::vector<std::string>{"RANJAU BAMBU -55!"});
    EXPECT_TRUE(spikes->is_queued_for_deletion());

    placed("spike_trap", 44.2, 0.0);
    // In reach as well, but checked when the tiger is already dead, so it must stay unsprung.
    Node3D* spare = placed("spike_trap", 44.4, 0.0);
    game->_update_buildings_step(0.0);
    EXPECT_FALSE(tiger->is_alive());
    EXPECT_FALSE(spare->is_queued_for_deletion()) << "a dead tiger springs no more traps";
}

// ---- compost and the toilet --------------------------------------------------------------------

TEST_F(GardenTest, CompostTakesAllWasteAndPaysOutWhatIsReady) {
    Node3D* bin = placed("compost_bin", 41.0, 0.0);
    // With two ready and four to hand in, a single press has to do both: the waste goes in and the
    // finished fertiliser comes out.
    bin->set_prop("fertilizer", 2);
    game->inventory.set("kotoran", 4);
    press();
    EXPECT_EQ(
        toasts(),
        std::vector<std::string>{"Tong Kompos: setor 4 kotoran, ambil +2 Pupuk! (Kotoran jadi pupuk 1 hari lagi.)"});
    EXPECT_EQ(count("kotoran"), 0);
    EXPECT_EQ(count("pupuk"), 2);
    // Today's waste is not fertiliser yet; it waits for the morning.
    EXPECT_EQ(variant_int(bin->get_prop("waste")), 4);

    press();
    EXPECT_EQ(toasts(),
              std::vector<std::string>{
                  "Tong Kompos: 4 kotoran menunggu (jadi pupuk besok), 0 pupuk siap. Bawa kotoran dari jamban/semak."});

    // The morning turns all the waste into fertiliser one for one and leaves it in the bin, not in
    // the bag.
    game->_on_new_day_morning();
    EXPECT_TRUE(toasted("Kompos jadi! +4 Pupuk di tong kompos (ambil pakai [E])."));
    EXPECT_EQ(variant_int(bin->get_prop("fertilizer")), 4);
    EXPECT_EQ(variant_int(bin->get_prop("waste")), 0);
}

TEST_F(GardenTest, TheToiletWaitsThirtySecondsAndSharesTheBushesClock) {
    placed("toilet", 41.0, 0.0);
    // At 100 the toilet refuses, and the refusal does not start the waiting time, or the next
    // press would fail.
    game->higienitas = 100.0;
    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Belum perlu buang air (higienitas sudah 100)."});

    // 90 + 15 would be 105, so this case shows that hygiene stops at 100.
    game->higienitas = 90.0;
    press();
    EXPECT_DOUBLE_EQ(game->higienitas, 100.0);
    EXPECT_EQ(count("kotoran"), 1);
    EXPECT_EQ(toasts(),
              std::vector<std::string>{
                  "Buang air di jamban: +15 Higienitas, +1 Kotoran (bangun tong kompos untuk mengolahnya)."});

    game->higienitas = 50.0;
    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Baru saja buang air — tunggu sebentar."});
    EXPECT_DOUBLE_EQ(game->higienitas, 50.0);
    // The bushes answer true although nothing happens: the press has been dealt with, and the wait
    // begun at the toilet holds here too.
    EXPECT_TRUE(game->_try_relief_in_bushes());
    EXPECT_EQ(toasts(), std::vector<std::string>{"Baru saja buang air — tunggu sebentar."});
    EXPECT_EQ(count("kotoran"), 1);
}

TEST_F(GardenTest, TheToiletFeedsABinWithinTwelveMetres) {
    struct Case {
        double bin_distance;
        int waste, kotoran;
    };
    // The bin is also one metre off in x, so the level distances from the toilet are about 11.05 m
    // and 12.04 m, one on each side of the limit. The near bin takes the waste itself, the far one
    // leaves it to the bag.
    for (const Case& c : {Case{11.0, 1, 0}, Case{12.0, 0, 1}}) {
        game->inventory.clear();
        // Set far into the past, or the second case would still be waiting out the first.
        game->last_relief_time = -999999.0;
        game->higienitas = 40.0;
        Node3D* toilet = placed("toilet", 41.0, 0.0);
        Node3D* bin = placed("compost_bin", 40.0, c.bin_distance);
        press();
        EXPECT_DOUBLE_EQ(game->higienitas, 55.0);
        EXPECT_EQ(variant_int(bin->get_prop("waste")), c.waste) << c.bin_distance << " m";
        EXPECT_EQ(count("kotoran"), c.kotoran) << c.bin_distance << " m";
        // Both go before the next case, which would otherwise find the near bin again.
        unplace(toilet);
        unplace(bin);
    }
}

}  // namespace
