// Shark3D: circles a fixed patrol ring just off the coast and bites a swimmer who comes too close.
#pragma once
#include "engine/scene/node3d.h"
#include <functional>

class Shark3D : public Node3D {
public:
    Shark3D() : Node3D("Shark3D") {}
    const char* type_name() const override { return "Shark3D"; }

    static constexpr double SWIM_Y = 0.1;
    static constexpr double BITE_REACH = 3.2;
    static constexpr double BITE_DAMAGE = 12.0;
    static constexpr double BITE_COOLDOWN = 4.0;

    Vector3 patrol_center{0.0f};
    double patrol_radius = 10.0;
    double angle = 0.0;
    double swim_speed = 4.0;
    double attack_cooldown = 0.0;
    double swim_phase = 0.0;
    Node3D* tail = nullptr;  // the procedural tail, yawed by the swim
    Node3D* model = nullptr;  // the loaded model, rolled by the swim

    // Damage before armour and the flat unit push toward the island; called inside step_shark.
    std::function<void(double, Vector3)> shark_attacked;

    // Call once, right after the shark is added to its container.
    void setup(Vector3 center, double radius, double start_angle);
    void step_shark(double delta, Vector3 player_pos, bool player_in_water);

private:
    void _build_look();
    void _build_procedural();
};
