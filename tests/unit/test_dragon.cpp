// The cave dragon: its senses by distance, cone, crouch, robe and hygiene; alarm and calm; bite and breath.
#include "spine_fixture.h"
#include "engine/physics/physics.h"
#include "engine/scene/visual_nodes.h"
#include "game/cooking/v2_cooking.h"
#include "game/creatures/dragon.h"
#include "game/story/v2_story.h"
#include <cmath>

namespace {

// Drives the cave dragon in fixed time steps and checks what it notices and how it attacks. The
// first tests pair one dragon with a bare floor and read its events through callbacks that count
// them; the later ones run the whole game and check how it turns those events into lost health,
// messages and loot. Positions are given as a distance and angle from the lair, and much of the
// timing is proved by counting steps just up to a limit and then one or two past it.
const Vector3 LAIR{0.0f, 0.6f, -163.0f};

// A dragon alone on a slab of cave floor, facing -z, with its events counted.
struct LoneDragon {
    Node3D root;
    Dragon3D* d = nullptr;
    int alerts = 0, breaths = 0, bites = 0, kills = 0;
    double last_breath = 0, last_bite = 0;

    LoneDragon() {
        auto* floor = root.make_child<CollisionShape3D>("Floor", CollisionShape3D::Shape::Box);
        floor->box_size = Vector3(40.0f, 1.0f, 40.0f);
        // The box is 1.0 thick and centred at height 0, so its top is at 0.5, just under the
        // lair's 0.6. It reaches from z -175 to -135 and x -20 to 20.
        floor->position = Vector3(0.0f, 0.0f, -155.0f);
        floor->mark_dirty();
        d = root.make_child<Dragon3D>();
        d->setup("DRAGON", LAIR, nullptr);
        // The callbacks capture this, so a LoneDragon must stay where it was built: a copied or
        // moved one would still count into the old object.
        d->dragon_alerted = [this] { alerts++; };
        d->dragon_fire_breath = [this](double dmg) {
            breaths++;
            last_breath = dmg;
        };
        d->predator_attacked = [this](double dmg, bool) {
            bites++;
            last_bite = dmg;
        };
        d->animal_killed = [this](Animal3D*, Vector3) { kills++; };
        d->ai_timer = 100.0;  // no wandering off mid-test
    }
    void step(Vector3 player, bool in_cave = true, double hygiene = 50.0, bool crouching = false,
              const std::string& body = "") {
        // One call is one frame of 1/60 s, which is why the tests below turn seconds into step
        // counts. The defaults are a standing, unrobed player in the cave at hygiene 50, where the
        // smell multiplier is 1.0.
        d->step_dragon(FIXED_DELTA, player, in_cave, hygiene, crouching, body);
    }
    std::string label() const { return d->detection_label->text; }
};

// A point at a flat distance from the lair, `deg` degrees off its facing (-z).
Vector3 around_lair(double dist, double deg) {
    const double a = deg * M_PI / 180.0;
    // Angle 0 is straight ahead and 180 straight behind: around_lair(10, 0) gives z -173,
    // around_lair(10, 180) gives z -153, and 90 degrees moves along +x only. The height stays the
    // lair's.
    return LAIR + Vector3(float(std::sin(a) * dist), 0.0f, float(-std::cos(a) * dist));
}

}  // namespace

TEST(DragonSenses, TheStoryTablesMultipliers) {
    struct SmellCase {
        double hygiene, mult;
    } smells[] = {
        {-20, 1.6}, {0, 1.6}, {25, 1.3}, {50, 1.0}, {75, 0.85}, {100, 0.7}, {140, 0.7},
    };
    // Hygiene outside 0 to 100 is held at the ends, so -20 smells like 0 and 140 like 100. The
    // slope is steeper below 50: 25 points cost 0.3 there but 0.15 above.
    for (const SmellCase& c : smells) EXPECT_NEAR(V2Story::smell_mult(c.hygiene), c.mult, 1e-12) << c.hygiene;

    struct SightCase {
        const char* body;
        bool crouching;
        double mult;
        bool smell_blocked;
    } sights[] = {
        {"", false, 1.0, false},
        {"", true, 0.5, false},
        {"jubah_kamuflase", false, 0.5, false},
        {"jubah_kamuflase", true, 0.25, false},
        {"jubah_darma", false, 0.5, true},
        {"jubah_darma", true, 0.25, true},
        {"baju_sisik", true, 0.5, false},
    };
    for (const SightCase& c : sights) {
        SCOPED_TRACE(std::string(c.body) + (c.crouching ? " crouching" : " standing"));
        // Crouching and a robe each halve sight, and the halves multiply: 0.5 x 0.5 = 0.25. Scale
        // armour hides nothing, so its 0.5 comes from the crouch alone.
        EXPECT_DOUBLE_EQ(V2Story::sight_mult(c.body, c.crouching), c.mult);
        EXPECT_EQ(V2Story::smell_blocked(c.body), c.smell_blocked);
    }
}

TEST(DragonSenses, SightInTheConeSmellAllRoundSuspicionFurther) {
    // The rows sit just either side of each limit. At hygiene 50 sight reaches 14 within 45
    // degrees, smell reaches 8 all round, and suspicion reaches 14 x 1.4 = 19.6. Crouched in
    // jubah_darma, sight shrinks to 14 x 0.25 = 3.5 and suspicion to 4.9, with smell blocked.
    // Filth stretches smell to 8 x 1.6 = 12.8 and cleanliness cuts it to 5.6.
    struct Case {
        const char* what;
        double dist, deg, hygiene;
        bool crouching;
        const char* body;
        bool alerted;
        const char* label;
    } cases[] = {
        {"seen ahead", 13.9, 0, 50, false, "", true, "!"},
        {"beyond sight ahead", 14.1, 0, 50, false, "", false, "?"},
        {"edge of the cone", 10.0, 44, 50, false, "", true, "!"},
        {"outside the cone", 10.0, 46, 50, false, "", false, "?"},
        {"smelled beside", 7.9, 90, 50, false, "", true, "!"},
        {"smelled behind", 7.9, 180, 50, false, "", true, "!"},
        {"suspected behind: suspicion ignores the cone", 19.5, 180, 50, false, "", false, "?"},
        {"unnoticed behind", 19.7, 180, 50, false, "", false, ""},
        {"suspected ahead", 19.5, 0, 50, false, "", false, "?"},
        {"unnoticed ahead", 19.7, 0, 50, false, "", false, ""},
        {"robe and crouch, close ahead", 3.4, 0, 0, true, "jubah_darma", true, "!"},
        {"robe and crouch, just beyond", 3.6, 0, 0, true, "jubah_darma", false, "?"},
        {"robe and crouch, touching behind", 1.0, 180, 0, true, "jubah_darma", false, "?"},
        {"robe and crouch, 4.8 behind", 4.8, 180, 0, true, "jubah_darma", false, "?"},
        {"robe and crouch, 5.0 behind", 5.0, 180, 0, true, "jubah_darma", false, ""},
        {"filthy, 12.7 behind", 12.7, 180, 0, false, "", true, "!"},
        {"filthy, 12.9 behind", 12.9, 180, 0, false, "", false, "?"},
        {"spotless, 5.5 behind", 5.5, 180, 100, false, "", true, "!"},
        {"spotless, 5.7 behind", 5.7, 180, 100, false, "", false, "?"},
        {"camouflage still smells", 7.0, 180, 50, false, "jubah_kamuflase", true, "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs its own dragon, because an alarm outlasts the step that raised it and
        // would spill into the next row.
        LoneDragon lone;
        lone.step(around_lair(c.dist, c.deg), true, c.hygiene, c.crouching, c.body);
        EXPECT_EQ(lone.d->alerted, c.alerted);
        EXPECT_EQ(lone.alerts, c.alerted ? 1 : 0);
        EXPECT_EQ(lone.label(), c.label);
    }
}

TEST(DragonSenses, OutsideTheCaveOrFarAwayNothingIsNoticed) {
    LoneDragon outside;
    // At 2.0 straight ahead the player would be both seen and smelled, so the false cave flag
    // alone must silence the dragon.
    outside.step(around_lair(2.0, 0), false);
    EXPECT_FALSE(outside.d->alerted);
    EXPECT_EQ(outside.label(), "");
}

TEST(DragonAlarm, CalmsFourSecondsAfterLosingThePlayerAndAlarmsAgainLater) {
    LoneDragon lone;
    lone.step(around_lair(6.0, 180));  // smelled
    ASSERT_TRUE(lone.d->alerted);
    lone.d->breath_cooldown = 100.0;  // keep the breath out of this

    const Vector3 outside(0.0f, 1.0f, -20.0f);
    for (int i = 0; i < 240; i++) lone.step(outside, false);  // exactly 4 s
    EXPECT_TRUE(lone.d->alerted) << "still hunting at 4.0 s";
    EXPECT_EQ(lone.label(), "!");
    // Step 241 is the first past 4 s, and the calm must come exactly here.
    lone.step(outside, false);
    EXPECT_FALSE(lone.d->alerted);
    EXPECT_EQ(lone.label(), "");
    EXPECT_EQ(lone.alerts, 1) << "calming emits nothing";

    // Measured from where the dragon stands now, since the hunt may have moved it. At 3.0 it is
    // within smell whichever way the dragon faces.
    lone.step(lone.d->position + Vector3(0.0f, 0.0f, 3.0f));
    EXPECT_TRUE(lone.d->alerted);
    EXPECT_EQ(lone.alerts, 2);
}

TEST(DragonAlarm, ItNeverLeavesItsBox) {
    LoneDragon lone;
    lone.d->alert_dragon();
    // A breath makes the dragon stand still, so it is held off to keep the chase going for all 300
    // steps.
    lone.d->breath_cooldown = 1000.0;
    const Vector3 north_of_box(0.0f, 0.6f, -180.0f), east_of_box(30.0f, 0.6f, -150.0f);
    for (int i = 0; i < 300; i++) {
        // The targets lie well past the limits at z -168 and x 13, so the chase pushes against the
        // north side for 2.5 s and then the east side.
        lone.step(i < 150 ? north_of_box : east_of_box);
        const Vector3 p = lone.d->position;
        ASSERT_GE(p.z, -168.0f - 0.15f) << "step " << i;
        ASSERT_LE(p.x, 13.0f + 0.15f) << "step " << i;
    }
}

TEST(DragonAttack, BitesWithinReachOnItsCooldown) {
    LoneDragon lone;
    const Vector3 close = around_lair(2.0, 0);
    lone.step(close);
    EXPECT_EQ(lone.bites, 1);
    EXPECT_DOUBLE_EQ(lone.last_bite, V2Story::DRAGON_MELEE_DMG);
    EXPECT_DOUBLE_EQ(lone.d->breath_windup, -1.0) << "too close to breathe";
    EXPECT_FLOAT_EQ(lone.d->velocity.x, 0.0f);
    // 1.6 s is 96 steps. After the first bite, 95 steps are 1.58 s and still too soon; the two
    // that follow pass the limit with a step to spare for rounding.
    for (int i = 0; i < 95; i++) lone.step(close);
    EXPECT_EQ(lone.bites, 1) << "1.6 s between bites";
    for (int i = 0; i < 2; i++) lone.step(close);
    EXPECT_EQ(lone.bites, 2);
}

TEST(DragonAttack, ABreathStartedAlwaysLandsAfterItsWindUp) {
    LoneDragon lone;
    lone.step(around_lair(10.0, 0));
    ASSERT_TRUE(lone.d->alerted);
    // The wind-up counts up from 0.0, and -1.0 means no breath is under way.
    EXPECT_DOUBLE_EQ(lone.d->breath_windup, 0.0);
    EXPECT_TRUE(lone.d->fire_cone->visible);

    // the player runs out of range and out of the cave; the dragon stands and the fire still comes
    const Vector3 fled(0.0f, 1.0f, -20.0f);
    // 47 steps are about 0.78 s, one short of the 0.8 s wind-up, so the next step must release the
    // fire.
    for (int i = 0; i < 47; i++) {
        lone.step(fled, false);
        EXPECT_FLOAT_EQ(lone.d->velocity.x, 0.0f);
        EXPECT_FLOAT_EQ(lone.d->velocity.z, 0.0f);
    }
    EXPECT_EQ(lone.breaths, 0);
    EXPECT_TRUE(lone.d->fire_cone->visible);
    lone.step(fled, false);
    EXPECT_EQ(lone.breaths, 1);
    EXPECT_DOUBLE_EQ(lone.last_breath, V2Story::DRAGON_FIRE_DMG);
    EXPECT_FALSE(lone.d->fire_cone->visible);
    EXPECT_DOUBLE_EQ(lone.d->breath_windup, -1.0);
    // The cooldown starts when the fire lands, not when the wind-up begins.
    EXPECT_DOUBLE_EQ(lone.d->breath_cooldown, V2Story::DRAGON_FIRE_COOLDOWN);
}

TEST(DragonAttack, AnyWoundThatDoesNotKillAlertsIt) {
    LoneDragon lone;
    EXPECT_DOUBLE_EQ(lone.d->hp, 600.0);
    // 30 behind is past smell and suspicion alike, so only the wound can raise this alarm.
    lone.d->take_hit(40.0, lone.d->position + Vector3(0.0f, 0.0f, 30.0f));  // an arrow from far behind
    EXPECT_TRUE(lone.d->alerted);
    EXPECT_EQ(lone.alerts, 1);
    lone.d->take_hit(40.0, lone.d->position);
    EXPECT_EQ(lone.alerts, 1) << "already alerted";

    LoneDragon killed;
    killed.d->take_hit(600.0, killed.d->position);
    EXPECT_EQ(killed.kills, 1);
    EXPECT_EQ(killed.alerts, 0) << "a dead dragon raises no alarm";
    // A hit on the dead dragon must not report a second kill. The node is still used here, so
    // dying must not free it at once.
    killed.d->take_hit(50.0, killed.d->position);
    EXPECT_EQ(killed.kills, 1);
}

// ---- the controller's side ------------------------------------------------------------------------

class DragonGameTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        game->start_fresh_world();
        // Messages from building the world are dropped, because a later test expects exactly one
        // toast.
        game->console_toasts.clear();
        game->console_popups.clear();
    }
};

TEST_F(DragonGameTest, AFreshWorldHasOneDragonInItsLair) {
    ASSERT_NE(game->dragon, nullptr);
    EXPECT_EQ(game->dragon->species, "DRAGON");
    EXPECT_EQ(game->dragon->position, LAIR);
    EXPECT_EQ(game->dragon->parent(), game->animals_root);
    EXPECT_FLOAT_EQ(game->dragon->radius, 1.1f);
    EXPECT_FLOAT_EQ(game->dragon->height, 3.0f);

    game->dragon_dead = true;
    // Clearing the pointer makes a new dragon visible to the check, leaving dragon_dead as the
    // only thing that holds the spawn back.
    game->dragon = nullptr;
    game->_spawn_dragon();
    EXPECT_EQ(game->dragon, nullptr) << "a slain dragon is not placed again";
}

TEST_F(DragonGameTest, FireCostsHealthAfterDefenceAndScaleArmour) {
    struct Case {
        const char* head;
        const char* body;
        double lost;
        // Health loses the exact fraction while the popup cuts it off: 7.5 shows as 7 and 28.5 as
        // 28.
        const char* popup;
    } cases[] = {
        {"", "", 30.0, "API NAGA! -30 HP"},
        {"", "baju_sisik", 7.5, "API NAGA! -7 HP"},  // 30 x (1 - 0.5) x 0.5
        {"", "jubah_darma", 28.5, "API NAGA! -28 HP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        game->equipped["head"] = c.head;
        game->equipped["body"] = c.body;
        game->hp = 100.0;
        game->_on_dragon_fire(V2Story::DRAGON_FIRE_DMG);
        EXPECT_NEAR(game->hp, 100.0 - c.lost, 1e-9);
        EXPECT_EQ(game->last_popup.text, c.popup);
        EXPECT_EQ(game->last_popup.color, "#ef4444");
        EXPECT_DOUBLE_EQ(game->screen_shake, 0.5);
    }
    // The last row's robe is still worn, so the blow takes 28.5 from 5 and health must stop at
    // zero.
    game->hp = 5.0;
    game->_on_dragon_fire(30.0);
    EXPECT_DOUBLE_EQ(game->hp, 0.0);
}

TEST_F(DragonGameTest, TheUpdateStepsItWithThePlayersSenses) {
    // standing in plain view ahead of it, in the cave: the update's stage notices and toasts once
    game->player->position = around_lair(9.0, 0) + Vector3(0.0f, 0.5f, 0.0f);
    step();
    ASSERT_NE(game->dragon, nullptr);
    EXPECT_TRUE(game->dragon->alerted);
    // Asserted rather than expected, so that an empty list ends the test before its first entry is
    // read.
    ASSERT_EQ(game->console_toasts.size(), 1u);
    EXPECT_EQ(game->console_toasts[0].text, "NAGA MELIHATMU! Lari, jongkok di belakangnya, atau bersiap bertarung!");
    EXPECT_EQ(game->console_toasts[0].color, "#ef4444");
}

TEST_F(DragonGameTest, SlayingItGivesScalesTheTitleAndQuietsTheCave) {
    // Each vegetable takes a slot of its own until the bag is full; the assertion after it proves
    // there is no room for scales.
    for (std::string_view veg : V2Cooking::VEGS)
        if (int(game->inventory.size()) < game->_bag_capacity()) game->inventory.set(std::string(veg), 1);
    ASSERT_FALSE(game->_can_fit("sisik"));
    Dragon3D* d = game->dragon;
    // 599 of 600 leaves one point, so the last blow proves that the reward comes at zero and not
    // before.
    d->take_hit(599.0, d->position);
    EXPECT_FALSE(game->dragon_dead);
    d->take_hit(1.0, d->position);
    EXPECT_TRUE(game->dragon_dead);
    EXPECT_EQ(game->dragon, nullptr);
    EXPECT_EQ(game->inventory.get("sisik"), 5) << "the scales fit a full bag";
    EXPECT_EQ(game->titles, std::vector<std::string>{"Pembalas Darma"});
    bool title_toast = false;
    // The kill may bring other toasts too, so the title is searched for rather than expected at a
    // fixed place.
    for (const auto& t : game->console_toasts)
        title_toast = title_toast || t.text == "GELAR DIDAPAT: \"Pembalas Darma\"!";
    EXPECT_TRUE(title_toast);

    game->_spawn_cave_monsters(3);
    for (int i = 0; i < game->animals_root->child_count(); i++)
        if (auto* a = dynamic_cast<Animal3D*>(game->animals_root->child(i)); a && a->is_alive()) {
            // Every living animal is checked, so this covers monsters placed before the kill as
            // well as any the spawn call above might add.
            EXPECT_FALSE(Animal3D::is_cave_monster(a->species));
        }
}
