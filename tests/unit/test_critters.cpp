// The dog and the chickens: hunger, following, hunting, barking, finding, feeding, saving; fleeing, pecking, the shore.
#include "camp_fixture.h"
#include "game/creatures/animal.h"
#include "game/creatures/chicken.h"
#include "game/creatures/dog.h"
#include <glm/geometric.hpp>

namespace {

// A dog alone on open ground, with its events counted, and the creatures it may see.
struct LoneDog {
    Node3D root;
    Dog3D* dog = nullptr;
    // The dog is shown only what these two lists hold, and grazers such as deer go into monsters
    // as well.
    std::vector<Animal3D*> monsters;
    std::vector<Chicken3D*> chickens;
    int barks = 0;
    std::vector<std::string> found;

    explicit LoneDog(Vector3 at = Vector3(0.0f), int fed_day = 1) {
        // flat ground at y = 0, so that distances stay those the case sets up
        auto* floor = root.make_child<CollisionShape3D>("Floor", CollisionShape3D::Shape::Box);
        // A box 1 m high centred at -0.5 has its top at y = 0. It reaches 200 m each way, far
        // beyond the distances used here.
        floor->box_size = Vector3(400.0f, 1.0f, 400.0f);
        floor->position = Vector3(0.0f, -0.5f, 0.0f);
        floor->mark_dirty();
        dog = root.make_child<Dog3D>();
        // Start and home are the same point, so a case that needs the dog away from home moves its
        // position afterwards.
        dog->setup(at, nullptr, at, fed_day);
        // The callbacks capture this, so a LoneDog must stay where it was built: a copy's events
        // would be counted in the original.
        dog->dog_barked = [this](Vector3) { barks++; };
        dog->dog_found_item = [this](const std::string& id) { found.push_back(id); };
    }
    Animal3D* add(const char* species, Vector3 at) {
        Animal3D* a = root.make_child<Animal3D>();
        a->setup(species, at, nullptr);
        monsters.push_back(a);
        return a;
    }
    Chicken3D* add_chicken(Vector3 at, bool wild = true) {
        Chicken3D* c = root.make_child<Chicken3D>();
        c->setup(at, nullptr, wild);
        chickens.push_back(c);
        return c;
    }
    void step(Vector3 player, int day, int ticks = 1) {
        // Only the dog is stepped. Animals and chickens stay where they were put, so a distance
        // changes only when the dog itself moves.
        for (int i = 0; i < ticks; i++) dog->step_dog(FIXED_DELTA, player, day, monsters, chickens);
    }
};

}  // namespace

// ---- the dog on its own ------------------------------------------------------------------------

TEST(DogStep, TwoDaysUnfedSendsItHomeOnTheFirstTickOfTheSecondDay) {
    // Fed on day 3, the dog still follows on day 4, one day later, and goes home on day 5, when
    // the difference reaches two. It takes whole day numbers, not hours.
    struct Case {
        int day;
        const char* mode;
    } cases[] = {{3, "follow"}, {4, "follow"}, {5, "home"}, {9, "home"}};
    for (const Case& c : cases) {
        LoneDog d(Vector3(0.0f), 3);
        d.step(Vector3(1.0f, 0.0f, 0.0f), c.day);
        EXPECT_EQ(d.dog->mode, c.mode) << "day " << c.day;
    }
    // fed again: it follows, gets up, and the count starts from the new day
    LoneDog d(Vector3(0.0f), 3);
    d.step(Vector3(1.0f, 0.0f, 0.0f), 5);
    d.dog->feed_today(5);
    // Day 6 is only one day after the new meal, whereas counting from day 3 would have kept it at
    // home.
    d.step(Vector3(1.0f, 0.0f, 0.0f), 6);
    EXPECT_EQ(d.dog->mode, "follow");
    EXPECT_FALSE(d.dog->lying);
}

TEST(DogStep, AtHomeItWalksBackAndLiesDownWithinOnePointSixMetres) {
    LoneDog d(Vector3(0.0f), 1);
    d.dog->position = Vector3(6.0f, 0.0f, 0.0f);
    // Day 5 is four days after the meal on day 1. The player stands on the far side from home, so
    // a heading of -x can only mean that the dog makes for home.
    d.step(Vector3(20.0f, 0.0f, 0.0f), 5);
    EXPECT_EQ(d.dog->mode, "home");
    EXPECT_FALSE(d.dog->lying);
    EXPECT_DOUBLE_EQ(d.dog->speed, 4.2);
    EXPECT_NEAR(d.dog->move_dir.x, -1.0f, 1e-5);

    // Just inside the 1.6 m limit, so it lies down here and does not walk the rest of the way to
    // the exact spot.
    d.dog->position = Vector3(1.5f, 0.0f, 0.0f);
    d.step(Vector3(20.0f, 0.0f, 0.0f), 5);
    EXPECT_TRUE(d.dog->lying);
    EXPECT_EQ(d.dog->move_dir, Vector3(0.0f));
    EXPECT_FLOAT_EQ(d.dog->pose->rotation.x, 1.15f);
    EXPECT_FLOAT_EQ(d.dog->pose->position.y, -0.28f);
}

TEST(DogStep, AHungryDogIgnoresTigersAndPreyAFollowingOneBarksEverySixSeconds) {
    LoneDog hungry(Vector3(0.0f), 1);
    hungry.add("TIGER", {2.0f, 0.0f, 0.0f});
    Animal3D* deer = hungry.add("DEER", {1.0f, 0.0f, 0.0f});
    // 600 ticks are 10 s, longer than both the 6 s between barks and the 1.6 s between bites, so a
    // dog that still hunted or guarded would show it.
    hungry.step(Vector3(30.0f, 0.0f, 0.0f), 5, 600);
    EXPECT_EQ(hungry.barks, 0);
    EXPECT_DOUBLE_EQ(deer->hp, deer->max_hp);
    EXPECT_TRUE(hungry.found.empty()) << "nothing found while at home";

    LoneDog fed(Vector3(0.0f), 1);
    fed.add("TIGER", {11.5f, 0.0f, 0.0f});
    // The first bark comes on the very first tick. The player is 1 m away, so the dog stands still
    // and the tiger stays 11.5 m off.
    fed.step(Vector3(1.0f, 0.0f, 0.0f), 1);
    EXPECT_EQ(fed.barks, 1);
    fed.step(Vector3(1.0f, 0.0f, 0.0f), 1, 359);  // 5.98 s more
    EXPECT_EQ(fed.barks, 1);
    // Two ticks rather than one, because 360 added steps of 1/60 s may fall a hair short of 6 s.
    fed.step(Vector3(1.0f, 0.0f, 0.0f), 1, 2);
    EXPECT_EQ(fed.barks, 2);

    LoneDog far(Vector3(0.0f), 1);
    far.add("TIGER", {12.5f, 0.0f, 0.0f});
    far.add("WOLF", {3.0f, 0.0f, 0.0f});
    far.step(Vector3(1.0f, 0.0f, 0.0f), 1, 60);
    EXPECT_EQ(far.barks, 0) << "only tigers, and only within 12 m";
}

TEST(DogStep, LeftFarBehindItStandsBesideThePlayerUnlessItIsChasing) {
    const Vector3 player(30.0f, 0.0f, 0.0f);
    LoneDog d;
    d.step(player, 1);
    // The dog is put there in a single tick, not walked. An offset of 1.8 on both axes is about
    // 2.55 m, just within the 2.6 m at which it stands, so the next tick does not set it moving
    // again.
    EXPECT_FLOAT_EQ(d.dog->position.x, player.x + 1.8f);
    EXPECT_FLOAT_EQ(d.dog->position.z, player.z + 1.8f);
    d.step(player, 1);
    EXPECT_EQ(d.dog->move_dir, Vector3(0.0f)) << "within 2.6 m of the player it stands";

    LoneDog chasing;
    chasing.add("BOAR", {4.0f, 0.0f, 0.0f});
    chasing.step(player, 1);
    // One tick at 6.8 m/s covers about 0.11 m, while the jump to the player would have moved it
    // some 30 m.
    EXPECT_LT(glm::length(chasing.dog->position), 1.0f) << "prey first";
    EXPECT_DOUBLE_EQ(chasing.dog->speed, 6.8);

    LoneDog near;
    // 10 m is too near for the jump, so the dog runs the distance at its following speed.
    near.step(Vector3(10.0f, 0.0f, 0.0f), 1);
    EXPECT_DOUBLE_EQ(near.dog->speed, 6.2);
    EXPECT_NEAR(near.dog->move_dir.x, 1.0f, 1e-5);
}

TEST(DogStep, PreyIsTheNearestGrazerOrAStrictlyNearerWildChickenBittenEveryOnePointSixSeconds) {
    const Vector3 player(2.0f, 0.0f, 0.0f);
    LoneDog d;
    Animal3D* deer = d.add("DEER", {1.0f, 0.0f, 0.0f});
    Chicken3D* tie = d.add_chicken({-1.0f, 0.0f, 0.0f});
    Chicken3D* tame = d.add_chicken({0.5f, 0.0f, 0.0f}, false);
    d.step(player, 1);
    // The first bite lands on the first tick and takes 8 of the deer's 45. Deer and wild chicken
    // are both exactly 1 m away, and the tie goes to the deer.
    EXPECT_DOUBLE_EQ(deer->hp, 45.0 - 8.0) << "a chicken only as near does not win";
    EXPECT_DOUBLE_EQ(tie->hp, 20.0);
    EXPECT_DOUBLE_EQ(tame->hp, 20.0) << "coop chickens are never prey";
    d.step(player, 1, 95);  // 1.58 s
    EXPECT_DOUBLE_EQ(deer->hp, 37.0);
    // 97 ticks after the first bite make about 1.62 s, just past the 1.6 s wait, so exactly one
    // more bite lands.
    d.step(player, 1, 2);
    EXPECT_DOUBLE_EQ(deer->hp, 29.0);

    LoneDog c;
    c.add("DEER", {1.0f, 0.0f, 0.0f});
    Chicken3D* bird = c.add_chicken({0.0f, 0.0f, -0.9f});
    c.step(player, 1);
    // At 0.9 m the chicken is strictly nearer than the deer at 1 m, so it takes the bite: 20 - 8 =
    // 12.
    EXPECT_DOUBLE_EQ(bird->hp, 12.0);

    LoneDog tamed;
    tamed.add("DEER", {1.0f, 0.0f, 0.0f})->tame_companion();
    tamed.add("FOX", {1.0f, 0.0f, 0.5f});
    // One tick is enough to show this, since prey in reach is bitten at once. A tamed deer is
    // spared, and a fox is not prey.
    tamed.step(player, 1);
    for (Animal3D* a : tamed.monsters) EXPECT_DOUBLE_EQ(a->hp, a->max_hp) << a->species;
}

TEST(DogStep, ItsNoseFindsABoneBerriesATuberOrNothingEveryNinetyToOneHundredFiftySeconds) {
    Rng::global().seed(7);
    std::map<std::string, int> seen;
    int nothing = 0;
    for (int i = 0; i < 200; i++) {
        LoneDog d;
        // Less than one tick, so the search falls due on the next step instead of after 100 s.
        d.dog->find_timer = 0.001;
        d.step(Vector3(1.0f, 0.0f, 0.0f), 1);
        // The timer is drawn anew even when the dog finds nothing, so an empty roll costs a full
        // wait too.
        EXPECT_GE(d.dog->find_timer, 90.0);
        EXPECT_LT(d.dog->find_timer, 150.0);
        EXPECT_LE(d.found.size(), 1u);
        if (d.found.empty()) nothing++;
        for (const std::string& id : d.found) seen[id]++;
    }
    // This has to come before the loop below, because seen[id] inserts a missing key with a count
    // of 0 and would raise the size.
    EXPECT_EQ(seen.size(), 3u);
    for (const char* id : {"tulang", "berry", "tuber"}) EXPECT_GT(seen[id], 0) << id;
    // A third of 200 is about 67, so 40 leaves a wide margin for chance.
    EXPECT_GT(nothing, 40) << "about a third of the rolls find nothing";
    EXPECT_GT(seen["berry"], seen["tulang"]);

    LoneDog fresh;
    // 99 s of ticks, one second short of the first search.
    fresh.step(Vector3(1.0f, 0.0f, 0.0f), 1, 60 * 99);
    EXPECT_TRUE(fresh.found.empty()) << "the first find waits 100 s";
}

// ---- chickens on their own ---------------------------------------------------------------------

TEST(ChickenStep, AWildChickenFleesThePlayerAndAHitSendsItAwayForThreeSeconds) {
    Node3D root;
    Chicken3D* c = root.make_child<Chicken3D>();
    c->setup({0.0f, 0.0f, 0.0f}, nullptr, true);
    c->step_chicken(FIXED_DELTA, {2.0f, 0.0f, 0.0f});
    // Still the full 2 s after the tick, as the player in sight sets the timer afresh.
    EXPECT_DOUBLE_EQ(c->flee_timer, 2.0);
    EXPECT_DOUBLE_EQ(c->speed, 6.5);
    EXPECT_NEAR(c->move_dir.x, -1.0f, 1e-5);

    Chicken3D* tame = root.make_child<Chicken3D>();
    tame->setup({0.0f, 0.0f, 0.0f}, nullptr, false);
    // Puts off its next random decision, so nothing but the player could set it fleeing in this
    // tick.
    tame->ai_timer = 5.0;
    tame->step_chicken(FIXED_DELTA, {1.0f, 0.0f, 0.0f});
    EXPECT_DOUBLE_EQ(tame->flee_timer, 0.0) << "a coop chicken does not mind the player";
    tame->take_hit(50.0, Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_DOUBLE_EQ(tame->hp, 20.0) << "and is never hurt";

    Chicken3D* hit = root.make_child<Chicken3D>();
    hit->setup({5.0f, 0.0f, 5.0f}, nullptr, true);
    hit->take_hit(8.0, {5.0f, 0.0f, 5.05f});
    EXPECT_DOUBLE_EQ(hit->hp, 12.0);
    // A hit sets a longer flight than the 2 s that come from merely seeing the player.
    EXPECT_DOUBLE_EQ(hit->flee_timer, 3.0);
    EXPECT_EQ(hit->move_dir, Vector3(0.0f, 0.0f, -1.0f)) << "struck from on top of it: forward";
}

TEST(ChickenStep, AKilledChickenReportsOnceAndIsOutOfTheWorldAtOnce) {
    Node3D root;
    Chicken3D* c = root.make_child<Chicken3D>();
    c->setup({0.0f, 0.0f, 0.0f}, nullptr, true);
    int kills = 0;
    c->chicken_killed = [&](Chicken3D*, Vector3) { kills++; };
    // 20 damage is a chicken's whole health, so the first blow kills and the second strikes a dead
    // bird.
    c->take_hit(20.0, Vector3(1.0f, 0.0f, 0.0f));
    c->take_hit(20.0, Vector3(1.0f, 0.0f, 0.0f));  // an arrow and the dog in the same tick
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(c->is_alive());
    // The chicken can still be asked about its state after death, so code holding the pointer
    // within the tick must check is_alive().
    EXPECT_FALSE(c->visible);
}

TEST(ChickenStep, AWildChickenTurnsBackAtTheShore) {
    // flee east along z = 0 toward the sea: the look-ahead turns it round, it never stands in water
    float x = 30.0f;
    while (!IslandTerrain::is_water(x + 1.0f, 0.0f)) x += 0.5f;
    Node3D root;
    Chicken3D* c = root.make_child<Chicken3D>();
    // The loop ends with water 1 m beyond x, and the chicken starts 1 m inland of x. If x were 41,
    // water would be found at 42 and the start would be 40.
    c->setup({x - 1.0f, IslandTerrain::get_height_at(x - 1.0f, 0.0f), 0.0f}, nullptr, true);
    c->move_dir = Vector3(1.0f, 0.0f, 0.0f);
    // Outlasts the 240 ticks, which are 4 s, so it flees throughout. At 6.5 m/s that is some 26 m,
    // well into the sea if nothing turned it.
    c->flee_timer = 100.0;
    bool turned = false;
    for (int i = 0; i < 240; i++) {
        // The player is far off to the west, too distant to frighten it into a new direction, so
        // any turn comes from the shore.
        c->step_chicken(FIXED_DELTA, Vector3(-500.0f, 0.0f, 0.0f));
        ASSERT_FALSE(IslandTerrain::is_water(c->position.x, c->position.z)) << "tick " << i;
        // Kept once true, since the chicken may have turned again by the last tick.
        turned = turned || c->move_dir.x < 0.0f;
    }
    EXPECT_TRUE(turned);
}

TEST(ChickenStep, ATameChickenFarFromHomeWalksBackAtItsNextDecision) {
    Rng::global().seed(3);
    int homeward = 0;
    for (int i = 0; i < 40; i++) {
        Node3D root;
        Chicken3D* c = root.make_child<Chicken3D>();
        c->setup({0.0f, 0.0f, 0.0f}, nullptr, false);
        c->position = Vector3(0.0f, 0.0f, 3.2f);
        // The decision falls due on this step. The chicken is 3.2 m from home along +z, so walking
        // back means a heading of -z.
        c->ai_timer = 0.0;
        c->step_chicken(FIXED_DELTA, Vector3(50.0f, 0.0f, 0.0f));
        if (c->peck_timer > 0.0) continue;  // the 30% that stop to peck first
        EXPECT_NEAR(c->move_dir.z, -1.0f, 1e-5);
        homeward++;
    }
    // About 70% of 40, or 28, should head home; 15 allows for an unlucky run.
    EXPECT_GT(homeward, 15);
}

TEST(ChickenStep, APeckStandsTheChickenAndBobsItsHead) {
    Node3D root;
    Chicken3D* c = root.make_child<Chicken3D>();
    c->setup({0.0f, 0.0f, 0.0f}, nullptr, false);
    c->ai_timer = 5.0;
    // Lasts beyond the 30 ticks, which are half a second, so the whole loop runs within one peck.
    c->peck_timer = 1.0;
    c->move_dir = Vector3(1.0f, 0.0f, 0.0f);
    float lowest = Chicken3D::HEAD_Y;
    for (int i = 0; i < 30; i++) {
        c->step_chicken(FIXED_DELTA, Vector3(50.0f, 0.0f, 0.0f));
        // move_dir still points along x, so the peck has to hold the chicken still in spite of it.
        EXPECT_EQ(c->velocity.x, 0.0f);
        lowest = std::min(lowest, c->head->position.y);
    }
    EXPECT_LT(lowest, Chicken3D::HEAD_Y - 0.1f);
    // The head dips by 0.16 at most; the extra 1e-5 absorbs float rounding.
    EXPECT_GE(lowest, Chicken3D::HEAD_Y - 0.16f - 1e-5f);
}

// ---- in the game -------------------------------------------------------------------------------

class CritterGame : public CampTest {
public:
    void SetUp() override {
        CampTest::SetUp();
        // Takes away the world's own animals and chickens, so each test counts only those it adds.
        // The dog stays, and the tests below use it directly.
        clear_creatures();
        toasts();
    }
    Chicken3D* wild_chicken(float x, float z) {
        return game->_spawn_chicken_at({x, float(game->_ground_height_at(x, z)), z});
    }
};

TEST_F(CritterGame, ANewWorldHasItsDogAtHomeFedTodayAndFiveWildChickens) {
    // Brings back the flock that SetUp cleared, since this test is about the world as it first
    // stands.
    game->start_fresh_world();
    ASSERT_NE(game->dog, nullptr);
    EXPECT_EQ(game->dog->mode, "follow");
    EXPECT_FLOAT_EQ(game->dog->home_pos.x, 23.5f);
    EXPECT_FLOAT_EQ(game->dog->home_pos.z, 26.5f);
    EXPECT_EQ(game->dog->position, game->dog->home_pos);
    EXPECT_EQ(game->dog->last_fed_day, 1);
    EXPECT_DOUBLE_EQ(game->dog->find_timer, 100.0);
    EXPECT_EQ(game->_living_chickens(true).size(), 5u);
    EXPECT_TRUE(game->_living_chickens(false).empty());
}

TEST_F(CritterGame, AChickenTheDogKillsFeedsThePlayerAndIsReplacedInTheForest) {
    stand_at(40.0, 0.0);
    wild_chicken(44.0f, 4.0f);
    // 1 m from the chicken, so the hunt begins at once. Bites of 8 against 20 health need three:
    // 8, 16, 24.
    game->dog->position = Vector3(43.0f, float(game->_ground_height_at(43.0, 4.0)), 4.0f);
    // The loop watches the bag for up to 30 s rather than the chicken, because a pointer to it
    // would dangle.
    for (int i = 0; i < 60 * 30 && count("daging_ayam") == 0; i++) step();  // the chicken is freed once dead
    EXPECT_EQ(count("daging_ayam"), 1) << "the dog caught it within 30 s";
    EXPECT_TRUE(toasted("Ayam liar diburu! +1 Daging Ayam (bisa dimasak — resep M3)."));
    // The field was cleared and one chicken was added and eaten, so the one now alive must be its
    // replacement.
    EXPECT_EQ(game->_living_chickens(true).size(), 1u) << "one new wild chicken";
}

TEST_F(CritterGame, ThePlayersStrikeAndArrowsHitOnlyLivingWildChickens) {
    stand_at(40.0, 0.0);
    Chicken3D* tame = game->_add_chicken({41.0f, float(game->_ground_height_at(41.0, 0.0)), 0.0f}, false);
    // The tame chicken is 1 m away, well within 3.8 m, and still is not returned.
    EXPECT_EQ(game->_first_wild_chicken_within(game->_player_pos(), 3.8), nullptr);
    Chicken3D* wild = wild_chicken(42.0f, 0.0f);
    EXPECT_EQ(game->_first_wild_chicken_within(game->_player_pos(), 3.8), wild);
    game->_hit_wild_chicken(wild, 25.0, game->_player_pos());
    EXPECT_EQ(game->_first_wild_chicken_within(game->_player_pos(), 3.8), nullptr) << "dead this tick";
    game->_hit_wild_chicken(tame, 25.0, game->_player_pos());
    EXPECT_DOUBLE_EQ(tame->hp, 20.0);
    // The strike on the tame chicken yields no meat, so the single portion comes from the wild
    // one.
    EXPECT_EQ(count("daging_ayam"), 1);
}

TEST_F(CritterGame, FeedingTakesTheFirstDogFoodInItsOrderAndBringsAHungryDogBack) {
    game->day_count = 6;
    stand_at(40.0, 0.0);
    game->dog->position = game->_player_pos() + Vector3(1.5f, 0.0f, 0.0f);
    // Set by hand because no tick has yet run on day 6 to send the dog home.
    game->dog->mode = "home";
    game->_add_item("raw_fish", 2);
    game->_add_item("cooked_meat", 1);
    press();
    // The fish went into the bag first, yet the cooked meat is eaten: the choice follows the food
    // order, not the order of arrival.
    EXPECT_EQ(count("cooked_meat"), 0);
    EXPECT_EQ(count("raw_fish"), 2);
    EXPECT_EQ(game->dog->mode, "follow");
    EXPECT_EQ(game->dog->last_fed_day, 6);
    // The day is kept both on the dog and in the game, and a feeding must update the two together.
    EXPECT_EQ(game->dog_last_fed_day, 6);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Anjing makan Sate Daging Bakar — senang! Dia ikut berburu lagi."});

    game->_remove_item("raw_fish", 2);
    press();
    EXPECT_EQ(toasts(), std::vector<std::string>{"Anjing mengikutimu. Terakhir makan hari ke-6. Butuh 1 daging/ikan."});
    // The day of the last meal has not changed, so the different message comes from the mode
    // alone.
    game->dog->mode = "home";
    press();
    EXPECT_EQ(toasts(),
              std::vector<std::string>{
                  "Anjing pulang ke camp (lapar — beri daging/ikan). Terakhir makan hari ke-6. Butuh 1 daging/ikan."});

    game->dog->position = game->_player_pos() + Vector3(2.3f, 0.0f, 0.0f);
    game->_add_item("raw_meat", 1);
    EXPECT_FALSE(game->_try_feed_dog()) << "2.2 m is out of reach";
    // A refused feeding must not use up the meat.
    EXPECT_EQ(count("raw_meat"), 1);
}

TEST_F(CritterGame, TheDogsEventsReachThePlayer) {
    stand_at(40.0, 0.0);
    game->dog->position = game->_player_pos() + Vector3(1.0f, 0.0f, 1.0f);
    std::string err;
    ASSERT_TRUE(game->_spawn_from_console("TIGER", 45.0, 0.0, err));
    // Empties the sound log, so the count below includes only the pickup from the find.
    AudioSystem::get().take_played();
    int pickups = 0;
    // Called directly, because a real find is random and would take at least 100 s to come.
    game->_on_dog_found("tulang");
    EXPECT_EQ(count("tulang"), 1);
    for (const auto& s : AudioSystem::get().take_played()) pickups += s == "SfxPickup";
    EXPECT_EQ(pickups, 1);
    EXPECT_TRUE(toasted("Anjing mencium bau dan menemukan +1 Tulang!"));
    // The dog is about 4.1 m from the tiger, and its first bark needs no wait, so one tick is
    // enough.
    step();
    EXPECT_TRUE(toasted("Anjing menggonggong! Ada monster dalam radius 12 m!"));
    const std::vector<std::string> shown = popups();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "!"), shown.end());
}

TEST_F(CritterGame, TheSaveKeepsTheDogsPlaceModeAndMealAndAHomeDogLoadsLyingDown) {
    game->day_count = 5;
    // Day 5 against a meal on day 1 makes this tick send the dog home, so the saved mode comes
    // from the rules and not from the test.
    step();
    ASSERT_EQ(game->dog->mode, "home");
    game->dog->position = Vector3(30.0f, 2.5f, 20.0f);
    ASSERT_TRUE(game->save_world(false));
    // Puts the dog back at home in follow mode, so the values checked below can only come from the
    // save.
    game->start_fresh_world();
    ASSERT_TRUE(game->load_world());
    EXPECT_EQ(game->dog->position, Vector3(30.0f, 2.5f, 20.0f));
    EXPECT_EQ(game->dog->mode, "home");
    // The saved place is about 9 m from home, far outside the 1.6 m at which a walking dog lies
    // down, and no tick has run since the load. Loading must therefore set this from the mode
    // alone.
    EXPECT_TRUE(game->dog->lying);
    EXPECT_EQ(game->dog->last_fed_day, 1);
    EXPECT_EQ(game->_living_chickens(true).size(), 5u) << "a load makes a fresh flock";
}
