// The vitals' pure rules over one second: which temperature rule wins, and harm against healing.
#include "game/core/vitals_rules.h"
#include <gtest/gtest.h>

TEST(VitalsRules, TheFirstTemperatureRuleThatAppliesWins) {
    struct Case {
        const char* what;
        VitalsEnv env;
        double suhu, after;
    } cases[] = {
        {"a fire beats the night", {.is_night = true, .near_fire = true}, 50.0, 52.5},
        {"a fire stops at 100", {.near_fire = true}, 99.0, 100.0},
        {"night beats rain", {.is_night = true, .is_raining = true}, 50.0, 49.55},
        {"rain beats the cave", {.in_cave = true, .is_raining = true}, 50.0, 49.75},
        {"the cave", {.in_cave = true}, 50.0, 49.8},
        {"a dry day warms toward 75", {}, 74.8, 75.0},
        {"a dry day cools toward 75", {}, 80.0, 79.8},
    };
    for (const Case& c : cases) {
        Vitals v;
        v.suhu = c.suhu;
        settle_body_temperature(v, c.env, 1.0);
        EXPECT_NEAR(v.suhu, c.after, 1e-9) << c.what;
    }
}

// Harm at night is 1.3 * (1 - 0.5) = 0.65, hence 49.35. Healing gives 1.2 a second, or 2.0 with
// the companion, and 99.5 + 1.2 is cut to 100. Cases that set only hp rely on a default Vitals
// being fed well enough to heal.
TEST(VitalsRules, HarmComesBeforeHealingAndNothingHealsFromZero) {
    struct Case {
        const char* what;
        VitalsEnv env;
        Vitals v;
        double hp_after;
    } cases[] = {
        {"night outside costs 1.3 times what the clothes leave",
         {.is_night = true, .body_warmth = 0.5},
         {.hp = 50.0},
         49.35},
        {"a fire keeps the night's cold off, so the well fed heal",
         {.is_night = true, .near_fire = true},
         {.hp = 50.0},
         51.2},
        {"the cave has no cold", {.is_night = true, .in_cave = true}, {.hp = 50.0}, 51.2},
        {"the companion speeds healing", {.has_companion = true}, {.hp = 50.0}, 52.0},
        {"hunger and thirst at zero cost 3.5", {}, {.hp = 50.0, .hunger = 0.0, .thirst = 0.0}, 46.5},
        {"not well fed enough to heal", {}, {.hp = 50.0, .hunger = 65.0}, 50.0},
        {"a dead player is not healed", {}, {.hp = 0.0}, 0.0},
        {"healing stops at 100", {}, {.hp = 99.5}, 100.0},
    };
    for (const Case& c : cases) {
        Vitals v = c.v;
        // The conditions are worked out from the vitals before this second changes them, and v is
        // a copy, so the table keeps its starting values.
        harm_or_heal(v, c.env, vitals_conditions(v), 1.0);
        EXPECT_NEAR(v.hp, c.hp_after, 1e-9) << c.what;
    }
}
