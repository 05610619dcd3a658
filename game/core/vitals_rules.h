// The vitals' own rules over one step: drains, body temperature, fever and cold, harm and healing.
// Pure functions of the vitals and what surrounds the player; the controller gathers and applies them.
#pragma once

struct Vitals {
    double hp = 100.0, hunger = 100.0, thirst = 100.0, suhu = 70.0, higienitas = 100.0;
};

struct VitalsEnv {
    bool is_night = false, in_cave = false, is_raining = false;
    bool near_fire = false;  // a lit campfire within 6.5 m, taken before this step's fires burn
    bool carries_flask = false;  // the water flask slows thirst
    bool has_companion = false;  // the tamed deer speeds healing
    double body_warmth = 0.0;  // the worn body item's warmth, 0..1
};

struct VitalsConditions {
    bool fever = false, cold = false;
    double stamina_regen_mult = 1.0;
};

// Hunger, thirst and hygiene drain with time.
void drain_vitals(Vitals& v, const VitalsEnv& env, double delta);
// The first rule that applies: a fire warms, night, rain and the cave cool, else it settles at 75.
void settle_body_temperature(Vitals& v, const VitalsEnv& env, double delta);
// Fever from low hygiene, cold from low temperature; either halves stamina regeneration.
VitalsConditions vitals_conditions(const Vitals& v);
// The environment's harm, or healing when well fed and watered. Never heals from 0, so a death
// dealt outside the update is still seen by the death test.
void harm_or_heal(Vitals& v, const VitalsEnv& env, const VitalsConditions& c, double delta);
