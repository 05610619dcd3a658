// The sky and light schedule by hour, weather and cave, and the avatar's equipment looks.
#include "engine/mesh/mesh.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/ui/sky_schedule.h"
#include "game/world/island_terrain.h"
#include "spine_fixture.h"
#include <algorithm>
#include <cmath>

namespace {

// Drives the game's sky schedule and equipment refresh with chosen inputs, then reads the lights,
// environment, particles and body nodes they leave behind. The sky tests write the hour, weather,
// blood moon and flash into the game and call the schedule directly, so the clock stands still
// between checks. The avatar tests write equipment slots and a hotbar entry, then call the visual
// refresh. Tests of behaviour that belongs to the whole update, such as particle emission and the
// gold skin, advance the game with step() instead. A fresh world has to exist before these calls.
glm::vec3 rgb(const char* hex) { return glm::vec3(color_hex(hex)); }

::testing::AssertionResult near_color(glm::vec3 got, glm::vec3 want, float tol = 2e-3f) {
    // Each channel is compared on its own, so an error in one cannot be hidden by the others. The
    // default tolerance of 0.002 is about half of one 8-bit colour step (1/255 is about 0.0039). A
    // NaN channel fails, because its comparison is false.
    if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::vec3(tol)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.r << ", " << got.g << ", " << got.b << ") is not (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

// Plain linear blend with no clamp on t: 0 gives a, 1 gives b. The expected colours below are
// nested calls of it, and the nesting order matters because the later blend also covers the
// earlier one.
glm::vec3 mix3(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

// ---- the schedule -----------------------------------------------------------------------------

class SkyTest : public SpineTest {
protected:
    // Writes every input on each call, so a blood moon or flash from an earlier call is cleared by
    // the defaults and cannot leak into the next check.
    void at(double hour, bool rain, bool cave, bool blood = false, double flash = 0.0) {
        game->time_of_day = hour;
        game->is_raining = rain;
        game->is_blood_moon = blood;
        game->lightning_flash = flash;
        // Night is worked out from the same hour that was just stored, so the two cannot disagree.
        // The cave is an argument rather than a field here, which lets a test ask for cave light
        // without moving the player.
        game->_update_sky_schedule(MainSurvival::is_night_time(hour), cave);
    }
};

// The rows cross hour, rain and cave to show which outputs follow which input. Rain scales the day
// factor by 0.68 and the dusk glow by 0.35, while the sun's pitch stays that of the hour, even in
// the cave.
TEST_F(SkyTest, SunSkyAndFogFollowTheHourWeatherAndCave) {
    struct Case {
        const char* what;
        double hour;
        bool rain, cave;
        // The numbers in a row hang together: sun energy is 0.8 * day + 0.35 * dusk, ambient is
        // 0.2 + 0.2 * day, and fog is 0.016 - 0.008 * day + 0.002 * dusk. For 18:00 in rain, day
        // is 0.45 * 0.68 = 0.306 and dusk 0.35, so the sun is 0.2448 + 0.1225 = 0.3673 and fog
        // 0.016 - 0.002448 + 0.0007 = 0.014252. A change to one factor therefore moves several
        // columns.
        double day, dusk, sun_energy, ambient, fog, pitch;
        // Two flags, because they part ways in the cave: at noon there the stars are on and the
        // moon is off. Rain turns both off at midnight.
        bool stars, moon;
        // The lantern has two levels in these rows: 3.2 at midnight or in the cave, 0.35
        // otherwise, dusk included.
        float lantern;
    } cases[] = {
        {"noon, dry", 12.0, false, false, 1.0, 0.0, 0.8, 0.4, 0.008, -1.45, false, false, 0.35f},
        {"noon, rain dims the day", 12.0, true, false, 0.68, 0.0, 0.544, 0.336, 0.01056, -1.45, false, false, 0.35f},
        {"06:00 sunrise", 6.0, false, false, 0.45, 1.0, 0.71, 0.29, 0.0144, -0.35, false, false, 0.35f},
        {"18:00 sunset", 18.0, false, false, 0.45, 1.0, 0.71, 0.29, 0.0144, -0.35, false, false, 0.35f},
        {"18:00 in rain, the glow is muted", 18.0, true, false, 0.306, 0.35, 0.3673, 0.2612, 0.014252, -0.35, false,
         false, 0.35f},
        {"midnight", 0.0, false, false, 0.12, 0.0, 0.096, 0.224, 0.01504, 0.75, true, true, 3.2f},
        {"rainy midnight hides stars and moon", 0.0, true, false, 0.0816, 0.0, 0.06528, 0.21632, 0.0153472, 0.75, false,
         false, 3.2f},
        {"the cave at noon", 12.0, false, true, 0.06, 0.0, 0.048, 0.212, 0.01552, -1.45, true, false, 3.2f},
    };
    game->start_fresh_world();
    // One world serves all rows. The order is free because at() overwrites the inputs, and the
    // label in each message tells which row failed.
    for (const Case& c : cases) {
        at(c.hour, c.rain, c.cave);
        EXPECT_NEAR(game->day_factor, c.day, 1e-6) << c.what;
        EXPECT_NEAR(game->dusk_factor, c.dusk, 1e-6) << c.what;
        EXPECT_NEAR(game->sun_light->energy, c.sun_energy, 1e-5) << c.what;
        EXPECT_NEAR(game->sun_light->rotation.x, c.pitch, 1e-5) << c.what;
        EXPECT_NEAR(game->world_env->ambient_energy, c.ambient, 1e-5) << c.what;
        EXPECT_NEAR(game->world_env->fog_density, c.fog, 1e-6) << c.what;
        EXPECT_EQ(game->stars_root->visible, c.stars) << c.what;
        EXPECT_EQ(game->moon_mesh->visible, c.moon) << c.what;
        EXPECT_FLOAT_EQ(game->player_lantern->energy, c.lantern) << c.what;
    }
}

TEST_F(SkyTest, ColoursAtNoonDuskAndNight) {
    game->start_fresh_world();

    at(12.0, false, false);
    // warmth at noon is 1 - |1 - 0.25| * 2 = 0 (clamped): a white sun
    EXPECT_TRUE(near_color(game->sun_light->color, rgb("#fffbeb")));
    EXPECT_TRUE(near_color(game->world_env->sky_top, rgb("#1d8ef1")));
    // The horizon takes 0.7 of the pale day colour at most, leaving 0.3 of the night colour even
    // at noon.
    EXPECT_TRUE(near_color(game->world_env->sky_horizon, rgb("#bae6fd") * 0.7f + rgb("#020617") * 0.3f));
    // Fog is blended by 0.65 times the day factor, which is 1 here. The rainy check further down
    // uses 0.68 * 0.65 = 0.442 and a slate day colour instead of the blue one.
    EXPECT_TRUE(near_color(game->world_env->fog_color, mix3(rgb("#020617"), rgb("#38bdf8"), 0.65f)));
    EXPECT_TRUE(near_color(glm::vec3(game->cloud_mat->albedo), glm::vec3(1.0f)));

    at(18.0, false, false);
    // warmth 0.5, dusk 1: white toward orange by 0.275, then toward deep orange by 0.35
    EXPECT_TRUE(
        near_color(game->sun_light->color, mix3(mix3(rgb("#fffbeb"), rgb("#fb923c"), 0.275f), rgb("#f97316"), 0.35f)));
    // The day share is blended first, 0.45 * 0.7 = 0.315, and the dusk orange then covers 0.65 of
    // the result. Swapping the two would leave a much weaker glow.
    const glm::vec3 horizon = mix3(mix3(rgb("#020617"), rgb("#bae6fd"), 0.45f * 0.7f), rgb("#fb923c"), 0.65f);
    EXPECT_TRUE(near_color(game->world_env->sky_horizon, horizon));
    // Clouds go 0.8 toward orange for the full dusk, then toward slate by 0.7 of the missing
    // daylight: (1 - 0.45) * 0.7 = 0.385. At noon both shares are zero, which is why the check
    // above expects pure white.
    const glm::vec3 clouds = mix3(mix3(glm::vec3(1.0f), rgb("#fdba74"), 0.8f), rgb("#475569"), 0.55f * 0.7f);
    EXPECT_TRUE(near_color(glm::vec3(game->cloud_mat->albedo), clouds));

    at(12.0, true, false);
    // Rain at noon gives the clouds one flat grey, not a blend with the dry white.
    EXPECT_TRUE(near_color(glm::vec3(game->cloud_mat->albedo), rgb("#64748b")));
    EXPECT_TRUE(near_color(game->world_env->fog_color, mix3(rgb("#020617"), rgb("#475569"), 0.68f * 0.65f)));

    at(23.0, false, false, /*blood=*/true);
    EXPECT_TRUE(near_color(game->sun_light->color, rgb("#ef4444")));
    EXPECT_TRUE(near_color(game->world_env->ground_bottom, rgb("#450a0a")));
    // The same hour without the blood moon, so the red ground above can only come from the flag,
    // and it has to go away again when the flag does.
    at(23.0, false, false, /*blood=*/false);
    EXPECT_TRUE(near_color(game->world_env->ground_bottom, rgb("#020617")));
}

TEST_F(SkyTest, MoonClimbsThroughTheNightAndLightningFlashes) {
    game->start_fresh_world();
    at(0.0, false, false);
    // Height is 30 + 70 * sin(angle), with the angle running from zero at 18:00 through a full
    // turn in 24 hours. Midnight is six hours in, a quarter turn, so the sine is 1 and the moon is
    // at its top, 100.
    EXPECT_NEAR(game->moon_mesh->position.y, 100.0f, 1e-4);
    EXPECT_NEAR(game->moon_mesh->position.x, std::cos(0.9) * 150.0, 1e-3);
    at(21.0, false, false);  // three hours before midnight the moon stands at sin 45 degrees
    // Three hours in is an eighth of a turn, so the height is 30 + 0.707 * 70, about 79.5.
    EXPECT_NEAR(game->moon_mesh->position.y, 30.0 + std::sin(3.0 / 24.0 * 2.0 * M_PI) * 70.0, 1e-3);

    at(12.0, false, false, false, 0.85);
    // The flash adds on top of the dry noon values: 0.85 * 1.8 = 1.53 for the sun and 0.85 * 0.6 =
    // 0.51 for the ambient light.
    EXPECT_NEAR(game->sun_light->energy, 0.8 + 1.53, 1e-5);
    EXPECT_NEAR(game->world_env->ambient_energy, 0.4 + 0.51, 1e-5);
}

TEST_F(SkyTest, SeaGetsTheSkyAndSunTints) {
    game->start_fresh_world();
    // Stops the test here if there is no water material, since the loop dereferences it.
    ASSERT_TRUE(game->terrain->water_mat);
    for (double hour : {8.0, 12.0, 19.5}) {
        at(hour, false, false);
        const Material& sea = *game->terrain->water_mat;
        // The sea is tied to the fog colour rather than to a constant of its own, so any change to
        // the fog schedule must reach the water in the same call.
        EXPECT_TRUE(near_color(glm::vec3(sea.param("sky_tint")), game->world_env->fog_color)) << hour;
        EXPECT_TRUE(near_color(glm::vec3(sea.param("sun_tint")), game->sun_light->color)) << hour;
        const glm::vec3 dir = glm::vec3(sea.param("sun_dir"));
        // Unit length comes first because the dot product below equals -1 for opposite directions
        // only when both vectors are of length one.
        EXPECT_NEAR(glm::length(dir), 1.0f, 1e-4) << hour;
        // toward the sun: the reverse of where its light goes
        EXPECT_NEAR(glm::dot(dir, game->sun_light->forward()), -1.0f, 1e-4) << hour;
    }
    at(12.0, false, false);
    EXPECT_GT(game->terrain->water_mat->param("sun_dir").y, 0.95f);  // the noon sun stands high
}

// Dark blue, never black: every hour, dry or wet, keeps some ambient light; deep night's is blue.
TEST_F(SkyTest, NightsStayReadable) {
    game->start_fresh_world();
    // Counts whole half hours, 0 to 47, so the hour is exact at every step and covers 0.0 to 23.5
    // without rounding drift.
    for (int half_hours = 0; half_hours < 48; half_hours++) {
        for (bool rain : {false, true}) {
            at(half_hours * 0.5, rain, false);
            const glm::vec3 amb = game->world_env->ambient_color * game->world_env->ambient_energy;
            // 0.2 is the part of the ambient light that does not depend on daylight, so it is the
            // floor however far rain or night lowers the day factor.
            EXPECT_GE(game->world_env->ambient_energy, 0.2f) << half_hours * 0.5;
            EXPECT_GT(amb.b, 0.09f) << half_hours * 0.5;
            // Hours that count as night but still carry dusk glow are left out, because the warm
            // tint there may lift red against blue.
            if (MainSurvival::is_night_time(half_hours * 0.5) && game->dusk_factor < 0.2) {
                EXPECT_GE(amb.b, amb.r * 1.5f) << half_hours * 0.5;
            }
        }
    }
}

TEST_F(SkyTest, LowGraphicsDropsShadowsGlowAndTheAmbientGroup) {
    game->start_fresh_world();
    at(12.0, false, false);
    EXPECT_TRUE(game->sun_light->shadow_enabled);
    EXPECT_TRUE(game->world_env->glow_enabled);
    EXPECT_TRUE(game->ambient_fx->visible);
    // Only the graphics flag changes between the two calls at the same hour, so each difference
    // below is due to it. The schedule has to run again before the nodes show the new setting.
    game->high_gfx = false;
    at(12.0, false, false);
    EXPECT_FALSE(game->sun_light->shadow_enabled);
    EXPECT_FALSE(game->world_env->glow_enabled);
    EXPECT_FALSE(game->ambient_fx->visible);
    // The smaller rain count is applied even on a dry day, so it is already in place when rain
    // starts.
    EXPECT_EQ(game->rain_particles_3d->amount, 120);
    // High graphics is restored first. Otherwise the missing shadow at midnight could be put down
    // to the low setting instead of the hour.
    game->high_gfx = true;
    at(0.0, false, false);  // the sun is under the island: no shadow map from below
    EXPECT_FALSE(game->sun_light->shadow_enabled);
}

TEST_F(SkyTest, EdgesAreSmoothedByMultisamplingOrTheFilterAtHighQualityOnly) {
    struct Case {
        const char* what;
        bool gfx;
        int driver_gives;  // samples the driver draws when asked (a software rasteriser: none)
        bool multisampled, filtered;
    } cases[] = {
        {"high quality, hardware", true, 4, true, false},
        {"high quality, software rasteriser", true, 0, false, true},
        {"low quality, hardware", false, 4, false, false},
        {"low quality, software rasteriser", false, 0, false, false},
    };
    game->start_fresh_world();
    for (const Case& c : cases) {
        game->high_gfx = c.gfx;
        at(12.0, false, false);
        const int asked = game->world_env->msaa_samples;
        // Plays the driver's part: it gives no more samples than it supports, and nothing when one
        // sample or fewer is asked for. A hardware limit of 4 thus still yields 0 at low quality.
        const int drawn = asked > 1 ? std::min(asked, c.driver_gives) : 0;
        EXPECT_EQ(drawn > 1, c.multisampled) << c.what;
        // The filter stands in for multisampling that was asked for but not delivered. At low
        // quality nothing is asked for, so it stays off even on a software rasteriser.
        EXPECT_EQ(wants_edge_filter(asked, drawn), c.filtered) << c.what;
    }
}

TEST_F(SkyTest, RainAndFirefliesEmitByWeatherNightCaveAndGraphics) {
    struct Case {
        const char* what;
        double hour;
        bool rain, gfx;
        bool rain_on, flies_on;
    } cases[] = {
        {"dry day", 12.0, false, true, false, false},
        {"rainy day", 12.0, true, true, true, false},
        {"dry night", 23.0, false, true, false, true},
        {"rainy night", 23.0, true, true, true, false},
        {"dry night, low graphics", 23.0, false, false, false, false},
        {"rainy day, low graphics", 12.0, true, false, false, false},
    };
    game->start_fresh_world();
    for (const Case& c : cases) {
        game->time_of_day = c.hour;
        game->is_raining = c.rain;
        // Gives every row the same weather timer going into the step, whatever the previous rows
        // left.
        game->weather_timer = 100.0;
        game->high_gfx = c.gfx;
        // A full update rather than at(), because the emitters and the rain's position are checked
        // as the running game sets them.
        step();
        EXPECT_EQ(game->rain_particles_3d->emitting, c.rain_on) << c.what;
        // Fireflies need night, dry weather and high graphics together; each of the other rows
        // breaks at least one of these.
        EXPECT_EQ(game->firefly_fx->emitting, c.flies_on) << c.what;
        // The rain box rides 15 above the player in every row, including those where it emits
        // nothing.
        EXPECT_NEAR(game->rain_particles_3d->position.y, game->player->position.y + 15.0f, 1e-4) << c.what;
    }
}

// ---- the avatar -------------------------------------------------------------------------------

class AvatarTest : public SpineTest {
protected:
    // The base SetUp comes first because the world is started on the game object it provides.
    void SetUp() override {
        SpineTest::SetUp();
        game->start_fresh_world();
    }
    // Fills the four slots that affect looks and puts the selected item in hotbar slot 0, which it
    // also makes the active one. Every call replaces all of them, so an empty string takes an item
    // off. Writing the fields changes nothing on screen until the refresh at the end.
    void wear(const char* head, const char* body, const char* weapon, const char* tool, const char* selected = "") {
        game->equipped["head"] = head;
        game->equipped["body"] = body;
        game->equipped["weapon"] = weapon;
        game->equipped["tool"] = tool;
        game->selected_slot = 0;
        game->hotbar[0] = selected;
        game->_update_player_equipment_visuals();
    }
    MeshInstance3D* held() { return game->hand_tool_mesh; }
    // Looks the material up anew on each call, so a refresh that swaps it is seen.
    glm::vec3 held_albedo() { return glm::vec3(held()->material->albedo); }
};

TEST_F(AvatarTest, TheBodyHasTheNamedPartsMovementAnimates) {
    Node3D* v = game->player_visual;
    ASSERT_TRUE(v);
    EXPECT_EQ(v->parent(), static_cast<Node*>(game->player));
    for (Node3D* part :
         {game->torso_mesh, game->left_leg, game->right_leg, game->left_arm, game->right_arm, game->head_mount})
        ASSERT_TRUE(part && v->is_ancestor_of(part));
    // The item has to hang under the right arm, or the swing checked at the end would leave it
    // behind.
    EXPECT_TRUE(game->right_arm->is_ancestor_of(game->hand_tool_mesh));
    EXPECT_TRUE(v->is_ancestor_of(game->player_lantern));
    EXPECT_FLOAT_EQ(game->player->radius, 0.42f);
    EXPECT_FLOAT_EQ(game->player->height, 1.65f);

    // The legs swing from the hip, so a stride moves the foot forward and keeps the hip in place.
    Node3D* left_foot = dynamic_cast<Node3D*>(game->left_leg->find_child("Foot"));
    ASSERT_TRUE(left_foot);
    const Vector3 rest = left_foot->global_position();
    game->left_leg->rotation.x = 0.55f;
    // Forward is negative z, so a forward stride lowers the foot's z. The foot must move by more
    // than 0.2, which needs a pivot well above it.
    EXPECT_LT(left_foot->global_position().z, rest.z - 0.2f);
    game->left_leg->rotation.x = 0.0f;

    // The action swing lifts the held item.
    const float rest_y = game->hand_tool_mesh->global_position().y;
    game->right_arm->rotation.x = 1.2f;
    EXPECT_GT(game->hand_tool_mesh->global_position().y, rest_y + 0.5f);
}

// Covers the order of choice: a selected hotbar item that is a weapon or tool, then the worn
// weapon, then the worn tool, then the bare hand. An id that has no look is passed over, as with
// the unknown weapon that lets the shovel-like tool through.
TEST_F(AvatarTest, HeldItemFollowsWeaponThenToolThenBareHand) {
    // A quarter turn about x by the negative angle takes a mesh's up axis to negative z, so the
    // spear and keris point forward.
    const float half_pi = float(M_PI / 2);
    struct Case {
        const char* what;
        const char* weapon;
        const char* tool;
        const char* selected;
        // Compared as a pointer with the held mesh, so a row passes only if the mesh functions
        // hand out the same shared mesh for the same sizes.
        MeshPtr mesh;
        float pitch;
        const char* albedo;
    } cases[] = {
        {"bare hands: a small brown block", "", "", "", mesh_box({0.08f, 0.14f, 0.22f}), 0.0f, "#78350f"},
        {"the spear wins over the rod", "hunting_spear", "fishing_rod", "", mesh_prism({0.12f, 0.55f, 0.12f}), -half_pi,
         "#94a3b8"},
        {"the rod alone", "", "fishing_rod", "", mesh_cylinder(0.015f, 0.025f, 1.35f), 0.38f * float(M_PI), "#eab308"},
        {"a selected spare bow shows over the spear", "hunting_spear", "", "bamboo_bow", mesh_torus(0.42f, 0.48f), 0.0f,
         "#eab308"},
        {"a selected spare axe replaces the pick", "", "stone_pick", "stone_axe", mesh_box({0.06f, 0.28f, 0.34f}), 0.0f,
         "#e2e8f0"},
        {"a selected non-equipment item changes nothing", "", "iron_pick", "berry", mesh_box({0.56f, 0.08f, 0.1f}),
         0.0f, "#f59e0b"},
        {"the stone pick is grey", "", "stone_pick", "", mesh_box({0.56f, 0.08f, 0.1f}), 0.0f, "#cbd5e1"},
        {"the keris glows", "crystal_keris", "obor", "", mesh_prism({0.14f, 0.72f, 0.06f}), -half_pi, "#38bdf8"},
        {"the torch", "", "obor", "", mesh_box({0.08f, 0.3f, 0.08f}), 0.0f, "#fb923c"},
        {"the golden bow", "busur_emas", "kapak_emas", "", mesh_torus(0.42f, 0.48f), 0.0f, "#fbbf24"},
        {"an unknown weapon id falls through to the tool", "no_such_weapon", "sekop", "", mesh_box({0.16f, 0.3f, 0.3f}),
         0.0f, "#a16207"},
    };
    for (const Case& c : cases) {
        wear("", "", c.weapon, c.tool, c.selected);
        EXPECT_EQ(held()->mesh, c.mesh) << c.what;
        EXPECT_NEAR(held()->rotation.x, c.pitch, 1e-6) << c.what;
        EXPECT_TRUE(near_color(held_albedo(), rgb(c.albedo))) << c.what;
    }
    wear("", "", "crystal_keris", "");
    // Shape and colour cannot show a glow or a metal finish, so these two are checked apart from
    // the table.
    EXPECT_FLOAT_EQ(held()->material->emission_energy, 2.6f);
    wear("", "", "tombak_emas", "");
    EXPECT_FLOAT_EQ(held()->material->metallic, 0.9f);
}

TEST_F(AvatarTest, VestShowsTheBodyItemsMaterialAndHidesOtherwise) {
    struct Case {
        const char* body;
        const char* albedo;
    } cases[] = {
        {"leather_armor", "#92400e"}, {"tiger_armor", "#ea580c"}, {"baju_kulit", "#78350f"},
        {"baju_harimau", "#c2410c"},  {"baju_sisik", "#0e7490"},  {"jubah_kamuflase", "#3f6212"},
        {"jubah_darma", "#365314"},
    };
    for (const Case& c : cases) {
        wear("", c.body, "", "");
        EXPECT_TRUE(game->torso_armor_mesh->visible) << c.body;
        EXPECT_TRUE(near_color(glm::vec3(game->torso_armor_mesh->material->albedo), rgb(c.albedo))) << c.body;
    }
    // the same key gives the same shared material: re-equipping makes no new textures
    wear("", "tiger_armor", "", "");
    // Kept across taking the vest off and on, so the comparison after re-equipping is of identity,
    // not merely of equal colours.
    const MaterialPtr first = game->torso_armor_mesh->material;
    wear("", "", "", "");
    EXPECT_FALSE(game->torso_armor_mesh->visible);
    wear("", "tiger_armor", "", "");
    EXPECT_EQ(game->torso_armor_mesh->material, first);
    // A hat placed in the body slot is a real item but has no vest look, so it hides the vest just
    // as an unknown id does.
    for (const char* other : {"straw_caping", "no_such_item"}) {
        wear("", other, "", "");
        EXPECT_FALSE(game->torso_armor_mesh->visible) << other;
    }
}

TEST_F(AvatarTest, HatsSitOnTheHeadMountAndAreReplaced) {
    wear("straw_caping", "", "", "");
    // Exactly one child, asserted before child(0) is read.
    ASSERT_EQ(game->head_mount->child_count(), 1);
    EXPECT_EQ(game->head_mount->child(0)->name(), "CapingHat");
    wear("tiger_crown", "", "", "");
    EXPECT_TRUE(game->head_mount->find_child("CrownBand"));
    // The old hat must be gone, not only covered by the new one.
    EXPECT_FALSE(game->head_mount->find_child("CapingHat"));
    // No hat, an item for another slot and an unknown id all have to empty the mount.
    for (const char* other : {"", "leather_armor", "no_such_hat"}) {
        wear(other, "", "", "");
        EXPECT_EQ(game->head_mount->child_count(), 0) << other;
    }
}

TEST_F(AvatarTest, GoldSkinTrimsTheHeadbandAndFollowsTheFlag) {
    // a fresh world grants the skin after its own equipment refresh; the next step shows it
    EXPECT_TRUE(game->premium_skin_gold);
    step();
    Node* badge = game->player_visual->find_child("GoldBadge");
    auto* band = dynamic_cast<MeshInstance3D*>(game->player_visual->find_child("Headband"));
    ASSERT_TRUE(badge && band);
    // The badge stays in the tree and is switched by visibility. The pointer taken here is used
    // again after the flag is cleared, so the update must not delete the node.
    EXPECT_TRUE(badge->visible);
    EXPECT_GT(band->material->metallic, 0.5f);

    game->premium_skin_gold = false;  // as a save without the skin loads
    step();
    EXPECT_FALSE(badge->visible);
    // The band's material is read through the node again, so the red is that of the update just
    // made and not of the gold one before it.
    EXPECT_TRUE(near_color(glm::vec3(band->material->albedo), rgb("#dc2626")));
}
