// The cave dragon: a stealth guard that sees in a cone, smells all round, bites and breathes fire.
#pragma once
#include "game/creatures/animal.h"

class Label3D;

class Dragon3D : public Animal3D {
public:
    const char* type_name() const override { return "Dragon3D"; }

    bool alerted = false;
    double breath_cooldown = 0.0;
    double breath_windup = -1.0;  // -1: no breath coming; else seconds since the wind-up began
    Vector3 facing_dir{0.0f, 0.0f, -1.0f};  // where the sight cone points, flat and unit
    double _calm_timer = 0.0;  // seconds without a detection while alerted
    double _flap_phase = 0.0;
    Label3D* detection_label = nullptr;  // "?" or "!" above the head
    Node3D* fire_cone = nullptr;  // shown only during a wind-up
    Node3D* left_wing = nullptr;
    Node3D* right_wing = nullptr;
    Node3D* jaw = nullptr;

    // Events beside the three of every creature.
    std::function<void(double dmg)> dragon_fire_breath;
    std::function<void()> dragon_alerted;

    void setup(const std::string& p_species, Vector3 pos, IslandTerrain* p_terrain) override;
    // Any wound that does not kill alerts it.
    void take_hit(double dmg, Vector3 from_pos) override;
    void alert_dragon();
    // One tick; body_equip is the body slot's item id, "" when empty.
    void step_dragon(double delta, Vector3 player_pos, bool player_in_cave, double hygiene, bool crouching,
                     const std::string& body_equip);

protected:
    void _build_mesh() override;  // dragon_look.cpp

private:
    void _animate(double delta);
};
