// What the camp's small creatures (the dog and the chickens) share: a heading, a turning visual and swinging legs.
#pragma once
#include "engine/physics/physics.h"
#include "game/creatures/turn_toward.h"
#include <vector>

class IslandTerrain;

class Critter3D : public CharacterBody3D {
public:
    using CharacterBody3D::CharacterBody3D;

    Vector3 move_dir{0.0f};  // flat heading; zero = standing
    double speed = 0.0;  // of the last step
    double walk_phase = 0.0;
    IslandTerrain* terrain = nullptr;
    Node3D* visual = nullptr;  // everything visible; turning acts on it
    std::vector<Node3D*> legs;

    // False from the moment it died or was taken away until its node is freed at frame end.
    virtual bool is_alive() const { return !is_queued_for_deletion(); }

    // Flat unit vector and distance from a to b (zero vector when they meet).
    static Vector3 flat_dir(Vector3 from, Vector3 to, float* dist = nullptr);
    static Vector3 random_dir();

protected:
    // With a heading: turns back at the water's edge, walks at `speed`, turns the visual and swings
    // the legs (phase += delta * speed * phase_rate, legs +-sin(phase) * swing). Without: stops.
    void _move_along_heading(double delta, double phase_rate, double swing);
    void _stand();
    // Falls while airborne, then slides along colliders.
    void _fall_and_slide(double delta);
    void _turn_toward(Vector3 dir, double rate, double delta);
    TurnToward turn_;
    // Leaves the world now (no more acting or being found); the node goes at frame end.
    void _leave_world();
};
