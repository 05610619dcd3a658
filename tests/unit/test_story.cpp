// Darma's traces, titles and the codex: placing, reading, the phone's battery, the gold chest, the titles.
#include "spine_fixture.h"
#include "engine/ui/controls.h"
#include "game/cooking/v2_cooking.h"
#include "game/creatures/dragon.h"
#include "game/story/v2_story.h"
#include "game/world/island_terrain.h"
#include <algorithm>

// The helpers find a trace by the trace_id on its node, read it as the player would and collect
// the toasts that follow. The world is new for each test, and the toasts of its start are dropped
// so that the exact lists below hold only what the test caused.
class StoryTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        game->start_fresh_world();
        game->console_toasts.clear();
    }
    // The nodes are searched on each call and not kept, so this also works after a new world or a
    // load has replaced them. It gives null for an unknown id, and beacon_shown follows the result
    // without a check, so that helper needs an id that exists.
    Node3D* trace(const std::string& id) {
        for (Node* n : game->m4_root->children())
            if (variant_string(n->get_prop("trace_id")) == id) return dynamic_cast<Node3D*>(n);
        return nullptr;
    }
    bool beacon_shown(const std::string& id) { return trace(id)->find_child("Beacon")->visible; }
    // Reading the toasts also empties the list, so each call sees what came since the last one.
    std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (const auto& t : game->console_toasts) out.push_back(t.text);
        game->console_toasts.clear();
        return out;
    }
    std::string codex() const { return game->codex_body_lbl->text; }
    // The interaction is called directly, with no test of distance. That lets a test read all the
    // traces without walking to them.
    void read(const std::string& id) { game->_interact_trace(trace(id)); }
};

TEST_F(StoryTest, ANewWorldPlacesTheSixTracesWithTheirBeacons) {
    for (const StoryTrace& t : V2Story::TRACES) {
        SCOPED_TRACE(std::string(t.id));
        Node3D* n = trace(std::string(t.id));
        ASSERT_NE(n, nullptr);
        // Cave traces stand at a fixed height of 0.5, the others 0.15 above the terrain at their
        // spot. The positions are compared exactly, so this must stay the same float sum that the
        // game makes.
        const float y = t.cave ? 0.5f : IslandTerrain::get_height_at(t.x, t.z) + 0.15f;
        EXPECT_EQ(n->position, Vector3(t.x, y, t.z));
        EXPECT_TRUE(n->visible);
        EXPECT_TRUE(beacon_shown(std::string(t.id)));
        EXPECT_NE(n->find_child("Look"), nullptr) << "the likeness stands in for the missing model";
    }
    EXPECT_EQ(codex().substr(0, game->codex_base_text.size()), game->codex_base_text);
    // A world adds its trace section to the end of the base text, with empty boxes to start with.
    EXPECT_NE(codex().find("• JEJAK DARMA (0/6 ditemukan):\n  [ ] Radio Darma\n  [ ] HP Darma"), std::string::npos);
}

TEST_F(StoryTest, TheNearestVisibleTraceWithinReachIsFound) {
    Node3D* skull = trace("tengkorak");
    // 0.05 outside the reach of 3.2 and then 0.05 inside it, along one axis so that the offset is
    // the distance.
    game->player->position = skull->position + Vector3(3.25f, 0.0f, 0.0f);
    EXPECT_EQ(game->_get_nearest_trace(3.2), nullptr);
    game->player->position = skull->position + Vector3(3.15f, 0.0f, 0.0f);
    EXPECT_EQ(game->_get_nearest_trace(3.2), skull);
    // Hiding a trace is enough to take it out of the search; this is how the emptied gold chest
    // drops out.
    skull->hide();
    EXPECT_EQ(game->_get_nearest_trace(3.2), nullptr);
    // by the camp the radio is nearer than the phone from its side
    game->player->position = Vector3(23.5f, game->_ground_height_at(23.5, 25.5), 25.5f);
    // From here two traces compete, and the nearer one must win whatever their order in the scene.
    EXPECT_EQ(game->_get_nearest_trace(3.2), trace("radio"));
}

TEST_F(StoryTest, ThePhoneNeedsOneBatteryOnce) {
    game->inventory.set("baterai", 0);
    read("hp");
    EXPECT_EQ(toasts(),
              std::vector<std::string>{"HP Darma mati — butuh 1 Baterai (loot kapal karam) untuk menyalakannya."});
    EXPECT_EQ(game->last_toast.color, "#f87171");
    // A refused phone leaves no mark: nothing is recorded, no panel opens and the beacon stays
    // lit, so the player can come back with a battery.
    EXPECT_TRUE(game->traces_found.empty());
    EXPECT_FALSE(game->story_panel->visible);
    EXPECT_TRUE(beacon_shown("hp"));

    game->_add_item("baterai", 2);
    read("hp");
    EXPECT_EQ(
        toasts(),
        (std::vector<std::string>{"Baterai dipasang — HP Darma menyala!", "Jejak Darma ditemukan (1/6): HP Darma"}));
    // Two batteries in the bag and one left, so the phone takes exactly one.
    EXPECT_EQ(game->inventory.get("baterai"), 1);
    EXPECT_TRUE(game->story_panel->visible);
    EXPECT_EQ(game->story_title_lbl->text, "HP Darma");
    EXPECT_EQ(game->story_body_lbl->text, std::string(V2Story::find_trace("hp")->text));
    EXPECT_FALSE(beacon_shown("hp"));

    // re-reading shows the panel again, with no battery and no found toast
    game->story_panel->hide();
    // The bag has no battery now, so a phone that asked for one each time would refuse here.
    game->inventory.set("baterai", 0);
    read("hp");
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(game->story_panel->visible);
    // Reading again must not add a second entry, since the number of entries drives the count of
    // six.
    EXPECT_EQ(game->traces_found, std::vector<std::string>{"hp"});
}

TEST_F(StoryTest, TheGoldChestAlertsTheDragonFromAnywhereAndVanishes) {
    // The distance shows that the alarm comes from taking the gold and not from the dragon's own
    // sight.
    game->player->position = Vector3(0.0f, 5.0f, 0.0f);  // nowhere near the cave
    Dragon3D* dragon = game->dragon;
    ASSERT_NE(dragon, nullptr);
    read("peti_emas");
    // The order is fixed: the gold, the dragon's alarm, the reason for it, and the found count
    // last.
    EXPECT_EQ(toasts(),
              (std::vector<std::string>{
                  "PETI EMAS DIBUKA! +5 Emas! (1 emas = reflektor mercusuar, sisanya alat emas.)",
                  "NAGA MELIHATMU! Lari, jongkok di belakangnya, atau bersiap bertarung!",
                  "Naga itu melihatmu mengambil emasnya — DIA MENYERANG!",
                  "Jejak Darma ditemukan (1/6): Peti Emas Darma",
              }));
    EXPECT_TRUE(dragon->alerted);
    EXPECT_TRUE(game->gold_claimed);
    EXPECT_EQ(game->inventory.get("emas"), 5);
    EXPECT_FALSE(trace("peti_emas")->visible);
    // Standing on the chest makes the distance zero, so only its being hidden can keep it out of
    // the search.
    game->player->position = trace("peti_emas")->position;
    EXPECT_EQ(game->_get_nearest_trace(3.2), nullptr) << "an opened chest is never found again";
}

TEST_F(StoryTest, TheGoldFitsAFullBagAndAnAlertedOrDeadDragonAddsNoAlarm) {
    // One unit of each vegetable is added until the number of different items reaches the bag's
    // capacity. The ASSERT below checks that gold, as a new kind of item, would be turned away by
    // the normal rule.
    for (std::string_view veg : V2Cooking::VEGS)
        if (int(game->inventory.size()) < game->_bag_capacity()) game->inventory.set(std::string(veg), 1);
    ASSERT_FALSE(game->_can_fit("emas"));
    // The hit kills the dragon, and the toasts of its death are dropped before the chest is read.
    game->dragon->take_hit(600.0, game->dragon->position);
    toasts();
    read("peti_emas");
    EXPECT_EQ(game->inventory.get("emas"), 5);
    // The same reading as with a living dragon, without the two lines about it.
    EXPECT_EQ(toasts(),
              (std::vector<std::string>{
                  "PETI EMAS DIBUKA! +5 Emas! (1 emas = reflektor mercusuar, sisanya alat emas.)",
                  "Jejak Darma ditemukan (1/6): Peti Emas Darma",
              }));
}

TEST_F(StoryTest, TheSixthTraceGrantsTheTitleAndTheGoldSkin) {
    // The phone is among the traces read below and would refuse without this battery, leaving the
    // count at four.
    game->_add_item("baterai", 1);
    // The bag may already hold a skin from the start of the world, so the title's skin is measured
    // as one more and not as a total.
    const int skins = game->inventory.get("skin_emas");
    for (const char* id : {"radio", "hp", "kompas", "flare", "tengkorak"}) read(id);
    toasts();
    // Five of six are not enough for the title.
    EXPECT_TRUE(game->titles.empty());
    read("peti_emas");
    const std::vector<std::string> t = toasts();
    ASSERT_GE(t.size(), 3u);
    // Only the last three toasts are compared, because the gold and the dragon's alarm come before
    // them in the same reading.
    EXPECT_EQ(
        std::vector<std::string>(t.end() - 3, t.end()),
        (std::vector<std::string>{"Jejak Darma ditemukan (6/6): Peti Emas Darma", "GELAR DIDAPAT: \"Penerus Darma\"!",
                                  "Bonus Premium: Skin Emas didapat! (Penerus Darma menemukan semua jejak.)"}));
    EXPECT_EQ(game->titles, std::vector<std::string>{"Penerus Darma"});
    EXPECT_TRUE(game->premium_skin_gold);
    EXPECT_EQ(game->inventory.get("skin_emas"), skins + 1);
    // The skull was read before the chest but is listed after it: the codex keeps its own order
    // and not the order of finding.
    EXPECT_NE(codex().find("• JEJAK DARMA (6/6 ditemukan):\n  [x] Radio Darma\n  [x] HP Darma\n  [x] Kompas Darma\n"
                           "  [x] Flare Gun Darma\n  [x] Peti Emas Darma\n  [x] Tengkorak Darma\n"
                           "  Gelar: Penerus Darma + Skin Emas (bonus Premium)."),
              std::string::npos)
        << codex();
    // The dragon is alive, so the line for slaying it must be absent.
    EXPECT_EQ(codex().find("Pembalas"), std::string::npos);

    // a title already held shows and adds nothing
    game->_grant_title("Penerus Darma");
    // _grant_title tests for the title first. Without that, a repeated call would hand out another
    // skin with each title.
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(game->titles.size(), 1u);
    EXPECT_EQ(game->inventory.get("skin_emas"), skins + 1);
}

TEST_F(StoryTest, SlayingTheDragonFirstAddsOnlyItsLine) {
    game->dragon->take_hit(600.0, game->dragon->position);
    // Cutting off the base leaves just the part the world added, and comparing it whole shows that
    // no line too many is there, such as the one for the other title.
    const std::string tail = codex().substr(game->codex_base_text.size());
    EXPECT_EQ(tail,
              "\n\n• JEJAK DARMA (0/6 ditemukan):\n  [ ] Radio Darma\n  [ ] HP Darma\n  [ ] Kompas Darma\n"
              "  [ ] Flare Gun Darma\n  [ ] Peti Emas Darma\n  [ ] Tengkorak Darma\n"
              "• Gelar: Pembalas Darma (naga gua dikalahkan — gua dalam aman).");
}

TEST_F(StoryTest, ASaveKeepsTracesTitlesTheChestAndTheSlainDragon) {
    // The chest is read while the dragon lives and the kill comes after it, so the save holds two
    // traces, one title, the taken gold and a dead dragon.
    read("radio");
    read("peti_emas");
    game->dragon->take_hit(600.0, game->dragon->position);
    ASSERT_TRUE(game->save_world(false)) << game->last_save_error;

    // A new world brings back the dragon and the chest. The two checks after it prove that, so
    // what is found after the load can only come from the save.
    game->start_fresh_world();
    ASSERT_NE(game->dragon, nullptr);
    EXPECT_TRUE(trace("peti_emas")->visible);
    ASSERT_TRUE(game->load_world()) << game->last_save_error;
    // The order of finding is kept through the save as well.
    EXPECT_EQ(game->traces_found, (std::vector<std::string>{"radio", "peti_emas"}));
    EXPECT_EQ(game->titles, std::vector<std::string>{"Pembalas Darma"});
    EXPECT_TRUE(game->gold_claimed);
    // A slain dragon is not built again on load; the pointer is null, so code that uses it has to
    // test it first.
    EXPECT_EQ(game->dragon, nullptr);
    EXPECT_FALSE(trace("peti_emas")->visible);
    EXPECT_FALSE(beacon_shown("radio"));
    // The compass was not read, so its beacon must still be lit: the load puts out the beacons of
    // found traces alone.
    EXPECT_TRUE(beacon_shown("kompas"));
    EXPECT_NE(codex().find("[x] Radio Darma"), std::string::npos);
    // The codex is written anew from the loaded traces and titles, and does not keep the text of
    // the world before.
    EXPECT_NE(codex().find("• Gelar: Pembalas Darma"), std::string::npos);
}
