// A chicken: wild ones peck about the forest and flee the player; coop ones stay near where they were made.
#pragma once
#include "game/creatures/critter_body.h"
#include <functional>

class Chicken3D : public Critter3D {
public:
    Chicken3D() : Critter3D("Chicken3D") {}
    const char* type_name() const override { return "Chicken3D"; }

    double max_hp = 20.0, hp = 20.0;
    bool wild = true;
    Vector3 home_pos{0.0f};
    double ai_timer = 0.0, flee_timer = 0.0, peck_timer = 0.0;
    double peck_phase = 0.0;
    Node3D* head = nullptr;  // its height is the peck

    static constexpr float HEAD_Y = 0.72f;

    // Called synchronously from take_hit, before the node leaves the world; set by the spawner.
    std::function<void(Chicken3D*, Vector3)> chicken_killed;

    // Call once, right after the chicken is added to its container.
    void setup(Vector3 pos, IslandTerrain* p_terrain, bool p_wild = true);
    void step_chicken(double delta, Vector3 player_pos);
    // Only wild chickens can be hurt; hits once dead are ignored.
    void take_hit(double dmg, Vector3 from_pos);
    bool is_alive() const override { return hp > 0.0 && Critter3D::is_alive(); }
    // Out of the world without a death: a trap took it, or its coop has fewer chickens now.
    void remove_from_world() { _leave_world(); }

private:
    void _build_look();
};
