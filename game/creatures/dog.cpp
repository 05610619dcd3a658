// The dog's tick: hunger, following or going home, hunting small game, barking at tigers and finding things.
#include "game/creatures/dog.h"
#include "engine/assets/model.h"
#include "engine/base/clock.h"
#include "engine/base/rng.h"
#include "game/creatures/animal.h"
#include "game/creatures/chicken.h"
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

// Fed on day 3, the dog still follows on day 4 and turns home on day 5.
constexpr int HUNGRY_AFTER_DAYS = 2;
constexpr double WALK_SPEED = 2.0;
constexpr double HOME_SPEED = 4.2;
constexpr double FOLLOW_SPEED = 6.2;
constexpr double CHASE_SPEED = 6.8;
constexpr float LIE_DIST = 1.6f;
constexpr float PREY_RANGE = 5.0f;
constexpr float BITE_DIST = 1.6f;
constexpr double BITE_DAMAGE = 8.0;
constexpr double BITE_COOLDOWN = 1.6;
constexpr float LOST_DIST = 22.0f;
constexpr float HEEL_DIST = 2.6f;
constexpr float BARK_RANGE = 12.0f;
// The caller passes only creatures within NOTICE_RANGE, so a longer bark or prey range would
// silently miss some; this stops the build instead.
static_assert(BARK_RANGE <= Dog3D::NOTICE_RANGE && PREY_RANGE <= Dog3D::NOTICE_RANGE);
constexpr double BARK_COOLDOWN = 6.0;
// Lies between HOME_SPEED and FOLLOW_SPEED: going home is shown as a walk, following and chasing
// as a gallop.
constexpr double GALLOP_FROM = 6.0;

}  // namespace

void Dog3D::setup(Vector3 pos, IslandTerrain* p_terrain, Vector3 p_home, int fed_day) {
    position = pos;
    terrain = p_terrain;
    home_pos = p_home;
    last_fed_day = fed_day;
    radius = 0.3f;
    height = 0.9f;
    // Half the height, so the shape's lower end sits at the node's origin, where the feet are.
    shape_offset = Vector3(0.0f, 0.45f, 0.0f);
    _build_look();
}

// Day and mode change together: with an old day left in place, the next step_dog would send the
// dog home again.
void Dog3D::feed_today(int day_count) {
    last_fed_day = day_count;
    mode = "follow";
    lying = false;
}

// Decides first and moves last: the mode picks move_dir and speed, then the shared walking code
// turns them into velocity, and the animation, pose and slide follow from that.
void Dog3D::step_dog(double delta, Vector3 player_pos, int day_count, const std::vector<Animal3D*>& monsters,
                     const std::vector<Chicken3D*>& chickens) {
    bark_cooldown = std::max(0.0, bark_cooldown - delta);
    attack_cooldown = std::max(0.0, attack_cooldown - delta);
    if (mode == "follow" && day_count - last_fed_day >= HUNGRY_AFTER_DAYS) mode = "home";

    speed = WALK_SPEED;
    if (mode == "home") {
        float d = 0.0f;
        const Vector3 to_home = flat_dir(position, home_pos, &d);
        lying = d < LIE_DIST;
        if (!lying && d > 0.4f) {
            move_dir = to_home;
            speed = HOME_SPEED;
        } else {
            move_dir = Vector3(0.0f);
        }
    } else {
        // Barking comes after following, so it measures from where the dog stands once it has
        // jumped to a far player. At home neither runs, and find_timer stands still.
        lying = false;
        _step_follow(player_pos, monsters, chickens);
        _bark_at_tigers(monsters);
        _sniff(delta);
    }

    _move_along_heading(delta, 2.5, 0.5);
    const bool moving = move_dir.x != 0.0f || move_dir.z != 0.0f;
    if (lying || !moving) play_anim_state("Idle");
    else play_anim_state(speed >= GALLOP_FROM ? "Gallop" : "Walk");
    _apply_pose();
    _fall_and_slide(delta);
}

void Dog3D::_step_follow(Vector3 player_pos, const std::vector<Animal3D*>& monsters,
                         const std::vector<Chicken3D*>& chickens) {
    // prey: untamed deer and boar first, then a wild chicken only when strictly nearer
    Animal3D* beast = nullptr;
    Chicken3D* bird = nullptr;
    // Starts at the range limit and shrinks with each nearer find, so one pass picks the nearest.
    // A deer at 4 m loses to a chicken at 3 m but keeps its place against one at exactly 4 m.
    float best = PREY_RANGE;
    for (Animal3D* a : monsters) {
        if (!a->is_alive() || a->is_tamed || (a->kind() != Animal3D::Kind::DEER && a->kind() != Animal3D::Kind::BOAR))
            continue;
        const float d = glm::distance(a->position, position);
        if (d < best) {
            best = d;
            beast = a;
        }
    }
    for (Chicken3D* c : chickens) {
        if (!c->is_alive() || !c->wild) continue;
        const float d = glm::distance(c->position, position);
        if (d < best) {
            best = d;
            bird = c;
            // At most one of beast and bird is set, which the choice of target below relies on.
            beast = nullptr;
        }
    }

    if (beast || bird) {
        const Vector3 prey_pos = bird ? bird->position : beast->position;
        if (best > BITE_DIST) {
            move_dir = flat_dir(position, prey_pos);
            speed = CHASE_SPEED;
        } else {
            move_dir = Vector3(0.0f);
            if (attack_cooldown <= 0.0) {
                attack_cooldown = BITE_COOLDOWN;
                // A chicken's death callback runs inside this call and may add a new chicken to
                // the container, so the prey is not touched again afterwards.
                if (bird) bird->take_hit(BITE_DAMAGE, position);
                else beast->take_hit(BITE_DAMAGE, position);
            }
        }
        // Prey in range comes before the player: while hunting, the dog neither heels nor jumps
        // back, however far the player goes.
        return;
    }

    float d = 0.0f;
    const Vector3 to_player = flat_dir(position, player_pos, &d);
    if (d > LOST_DIST) {
        // The distance is flat, so height alone never causes a jump. Clearing velocity drops any
        // fall speed gathered before it, and a zero heading keeps the dog from striding off in the
        // same step.
        position = heel_jump(player_pos);
        velocity = Vector3(0.0f);
        move_dir = Vector3(0.0f);
    } else if (d > HEEL_DIST) {
        move_dir = to_player;
        speed = FOLLOW_SPEED;
    } else {
        move_dir = Vector3(0.0f);
    }
}

void Dog3D::_bark_at_tigers(const std::vector<Animal3D*>& monsters) {
    if (bark_cooldown > 0.0) return;
    for (Animal3D* a : monsters) {
        if (!a->is_alive() || a->kind() != Animal3D::Kind::TIGER || glm::distance(a->position, position) > BARK_RANGE)
            continue;
        // Set only when a tiger is in range, so the first one to come near is barked at without
        // delay; several tigers together still give one bark per cooldown.
        bark_cooldown = BARK_COOLDOWN;
        if (dog_barked) dog_barked(position);
        return;
    }
}

// Now and then the nose finds something: a bone, berries or a tuber.
void Dog3D::_sniff(double delta) {
    find_timer -= delta;
    if (find_timer > 0.0) return;
    // Wound up again before the draw, so a search that finds nothing also costs the full wait.
    find_timer = Rng::global().randf_range(90.0, 150.0);
    const double r = Rng::global().randf();
    std::string found;
    // Shares of one draw: 12% bone, 53% berry or tuber (about 32% and 21%), and the remaining 35%
    // nothing.
    if (r < 0.12) found = "tulang";
    else if (r < 0.65) found = Rng::global().randf() < 0.6 ? "berry" : "tuber";
    if (!found.empty() && dog_found_item) dog_found_item(found);
}

void Dog3D::_apply_pose() {
    if (!pose) return;
    if (lying) {
        pose->rotation.x = 1.15f;
        pose->position.y = -0.28f;
        if (tail) tail->rotation.y = 0.0f;
    } else {
        pose->rotation.x = 0.0f;
        pose->position.y = 0.0f;
        // Driven by the clock, not by delta: one full wag takes about 524 ms, half a radian to
        // either side.
        if (tail) tail->rotation.y = float(std::sin(engine_clock::ticks_msec() * 0.012) * 0.5);
    }
}

void Dog3D::play_anim_state(const std::string& state) {
    // This is asked for every step; returning on an unchanged state keeps the running clip from
    // being started over.
    if (!anim_player || state == last_anim) return;
    if (anim_player->has_animation(state)) {
        anim_player->play(state, true);
    } else if (state == "Gallop" && anim_player->has_animation("Walk")) {
        anim_player->play("Walk", true);
    }
    // Remembers the state asked for, not the clip played, so a missing clip is looked up once per
    // change and not every step.
    last_anim = state;
}
