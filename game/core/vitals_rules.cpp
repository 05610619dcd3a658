// The vitals' rules over one step, apart from the controller that gathers their environment.
#include "game/core/vitals_rules.h"
#include <algorithm>

// Advances the body's vitals by one step, with rates per second scaled by delta and results held
// within 0 to 100. The controller drains first, then settles temperature, then derives fever and
// cold from those new values, and finally passes these conditions to harm_or_heal. Nothing is
// remembered between calls; all state travels in the Vitals argument.
void drain_vitals(Vitals& v, const VitalsEnv& env, double delta) {
    v.hunger = std::max(0.0, v.hunger - 0.33 * delta);
    // Rain and flask multiply: with both, thirst falls by 0.3 * 0.6 = 0.18 per second instead of
    // 0.4.
    const double thirst_rate = env.is_raining ? 0.3 : 0.4;
    const double flask_mult = env.carries_flask ? 0.6 : 1.0;
    v.thirst = std::max(0.0, v.thirst - thirst_rate * flask_mult * delta);
    v.higienitas = std::max(0.0, v.higienitas - 0.067 * delta);
}

void settle_body_temperature(Vitals& v, const VitalsEnv& env, double delta) {
    // The branches exclude each other, so a rainy night cools by 0.45, not 0.70. The last two
    // approach 75 from either side and clamp there, so a long step cannot overshoot.
    if (env.near_fire) v.suhu = std::min(100.0, v.suhu + 2.5 * delta);
    else if (env.is_night) v.suhu = std::max(0.0, v.suhu - 0.45 * delta);
    else if (env.is_raining) v.suhu = std::max(0.0, v.suhu - 0.25 * delta);
    else if (env.in_cave) v.suhu = std::max(0.0, v.suhu - 0.2 * delta);
    else if (v.suhu < 75.0) v.suhu = std::min(75.0, v.suhu + 0.4 * delta);
    else v.suhu = std::max(75.0, v.suhu - 0.2 * delta);
}

VitalsConditions vitals_conditions(const Vitals& v) {
    VitalsConditions c;
    c.fever = v.higienitas < 25.0;
    c.cold = v.suhu < 25.0;
    c.stamina_regen_mult = (c.fever || c.cold) ? 0.5 : 1.0;
    return c;
}

void harm_or_heal(Vitals& v, const VitalsEnv& env, const VitalsConditions& c, double delta) {
    double cold_penalty = 0.0;
    if ((env.is_night || env.is_raining) && !env.in_cave && !env.near_fire) {
        const double a = env.is_night ? 1.3 : 0.0;
        const double b = env.is_raining ? 0.65 : 0.0;
        // Night and rain add up before warmth scales them: both with warmth 0.5 cost (1.3 + 0.65)
        // * 0.5 = 0.975 hp per second.
        cold_penalty = (a + b) * (1.0 - env.body_warmth);
    }
    double env_dmg = cold_penalty;
    if (v.hunger <= 0.0) env_dmg += 1.5;
    if (v.thirst <= 0.0) env_dmg += 2.0;
    if (c.fever) env_dmg += 1.0;
    if (c.cold) env_dmg += 1.0;
    // Any harm at all rules out healing in the same step. Without harm, hunger or thirst at 65 or
    // below leaves hp unchanged.
    if (env_dmg > 0.0) {
        v.hp = std::max(0.0, v.hp - env_dmg * delta);
    } else if (v.hunger > 65.0 && v.thirst > 65.0 && v.hp > 0.0 && v.hp < 100.0) {
        const double rate = env.has_companion ? 1.2 + 0.8 : 1.2;
        v.hp = std::min(100.0, v.hp + rate * delta);
    }
}
