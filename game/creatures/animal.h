// A land creature of the island or the cave: species numbers, behaviour step, hits and the companion.
#pragma once
#include "engine/physics/physics.h"
#include "game/creatures/turn_toward.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class AnimationPlayer;
class IslandTerrain;
class MeshInstance3D;

// Whether two short names are the same, asked every step of every creature: a plain loop, where the
// library compare calls out for the few bytes.
inline bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i] != b[i]) return false;
    return true;
}

class Animal3D : public CharacterBody3D {
public:
    // The species as a number for the code that asks every step; OTHER for a name we do not know.
    enum class Kind : uint8_t {
        DEER,
        BOAR,
        TIGER,
        WOLF,
        FOX,
        SNAKE,
        WASP,
        FROG,
        RAT,
        PIRATE_SKELETON,
        SKELETON,
        SLIME,
        BAT,
        SPIDER,
        DRAGON,
        OTHER
    };
    // Everything that depends on the species alone.
    struct SpeciesInfo {
        const char* id;
        Kind kind;
        double max_hp;
        const char* model;  // relative to the asset folder; "" = always procedural
        const char* move_anim;  // the model's animation while moving
        float radius, height, centre;  // the collider capsule
        bool model_turned;  // the model faces +z and is turned 180 degrees
    };
    static const SpeciesInfo& species_info(const std::string& species);  // unknown: 110 hp, prey
    static const SpeciesInfo& species_info(Kind kind);
    static bool is_cave_monster(const std::string& species);
    static bool is_hunter(const std::string& species);  // tigers and wolves
    static bool is_cave_monster(Kind k) {
        return k == Kind::SKELETON || k == Kind::SLIME || k == Kind::BAT || k == Kind::SPIDER;
    }
    static bool is_hunter(Kind k) { return k == Kind::TIGER || k == Kind::WOLF; }

    Animal3D() : CharacterBody3D("Animal3D") {}
    const char* type_name() const override { return "Animal3D"; }

    std::string species;  // "DEER", "TIGER", ...
    // The number of `species`, looked up again only when the name has changed since the last ask.
    Kind kind() const {
        if (!same_name(species, kind_name_)) {
            kind_name_ = species;
            kind_ = species_info(species).kind;
        }
        return kind_;
    }
    double max_hp = 110.0, hp = 110.0;
    bool is_tamed = false;  // true only for the companion deer
    Vector3 move_dir{0.0f};  // flat heading; zero = standing
    double ai_timer = 0.0;
    double flee_timer = 0.0;
    double attack_cooldown = 0.0;
    double attack_anim_timer = 0.0;
    double speed = 0.0;  // of the last step, for the legs and tests
    IslandTerrain* terrain = nullptr;
    Node3D* visual = nullptr;
    Node3D* collar_mesh = nullptr;
    std::vector<Node3D*> legs;
    Node3D* tail_mesh = nullptr;
    std::vector<Node3D*> wings;
    double walk_phase = 0.0;
    Node3D* model = nullptr;
    AnimationPlayer* anim_player = nullptr;
    std::string last_anim;

    // Events, called synchronously inside the step or the hit; set by the spawner.
    std::function<void(Animal3D*, Vector3)> animal_killed;
    std::function<void(double dmg, bool is_slam)> predator_attacked;
    std::function<void(double duration, double dps)> poisoned;

    // Call once, right after the creature is added to its container.
    virtual void setup(const std::string& p_species, Vector3 pos, IslandTerrain* p_terrain);
    // One tick of behaviour and movement (the dragon has its own step).
    void step_wildlife(double delta, Vector3 player_pos, bool is_night, const std::vector<Vector3>& campfire_positions,
                       double smell_mult = 1.0);
    // Hits once dead are ignored, so one creature never dies twice in a tick.
    virtual void take_hit(double dmg, Vector3 from_pos);
    // Makes this deer the player's companion; nothing for any other creature or a tamed one.
    void tame_companion();

    // False from the moment it died (or was caught) until its node is freed at the end of the frame:
    // every step, search and trap skips it.
    bool is_alive() const { return hp > 0.0 && !is_queued_for_deletion(); }

    // Plays the model's animation for a state ("Walk", "Idle", ...); nothing without a model.
    void play_anim_state(std::string_view state);

protected:
    virtual void _build_mesh();
    // Shared with the dragon's own step.
    void _apply_gravity_and_slide(double delta, bool hover, float hover_y);
    void _turn_toward(Vector3 dir, double rate, double delta);
    void _strike(double cooldown, double damage);
    void _wander(double lo, double hi, double stand_chance);
    void _swing_legs(double delta);
    void _straighten_legs();

private:
    TurnToward turn_;
    mutable std::string kind_name_;
    mutable Kind kind_ = Kind::OTHER;
    void _step_cave_monster(double delta, Vector3 player_pos);
    void _move_along_heading(double delta);
    // The looks (animal_looks.cpp).
    bool _load_model(const SpeciesInfo& info);
    void _build_quadruped(float size_mult);
    void _build_skeleton();
    void _build_slime();
    void _build_bat();
    void _build_snake();
    void _build_wasp();
    void _build_frog();
    void _build_rat();
    void _build_spider();
    void _build_collar();
};
