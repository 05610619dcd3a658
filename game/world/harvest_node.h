// A renewable resource of the island: a tree, palm, rock, ore, crystal or berry bush with hit points.
#pragma once
#include "engine/scene/node3d.h"
#include <string>
#include <utility>
#include <vector>

class CollisionShape3D;
class Particles3D;
class Rng;

// Item id -> count, in the order the ids were first written (the order popups show them).
using HarvestDrops = std::vector<std::pair<std::string, int>>;
int drop_count(const HarvestDrops& drops, const std::string& id);  // 0 when absent

class HarvestNode3D : public Node3D {
public:
    static constexpr double RESPAWN_SECONDS = 45.0;
    static constexpr double SHAKE_SECONDS = 0.18;
    static constexpr double FALL_SECONDS = 0.55;

    // Everything that depends on the kind alone.
    struct KindInfo {
        const char* kind;
        double max_hp;
        float collider_radius, collider_height, collider_centre;
        const char* chip_color;
        bool falls;  // trees and palms topple; the rest vanish at once
    };
    static const KindInfo& kind_info(const std::string& kind);  // unknown kinds are bushes

    HarvestNode3D();
    const char* type_name() const override { return "HarvestNode3D"; }

    std::string kind = "BUSH";
    double hp = 0.0, max_hp = 0.0;
    bool is_depleted = false;
    double respawn_timer = 0.0;
    double shake_timer = 0.0;
    double fall_timer = 0.0;
    Node3D* visual = nullptr;
    Particles3D* hit_particles = nullptr;
    CollisionShape3D* collider = nullptr;

    // Call once, right after the node is added to its parent; pos.y is already the ground height.
    void setup(const std::string& p_kind, Vector3 pos, float scale_f);
    // The drops of one hit (empty when depleted). The chances come from the game's generator,
    // or from the given one.
    HarvestDrops harvest_hit(double power);
    HarvestDrops harvest_hit(double power, Rng& rng);
    bool is_falling() const { return fall_timer > 0.0; }

    // Shaking, falling and regrowth; runs every rendered frame through on_frame from a hit until
    // the node is whole and still again.
    void _process(double delta);

private:
    void _build_collider(const KindInfo& info, float scale_f);
    void _build_particles(const KindInfo& info);
    void _set_collision(bool on);
    void _wake();  // hooks _process into the frames
    // The looks (harvest_node_looks.cpp).
    void _build_visual();
    void _build_tree_look();
    void _build_palm_look();
    void _build_rock_look();
    void _build_bush_look();
    void _add_glow_shards(const char* color);
};
