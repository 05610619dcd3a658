// The player's dog: follows while fed, hunts small game, barks at tigers, digs things up, goes home when hungry.
#pragma once
#include "game/creatures/critter_body.h"
#include <functional>
#include <string>
#include <vector>

class AnimationPlayer;
class Animal3D;
class Chicken3D;

class Dog3D : public Critter3D {
public:
    Dog3D() : Critter3D("Dog3D") {}
    const char* type_name() const override { return "Dog3D"; }

    std::string mode = "follow";  // "follow" or "home"
    Vector3 home_pos{0.0f};
    int last_fed_day = 1;
    double find_timer = 100.0;
    double bark_cooldown = 0.0, attack_cooldown = 0.0;
    bool lying = false;
    Node3D* pose = nullptr;  // under the visual: lying pitches and lowers it
    Node3D* tail = nullptr;
    Node3D* model = nullptr;
    AnimationPlayer* anim_player = nullptr;
    std::string last_anim;

    // Called synchronously inside the step; set by the spawner.
    std::function<void(Vector3)> dog_barked;
    std::function<void(const std::string&)> dog_found_item;

    // Call once, right after the dog is added to its container.
    void setup(Vector3 pos, IslandTerrain* p_terrain, Vector3 p_home, int fed_day);
    void feed_today(int day_count);
    // No creature farther than this from the dog, or from where it jumps back to a far player,
    // changes its step: the caller may pass only those.
    static constexpr float NOTICE_RANGE = 12.0f;
    static Vector3 heel_jump(Vector3 player_pos) { return player_pos + Vector3(1.8f, 0.5f, 1.8f); }
    void step_dog(double delta, Vector3 player_pos, int day_count, const std::vector<Animal3D*>& monsters,
                  const std::vector<Chicken3D*>& chickens);
    // "Idle", "Walk" or "Gallop"; a model without "Gallop" walks instead. Nothing without a model.
    void play_anim_state(const std::string& state);

private:
    void _step_follow(Vector3 player_pos, const std::vector<Animal3D*>& monsters,
                      const std::vector<Chicken3D*>& chickens);
    void _bark_at_tigers(const std::vector<Animal3D*>& monsters);
    void _sniff(double delta);
    void _apply_pose();
    void _build_look();  // dog_look.cpp
    void _build_procedural();
};
