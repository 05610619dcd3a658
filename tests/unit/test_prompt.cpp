// The prompt line and the target ring: which case wins where several could, the texts built from state, the ring.
#include "camp_fixture.h"
#include "engine/ui/controls.h"
#include "game/creatures/animal.h"
#include "game/creatures/chicken.h"
#include "game/creatures/dog.h"
#include <functional>

namespace {

// Shown when no case applies, so rows that probe a limit from the outside expect it too. Labels
// are compared whole, so a change to the game's wording must be repeated here.
const char* const IDLE_TEXT = "[I] Tas • [C] Craft • [M] Peta Dunia • [J] Codex • Dermaga Pedagang di Selatan";
const char* const CHEST_TEXT = "[AKSI / E] Buka Peti Penyimpanan Kayu";
const char* const MERCHANT_TEXT = "[AKSI / E] Barter dengan Pedagang Pesisir di Dermaga";

}  // namespace

// A test stages the world, calls prompt(), and then reads the ring. The ring getters do no update
// of their own, so they report what the last prompt() left behind.
class PromptTest : public CampTest {
public:
    // gtest runs this once per test, and the table tests call it again by hand before each row, so
    // it has to work when repeated on a used fixture.
    void SetUp() override {
        CampTest::SetUp();
        // Wandering creatures would steal the prompt from whatever a test stages.
        game->animals_root->free_children();
        game->critters_root->free_children();
        // Both pointers are cleared by hand once the roots are emptied, so neither can still name
        // a creature that was freed with them.
        game->dog = nullptr;
        game->tamed_pet = nullptr;
        game->_remove_ground_items();  // the recipe papers lie about the camp
        game->m4_root->free_children();  // and the castaway's traces too
        // Full hygiene keeps the relief and sea bath lines out of the way. At 99, a spot 10.1 m
        // from the camp already offers relief, so a lower start would spoil rows that expect
        // another text.
        game->higienitas = 100.0;
    }

    std::string prompt() {
        // Each call recomputes the prompt and also turns the ring by 0.05 rad, so the number of
        // calls matters to the ring test.
        game->_update_context_prompt_and_target_lock();
        return game->get_node_as<Label>("UI/HUD/LblPrompt")->text;
    }
    bool ring_shown() const { return game->target_lock_ring->visible; }
    Vector3 ring_at() const { return game->target_lock_ring->position; }

    // The animal hangs under animals_root, which the next SetUp() empties, so the returned pointer
    // is good for the current row alone.
    Animal3D* add_animal(const std::string& species, Vector3 at) {
        Animal3D* a = game->animals_root->make_child<Animal3D>();
        a->setup(species, at, game->terrain);
        return a;
    }
    // A dry spot on the east shore with the sea 2.6 m ahead (facing east).
    Vector3 shore() {
        // The spot lies 2.6 m west of a wet point: with wet.x at 50.0 it is x = 47.4. Callers pass
        // x and z to stand_at with facing (1, 0), towards the water; the y of 0 goes unused.
        const Vector3 wet = find_ground(-0.2, 0.1);
        return Vector3(wet.x - 2.6f, 0.0f, wet.z);
    }
};

// ---- which case wins ------------------------------------------------------------------------------

struct PromptCase {
    // One row of the table. The name goes into the failure trace, since the rows share a single
    // EXPECT.
    const char* name;
    // The fixture and game come in as arguments when the row runs, so the table can be built first
    // and each row still works on the state its own SetUp() left.
    std::function<void(PromptTest&, MainSurvival&)> stage;
    std::string expected;
};

// Rows that stage two candidates at once pin the order of the cases; the others pin a text or the
// edge of a range.
TEST_F(PromptTest, TheFirstCaseThatAppliesNamesTheAction) {
    using G = MainSurvival;
    using T = PromptTest;
    const Vector3 dock = IslandTerrain::MERCHANT_DOCK_POS;
    const PromptCase cases[] = {
        {"nothing in reach, clean and near nothing", [](T& t, G&) { t.stand_at(40.0, 0.0); }, IDLE_TEXT},
        {"a cast without bait",
         [](T& t, G& g) {
             t.stand_at(40.0, 0.0);
             g.is_fishing = true;
         },
         "[TEKAN AKSI / E] Tarik Pancing saat bilah di zona HIJAU! (Tanpa umpan: lambat, Makerel saja)"},
        {"a baited cast beside the chest",
         [](T& t, G& g) {
             // This spot would name the chest by itself, as a later row shows, so the cast has to
             // win over a building in reach.
             t.stand_at(20.5, 22.5);
             g.is_fishing = true;
             g.is_fishing_baited = true;
         },
         "[TEKAN AKSI / E] Tarik Pancing saat bilah di zona HIJAU! (Umpan cacing: 2x cepat, bisa TUNA)"},
        {"the merchant at 06:00",
         [dock](T& t, G& g) {
             // An offset of (1, -2) puts the player about 2.24 m from the dock point.
             t.stand_at(dock.x + 1.0, dock.z - 2.0);
             // The opening hour belongs to the merchant's day: 6.0 itself counts.
             g.time_of_day = 6.0;
         },
         MERCHANT_TEXT},
        {"the merchant at 19:59",
         [dock](T& t, G& g) {
             t.stand_at(dock.x + 1.0, dock.z - 2.0);
             // 19.98 hours is just before 19:59. Together with the 20.0 row it shows that the
             // closing hour is left out of the range.
             g.time_of_day = 19.98;
         },
         MERCHANT_TEXT},
        {"no merchant at 20:00 exactly",
         [dock](T& t, G& g) {
             t.stand_at(dock.x + 1.0, dock.z - 2.0);
             g.time_of_day = 20.0;
         },
         IDLE_TEXT},
        {"the merchant comes before a ground item",
         [dock](T& t, G& g) {
             t.stand_at(dock.x + 1.0, dock.z - 2.0);
             // The stone lies 0.5 m away and the merchant's dock point about 2.24 m, so the order
             // of the cases decides here, not distance.
             g._spawn_ground_item("stone", 1, g.player->position + Vector3(0.5f, 0.0f, 0.0f));
         },
         MERCHANT_TEXT},
        {"a ground item beside the chest",
         [](T& t, G& g) {
             t.stand_at(20.5, 22.5);
             // The stack holds two stones, yet the expected line gives the item's name without a
             // count.
             g._spawn_ground_item("stone", 2, g.player->position + Vector3(0.5f, 0, 0));
         },
         "[AKSI / E] Ambil Batu Kali dari tanah"},
        {"the chest", [](T& t, G&) { t.stand_at(20.5, 22.5); }, CHEST_TEXT},
        {"the chest at exactly 3.0 m is not named",
         [](T& t, G& g) {
             t.stand_at(40.0, 0.0);
             // Reach is a strict less-than. The offset of 3.0 is exact in float, so rounding in
             // the offset does not pull the chest inside.
             g._spawn_building_node("storage_chest", g.player->position + Vector3(3.0f, 0.0f, 0.0f), 0.0);
         },
         IDLE_TEXT},
        {"a coop and a compost bin both in reach: the coop",
         [](T& t, G& g) {
             t.stand_at(40.0, 0.0);
             // The bin is 1 m away and the coop 2 m, and the bin is built first. The coop still
             // wins, so neither distance nor build order picks between the two kinds.
             t.building("compost_bin", 41.0, 0.0);
             t.building("chicken_coop", 40.0, 2.0)->set_prop("count", 2);
             g._add_item("cacing", 1);
         },
         "[AKSI / E] Kandang Ayam (2/3 ekor) — beri cacing untuk +1 telur"},
        {"the compost bin counts",
         [](T& t, G&) {
             t.stand_at(40.0, 0.0);
             Node3D* bin = t.building("compost_bin", 41.0, 0.0);
             // The two counts differ so that swapping them in the text would fail the row.
             bin->set_prop("waste", 3);
             bin->set_prop("fertilizer", 1);
         },
         "[AKSI / E] Tong Kompos (3 kotoran, 1 pupuk siap)"},
        {"the toilet",
         [](T& t, G&) {
             t.stand_at(40.0, 0.0);
             t.building("toilet", 41.0, 1.0);
         },
         "[AKSI / E] Buang Air di Jamban (+15 higienitas)"},
        {"the camp fire, unlit", [](T& t, G&) { t.stand_at(22.0, 25.5); },
         "[AKSI / E] Nyalakan Api (Korek x1) / Gesek Kayu (Kayu x2, 10 dtk)"},
        {"the camp fire, lit, with its fuel to one decimal",
         [](T& t, G& g) {
             t.stand_at(22.0, 25.5);
             // The light call needs a camp fire within 3.5 m of this spot. Its fuel of 2.46 must
             // read 2.5, so the figure is rounded to one decimal and not cut to 2.4.
             g._light_campfire(g._get_nearest_campfire(3.5), 2.46);
         },
         "[AKSI / E] Tambah Kayu ke Api (sisa 2.5 jam)"},
        {"a signal fire, unlit",
         [](T& t, G&) {
             t.stand_at(40.0, 0.0);
             t.building("signal_fire", 42.0, 0.0);
         },
         "[AKSI / E] Nyalakan Api Sinyal (Korek x1)"},
        {"a signal fire, lit",
         [](T& t, G&) {
             t.stand_at(40.0, 0.0);
             // Once lit, the fire is still named but the line offers no key.
             t.building("signal_fire", 42.0, 0.0)->set_prop("lit", true);
         },
         "Api Sinyal menyala terang!"},
        {"the shelter names its level",
         [](T& t, G& g) {
             t.stand_at(18.0, 28.5);
             g.shelter_level = 3;
         },
         "[AKSI / E] Tidur di Pondok Kayu (tahap 3) hingga pagi"},
        {"the spring",
         [](T& t, G&) {
             const Vector3 s = IslandTerrain::SPRING_POS;
             t.stand_at(s.x + 1.0, s.z);
         },
         "[AKSI / E] Isi Air Tawar di Mata Air (Mandi: Higienitas 100)"},
        {"on the shore beside a palm without a rod: coconuts, though the key draws sea water",
         [](T& t, G&) {
             const Vector3 s = t.shore();
             // The palm stands 1.5 m to the side while the player faces the sea. The loop has
             // emptied the inventory, so there is no rod to bring up the fishing line.
             t.add_node("PALM", s.x, s.z + 1.5);
             t.stand_at(s.x, s.z, 1, 0);
         },
         "[AKSI / E] Petik Kelapa"},
        {"the first node in container order, not the nearest",
         [](T& t, G&) {
             // The rock is 2.5 m away and the tree 1 m, but the rock is added first and wins.
             // Swapping these two calls would change the expected text.
             t.add_node("ROCK", 42.5, 0.0);
             t.add_node("TREE", 41.0, 0.0);
             t.stand_at(40.0, 0.0);
         },
         "[AKSI / E] Tambang Batu"},
        {"a depleted node is passed over",
         [](T& t, G&) {
             // The depleted rock goes in first on purpose: since container order decides, it would
             // be named if the search did not skip it.
             t.add_node("IRON_ROCK", 41.0, 0.0)->is_depleted = true;
             t.add_node("CRYSTAL_ROCK", 41.0, 1.0);
             t.stand_at(40.0, 0.0);
         },
         "[AKSI / E] Tambang Kristal Gua"},
        {"a bush",
         [](T& t, G&) {
             t.add_node("BUSH", 41.0, 0.0);
             t.stand_at(40.0, 0.0);
         },
         "[AKSI / E] Petik Beri, Serat & Bibit"},
        {"a sickle on dry land",
         [](T& t, G& g) {
             t.stand_at(40.0, 0.0);
             g.equipped["tool"] = "arit";
         },
         "[AKSI / E] Potong Rumput (Arit) — Rumput + kadang Cacing"},
        {"a spade on dry land",
         [](T& t, G& g) {
             t.stand_at(40.0, 0.0);
             g.equipped["tool"] = "sekop";
         },
         "[AKSI / E] Gali Tanah (Sekop) — Cari Cacing"},
        {"in the sea at hygiene 79: a bath",
         [](T& t, G& g) {
             const Vector3 w = t.find_ground(-0.5, 0.0);
             t.stand_at(w.x, w.z, 1, 0);
             // 79 is one below the 80 that the bath gives. The next row stands in the sea at
             // hygiene 100 and is offered sea water instead.
             g.higienitas = 79.0;
         },
         "[AKSI / E] Mandi di Laut (Higienitas 80)"},
        {"a spade in the sea: the water wins",
         [](T& t, G& g) {
             const Vector3 w = t.find_ground(-0.5, 0.0);
             t.stand_at(w.x, w.z, 1, 0);
             // On dry land this same tool gives the digging line, so the row shows that water is
             // tested before the spade.
             g.equipped["tool"] = "sekop";
         },
         "[AKSI / E] Ambil Air Laut (masak di api jadi air tawar/garam)"},
        {"facing the sea with a rod and a worm",
         [](T& t, G& g) {
             const Vector3 s = t.shore();
             t.stand_at(s.x, s.z, 1, 0);
             // Here the rod is merely carried, while the next row has it in hand with an empty
             // inventory. Either is enough to fish, and the worm changes just the ending of the
             // line.
             g._add_item("fishing_rod", 1);
             g._add_item("cacing", 1);
         },
         "[AKSI / E] Memancing Ikan (pakai umpan cacing)"},
        {"facing the sea with a rod in hand and no worm",
         [](T& t, G& g) {
             const Vector3 s = t.shore();
             t.stand_at(s.x, s.z, 1, 0);
             g.equipped["tool"] = "fishing_rod";
         },
         "[AKSI / E] Memancing Ikan (tanpa umpan)"},
        {"rain on dry land",
         [](T& t, G& g) {
             t.stand_at(40.0, 0.0);
             // Hygiene is still 100 here, so the rain line does not depend on needing a wash.
             g.is_raining = true;
         },
         "[AKSI / E] Mandi Hujan (Higienitas 100) + Tampung Air Hujan"},
        {"relief at 10.1 m from the camp",
         [](T& t, G& g) {
             // The limit lies between 9.9 and 10.1 m. The pair of rows keeps 0.1 m either side of
             // 10, so float rounding cannot tip the result.
             t.stand_at(IslandTerrain::CAMP_POS.x + 10.1, IslandTerrain::CAMP_POS.z);
             g.higienitas = 99.0;
         },
         "[AKSI / E] Buang Air di Semak (+10 higienitas)"},
        {"no relief at 9.9 m from the camp",
         [](T& t, G& g) {
             t.stand_at(IslandTerrain::CAMP_POS.x + 9.9, IslandTerrain::CAMP_POS.z);
             // Hygiene is the same 99 as in the row above, which leaves distance as the reason the
             // offer disappears.
             g.higienitas = 99.0;
         },
         IDLE_TEXT},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // This must come before the stage, which may add items. A rod or worm left in the
        // inventory would change the shore rows.
        game->inventory.clear();
        c.stage(*this, *game);
        // EXPECT rather than ASSERT lets the remaining rows run after one fails.
        EXPECT_EQ(prompt(), c.expected);
    }
}

// ---- texts built from other state ---------------------------------------------------------------------

TEST_F(PromptTest, CreaturesInReachAreNamedBySpecies) {
    struct Case {
        const char* species;
        // With a companion the deer loses its taming offer and falls back to the general attack
        // line that the boar gets.
        bool tamed_pet_exists;
        const char* expected;
    };
    const Case cases[] = {
        {"DEER", false, "[AKSI / E] Berburu Rusa  |  [PAKAI Buah Beri] Jinakkan Rusa!"},
        {"DEER", true, "[AKSI / E] Serang Satwa"},
        {"TIGER", false, "[AKSI / E] Serang Harimau Kirau"},
        {"BOAR", false, "[AKSI / E] Serang Satwa"},
        {"DRAGON", false, "[AKSI / E] Serang NAGA GUA (kuat! Jongkok + jubah untuk selinap)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.species) + (c.tamed_pet_exists ? " with a companion" : ""));
        SetUp();
        stand_at(40.0, 0.0);
        if (c.tamed_pet_exists) {
            // The companion is nearer than the target, 1 m against 2 m, and is added first. The
            // ring check below therefore proves that it is passed over.
            Animal3D* pet = add_animal("DEER", game->player->position + Vector3(0.0f, 0.0f, 1.0f));
            pet->tame_companion();
            game->tamed_pet = pet;
        }
        Animal3D* a = add_animal(c.species, game->player->position + Vector3(2.0f, 0.0f, 0.0f));
        EXPECT_EQ(prompt(), c.expected);
        EXPECT_TRUE(ring_shown());
        // Creatures get the ring 0.1 above their origin. Other kinds use other heights: 0.15 for
        // chests and traces, 0.2 for vessels, 0.5 for the wreck.
        EXPECT_EQ(ring_at(), a->global_position() + Vector3(0.0f, 0.1f, 0.0f));
    }
}

// The scene is built from the lowest rank up, and each addition has to take the line from what was
// named before.
TEST_F(PromptTest, TheDogComesBeforeChickensAndChickensBeforeWildlife) {
    stand_at(40.0, 0.0);
    const Vector3 p = game->player->position;
    add_animal("DEER", p + Vector3(3.0f, 0.0f, 0.0f));
    Chicken3D* coop_hen = game->critters_root->make_child<Chicken3D>();
    // The last argument makes this a coop hen. At 1 m it is nearer than the deer at 3 m and is
    // still ignored.
    coop_hen->setup(p + Vector3(0.0f, 0.0f, 1.0f), game->terrain, false);
    EXPECT_EQ(prompt(), "[AKSI / E] Berburu Rusa  |  [PAKAI Buah Beri] Jinakkan Rusa!") << "a coop hen is no target";

    Chicken3D* wild = game->critters_root->make_child<Chicken3D>();
    // The wild hen is 3 m away, just like the deer, so it wins by kind and not by being closer.
    wild->setup(p + Vector3(-3.0f, 0.0f, 0.0f), game->terrain, true);
    EXPECT_EQ(prompt(), "[AKSI / E] Serang Ayam Liar (daging ayam) | Jebakan Ayam menangkapnya hidup");
    EXPECT_EQ(ring_at(), wild->global_position() + Vector3(0.0f, 0.1f, 0.0f));

    Dog3D* dog = game->critters_root->make_child<Dog3D>();
    dog->setup(p + Vector3(0.0f, 0.0f, -2.0f), game->terrain, IslandTerrain::CAMP_POS, 1);
    game->dog = dog;
    EXPECT_EQ(prompt(), "[AKSI / E] Beri Makan Anjing (1 daging/ikan) — mengikutimu");
    // The hen had the ring a moment ago, so this also checks that the dog's line hides it again.
    EXPECT_FALSE(ring_shown());
    dog->mode = "home";
    EXPECT_EQ(prompt(), "[AKSI / E] Beri Makan Anjing (1 daging/ikan) — pulang ke camp, lapar");
    dog->position = p + Vector3(0.0f, 0.0f, -2.3f);
    // rfind with position 0 returns 0 exactly when the text starts with the phrase. Which line
    // replaces the dog's is left open.
    EXPECT_NE(prompt().rfind("[AKSI / E] Beri Makan Anjing", 0), 0u) << "2.2 m is out of reach";
}

TEST_F(PromptTest, AFarmPlotSaysHowItIsGrowing) {
    stand_at(40.0, 0.0);
    game->inventory.clear();  // no seed to plant
    game->day_count = 5;
    Node3D* plot = building("farm_plot", 41.0, 0.0);
    plot->set_prop("planted", false);
    EXPECT_EQ(prompt(), "[AKSI / E] Tanam di Petak Kebun (butuh Benih Sayur)");

    plot->set_prop("planted", true);
    plot->set_prop("crop", std::string(""));
    // 42.7 must read 42%: growth is cut to a whole number, unlike the fire's fuel, which is
    // rounded.
    plot->set_prop("growth", 42.7);
    EXPECT_EQ(prompt(), "Kebun Tumbuh (42%)...");

    plot->set_prop("crop", std::string("wortel"));
    // Planted on day 4 with the day at 5 gives one day grown. The growth of 42.7 is still set but
    // no longer shown, as a named crop counts in days.
    plot->set_prop("plant_day", 4);
    plot->set_prop("fertilized", false);
    EXPECT_EQ(prompt(), "Wortel tumbuh (1/3 hari) — [E] pupuk kalau punya");
    // Fertilizer shortens the goal from 3 days to 2 and leaves the days grown alone, so 1/3
    // becomes 1/2.
    plot->set_prop("fertilized", true);
    EXPECT_EQ(prompt(), "Wortel tumbuh (1/2 hari) — dipupuk");
}

TEST_F(PromptTest, APreserverLineFollowsWhatItHolds) {
    stand_at(40.0, 0.0);
    Node3D* barrel = building("salt_curing", 41.0, 0.0);
    // The expected text comes from the game's own function, so the wording is free to change. The
    // EXPECT_NE checks keep the comparison from passing on a line that never changes.
    EXPECT_EQ(prompt(), game->_preserver_status_text(barrel, "salt_curing"));
    EXPECT_NE(prompt(), IDLE_TEXT);

    // Filled, then ready the next day: the line must not stay on what it said before.
    game->day_count = 3;
    barrel->set_prop("input", std::string("raw_meat"));
    barrel->set_prop("ready_day", 4);
    const std::string preserving = prompt();
    EXPECT_EQ(preserving, game->_preserver_status_text(barrel, "salt_curing"));
    // Nothing on the barrel is touched here. The day alone reaches ready_day, so the line has to
    // be worked out afresh on each call.
    game->day_count = 4;
    EXPECT_EQ(prompt(), game->_preserver_status_text(barrel, "salt_curing"));
    EXPECT_NE(prompt(), preserving);

    // A smokehouse beside it is a different building with its own line.
    barrel->queue_free();
    Node3D* smoke = building("smokehouse", 40.0, 1.5);
    EXPECT_EQ(prompt(), game->_preserver_status_text(smoke, "smokehouse"));
}

TEST_F(PromptTest, TheLighthouseNamesTheNextStageAndItsCost) {
    const Vector3 lh = IslandTerrain::LIGHTHOUSE_POS;
    stand_at(lh.x + 3.0, lh.z + 2.0);
    // The stored stage is the one already finished, and the line names the next: 0 reads as stage
    // 1 with its cost. At 3 the line names the stage itself and offers no action.
    game->lighthouse_stage = 0;
    EXPECT_EQ(prompt(), "[AKSI / E] Perbaiki Mercusuar tahap 1 (Kayu Gelondong x5, Batu Kali x3)");
    game->lighthouse_stage = 1;
    EXPECT_EQ(prompt(), "[AKSI / E] Perbaiki Mercusuar tahap 2 (Kaca Jendela x3)");
    game->lighthouse_stage = 3;
    EXPECT_EQ(prompt(), "Mercusuar tahap 3 — lampunya menyala penuh!");
    EXPECT_FALSE(ring_shown());
}

TEST_F(PromptTest, AStoryTraceIsNamedByWhatItIs) {
    struct Case {
        const char* trace_id;
        // Having read "hp" changes the line for that trace, while the radio keeps its own line
        // even with it read. The "kompas" row covers an id that gets the general text.
        bool hp_read;
        const char* expected;
    };
    const Case cases[] = {
        {"hp", false, "[AKSI / E] Baca HP Darma (butuh 1 Baterai)"},
        {"hp", true, "[AKSI / E] Baca Jejak Darma"},
        {"peti_emas", false, "[AKSI / E] Buka Peti Emas Darma (+5 Emas) — AWAS NAGA!"},
        {"radio", true, "[AKSI / E] Putar Radio Darma (bisa diputar ulang)"},
        {"kompas", false, "[AKSI / E] Baca Jejak Darma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace_id);
        SetUp();
        stand_at(20.5, 22.5);  // beside the chest: a trace comes first
        // This has to follow SetUp(), so that the list belongs to this row's state.
        if (c.hp_read) game->traces_found = {"hp"};
        Node3D* trace = game->m4_root->make_child<Node3D>("Trace");
        trace->position = game->player->position + Vector3(2.0f, 0.0f, 0.0f);
        trace->set_prop("trace_id", std::string(c.trace_id));
        EXPECT_EQ(prompt(), c.expected);
        EXPECT_EQ(ring_at(), trace->global_position() + Vector3(0.0f, 0.15f, 0.0f));
    }
}

TEST_F(PromptTest, AVesselNearbyOffersARepairOrARide) {
    stand_at(40.0, 0.0);
    const Vector3 p = game->player->position;
    Node3D* raft = game->_spawn_building_node("raft", p + Vector3(2.0f, 0.0f, 0.0f), 0.0);
    // The flag switches the line between repair and boarding, and the repair cost depends on the
    // vessel: rope for a raft, cloth for a sailboat.
    raft->set_prop("broken", true);
    EXPECT_EQ(prompt(), "[AKSI / E] Perbaiki Kapal Rusak (3 Kayu + 1 Tali)");
    EXPECT_EQ(ring_at(), raft->global_position() + Vector3(0.0f, 0.2f, 0.0f));
    raft->set_prop("broken", false);
    EXPECT_EQ(prompt(), "[AKSI / E] Naiki Rakit Bambu");

    // A sailboat nearer than the raft is the one named.
    Node3D* boat = game->_spawn_building_node("sailboat", p + Vector3(0.0f, 0.0f, 1.0f), 0.0);
    boat->set_prop("broken", true);
    EXPECT_EQ(prompt(), "[AKSI / E] Perbaiki Kapal Rusak (3 Kayu + 1 Kain)");
    boat->set_prop("broken", false);
    EXPECT_EQ(prompt(), "[AKSI / E] Naiki Perahu Layar");
}

TEST_F(PromptTest, TheWreckSaysWhetherItWasLootedToday) {
    stand_at(40.0, 0.0);
    Node3D* wreck = game->make_child<Node3D>("TestWreck");
    wreck->position = game->player->position + Vector3(4.0f, 0.0f, 0.0f);
    game->shipwreck_node = wreck;
    game->day_count = 6;
    // Looted on day 5 and now day 6, so the wreck is open again. Setting both to 6 closes it for
    // the day.
    game->wreck_loot_day = 5;
    EXPECT_EQ(prompt(), "[AKSI / E] Jarah Kapal Karam (besi, kain, kaleng, kaca...)");
    game->wreck_loot_day = 6;
    EXPECT_EQ(prompt(), "Kapal Karam sudah dijarah hari ini — kembali besok.");
    // The ring sits on the wreck even when there is nothing left to loot today.
    EXPECT_EQ(ring_at(), wreck->global_position() + Vector3(0.0f, 0.5f, 0.0f));
    // The node stays in the scene and just the pointer is cleared, so the pointer is what makes
    // the wreck count.
    game->shipwreck_node = nullptr;
    EXPECT_EQ(prompt(), IDLE_TEXT);
}

TEST_F(PromptTest, SailingAndTheCaveDoors) {
    // A bare node is enough: the vessel's name in the line follows the sailboat flag, not the
    // node.
    Node3D* raft = game->make_child<Node3D>("TestRaft");
    game->active_raft = raft;
    game->active_vessel_is_sailboat = true;
    stand_at(20.5, 22.5);  // even beside the chest
    EXPECT_EQ(prompt(), "Mengemudikan Perahu Layar • [AKSI / E] Turun dari Kapal");
    game->active_vessel_is_sailboat = false;
    EXPECT_EQ(prompt(), "Mengemudikan Rakit Bambu • [AKSI / E] Turun dari Kapal");
    // Sailing wins over what is nearby, so it has to end before the cave doors can be named.
    game->active_raft = nullptr;

    const Vector3 door = IslandTerrain::CAVE_ENTRANCE_POS;
    stand_at(door.x + 1.0, door.z + 1.0);
    EXPECT_EQ(prompt(), "[AKSI / E] Masuk Gua Bawah Tanah (Kristal & Emas)");
    const Vector3 exit = IslandTerrain::CAVE_INTERIOR_CENTER + Vector3(0.0f, 0.5f, 12.5f);
    // The position is set directly because the cave spot needs its own height, while stand_at is
    // given x and z.
    game->player->position = exit + Vector3(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(prompt(), "[AKSI / E] Keluar dari Gua Bawah Tanah");
}

// ---- the ring -------------------------------------------------------------------------------------

TEST_F(PromptTest, TheRingMarksTheTargetAndTurnsEvenWhileHidden) {
    stand_at(40.0, 0.0);
    const double before = game->target_lock_ring->rotation.y;
    prompt();
    EXPECT_FALSE(ring_shown());
    // One call turns the ring by 0.05 rad, which is 3 rad per second at 60 calls a second.
    EXPECT_NEAR(game->target_lock_ring->rotation.y - before, 0.05, 1e-6);

    stand_at(20.5, 22.5);
    prompt();
    Node3D* chest = game->_get_nearest_building("storage_chest", 3.0);
    // ASSERT stops the test here, since the lines below read the chest through this pointer.
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(ring_shown());
    EXPECT_EQ(ring_at(), chest->global_position() + Vector3(0.0f, 0.15f, 0.0f));

    // Rows without a ring hide it again; a second of steps turns it by 3 rad (kept within a turn).
    stand_at(40.0, 0.0);
    for (int i = 0; i < 60; i++) prompt();
    EXPECT_FALSE(ring_shown());
    // 62 calls have run by now: 1 + 1 + 60, or 3.1 rad. Adding a full turn before fmod keeps the
    // difference positive if the angle has wrapped. The tolerance is wider than above because
    // float error adds up. Another prompt() call in this test means changing the 62.
    EXPECT_NEAR(std::fmod(double(game->target_lock_ring->rotation.y) - before + 6.283185307179586, 6.283185307179586),
                0.05 * 62, 1e-3);
}

TEST_F(PromptTest, TheUpdateStepKeepsThePromptCurrent) {
    stand_at(20.5, 22.5);
    step();
    // The label is read directly, because prompt() would refresh it and hide a step that had
    // failed to.
    EXPECT_EQ(game->get_node_as<Label>("UI/HUD/LblPrompt")->text, CHEST_TEXT);
}

// ---- where it stands on screen --------------------------------------------------------------------

// Long lines (the spring, sleeping, a baited bite) once ran under the action buttons on the right.
TEST_F(PromptTest, ALongLineStaysClearOfTheActionButtonsAndTheHotbar) {
    // There is no SetUp() between these rows, so whatever a stage changes carries over to the next
    // one unless the loop undoes it.
    struct Stage {
        const char* name;
        std::function<void(PromptTest&, MainSurvival&)> stage;
    };
    const Vector3 spring = IslandTerrain::SPRING_POS;
    const std::vector<Stage> stages = {
        {"the spring", [spring](PromptTest& t, MainSurvival&) { t.stand_at(spring.x, spring.z + 2.5); }},
        {"the shelter", [](PromptTest& t, MainSurvival&) { t.stand_at(20.0, 30.0); }},
        {"a baited bite",
         [](PromptTest& t, MainSurvival& g) {
             t.stand_at(40.0, 0.0);
             g.is_fishing = true;
             g.is_fishing_baited = true;
         }},
        {"nothing in reach", [](PromptTest& t, MainSurvival&) { t.stand_at(16.0, 20.0); }},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        s.stage(*this, *game);
        const std::string text = prompt();
        // Cleared once the text is taken; otherwise the row after the bite would still show the
        // fishing line.
        game->is_fishing = game->is_fishing_baited = false;
        // Layout comes after prompt(), so the positions read below are worked out with this row's
        // text in the label.
        layout_scene_ui(game.get());
        auto* label = game->get_node_as<Label>("UI/HUD/LblPrompt");
        auto* actions = game->get_node_as<Control>("UI/HUD/ActionControls");
        auto* hotbar = game->get_node_as<Control>("UI/HUD/HotbarPanel");
        ASSERT_TRUE(label && actions && hotbar);
        // The text's own width, centred in the label, wrapped at its width.
        const glm::vec2 text_size = measure_text(text, label->font_size, label->autowrap ? label->global_size.x : 0.0f);
        // Half the spare width lies on each side of centred text. A label at x = 200 and 400 wide
        // with 300 of text ends at 200 + (400 + 300) / 2 = 550.
        const float text_right = label->global_pos.x + (label->global_size.x + text_size.x) * 0.5f;
        EXPECT_LE(text_right, actions->global_pos.x) << text;
        // Screen y grows downwards, so the bottom of the wrapped text, measured from the label's
        // top, must not pass the hotbar's top edge.
        EXPECT_LE(label->global_pos.y + text_size.y, hotbar->global_pos.y) << text;
    }
}
