// Walking speeds, stamina, bounds, vessels, camera and the input handler's keys, wheel and touch.
#include "engine/base/game_host.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera3d.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/world/island_terrain.h"
#include "key_input.h"
#include <gtest/gtest.h>
#include <cmath>
#include <initializer_list>

namespace {

// The fixed step passed to nearly every update call, so expected values are a rate times DT:
// sprinting costs 22 * DT, about 0.367 stamina a step.
constexpr double DT = 1.0 / 60.0;

// Fixture that builds one game world for the whole suite and drives it directly. Tests set game
// fields, hold actions or feed events, then call _update_player_movement or _update_camera_follow
// themselves instead of running a frame loop. Fed events travel through Input to the handler
// installed in SetUp, which passes them to game->input. The world outlives each test, so SetUp
// restores the shared fields; whatever it does not restore, a test must put back or set for
// itself.
class MovementTest : public ::testing::Test {
protected:
    // Owned by the fixture: created in SetUpTestSuite, deleted in TearDownTestSuite. It is static
    // so that the static helpers and the captureless input handler can reach it.
    static MainSurvival* game;

    static void SetUpTestSuite() {
        Input::get().load_default_map();
        game = new MainSurvival();
        game->start_fresh_world();
        // Comes last because is_clear walks the resources and buildings of the started world
        // through game.
        clear = find_clear_spot();
    }
    static void TearDownTestSuite() {
        // Drop the handler before the delete: it dereferences game, so an event arriving
        // afterwards would reach a freed object.
        Input::get().set_handler({});
        Input::get().release_all();
        delete game;
        game = nullptr;
    }

    void SetUp() override {
        // Reloaded for each test because one of them adds a binding of its own.
        Input::get().load_default_map();
        Input::get().release_all();
        Input::get().set_handler([](const InputEvent& e) { game->input(e); });
        // Wheel and touch input is ignored outside PLAYING, and some tests leave the game in
        // another state.
        game->state = MainSurvival::PLAYING;
        game->active_raft = nullptr;
        game->crouch_toggle = false;
        game->stamina = 100.0;
        game->stamina_bonus_pool = 0.0;
        game->stamina_regen_mult = 1.0;
        game->cam_yaw = 0.0;
        game->cam_dist = 11.5;
        game->stick_id = -1;
        game->touch_vec = glm::vec2(0.0f);
        for (auto& slot : game->equipped) slot.second = "";
        // Last, because it runs three real movement steps, which read the input and the fields
        // reset above.
        stand_at(clear.x, clear.y);
    }
    void TearDown() override { Input::get().release_all(); }

    static glm::vec2 clear;  // open, gently sloping ground near the camp, away from trees and buildings

    // Accepts ground at least 0.5 high whose four neighbours 2 units away differ by no more than
    // 0.6, a slope of about 0.3, with no resource or building within 6 units.
    static bool is_clear(float x, float z) {
        if (IslandTerrain::get_height_at(x, z) < 0.5f) return false;
        for (float dx : {-2.0f, 2.0f})
            if (std::fabs(IslandTerrain::get_height_at(x + dx, z) - IslandTerrain::get_height_at(x, z)) > 0.6f ||
                std::fabs(IslandTerrain::get_height_at(x, z + dx) - IslandTerrain::get_height_at(x, z)) > 0.6f)
                return false;
        // Only direct children are looked at, and those that are not Node3D are skipped because
        // they have no position. The casts give both entries the single type the braced list
        // needs.
        for (Node* group : {static_cast<Node*>(game->resources_root), static_cast<Node*>(game->buildings_root)})
            for (Node* n : group->children())
                if (Node3D* n3 = dynamic_cast<Node3D*>(n)) {
                    const Vector3 p = n3->global_position();
                    // Horizontal distance only, so an object's height does not matter.
                    if (std::hypot(p.x - x, p.z - z) < 6.0f) return false;
                }
        return true;
    }
    // Searches rings around (20, 22), one unit apart, with a try every 0.3 radians, and returns
    // the first clear point, so the result lies on the innermost ring that has one.
    static glm::vec2 find_clear_spot() {
        for (float r = 0.0f; r < 40.0f; r += 1.0f)
            for (float a = 0.0f; a < 6.28f; a += 0.3f) {
                const float x = 20.0f + r * std::cos(a), z = 22.0f + r * std::sin(a);
                if (is_clear(x, z)) return glm::vec2(x, z);
            }
        // With no clear point inside radius 40 the centre is returned unchecked.
        return glm::vec2(20.0f, 22.0f);
    }

    // Puts the player on the ground at (x, z) and lets the body settle on the floor.
    static void stand_at(float x, float z) {
        // Starts slightly above the terrain so that the body comes down onto the floor instead of
        // beginning inside it.
        game->player->position = Vector3(x, IslandTerrain::get_height_at(x, z) + 0.05f, z);
        game->player->velocity = Vector3(0.0f);
        // These steps obey whatever input is held, so callers release the actions first and hold
        // new ones afterwards.
        for (int i = 0; i < 3; i++) game->_update_player_movement(DT);
        // Settling may shift the body sideways; putting x and z back gives each test the exact
        // start it asked for, while y keeps its settled value.
        game->player->position.x = x;
        game->player->position.z = z;
    }

    // Holds add up: an action stays at full strength over later steps and later calls until
    // release_all.
    static void hold(std::initializer_list<const char*> actions) {
        for (const char* a : actions) Input::get().set_action_strength(a, 1.0f);
    }

    // The horizontal speed of one movement step.
    static double step_speed() {
        // This is a full step, so it also moves the player and changes stamina. The vertical
        // velocity is left out below, so falling does not count as speed.
        game->_update_player_movement(DT);
        const Vector3 v = game->player->velocity;
        return std::hypot(v.x, v.z);
    }

    static void feed_touch(InputEvent::Type type, int index, float x, float y) {
        InputEvent ev;
        ev.type = type;
        ev.index = index;
        ev.pos = glm::vec2(x, y);
        // True for a press and a drag, false only for a release.
        ev.pressed = type != InputEvent::Type::TouchRelease;
        Input::get().feed(ev);
    }

    static void feed_wheel(int dir) {
        InputEvent ev;
        ev.type = InputEvent::Type::Wheel;
        ev.wheel = dir;
        Input::get().feed(ev);
    }

    // A shallow water point near the camp, found by walking the river's line.
    static bool find_shallow_water(float* out_x, float* out_z) {
        // Scans a half-unit grid row by row and stops at the first match. The outputs are written
        // only on success, so callers must check the result before reading them.
        for (float z = -60.0f; z <= 60.0f; z += 0.5f)
            for (float x = -60.0f; x <= 60.0f; x += 0.5f)
                if (IslandTerrain::is_water(x, z) && IslandTerrain::get_height_at(x, z) > -0.4f &&
                    std::hypot(x, z) < 50.0f) {
                    *out_x = x;
                    *out_z = z;
                    return true;
                }
        return false;
    }
};

MainSurvival* MovementTest::game = nullptr;
glm::vec2 MovementTest::clear{0.0f};

TEST_F(MovementTest, EveryDirectionWalksAtTheSameSpeed) {
    const std::vector<std::vector<const char*>> inputs = {{"move_up"},
                                                          {"move_right"},
                                                          {"move_up", "move_right"},
                                                          {"move_down", "move_left"},
                                                          {"move_down", "move_right"}};
    // Two keys at once must not add up: an unnormalized diagonal would walk at 5.6 * 1.414, about
    // 7.9.
    for (auto& in : inputs) {
        Input::get().release_all();
        stand_at(clear.x, clear.y);
        for (const char* a : in) Input::get().set_action_strength(a, 1.0f);
        EXPECT_NEAR(step_speed(), 5.6, 1e-4) << in.size() << " keys, first " << in[0];
    }
}

TEST_F(MovementTest, MoveUpLeadsAwayFromTheCamera) {
    // Yaw 0 expects (0, -5.6) and a yaw of pi/4 expects about (-3.96, -3.96). The last two angles
    // make the cosine negative, so up then walks toward positive z.
    for (double yaw : {0.0, M_PI / 4.0, 2.0, -3.0}) {
        game->cam_yaw = yaw;
        Input::get().release_all();
        stand_at(clear.x, clear.y);
        hold({"move_up"});
        game->_update_player_movement(DT);
        const Vector3 v = game->player->velocity;
        // the camera sits at (sin yaw, cos yaw) from the player: up walks the other way
        EXPECT_NEAR(v.x, -std::sin(yaw) * 5.6, 1e-3) << yaw;
        EXPECT_NEAR(v.z, -std::cos(yaw) * 5.6, 1e-3) << yaw;
    }
}

TEST_F(MovementTest, SprintNeedsMoreThanFiveStamina) {
    struct Case {
        double stamina;
        double speed;
        double stamina_after;
    };
    // The threshold is strict. One step takes 5.0 up to about 5.233 at 14 per second, and 5.01
    // down to about 4.643 at 22 per second.
    const Case cases[] = {
        {5.0, 5.6, 5.0 + 14.0 * DT},  // exactly 5: walks and regenerates
        {5.01, 9.2, 5.01 - 22.0 * DT},  // just above: sprints and drains
        {100.0, 9.2, 100.0 - 22.0 * DT},
    };
    for (const Case& c : cases) {
        game->stamina = c.stamina;
        hold({"move_up", "sprint"});
        EXPECT_NEAR(step_speed(), c.speed, 1e-4) << c.stamina;
        EXPECT_NEAR(game->stamina, c.stamina_after, 1e-9) << c.stamina;
    }
}

TEST_F(MovementTest, SprintStopsByItselfAtFiveAndStaminaFloorsAtZero) {
    game->stamina = 6.0;
    hold({"move_up", "sprint"});
    for (int i = 0; i < 10; i++) game->_update_player_movement(DT);
    // Three sprint steps go from 6.0 to 4.9, then walking steps lift stamina above 5 again and
    // sprinting resumes, so it hovers there. A sprint step starts above 5 and a walking step at 5
    // or below, which gives both bounds. Ten steps end near 4.733, so the next one walks.
    EXPECT_GT(game->stamina, 5.0 - 22.0 * DT);
    EXPECT_LE(game->stamina, 5.0 + 14.0 * DT);
    EXPECT_NEAR(step_speed(), 5.6, 1e-4);

    // a long stride at 60 Hz can never push stamina below zero
    game->stamina = 5.1;
    // A one-second step would cost 22 with only 5.1 left, so the result has to be clamped.
    game->_update_player_movement(1.0);
    EXPECT_EQ(game->stamina, 0.0);
}

TEST_F(MovementTest, TheBonusPoolPaysForSprintingFirst) {
    game->stamina_bonus_pool = 20.0;
    hold({"move_up", "sprint"});
    // 54 steps drain 19.8: all of it from the pool
    for (int i = 0; i < 54; i++) game->_update_player_movement(DT);
    EXPECT_DOUBLE_EQ(game->stamina, 100.0);
    EXPECT_NEAR(game->stamina_bonus_pool, 0.2, 1e-9);
    // the step that empties the pool takes the rest from stamina
    game->_update_player_movement(DT);
    // Step 55 costs about 0.367: the pool gives its last 0.2 and stamina the remaining 0.167,
    // ending near 99.833.
    EXPECT_EQ(game->stamina_bonus_pool, 0.0);
    EXPECT_NEAR(game->stamina, 100.0 - (22.0 * DT - 0.2), 1e-9);
}

TEST_F(MovementTest, StaminaRegeneratesWhenNotSprintingAtTheRegenRate) {
    game->stamina = 50.0;
    game->stamina_regen_mult = 0.5;
    hold({"move_up", "crouch", "sprint"});  // crouching is not sprinting
    game->_update_player_movement(DT);
    // The multiplier scales the base rate: 14 * 0.5 = 7 per second.
    EXPECT_NEAR(game->stamina, 50.0 + 7.0 * DT, 1e-9);
    game->stamina = 99.99;
    // A full second would add 7 and reach 106.99, so this checks the cap at 100.
    game->_update_player_movement(1.0);
    EXPECT_EQ(game->stamina, 100.0);
}

TEST_F(MovementTest, CrouchingWinsOverSprintAndHalvesTheSpeed) {
    hold({"move_up", "sprint", "crouch"});
    EXPECT_NEAR(step_speed(), 2.8, 1e-4);
    EXPECT_TRUE(game->is_crouching);
    if (game->player_visual) { EXPECT_FLOAT_EQ(game->player_visual->scale.y, 0.78f); }

    // the crouch button crouches as well, and releasing the key does not undo it
    Input::get().release_all();
    // The toggle is kept apart from the held key, so release_all clears the key but leaves the
    // player crouching.
    game->_on_btn_crouch_pressed();
    hold({"move_up", "sprint"});
    EXPECT_NEAR(step_speed(), 2.8, 1e-4);
    // The second press switches the toggle off. Sprint is still held and stamina is well above 5,
    // so the speed jumps straight to 9.2.
    game->_on_btn_crouch_pressed();
    EXPECT_NEAR(step_speed(), 9.2, 1e-4);
    EXPECT_FALSE(game->is_crouching);
    if (game->player_visual) { EXPECT_FLOAT_EQ(game->player_visual->scale.y, 1.0f); }
}

TEST_F(MovementTest, CrouchButtonLabelFollowsTheToggleAndWaitsForPlay) {
    ASSERT_NE(game->btn_crouch, nullptr);
    game->_on_btn_crouch_pressed();
    EXPECT_TRUE(game->crouch_toggle);
    EXPECT_EQ(game->btn_crouch->text, "JONGKOK: ON (X)");
    // A press while dead must change nothing. The toggle is still on afterwards, so the next press
    // in play turns it off.
    game->state = MainSurvival::DEAD;
    game->_on_btn_crouch_pressed();
    EXPECT_TRUE(game->crouch_toggle);
    game->state = MainSurvival::PLAYING;
    game->_on_btn_crouch_pressed();
    EXPECT_FALSE(game->crouch_toggle);
    EXPECT_EQ(game->btn_crouch->text, "JONGKOK (X)");
}

TEST_F(MovementTest, WadingSlowsWalkingAndCrouching) {
    float x, z;
    ASSERT_TRUE(find_shallow_water(&x, &z));
    struct Case {
        std::vector<const char*> held;
        double speed;
    };
    // Water multiplies whichever speed was chosen by 0.58: about 3.25 walking, 1.62 crouching and
    // 5.34 sprinting.
    const Case cases[] = {
        {{"move_up"}, 5.6 * 0.58},
        {{"move_up", "crouch"}, 5.6 * 0.5 * 0.58},  // about 1.6 m/s
        {{"move_up", "sprint"}, 9.2 * 0.58},
    };
    for (const Case& c : cases) {
        Input::get().release_all();
        // Must follow release_all, or the settling steps would still walk with the previous case's
        // keys.
        stand_at(x, z);
        for (const char* a : c.held) Input::get().set_action_strength(a, 1.0f);
        EXPECT_NEAR(step_speed(), c.speed, 1e-4) << "at " << x << ", " << z;
    }
}

TEST_F(MovementTest, SurfaceBoundsClampButTheCaveHasNone) {
    // A walking step covers about 0.093, so the second one would pass 128 and the remaining steps
    // push against the limit.
    game->player->position = Vector3(127.9f, 2.0f, 0.0f);
    hold({"move_right"});
    for (int i = 0; i < 10; i++) game->_update_player_movement(DT);
    EXPECT_FLOAT_EQ(game->player->position.x, 128.0f);

    Input::get().release_all();
    // Here the first step already crosses the limit: -81.95 - 0.093 is about -82.043.
    game->player->position = Vector3(0.0f, 2.0f, -81.95f);
    hold({"move_up"});
    for (int i = 0; i < 10; i++) game->_update_player_movement(DT);
    EXPECT_FLOAT_EQ(game->player->position.z, -82.0f);

    // in the cave room no clamp pulls the player back toward z = -82
    Input::get().release_all();
    // If the surface limit applied here, it would lift z from -155 to -82 and fail the check
    // below.
    game->player->position = Vector3(0.0f, 2.0f, -155.0f);
    hold({"move_up"});
    game->_update_player_movement(DT);
    EXPECT_LT(game->player->position.z, -155.0f);
}

TEST_F(MovementTest, GravityPullsAnAirborneBodyDown) {
    const float ground = IslandTerrain::get_height_at(clear.x, clear.y);
    game->player->position = Vector3(clear.x, ground + 3.0f, clear.y);
    game->player->velocity = Vector3(0.0f);
    game->_update_player_movement(DT);
    EXPECT_NEAR(game->player->velocity.y, -25.0 * DT, 1e-4);
    // Two seconds are ample: a fall of 3 units at 25 per second squared takes about half a second.
    for (int i = 0; i < 120; i++) game->_update_player_movement(DT);
    EXPECT_TRUE(game->player->is_on_floor());
    EXPECT_NEAR(game->player->position.y, ground, 0.2);
    // Exactly zero, so no downward speed builds up while standing.
    EXPECT_EQ(game->player->velocity.y, 0.0f);
}

// A vessel steered at the beach stops at the last watery point and turns in place.
TEST_F(MovementTest, AVesselStopsAtTheShoreAndCarriesThePlayer) {
    Node3D* raft = game->buildings_root->make_child<Node3D>("TestRaft");
    raft->position = Vector3(0.0f, 0.08f, 75.0f);  // the open sea south of the island
    // Terrain below 0.35 counts as water for a vessel; the same limit marks the stopping point
    // further down.
    ASSERT_LT(IslandTerrain::get_height_at(0.0f, 75.0f), 0.35f);
    game->active_raft = raft;
    hold({"move_up"});  // north, toward the beach
    // Ten seconds at 8.8 allow up to 88 units of travel, so the shore ends the trip and not the
    // step count.
    for (int i = 0; i < 600; i++) game->_update_player_movement(DT);
    const Vector3 stopped = raft->position;
    EXPECT_LT(IslandTerrain::get_height_at(stopped.x, stopped.z), 0.35f);
    // Where the next step of about 0.147 would have ended. Land there proves that the vessel went
    // as far as it could.
    const float ahead = stopped.z - float(8.8 * DT);
    EXPECT_GE(IslandTerrain::get_height_at(stopped.x, ahead), 0.35f);
    // The player rides 0.25 above the vessel's origin and follows its horizontal position.
    EXPECT_FLOAT_EQ(game->player->position.y, stopped.y + 0.25f);
    EXPECT_FLOAT_EQ(game->player->position.z, stopped.z);

    // steering east turns it in place while ahead is land, and it moves as soon as the way is water
    Input::get().release_all();
    hold({"move_right"});
    game->_update_player_movement(DT);
    EXPECT_GT(std::fabs(raft->rotation.y), 0.0f);
    // Let go of the vessel before freeing it, so that no later step follows a pointer to a freed
    // node.
    game->active_raft = nullptr;
    raft->queue_free();
}

TEST_F(MovementTest, VesselSpeedsDependOnTheKind) {
    Node3D* boat = game->buildings_root->make_child<Node3D>("TestBoat");
    for (bool sailboat : {false, true}) {
        boat->position = Vector3(-20.0f, 0.08f, 76.0f);
        game->active_raft = boat;
        game->active_vessel_is_sailboat = sailboat;
        hold({"move_left"});
        game->_update_player_movement(DT);
        // One step moves the raft about 0.147 and the sailboat 0.225; the start position is set
        // again for each kind.
        EXPECT_NEAR(-20.0f - boat->position.x, (sailboat ? 13.5 : 8.8) * DT, 1e-4);
    }
    game->active_raft = nullptr;
    // SetUp does not reset this flag, so leaving it set would carry the sailboat's speed into
    // later vessel tests.
    game->active_vessel_is_sailboat = false;
    boat->queue_free();
}

TEST_F(MovementTest, WheelZoomsInNotchesWithinLimits) {
    game->cam_dist = 22.0;
    for (int i = 0; i < 12; i++) feed_wheel(+1);
    // A notch is 1.2, so twelve take 22.0 down to 7.6. A thirteenth would give 6.4 and is held at
    // the minimum of 6.5.
    EXPECT_NEAR(game->cam_dist, 7.6, 1e-9);
    feed_wheel(+1);
    EXPECT_DOUBLE_EQ(game->cam_dist, 6.5);
    feed_wheel(+1);
    EXPECT_DOUBLE_EQ(game->cam_dist, 6.5);
    for (int i = 0; i < 20; i++) feed_wheel(-1);
    EXPECT_DOUBLE_EQ(game->cam_dist, 22.0);
}

TEST_F(MovementTest, InputOutsidePlayIsIgnored) {
    game->state = MainSurvival::MENU;
    feed_wheel(+1);
    feed_touch(InputEvent::Type::TouchPress, 0, 200.0f, 500.0f);
    EXPECT_DOUBLE_EQ(game->cam_dist, 11.5);
    EXPECT_EQ(game->stick_id, -1);
    // the camera button works in any state
    game->_on_btn_cam_rot_pressed();
    // SetUp left the yaw at 0, so one press turns the camera by an eighth of a circle.
    EXPECT_DOUBLE_EQ(game->cam_yaw, M_PI / 4.0);
}

TEST_F(MovementTest, TheFirstLeftTouchOwnsTheStick) {
    using T = InputEvent::Type;
    feed_touch(T::TouchPress, 3, 700.0f, 500.0f);  // right side: left to the buttons
    EXPECT_EQ(game->stick_id, -1);
    feed_touch(T::TouchPress, 0, 200.0f, 500.0f);
    EXPECT_EQ(game->stick_id, 0);
    feed_touch(T::TouchPress, 1, 300.0f, 450.0f);  // a second touch on the left is ignored
    EXPECT_EQ(game->stick_id, 0);
    EXPECT_EQ(game->stick_origin, glm::vec2(200.0f, 500.0f));
    feed_touch(T::TouchDrag, 1, 400.0f, 450.0f);
    EXPECT_EQ(game->touch_vec, glm::vec2(0.0f));

    struct Drag {
        glm::vec2 to, vec;
    };
    // The vector is the offset from the origin divided by 65 pixels, with its length capped at 1:
    // 32.5 gives 0.5, while 130 would give 2 and is cut to 1. The last offset, (-39, -52), is
    // exactly 65 long and so reaches full strength on a diagonal.
    const Drag drags[] = {
        {{232.5f, 500.0f}, {0.5f, 0.0f}},
        {{200.0f, 565.0f}, {0.0f, 1.0f}},  // dragging down walks toward the camera
        {{330.0f, 500.0f}, {1.0f, 0.0f}},  // saturates at 65 pixels
        {{200.0f - 39.0f, 500.0f - 52.0f}, {-0.6f, -0.8f}},
    };
    for (const Drag& d : drags) {
        feed_touch(T::TouchDrag, 0, d.to.x, d.to.y);
        EXPECT_NEAR(game->touch_vec.x, d.vec.x, 1e-5);
        EXPECT_NEAR(game->touch_vec.y, d.vec.y, 1e-5);
    }
    // the stick moves the player like the keys
    feed_touch(T::TouchDrag, 0, 200.0f, 435.0f);
    // 65 pixels up is full strength, which gives walking speed, and at yaw 0 up means negative z.
    EXPECT_NEAR(step_speed(), 5.6, 1e-4);
    EXPECT_LT(game->player->velocity.z, 0.0f);

    // Lifting a finger that does not own the stick must not let go of it.
    feed_touch(T::TouchRelease, 1, 400.0f, 450.0f);
    EXPECT_EQ(game->stick_id, 0);
    feed_touch(T::TouchRelease, 0, 200.0f, 435.0f);
    EXPECT_EQ(game->stick_id, -1);
    EXPECT_EQ(game->touch_vec, glm::vec2(0.0f));
}

TEST_F(MovementTest, AStickHeldThroughADeathIsFreedOnRelease) {
    feed_touch(InputEvent::Type::TouchPress, 0, 200.0f, 500.0f);
    feed_touch(InputEvent::Type::TouchDrag, 0, 265.0f, 500.0f);
    game->state = MainSurvival::DEAD;
    // Releases have to be handled outside play too. Otherwise stick_id would stay 0 and the full
    // push to the right would go on steering the player once play resumes.
    feed_touch(InputEvent::Type::TouchRelease, 0, 265.0f, 500.0f);
    game->state = MainSurvival::PLAYING;
    EXPECT_EQ(game->stick_id, -1);
    EXPECT_EQ(game->touch_vec, glm::vec2(0.0f));
}

TEST_F(MovementTest, KeyMNeverReachesAnActionBoundToIt) {
    Input::get().bind_key("toggle_map", "M");
    Node* map = game->get_node("UI/HUD/WorldMapPanel");
    ASSERT_NE(map, nullptr);
    // Start from a known state, since the world and its panels are shared between tests.
    map->hide();
    feed_key("M");
    EXPECT_FALSE(map->visible);
    // N does toggle this same panel, so the check on M cannot pass just because the panel never
    // opens.
    feed_key("N");
    EXPECT_TRUE(map->visible);
    feed_key("N");
    EXPECT_FALSE(map->visible);
}

TEST_F(MovementTest, CameraFollowsBehindThePlayerAndLooksAtThem) {
    game->cam_yaw = M_PI / 2.0;  // camera east of the player
    game->cam_dist = 10.0;
    // SetUp does not reset the shake, and any remainder would disturb the position measured here.
    game->screen_shake = 0.0;
    // The camera closes in on its target over several steps; four seconds bring it within the
    // tolerance of 0.001.
    for (int i = 0; i < 240; i++) game->_update_camera_follow(DT);
    const Vector3 p = game->player->position;
    const Vector3 c = game->camera->position;
    // At distance 10 the settled camera is 9.2 away horizontally and 10.5 up. With a yaw of pi/2
    // the sine is 1 and the cosine 0, so the whole horizontal part lies along x.
    EXPECT_NEAR(c.x - p.x, 9.2f, 1e-3);
    EXPECT_NEAR(c.y - p.y, 10.5f, 1e-3);
    EXPECT_NEAR(c.z - p.z, 0.0f, 1e-3);
    // The aim point is 0.9 above the player's position. Both directions are unit length, so a dot
    // product of 1 means the camera looks straight at it.
    const Vector3 to_player = glm::normalize(p + Vector3(0.0f, 0.9f, 0.0f) - c);
    EXPECT_NEAR(glm::dot(game->camera->forward(), to_player), 1.0f, 1e-4);
}

TEST_F(MovementTest, ShakeJittersSidewaysAndDecays) {
    // Let the follow motion die out first, so that any difference measured below comes from the
    // shake.
    for (int i = 0; i < 240; i++) game->_update_camera_follow(DT);
    const Vector3 settled = game->camera->position;
    game->screen_shake = 0.5;
    game->_update_camera_follow(DT);
    EXPECT_NEAR(game->screen_shake, 0.5 - 2.2 * DT, 1e-9);
    const Vector3 shaken = game->camera->position;
    EXPECT_FLOAT_EQ(shaken.y, settled.y);  // never up or down
    EXPECT_LE(std::fabs(shaken.x - settled.x), 0.5f);
    EXPECT_LE(std::fabs(shaken.z - settled.z), 0.5f);
    // Without this lower bound, a shake that never moved the camera would pass the limits above.
    EXPECT_GT(std::fabs(shaken.x - settled.x) + std::fabs(shaken.z - settled.z), 0.0f);
    // About 0.463 is left and each step removes about 0.037, so thirteen steps use it up and the
    // others check that it stays at zero.
    for (int i = 0; i < 20; i++) game->_update_camera_follow(DT);
    EXPECT_EQ(game->screen_shake, 0.0);
}

}  // namespace
