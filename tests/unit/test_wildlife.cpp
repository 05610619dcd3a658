// Wildlife: steering by species, hits and deaths, the populations of a new world and the night raids.
#include "spine_fixture.h"
#include "engine/base/console.h"
#include "game/creatures/animal.h"
#include "game/creatures/creature_grid.h"
#include "game/world/island_terrain.h"
#include <algorithm>
#include <cstring>
#include <cmath>
#include <sstream>

namespace {

// The default argument of Lone::step refers to this list by reference, so it lives at namespace
// scope.
const std::vector<Vector3> NO_FIRES;

// A creature standing alone, outside any game, with its events counted.
struct Lone {
    // The creature is a child of this node and a is a plain pointer to it, good only while the
    // root keeps that child.
    Node3D root;
    Animal3D* a = nullptr;
    int kills = 0, attacks = 0, poisonings = 0;
    // Arguments of the latest attack and poisoning; they stay 0 until the first such event.
    double last_dmg = 0, last_duration = 0, last_dps = 0;

    // The creature starts 0.3 above the ground at its x and z. The callbacks capture this, so a
    // Lone must stay where it was built: a copy or a move would leave them counting into the old
    // object.
    Lone(const char* species, float x, float z) {
        a = root.make_child<Animal3D>();
        a->setup(species, {x, IslandTerrain::get_height_at(x, z) + 0.3f, z}, nullptr);
        a->animal_killed = [this](Animal3D*, Vector3) { kills++; };
        a->predator_attacked = [this](double dmg, bool) {
            attacks++;
            last_dmg = dmg;
        };
        a->poisoned = [this](double d, double dps) {
            poisonings++;
            last_duration = d;
            last_dps = dps;
        };
    }
    // One fixed tick, the unit in which the tests below count cooldowns. At 60 ticks a second, 83
    // calls are 1.383 s.
    void step(Vector3 player, bool night, const std::vector<Vector3>& fires = NO_FIRES, double smell = 1.0) {
        a->step_wildlife(FIXED_DELTA, player, night, fires, smell);
    }
    // The vertical part is dropped so that falling or settling onto the ground does not count as
    // moving.
    Vector3 flat_velocity() const { return {a->velocity.x, 0.0f, a->velocity.z}; }
};

}  // namespace

// ---- species numbers ------------------------------------------------------------------------------

// The step asks the species by number: the number must name the same row as the name, for every
// species, and must follow the name when it is changed afterwards.
TEST(WildlifeSpecies, TheNumberAndTheNameGiveTheSameRow) {
    const char* names[] = {"DEER",     "BOAR",  "TIGER", "WOLF",   "FOX",
                           "SNAKE",    "WASP",  "FROG",  "RAT",    "PIRATE_SKELETON",
                           "SKELETON", "SLIME", "BAT",   "SPIDER", "DRAGON"};
    for (const char* name : names) {
        const Animal3D::SpeciesInfo& by_name = Animal3D::species_info(name);
        EXPECT_STREQ(by_name.id, name);
        // Addresses are compared, not contents: both lookups must land on one shared row, and an
        // equal copy would fail.
        EXPECT_EQ(&Animal3D::species_info(by_name.kind), &by_name) << name;
        EXPECT_EQ(Animal3D::is_cave_monster(by_name.kind), Animal3D::is_cave_monster(std::string(name))) << name;
        EXPECT_EQ(Animal3D::is_hunter(by_name.kind), Animal3D::is_hunter(std::string(name))) << name;
    }
    // A name without a row falls back to OTHER, whose id is the empty string, so a lookup still
    // returns a usable row.
    EXPECT_EQ(Animal3D::species_info("UNICORN").kind, Animal3D::Kind::OTHER);
    EXPECT_STREQ(Animal3D::species_info(Animal3D::Kind::OTHER).id, "");

    Lone lone("DEER", 20.0f, 20.0f);
    EXPECT_EQ(lone.a->kind(), Animal3D::Kind::DEER);
    // The field is written directly, with no call to tell the creature about it, so kind() has to
    // notice the change by itself. A number worked out once in setup would still say DEER here.
    lone.a->species = "TIGER";
    EXPECT_EQ(lone.a->kind(), Animal3D::Kind::TIGER);
    lone.a->species = "UNICORN";
    EXPECT_EQ(lone.a->kind(), Animal3D::Kind::OTHER);
}

// ---- the creature grid ----------------------------------------------------------------------------

// The grid only narrows the search: whatever a full walk would find within r must be among what it
// gives, once each and in container order, after creatures walk, jump far, leave or come.
TEST(CreatureGrid, GivesEveryCreatureInReachInContainerOrder) {
    struct Case {
        const char* what;
        float spread;
        float step;
        int leave, come;
        // Walking along a single axis gets cases of its own: a grid that watched just x or just z
        // for a change of cell would pass the others and fail one of these.
        bool along_x = true, along_z = true;  // the axes they walk along
        // Who walks shifts with the round, by (i + round) % every: with 5, children 0, 5, 10 walk
        // in round 0 and 4, 9, 14 in round 1.
        int every = 1;  // only every n-th walks, the others stand
    };
    const Case cases[] = {
        {"standing still", 80.0f, 0.0f, 0, 0},
        {"walking a little", 80.0f, 0.5f, 0, 0},
        {"crossing many cells", 80.0f, 20.0f, 0, 0},
        {"far outside the island", 600.0f, 40.0f, 0, 0},
        {"some leave, some come", 80.0f, 3.0f, 7, 5},
        {"walking along x only", 80.0f, 20.0f, 0, 0, true, false},
        {"walking along z only", 80.0f, 20.0f, 0, 0, false, true},
        {"a few walk, the rest stand", 80.0f, 20.0f, 0, 0, true, true, 5},
    };
    for (const Case& c : cases) {
        Node3D root;
        // A child that is no creature sits at index 0. The grid must pass over it, and the
        // removals below start at index 1 to leave it in place.
        root.make_child<Node3D>("NotACreature");
        Rng rng(7);
        auto place = [&](Animal3D* a) {
            a->position =
                Vector3(float(rng.randf_range(-c.spread, c.spread)), 1.0f, float(rng.randf_range(-c.spread, c.spread)));
        };
        for (int i = 0; i < 300; i++) place(root.make_child<Animal3D>());
        CreatureGrid grid;
        std::vector<Animal3D*> got;
        // Totals for the narrowing check after the rounds. A case asks 12 * 20 = 240 questions, so
        // the answers together must stay under 240 * 300 / 4 = 18000 creatures.
        size_t gathered = 0, queries = 0;
        for (int round = 0; round < 12; round++) {
            for (int i = 0; i < root.child_count(); i++) {
                auto* a = dynamic_cast<Animal3D*>(root.child(i));
                if (!a || (i + round) % c.every != 0) continue;
                if (c.along_x) a->position.x += float(rng.randf_range(-c.step, c.step));
                if (c.along_z) a->position.z += float(rng.randf_range(-c.step, c.step));
            }
            // The product is taken before the remainder, so the indices are 1, 4, 7 and so on,
            // wrapped to stay within the container. Taking creatures from the middle shifts the
            // order of those behind them.
            for (int k = 0; k < c.leave && root.child_count() > 1; k++)
                root.remove_child(root.child(1 + k * 3 % (root.child_count() - 1)));
            for (int k = 0; k < c.come; k++) place(root.make_child<Animal3D>());
            // The same grid lives through all the rounds, so sync has to bring a filled grid up to
            // date after moves, departures and arrivals. It must run before the questions, which
            // are checked against the current positions.
            grid.sync(&root);
            for (int q = 0; q < 20; q++) {
                const Vector3 at(float(rng.randf_range(-c.spread, c.spread)), 0.0f,
                                 float(rng.randf_range(-c.spread, c.spread)));
                const float r = float(rng.randf_range(0.0, 30.0));
                // got is reused from one question to the next, so gather has to replace its
                // contents; leftovers would show up as creatures out of order or given twice.
                grid.gather(at, r, got);
                gathered += got.size();
                queries++;
                // The full walk to compare with. Reach is a square here, with x and z each within
                // r and height ignored, so it also takes in creatures in the corners, farther off
                // than r.
                std::vector<Animal3D*> want;
                for (int i = 0; i < root.child_count(); i++) {
                    auto* a = dynamic_cast<Animal3D*>(root.child(i));
                    if (a && std::fabs(a->position.x - at.x) <= r && std::fabs(a->position.z - at.z) <= r)
                        want.push_back(a);
                }
                // got, in container order, with want inside it
                std::vector<int> order;
                // Each answer is turned into its index in the container, which makes order and
                // repeats easy to test. A pointer to a creature that has left finds no index and
                // ends the test.
                for (Animal3D* a : got) {
                    int i = 0;
                    while (i < root.child_count() && root.child(i) != a) i++;
                    ASSERT_LT(i, root.child_count()) << c.what << ": not in the container";
                    order.push_back(i);
                }
                EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << c.what;
                // In a sorted list equal indices stand side by side, so looking at neighbours is
                // enough to find a creature given twice.
                EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end()) << c.what << ": twice";
                for (Animal3D* a : want)
                    EXPECT_NE(std::find(got.begin(), got.end(), a), got.end()) << c.what << ": missed one in reach";
            }
        }
        // and over the island it does narrow: on average well under a quarter of them per question
        if (c.spread < 100.0f) { EXPECT_LT(gathered, queries * 300 / 4) << c.what; }
    }
}

// ---- steering -------------------------------------------------------------------------------------

// The kept turn gives, step after step, the very bits of the turn worked out afresh: a heading kept
// while the yaw closes in and then stands still, headings that differ only in a zero's sign, a new
// share of the gap, a yaw set from outside, and headings across the back (the remainder's wrap).
TEST(WildlifeSteering, AKeptTurnIsTheFreshTurnBitForBit) {
    // The reference turn. The remainder takes the short way round: from yaw -3.1 to target 3.1 the
    // gap is 6.2 - 6.283, about -0.083. The share is narrowed to float before it is added, and the
    // kept turn must round at the same point to give the same bits.
    auto fresh = [](Vector3 dir, float yaw, double k) {
        const double target = std::atan2(-dir.x, -dir.z);
        const double diff = std::remainder(target - yaw, 2.0 * M_PI);
        return yaw + float(diff * k);
    };
    // Bit patterns are compared because == would let 0.0 and -0.0 pass as the same yaw.
    auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    struct Step {
        Vector3 dir;
        double k;
        // NaN means that nobody else turned it. It has to be tested with isnan, since NaN compares
        // unequal even to itself.
        float set_yaw = NAN;  // someone else turned it first
    };
    // back and behind lie 0.01 to either side of straight back, so their yaws are about -3.13 and
    // 3.13. Going from one to the other is a turn of about 0.02 across the wrap, not of 6.26.
    const Vector3 east(1, 0, 0), north(0, 0, -1), back(0.01f, 0, 1), behind(-0.01f, 0, 1);
    std::vector<Step> steps;
    // Each step closes a sixth of the gap, so the gap shrinks by 5/6 a time and falls below what a
    // float yaw can show long before step 400.
    for (int i = 0; i < 400; i++) steps.push_back({east, 10.0 / 60.0});  // closes in, then stands
    // Vectors that differ only in a zero's sign compare equal, so a turn that knows its heading by
    // == takes them for the same one. The result must still match the fresh turn.
    for (float zero : {0.0f, -0.0f, 0.0f}) steps.push_back({Vector3(zero, 0, -1), 10.0 / 60.0});
    for (float zero : {-0.0f, 0.0f}) steps.push_back({Vector3(-1, 0, zero), 10.0 / 60.0});
    for (int i = 0; i < 30; i++) steps.push_back({north, 12.0 / 60.0});
    // A share of 1 closes the whole gap at once, and the second such step finds nothing left to
    // turn.
    steps.push_back({north, 1.0});
    steps.push_back({north, 1.0});
    steps.push_back({north, 10.0 / 60.0, 2.5f});
    steps.push_back({north, 10.0 / 60.0, 2.5f});
    steps.push_back({north, 1.0, 2.5f});  // the same heading and yaw, another share
    for (int i = 0; i < 60; i++) steps.push_back({i % 2 ? back : behind, 10.0 / 60.0});
    // This one object goes through the whole list, so whatever it keeps from one step meets the
    // next step's change of heading, share or yaw.
    TurnToward kept;
    float yaw = 0.0f, want = 0.0f;
    for (size_t i = 0; i < steps.size(); i++) {
        const Step& s = steps[i];
        // The outside turn is given to both yaws. Otherwise each goes on from its own last result,
        // so the two stay comparable only while every step has agreed.
        if (!std::isnan(s.set_yaw)) yaw = want = s.set_yaw;
        yaw = kept.step(s.dir, yaw, s.k);
        want = fresh(s.dir, want, s.k);
        ASSERT_EQ(bits(yaw), bits(want)) << "step " << i;
    }
}

// The distance is 5 * smell: 5 m, 8 m and 11 m. Each smell is tried with the player just inside
// and just outside it.
TEST(WildlifeSteering, GrazersBoltWithinFiveMetresTimesTheSmell) {
    struct Case {
        double smell;
        float dist;
        bool bolts;
    } cases[] = {
        {1.0, 4.9f, true},  {1.0, 5.2f, false},  // hygiene 60
        {1.6, 7.9f, true},  {1.6, 8.2f, false},  // hygiene 40
        {2.2, 10.9f, true}, {2.2, 11.2f, false},  // hygiene 20
    };
    for (const Case& c : cases) {
        for (const char* sp : {"DEER", "BOAR", "FOX", "FROG", "RAT"}) {
            Lone deer(sp, -5.0f, 0.0f);
            const Vector3 player(-5.0f + c.dist, 0.0f, 0.0f);
            deer.step(player, false, NO_FIRES, c.smell);
            SCOPED_TRACE(std::string(sp) + " at " + std::to_string(c.dist) + " smell " + std::to_string(c.smell));
            if (c.bolts) {
                // The timer still holds its full 2.5 after the step that started the flight, so
                // that step uses up none of it.
                EXPECT_DOUBLE_EQ(deer.a->flee_timer, 2.5);
                EXPECT_DOUBLE_EQ(deer.a->speed, 7.2);
                // The player stands on the +x side, so running away means -x.
                EXPECT_NEAR(deer.a->move_dir.x, -1.0f, 1e-5);
            } else {
                EXPECT_DOUBLE_EQ(deer.a->flee_timer, 0.0);
                EXPECT_DOUBLE_EQ(deer.a->speed, 2.2);
            }
        }
    }
}

// For both species 3.2 is the wandering speed and 6.4 the chase. The same 20 m is tried by day and
// by night, and 30 m by night, so darkness and distance are each shown to be needed.
TEST(WildlifeSteering, HuntersChaseOnlyAtNightAndWithin28Metres) {
    struct Case {
        const char* sp;
        float dist;
        bool night;
        double speed;
    } cases[] = {
        {"TIGER", 20.0f, false, 3.2}, {"TIGER", 20.0f, true, 6.4}, {"TIGER", 30.0f, true, 3.2},
        {"WOLF", 20.0f, false, 3.2},  {"WOLF", 20.0f, true, 6.4},  {"WOLF", 30.0f, true, 3.2},
    };
    for (const Case& c : cases) {
        Lone hunter(c.sp, -10.0f, 0.0f);
        const Vector3 player(-10.0f + c.dist, 0.0f, 0.0f);
        hunter.step(player, c.night);
        SCOPED_TRACE(std::string(c.sp) + (c.night ? " night " : " day ") + std::to_string(c.dist));
        EXPECT_DOUBLE_EQ(hunter.a->speed, c.speed);
        EXPECT_NEAR(glm::length(hunter.a->move_dir), 1.0f, 1e-5);  // wandering hunters never stand
        if (c.speed == 6.4) { EXPECT_NEAR(hunter.a->move_dir.x, 1.0f, 1e-5); }
    }
}

// The first step bites at once. After 82 more, 83 ticks or 1.383 s have passed without a second
// bite, and by tick 87, at 1.45 s, it has come, so the cooldown ends between the two.
TEST(WildlifeSteering, AHunterBesideThePlayerBitesOncePerCooldown) {
    for (auto [sp, dmg] : {std::pair{"TIGER", 16.0}, std::pair{"WOLF", 10.0}}) {
        Lone hunter(sp, 0.0f, 0.0f);
        const Vector3 player(1.5f, 0.0f, 0.0f);
        hunter.step(player, true);
        EXPECT_EQ(hunter.attacks, 1) << sp;
        EXPECT_DOUBLE_EQ(hunter.last_dmg, dmg);
        // The hunter stands still on the tick it bites.
        EXPECT_EQ(glm::length(hunter.flat_velocity()), 0.0f);
        for (int i = 0; i < 82; i++) hunter.step(player, true);  // 1.383 s
        EXPECT_EQ(hunter.attacks, 1) << sp;
        for (int i = 0; i < 4; i++) hunter.step(player, true);
        EXPECT_EQ(hunter.attacks, 2) << sp;
    }
}

// The two tiger distances lie on either side of 6.2 m. At 6.0 the fear has to win over a player
// within biting reach; at 6.4 the same player is bitten.
TEST(WildlifeSteering, LitFiresWithin6Point2MetresScareHuntersButNotPrey) {
    const Vector3 fire(0.0f, IslandTerrain::get_height_at(0, 0), 0.0f);
    const std::vector<Vector3> fires{fire};
    struct Case {
        float from_fire;
        bool scared;
    } cases[] = {{6.0f, true}, {6.4f, false}};
    for (const Case& c : cases) {
        Lone tiger("TIGER", c.from_fire, 0.0f);
        // Lone puts the creature above the ground of its own spot. Left so, the height difference
        // would lengthen the distance to the fire and blur a limit tested to within 0.2 m.
        tiger.a->position.y = fire.y;  // straight-line distance counts
        // The player stands between the tiger and the fire, so running from the fire, toward +x,
        // also leads away from the prey.
        const Vector3 player(c.from_fire - 1.0f, 0.0f, 0.0f);  // right beside it, at night
        tiger.step(player, true, fires);
        if (c.scared) {
            EXPECT_DOUBLE_EQ(tiger.a->speed, 6.5);
            EXPECT_NEAR(tiger.a->move_dir.x, 1.0f, 1e-5);
            EXPECT_EQ(tiger.attacks, 0);
        } else {
            EXPECT_EQ(tiger.attacks, 1);
        }
    }
    Lone deer("DEER", 2.0f, 0.0f);
    // The player is 38 m away, so a change of speed could come only from the fire 2 m beside the
    // deer.
    deer.step(Vector3(40.0f, 0.0f, 0.0f), true, fires);
    EXPECT_DOUBLE_EQ(deer.a->speed, 2.2);  // wanders on by the fire
}

// Snakes bite by day, at 2.0 m but not at 2.6 m. The first bite and 118 more steps make 119 ticks,
// 1.983 s, with no second one; four further ticks pass the two seconds.
TEST(WildlifeSteering, SnakeBitesPoisonAndWaitTwoSeconds) {
    Lone snake("SNAKE", 0.0f, 0.0f);
    const Vector3 player(2.0f, 0.0f, 0.0f);
    snake.step(player, false);
    EXPECT_EQ(snake.attacks, 1);
    EXPECT_DOUBLE_EQ(snake.last_dmg, 6.0);
    EXPECT_EQ(snake.poisonings, 1);
    EXPECT_DOUBLE_EQ(snake.last_duration, 30.0);
    EXPECT_DOUBLE_EQ(snake.last_dps, 0.5);
    for (int i = 0; i < 118; i++) snake.step(player, false);
    EXPECT_EQ(snake.attacks, 1);
    for (int i = 0; i < 4; i++) snake.step(player, false);
    EXPECT_EQ(snake.attacks, 2);
    // The later bite raises the poison event again as well, so whoever listens must cope with a
    // renewal while the first poison still runs.
    EXPECT_EQ(snake.poisonings, 2);

    Lone far_snake("SNAKE", 0.0f, 0.0f);
    far_snake.step(Vector3(2.6f, 0.0f, 0.0f), false);
    EXPECT_EQ(far_snake.attacks, 0);
}

// Night is false throughout: unlike the tiger and the wolf, these chase by day, at 3.6 within 30 m
// and at the slower 2.0 beyond it.
TEST(WildlifeSteering, PirateSkeletonsChaseWithin30MetresByDay) {
    struct Case {
        float dist;
        double speed;
    } cases[] = {{29.0f, 3.6}, {31.0f, 2.0}};
    for (const Case& c : cases) {
        Lone pirate("PIRATE_SKELETON", -15.0f, 0.0f);
        pirate.step(Vector3(-15.0f + c.dist, 0.0f, 0.0f), false);
        EXPECT_DOUBLE_EQ(pirate.a->speed, c.speed) << c.dist;
    }
    Lone wasp("WASP", 0.0f, 0.0f);
    wasp.step(Vector3(5.0f, 0.0f, 0.0f), false);
    EXPECT_DOUBLE_EQ(wasp.a->speed, 4.0);
    // The wasp is put 1.4 m from the player along x, and the next step stings. The 5 m of the step
    // before were too far, as the count of one shows.
    wasp.a->position.x = 3.6f;
    wasp.step(Vector3(5.0f, 0.0f, 0.0f), false);
    EXPECT_EQ(wasp.attacks, 1);
    EXPECT_DOUBLE_EQ(wasp.last_dmg, 4.0);
}

TEST(WildlifeSteering, CaveMonstersWaitUntilThePlayerIsInTheCaveAndWithin16Metres) {
    // One creature goes through all three steps, so the first two must leave it at rest. The limit
    // is tested from both sides: z -143.5 is 16.5 m from -160, and -150 is 10 m.
    for (auto [sp, chase] :
         {std::pair{"SKELETON", 3.2}, std::pair{"BAT", 4.5}, std::pair{"SPIDER", 3.8}, std::pair{"SLIME", 2.6}}) {
        Lone m(sp, 0.0f, -160.0f);
        m.step(Vector3(20.0f, 1.0f, 22.0f), true);  // the player on the island
        EXPECT_EQ(glm::length(m.flat_velocity()), 0.0f) << sp;
        m.step(Vector3(0.0f, 0.5f, -143.5f), true);  // 16.5 m away in the cave
        EXPECT_EQ(glm::length(m.flat_velocity()), 0.0f) << sp;
        m.step(Vector3(0.0f, 0.5f, -150.0f), true);
        EXPECT_DOUBLE_EQ(m.a->speed, chase) << sp;
        EXPECT_NEAR(m.a->move_dir.z, 1.0f, 1e-5) << sp;
    }
}

TEST(WildlifeSteering, WaterTurnsCreaturesBackToTheIsland) {
    // on a wet spot it heads for the island's centre
    Lone wet("DEER", 0.0f, 75.0f);
    ASSERT_TRUE(IslandTerrain::is_water(0.0f, 75.0f));
    // The heading is set by hand to +x. Running from the player, who is about 80 m off toward +x,
    // would point to -x, so a heading of -z can only come from the water.
    wet.a->flee_timer = 1.0;
    wet.a->move_dir = Vector3(1.0f, 0.0f, 0.0f);
    wet.step(Vector3(80.0f, 0.0f, 80.0f), false);
    EXPECT_NEAR(wet.a->move_dir.z, -1.0f, 1e-5);

    // one step short of the shore it turns back
    float shore = 40.0f;
    while (!IslandTerrain::is_water(0.0f, shore + 0.05f)) shore += 0.05f;
    // The search goes in steps of 5 cm, so shore is the last dry spot found and the next step
    // along +z is wet. The creature is still on land and has to turn before it enters the water.
    Lone dry("DEER", 0.0f, shore);
    ASSERT_FALSE(IslandTerrain::is_water(0.0f, shore));
    dry.a->flee_timer = 1.0;
    dry.a->move_dir = Vector3(0.0f, 0.0f, 1.0f);
    dry.step(Vector3(80.0f, 0.0f, -80.0f), false);
    EXPECT_NEAR(dry.a->move_dir.z, -1.0f, 1e-5);
}

// At 23 m the companion is moved to the player's side, 1.8 m off along both x and z; at 13 m it
// walks after them at 6.2 instead. The tolerance of 0.2 leaves room for movement in the same tick.
TEST(WildlifeSteering, TheCompanionFollowsAndJumpsToThePlayer) {
    Lone pet("DEER", 0.0f, 0.0f);
    pet.a->tame_companion();
    ASSERT_TRUE(pet.a->is_tamed);
    ASSERT_TRUE(pet.a->collar_mesh && pet.a->collar_mesh->visible);
    const Vector3 player(23.0f, 2.0f, 0.0f);
    pet.step(player, false);
    EXPECT_NEAR(pet.a->position.x, 24.8f, 0.2f);
    EXPECT_NEAR(pet.a->position.z, 1.8f, 0.2f);
    pet.a->position = Vector3(10.0f, 3.0f, 0.0f);
    pet.step(player, false);
    EXPECT_DOUBLE_EQ(pet.a->speed, 6.2);
    // A hit far beyond its health changes nothing: a tamed creature loses no hp and raises no
    // death event.
    pet.a->take_hit(500.0, player);
    EXPECT_DOUBLE_EQ(pet.a->hp, pet.a->max_hp);
    EXPECT_EQ(pet.kills, 0);
}

// ---- hits ----------------------------------------------------------------------------------------

TEST(WildlifeHits, PreyRunFromAHitButATigerKeepsItsCourse) {
    // The boar starts with 65 hp. A hit gives a flight of 4.5 s, longer than the 2.5 s of a scare,
    // and it points away from where the hit came from.
    Lone boar("BOAR", 0.0f, 0.0f);
    boar.a->take_hit(10.0, Vector3(-3.0f, 0.0f, 0.0f));
    EXPECT_DOUBLE_EQ(boar.a->hp, 55.0);
    EXPECT_DOUBLE_EQ(boar.a->flee_timer, 4.5);
    EXPECT_NEAR(boar.a->move_dir.x, 1.0f, 1e-5);
    // The player is 40 m away here, too far to scare it, so the speed of 7.2 comes from the hit
    // alone.
    boar.step(Vector3(-40.0f, 0.0f, 0.0f), false);
    EXPECT_DOUBLE_EQ(boar.a->speed, 7.2);

    Lone tiger("TIGER", 0.0f, 0.0f);
    tiger.a->move_dir = Vector3(0.0f, 0.0f, 1.0f);
    // The hit comes from straight ahead. A fleeing creature would turn round to -z, while the
    // tiger keeps +z and its timer at 0.
    tiger.a->take_hit(10.0, Vector3(0.0f, 0.0f, 3.0f));
    EXPECT_DOUBLE_EQ(tiger.a->flee_timer, 0.0);
    EXPECT_EQ(tiger.a->move_dir, Vector3(0.0f, 0.0f, 1.0f));
}

// A deer has 45 hp: the first hit leaves 5 and the second -35. The third must be ignored, or hp
// would read -75 and the kill would be counted twice, with whatever hangs on that event.
TEST(WildlifeHits, ACreatureDiesOnceHowEverManyHitsLandInOneTick) {
    Lone deer("DEER", 0.0f, 0.0f);
    deer.a->take_hit(40.0, Vector3(0.0f));
    EXPECT_TRUE(deer.a->is_alive());
    deer.a->take_hit(40.0, Vector3(0.0f));  // the arrow
    deer.a->take_hit(40.0, Vector3(0.0f));  // the trap, the dog
    EXPECT_EQ(deer.kills, 1);
    EXPECT_DOUBLE_EQ(deer.a->hp, -35.0);
    EXPECT_FALSE(deer.a->is_alive());
    EXPECT_FALSE(deer.a->visible);
    // a dead creature no longer acts
    deer.step(Vector3(1.0f, 0.0f, 0.0f), false);
    // The player is 1 m away, which would set a living deer's timer to 2.5, and a running flight
    // would count down. The untouched 4.5 left by the hits shows that the step did nothing.
    EXPECT_DOUBLE_EQ(deer.a->flee_timer, 4.5);
}

// ---- with the controller -------------------------------------------------------------------------

class WildlifeGame : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        game->start_fresh_world();
    }
    // Dead creatures can still hang under the root, hidden, so a count has to ask is_alive and not
    // rely on the number of children.
    std::map<std::string, int> census() const {
        std::map<std::string, int> n;
        for (int i = 0; i < game->animals_root->child_count(); i++)
            if (auto* a = dynamic_cast<Animal3D*>(game->animals_root->child(i)); a && a->is_alive()) n[a->species]++;
        return n;
    }
    std::vector<Animal3D*> of(const std::string& sp) const {
        std::vector<Animal3D*> list;
        for (int i = 0; i < game->animals_root->child_count(); i++)
            if (auto* a = dynamic_cast<Animal3D*>(game->animals_root->child(i)); a && a->is_alive() && a->species == sp)
                list.push_back(a);
        return list;
    }
    // tamed_pet points at one of these creatures from outside the tree, so it is cleared with
    // them; left set, it would point at a creature that is gone.
    void clear_animals() {
        game->animals_root->free_children();
        game->tamed_pet = nullptr;
    }
    // A new creature is added at the end of the container, so the last child is the one just made.
    // On a failed spawn the test is marked as failed but goes on, and the pointer is then some
    // older child or null.
    Animal3D* spawn(const char* sp, float x, float z) {
        std::string err;
        EXPECT_TRUE(game->_spawn_from_console(sp, x, z, err)) << err;
        return dynamic_cast<Animal3D*>(game->animals_root->child(game->animals_root->child_count() - 1));
    }
    void put_player(float x, float z) {
        game->player->position = Vector3(x, IslandTerrain::get_height_at(x, z) + 1.0f, z);
    }
};

TEST_F(WildlifeGame, AFreshWorldHasItsStartingPopulations) {
    std::map<std::string, int> n = census();
    EXPECT_GE(n["DEER"] + n["BOAR"], 8);
    EXPECT_LE(n["DEER"] + n["BOAR"], 16);
    EXPECT_GE(n["WOLF"], 4);
    EXPECT_LE(n["WOLF"], 6);
    EXPECT_EQ(n["FOX"], 3);
    EXPECT_EQ(n["SNAKE"], 4);
    EXPECT_EQ(n["FROG"], 4);
    EXPECT_EQ(n["RAT"], 3);
    EXPECT_EQ(n["WASP"], 3);
    // Indexing the map with a species that was not counted adds it with 0, so absent species can
    // be compared directly.
    for (const char* none : {"TIGER", "PIRATE_SKELETON", "SKELETON", "SLIME", "BAT", "SPIDER"}) EXPECT_EQ(n[none], 0);

    for (Animal3D* frog : of("FROG")) {
        EXPECT_LE(std::fabs(frog->position.x - IslandTerrain::SPRING_POS.x), 3.0f);
        EXPECT_LE(std::fabs(frog->position.z - IslandTerrain::SPRING_POS.z), 3.0f);
    }
    int at_wreck = 0;
    // The comparison counts as 0 or 1: two of the three rats must lie within 3 m of (-55, -50) on
    // both axes.
    for (Animal3D* rat : of("RAT"))
        at_wreck += std::fabs(rat->position.x + 55.0f) <= 3.0f && std::fabs(rat->position.z + 50.0f) <= 3.0f;
    EXPECT_EQ(at_wreck, 2);
    for (Animal3D* g : of("DEER")) EXPECT_GT(IslandTerrain::get_height_at(g->position.x, g->position.z), 0.5f);
}

// The creatures near a point are the caller's list: an event inside its walk that asks about
// another place (a hit's callbacks, a trap) gets its own and leaves the walk's list as it was.
TEST_F(WildlifeGame, ANearbyListStaysWhileAnotherIsAskedInsideItsWalk) {
    clear_animals();
    // A braced list is evaluated from left to right, so the spawn order, the container order and
    // the order in this vector agree, and the vectors can be compared whole.
    const std::vector<Animal3D*> here = {spawn("DEER", 10, 10), spawn("BOAR", 11, 10)};
    const std::vector<Animal3D*> there = {spawn("DEER", -40, 30), spawn("DEER", -41, 30)};
    std::vector<Animal3D*> outer, inner;
    for (int round = 0; round < 2; round++) {  // the second round reuses the kept lists
        outer.clear();
        inner.clear();
        for (Animal3D* a : game->_creatures_near(here[0]->global_position(), 3.0)) {
            outer.push_back(a);
            // This call runs while the outer loop still walks its own result. If both shared one
            // list, the outer walk would go on over the far creatures or over freed memory.
            for (Animal3D* b : game->_creatures_near(there[0]->global_position(), 3.0)) inner.push_back(b);
        }
        EXPECT_EQ(outer, here);
        // The outer walk meets two creatures and asks each time, which gives 2 * 2 entries, the
        // same pair twice over.
        ASSERT_EQ(inner.size(), 4u);
        EXPECT_EQ(std::vector<Animal3D*>(inner.begin(), inner.begin() + 2), there);
    }
}

TEST_F(WildlifeGame, TheSameSeedGivesTheSameAnimals) {
    auto snapshot = [this]() {
        std::ostringstream s;
        for (int i = 0; i < game->animals_root->child_count(); i++)
            if (auto* a = dynamic_cast<Animal3D*>(game->animals_root->child(i)); a && a->is_alive())
                s << a->species << " " << a->position.x << " " << a->position.z << "\n";
        return s.str();
    };
    Rng::global().seed(7);
    game->start_fresh_world();
    step();
    const std::string first = snapshot();
    // The generator is shared by the whole game and the first world has moved it on, so it needs
    // the seed again before the second world is made.
    Rng::global().seed(7);
    game->start_fresh_world();
    step();
    EXPECT_EQ(snapshot(), first);
    // Another seed must give other animals; without this a world that ignored the generator would
    // pass too.
    Rng::global().seed(8);
    game->start_fresh_world();
    step();
    EXPECT_NE(snapshot(), first);
}

// The count is halved, 2 to 1 and 4 to 2, but a single tiger stays: 1 does not drop to 0. Other
// clothing, here an empty slot, leaves the number as it was.
TEST_F(WildlifeGame, TigerSkinArmourHalvesTheNightfallTigers) {
    struct Case {
        const char* body;
        int base, expected;
    } cases[] = {
        {"", 2, 2}, {"", 4, 4}, {"baju_harimau", 2, 1}, {"baju_harimau", 4, 2}, {"baju_harimau", 1, 1},
    };
    for (const Case& c : cases) {
        game->equipped["body"] = c.body;
        EXPECT_EQ(game->_tiger_spawn_count(c.base), c.expected) << c.body << " " << c.base;
    }
}

TEST_F(WildlifeGame, NightfallBringsTigersOnHighGroundOnly) {
    int total = 0;
    // Chance decides how many tigers find a place, and one night may bring none, so the lower
    // bound is asked of six nights together and the upper bound of 2 of each.
    for (int night = 0; night < 6; night++) {
        clear_animals();
        step();  // frees the old ones
        game->time_of_day = 20.39;
        // Each round starts as day, so that the step at 20.4 sees night begin. With the flag left
        // over from the round before there would be no change to react to.
        game->was_night = false;
        game->day_count = 1;
        step();
        game->time_of_day = 20.4;
        step();
        std::vector<Animal3D*> tigers = of("TIGER");
        EXPECT_LE(tigers.size(), 2u);
        for (Animal3D* t : tigers) EXPECT_GT(IslandTerrain::get_height_at(t->position.x, t->position.z), 0.5f);
        total += int(tigers.size());
    }
    EXPECT_GT(total, 0);
}

// The fifth day is a blood moon. The skeletons rise as the night begins, two or three of them,
// around (22, 24).
TEST_F(WildlifeGame, BloodMoonSkeletonsRiseOncePerNight) {
    clear_animals();
    game->day_count = 5;
    game->time_of_day = 20.4;
    step();
    const size_t raised = of("PIRATE_SKELETON").size();
    EXPECT_GE(raised, 2u);
    EXPECT_LE(raised, 3u);
    EXPECT_TRUE(game->blood_skeletons_spawned_tonight);
    bool told = false;
    for (const auto& t : game->console_toasts) told |= t.text == "Tengkorak bajak laut bangkit menyerang camp!";
    EXPECT_TRUE(told);
    for (Animal3D* s : of("PIRATE_SKELETON"))
        EXPECT_LE(glm::distance(glm::vec2(s->position.x, s->position.z), glm::vec2(22.0f, 24.0f)), 12.5f);

    // a second nightfall in the same night (say, after a sleep) raises no more
    game->time_of_day = 12.0;
    // This step lets the game see daylight, so 20.5 counts as a nightfall again. The day is still
    // 5, so the flag for tonight has to survive the change or a second group would rise.
    step();
    game->time_of_day = 20.5;
    step();
    EXPECT_EQ(of("PIRATE_SKELETON").size(), raised);
}

TEST_F(WildlifeGame, ASnakeBitePoisonsAndARenewalIsQuiet) {
    const std::string bitten = "DIGIGIT ULAR! Racun 30 detik — makan Salep Semanggi untuk penawar!";
    auto bite_toasts = [&]() {
        int n = 0;
        for (const auto& t : game->console_toasts) n += t.text == bitten && t.color == "#ef4444";
        return n;
    };
    clear_animals();
    put_player(0.0f, 0.0f);
    spawn("SNAKE", 1.5f, 0.0f);
    step();
    // A full 100 less the bite's 6. The tolerance covers what one tick of poison and the other
    // vitals take.
    EXPECT_NEAR(game->hp, 94.0, 0.05);
    EXPECT_NEAR(game->poison_remaining, 30.0, 0.05);
    EXPECT_DOUBLE_EQ(game->poison_dps, 0.5);
    EXPECT_EQ(bite_toasts(), 1);
    // 100 ticks are 1.67 s, still within the snake's two seconds, so the poison has run down to
    // about 28.3.
    for (int i = 0; i < 100; i++) step();
    EXPECT_LT(game->poison_remaining, 28.5);
    // By now 126 ticks have passed since the start. The second bite fell at about tick 121 and set
    // the time back to 30, of which a few ticks are gone again.
    for (int i = 0; i < 25; i++) step();
    EXPECT_GT(game->poison_remaining, 29.8);  // renewed by the second bite, not added to
    EXPECT_EQ(bite_toasts(), 1);
}

// Three are asked for each time, but the total stops at 4: 2 alive get 2 more, and 3 get 1. Five
// already alive are left alone, so the limit adds none and removes none.
TEST_F(WildlifeGame, CaveMonstersTopUpToFourAndNeverAfterTheDragon) {
    struct Case {
        int alive_before;
        bool dragon_dead;
        int after;
    } cases[] = {
        {0, false, 3}, {2, false, 4}, {3, false, 4}, {4, false, 4}, {5, false, 5}, {0, true, 0},
    };
    for (const Case& c : cases) {
        clear_animals();
        game->dragon_dead = c.dragon_dead;
        for (int i = 0; i < c.alive_before; i++) spawn("SLIME", 0.0f, -150.0f);
        game->_spawn_cave_monsters(3);
        EXPECT_EQ(game->animals_root->child_count(), c.after) << c.alive_before << (c.dragon_dead ? " dead" : "");
        for (int i = 0; i < game->animals_root->child_count(); i++) {
            auto* a = dynamic_cast<Animal3D*>(game->animals_root->child(i));
            ASSERT_TRUE(a && Animal3D::is_cave_monster(a->species));
            EXPECT_GE(a->position.z, -168.0f);
            EXPECT_LE(a->position.z, -144.0f);
        }
    }
}

// The limits belong to the milder side: exactly 50 still gives 1.0 and exactly 25 still 1.6. These
// are the factors that stretch a grazer's 5 m to 8 m and 11 m.
TEST_F(WildlifeGame, TheSmellMultiplierFollowsHygiene) {
    struct Case {
        double hygiene, smell;
    } cases[] = {{60, 1.0}, {50, 1.0}, {49.9, 1.6}, {25, 1.6}, {24.9, 2.2}, {0, 2.2}};
    for (const Case& c : cases) {
        game->higienitas = c.hygiene;
        // The multiplier is worked out during a step, so it does not follow the field until one
        // has run.
        step();
        EXPECT_DOUBLE_EQ(game->smell_mult, c.smell) << c.hygiene;
    }
}

TEST_F(WildlifeGame, ConsoleSpawnChecksItsSpeciesAndWiresTheEvents) {
    clear_animals();
    std::string err;
    EXPECT_FALSE(game->_spawn_from_console("UNICORN", 0, 0, err));
    EXPECT_EQ(err, "unknown species UNICORN");
    // The dragon has a row among the species and is refused all the same, so being known is not
    // enough to be spawned from the console.
    EXPECT_FALSE(game->_spawn_from_console("DRAGON", 0, 0, err));
    EXPECT_EQ(game->animals_root->child_count(), 0);

    Console console(*game);
    game->register_console(console);
    std::ostringstream out;
    // A coordinate that is no number fails the whole line and adds no creature, so the wolf of the
    // next line is child 0 below.
    EXPECT_FALSE(console.run_line("spawn WOLF x 3", 1, out));
    EXPECT_TRUE(console.run_line("spawn WOLF 2 3", 2, out));
    std::string json;
    ASSERT_TRUE(game->console_get_field("animals", json, err));
    EXPECT_NE(json.find("\"species\":\"WOLF\""), std::string::npos) << json;
    auto* wolf = dynamic_cast<Animal3D*>(game->animals_root->child(0));
    // A creature made from the console must have its events connected like the others, or its
    // bites and its death would go unnoticed by the game.
    ASSERT_TRUE(wolf && wolf->animal_killed && wolf->predator_attacked);
}

TEST_F(WildlifeGame, NightRaidsTakeCoopChickensOnlyWhereThereAreSome) {
    const std::string fox_toast = "Rubah menyelinap memangsa 1 ayam kandang!";
    auto raids = [this](const std::string& prefix) {
        int n = 0;
        // rfind with start 0 can match only at the very beginning, so this tests for a prefix and
        // a tiger toast is found whatever number it ends with.
        for (const auto& t : game->console_toasts) n += t.text.rfind(prefix, 0) == 0;
        return n;
    };
    // no coop with chickens: nothing to take, no toast
    clear_animals();
    spawn("FOX", 5.0f, 5.0f);
    game->console_toasts.clear();
    // A raid happens by chance, so one quiet night would prove nothing; thirty calls with a fox
    // alive must all stay without a toast.
    for (int i = 0; i < 30; i++) game->_on_nightfall_predation();
    EXPECT_EQ(raids(fox_toast), 0);
    EXPECT_EQ(raids("Harimau memangsa"), 0);

    // a full coop and no fox: only tigers raid, and the toast tells what is left
    clear_animals();
    Node3D* coop = game->_spawn_building_node("chicken_coop", Vector3(30.0f, 1.0f, 30.0f), 0.0, {{"count", 3}});
    game->console_toasts.clear();
    int expected_left = 3;
    // The loop ends once the coop is empty. Forty calls leave ample room for three raids, and the
    // check after it fails if they did not come.
    for (int i = 0; i < 40 && expected_left > 0; i++) {
        const int before = raids("Harimau memangsa");
        game->_on_nightfall_predation();
        // Comparing the toast count before and after tells whether this very call raided. The
        // coop's count is then checked after every call, so a chicken lost without a toast is
        // caught as well.
        if (raids("Harimau memangsa") > before) {
            expected_left--;
            EXPECT_EQ(game->console_toasts.back().text,
                      "Harimau memangsa 1 ayam peliharaan di malam hari! Sisa " + std::to_string(expected_left) +
                          " ekor di kandang.");
        }
        EXPECT_EQ(variant_int(coop->get_prop("count")), expected_left);
    }
    EXPECT_EQ(expected_left, 0);
    EXPECT_EQ(raids(fox_toast), 0);

    // a fox alive: on a blood moon both raid now and then, never below zero chickens
    spawn("FOX", 5.0f, 5.0f);
    // The coop was emptied above and is filled again for the case with both raiders.
    coop->set_prop("count", 3);
    game->is_blood_moon = true;
    game->console_toasts.clear();
    for (int i = 0; i < 20; i++) game->_on_nightfall_predation();
    EXPECT_GT(raids(fox_toast), 0);
    // Twenty calls hold more raids than there are chickens, so this also shows that raids stop at
    // an empty coop and do not push the count below 0.
    EXPECT_EQ(variant_int(coop->get_prop("count")), 0);
}
