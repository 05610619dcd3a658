// SeaLife3D: scenery that circles at the sea's surface (whale, mantas, dolphins, fish); its model is its species.
#pragma once
#include "engine/scene/node3d.h"
#include <string>

class SeaLife3D : public Node3D {
public:
    SeaLife3D() : Node3D("SeaLife3D") {}
    const char* type_name() const override { return "SeaLife3D"; }

    static constexpr double SURFACE_Y = 0.1;

    Vector3 patrol_center{0.0f};
    double patrol_radius = 10.0;
    double angle = 0.0;
    double swim_speed = 1.0;
    double swim_phase = 0.0;
    Node3D* model = nullptr;  // null when it did not load: the creature stays away for good

    // Call once, right after it is added to its container. Circling then runs every rendered frame.
    void setup(Vector3 center, double radius, double start_angle, const std::string& model_path, float model_scale,
               double speed);
    void swim(double delta);
};
