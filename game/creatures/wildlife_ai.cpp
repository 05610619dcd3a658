// How creatures choose where to go each tick: grazers bolt, hunters stalk the night, monsters guard the cave.
#include "engine/base/rng.h"
#include "game/creatures/animal.h"
#include "game/world/island_terrain.h"
#include "game/world/world_box.h"
#include <algorithm>
#include <cmath>

namespace {

// Decides where a creature heads, how fast, and whether it strikes, then moves it. step_wildlife
// leaves dragons and the dead alone, hands cave monsters to _step_cave_monster and picks a branch
// by kind for the rest. Both routes settle move_dir and speed first, turn them into velocity next,
// and finish in _apply_gravity_and_slide. The attack and wander timers are counted down before the
// branches read them. move_dir lasts from step to step, so a wander choice holds until its timer
// runs out or another branch overrides it.
constexpr double GRAVITY = 24.0;
// The cave room that monsters never walk out of.
constexpr float ROOM_MIN_X = -14.0f, ROOM_MAX_X = 14.0f, ROOM_MIN_Z = -169.0f, ROOM_MAX_Z = -141.0f;

struct Flat {
    Vector3 dir;  // unit, or zero when the points (nearly) meet
    float dist;
};

// From a to b, ignoring height.
Flat flat_to(Vector3 a, Vector3 b) {
    const Vector3 d(b.x - a.x, 0.0f, b.z - a.z);
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    return {len > 1e-6f ? d / len : Vector3(0.0f), len};
}

// Flat away from a point; forward (-z) when standing on it.
Vector3 away_from(Vector3 self, Vector3 from) {
    // The points go in reversed, so the direction leads from the threat to the creature.
    const Flat f = flat_to(from, self);
    return f.dist > 0.1f ? f.dir : Vector3(0.0f, 0.0f, -1.0f);
}

Vector3 random_dir() {
    const double a = Rng::global().randf_range(0.0, 2.0 * M_PI);
    return Vector3(float(std::sin(a)), 0.0f, float(std::cos(a)));
}

struct CaveMonsterInfo {
    Animal3D::Kind kind;
    double speed, damage;
};
const CaveMonsterInfo CAVE_MONSTERS[] = {
    {Animal3D::Kind::SKELETON, 3.2, 8.0},
    {Animal3D::Kind::BAT, 4.5, 5.0},
    {Animal3D::Kind::SPIDER, 3.8, 7.0},
    {Animal3D::Kind::SLIME, 2.6, 6.0},
};

// A kind without a row gets the first one, the skeleton's speed of 3.2 and damage of 8.
const CaveMonsterInfo& cave_monster_info(Animal3D::Kind kind) {
    for (const CaveMonsterInfo& m : CAVE_MONSTERS)
        if (kind == m.kind) return m;
    return CAVE_MONSTERS[0];
}

}  // namespace

// Closes the share rate * delta of the remaining angle, capped at all of it: rate 10 over 0.02 s
// closes a fifth. A zero heading has no angle, so the yaw is left as it was.
void Animal3D::_turn_toward(Vector3 dir, double rate, double delta) {
    if (!visual || (dir.x == 0.0f && dir.z == 0.0f)) return;
    visual->rotation.y = turn_.step(dir, visual->rotation.y, std::min(1.0, rate * delta));
}

// Does nothing while the cooldown runs, so callers may call it on every step in reach. The flag
// passed on is always false here.
void Animal3D::_strike(double cooldown, double damage) {
    if (attack_cooldown > 0.0) return;
    attack_cooldown = cooldown;
    if (predator_attacked) predator_attacked(damage, false);
}

// A wander decision when the timer has run out: stand with the given chance, else a new direction.
void Animal3D::_wander(double lo, double hi, double stand_chance) {
    if (ai_timer > 0.0) return;
    ai_timer = Rng::global().randf_range(lo, hi);
    move_dir = Rng::global().randf() < stand_chance ? Vector3(0.0f) : random_dir();
}

void Animal3D::_swing_legs(double delta) {
    // The phase advances with speed, so the legs keep time with the pace: at 7.2 it gains 18
    // radians a second.
    walk_phase += delta * speed * 2.5;
    const float swing = float(std::sin(walk_phase) * 0.48);
    for (size_t i = 0; i < legs.size(); i++) legs[i]->rotation.x = (i % 2 == 0) ? swing : -swing;
    if (tail_mesh) tail_mesh->rotation.y = float(std::sin(walk_phase * 1.5) * 0.25);
}

void Animal3D::_straighten_legs() {
    for (Node3D* leg : legs) leg->rotation.x = 0.0f;
}

void Animal3D::step_wildlife(double delta, Vector3 player_pos, bool is_night,
                             const std::vector<Vector3>& campfire_positions, double smell_mult) {
    const Kind k = kind();
    if (k == Kind::DRAGON || !is_alive()) return;
    if (is_cave_monster(k)) return _step_cave_monster(delta, player_pos);

    attack_cooldown = std::max(0.0, attack_cooldown - delta);
    attack_anim_timer = std::max(0.0, attack_anim_timer - delta);
    ai_timer -= delta;
    // Set afresh each step, so prey that has stopped fleeing wanders at 2.2 instead of keeping its
    // 7.2.
    speed = 2.2;

    const Flat to_player = flat_to(position, player_pos);
    if (is_tamed) {
        if (to_player.dist > 22.0f) {
            // The offset is about 2.55 away on the flat, just inside the 2.6 at which a tame
            // creature stands, so it does not set off again while the player stays put.
            position = player_pos + Vector3(1.8f, 0.5f, 1.8f);
            move_dir = Vector3(0.0f);
        } else if (to_player.dist > 2.6f) {
            move_dir = to_player.dir;
            speed = 6.2;
        } else {
            move_dir = Vector3(0.0f);
        }
    } else if (is_hunter(k)) {
        const Vector3* fire = nullptr;
        for (const Vector3& f : campfire_positions) {
            // The first fire in range is taken, not the nearest, and height counts here, unlike in
            // flat_to.
            if (glm::distance(position, f) <= 6.2f) {
                fire = &f;
                break;
            }
        }
        // Fire comes before the chase, so a hunter near one runs from it and does not strike, even
        // with the player in reach.
        if (fire) {
            move_dir = away_from(position, *fire);
            // Beyond the cave line a hunter gives chase by day as well.
            speed = 6.5;
        } else if ((is_night || position.z < IslandTerrain::CAVE_Z) && to_player.dist <= 28.0f) {
            if (to_player.dist > 1.75f) {
                move_dir = to_player.dir;
                speed = 6.4;
            } else {
                move_dir = Vector3(0.0f);
                _turn_toward(to_player.dir, 12.0, delta);
                _strike(1.4, k == Kind::TIGER ? 16.0 : 10.0);
            }
        } else {
            speed = 3.2;
            // Unlike _wander, this never picks standing still. A hunter left with a zero heading
            // by a strike waits here until the timer runs out.
            if (ai_timer <= 0.0) {
                ai_timer = Rng::global().randf_range(1.5, 3.5);
                move_dir = random_dir();
            }
        }
    } else if (k == Kind::SNAKE) {
        speed = 1.2;
        if (to_player.dist <= 2.5f) {
            move_dir = Vector3(0.0f);
            _turn_toward(to_player.dir, 12.0, delta);
            // Tested here as well as in _strike, because the poison and the attack animation must
            // come only with a bite. Asking after _strike would be too late, as the cooldown is
            // then already 2.
            if (attack_cooldown <= 0.0) {
                _strike(2.0, 6.0);
                if (poisoned) poisoned(30.0, 0.5);
                attack_anim_timer = 0.8;
            }
        } else {
            _wander(2.0, 5.0, 0.6);
        }
    } else if (k == Kind::WASP || k == Kind::PIRATE_SKELETON) {
        const bool pirate = k == Kind::PIRATE_SKELETON;
        if (to_player.dist <= (pirate ? 30.0f : 6.0f)) {
            if (to_player.dist > 1.6f) {
                move_dir = to_player.dir;
                speed = pirate ? 3.6 : 4.0;
            } else {
                move_dir = Vector3(0.0f);
                _turn_toward(to_player.dir, 12.0, delta);
                _strike(1.5, pirate ? 8.0 : 4.0);
            }
        } else {
            speed = 2.0;
            _wander(1.5, 4.0, 0.35);
        }
    } else {
        // prey: deer, boar, fox, frog, rat and any species we do not know
        if (flee_timer > 0.0) {
            // The heading is not chosen again during a flight: prey runs the way it first bolted,
            // unless water turns it, and looks at the distance again once the 2.5 seconds are
            // over.
            flee_timer -= delta;
            speed = 7.2;
        } else if (to_player.dist <= 5.0 * smell_mult) {
            // smell_mult scales the alarm distance: at 0.5 prey bolts at 2.5 units instead of 5.
            flee_timer = 2.5;
            move_dir = away_from(position, player_pos);
            speed = 7.2;
        } else {
            _wander(1.5, 4.5, 0.35);
        }
    }

    // Has to follow the branches, which only choose move_dir and speed, and precede the slide,
    // which uses the velocity set from them.
    _move_along_heading(delta);
    if (k == Kind::WASP) {
        // a wasp buzzes whether it flies or hangs in the air
        walk_phase += delta * 40.0;
        const float beat = float(std::sin(walk_phase) * 0.6);
        for (size_t i = 0; i < wings.size(); i++) wings[i]->rotation.z = (i % 2 == 0) ? beat : -beat;
    }

    if (anim_player) {
        if (k == Kind::WASP) play_anim_state("Flying");
        else if (attack_anim_timer > 0.0) play_anim_state("Attack");
        else if (glm::length(move_dir) > 0.1f) play_anim_state(species_info(k).move_anim);
        else play_anim_state("Idle");
    }
    _apply_gravity_and_slide(delta, k == Kind::WASP, 1.2f);
}

void Animal3D::_move_along_heading(double delta) {
    if (glm::length(move_dir) <= 0.1f) {
        velocity.x = velocity.z = 0.0f;
        _straighten_legs();
        return;
    }
    // A tame creature skips both water checks, so it can follow the player through water. Others
    // head for the world's origin when in water, and turn round when their next step would enter
    // it. The changed heading is kept in move_dir, so a wanderer goes on that way afterwards.
    if (!is_tamed) {
        if (IslandTerrain::is_water(position.x, position.z)) {
            const Flat home = flat_to(position, Vector3(0.0f));
            if (home.dist > 0.1f) move_dir = home.dir;
        } else {
            const Vector3 ahead = position + move_dir * float(speed * delta);
            if (IslandTerrain::is_water(ahead.x, ahead.z)) move_dir = -move_dir;
        }
    }
    velocity.x = float(move_dir.x * speed);
    velocity.z = float(move_dir.z * speed);
    _turn_toward(move_dir, 10.0, delta);
    _swing_legs(delta);
}

void Animal3D::_apply_gravity_and_slide(double delta, bool hover, float hover_y) {
    if (hover) {
        // Eases toward the hover height by a share of the gap, a fifth of it over 0.05 s, so a
        // hovering creature needs no gravity.
        position.y += float((hover_y - position.y) * delta * 4.0);
        velocity.y = 0.0f;
    } else if (!is_on_floor()) {
        velocity.y -= float(GRAVITY * delta);
    } else {
        velocity.y = 0.0f;
        // standing on the ground: nothing to slide, and sliding is most of a creature's cost
        if (velocity.x == 0.0f && velocity.z == 0.0f) return;
    }
    // Must be read before the slide, since keep_on_ground is given the place the creature came
    // from.
    const Vector3 before = position;
    move_and_slide(float(delta));
    world_box::keep_on_ground(*this, before);
}

void Animal3D::_step_cave_monster(double delta, Vector3 player_pos) {
    const CaveMonsterInfo& info = cave_monster_info(kind());
    attack_cooldown = std::max(0.0, attack_cooldown - delta);
    ai_timer -= delta;
    speed = 0.0;

    const Flat to_player = flat_to(position, player_pos);
    // Both conditions must hold: a player on the outer side of the cave line draws no monster,
    // however near.
    if (player_pos.z < IslandTerrain::CAVE_Z && to_player.dist <= 16.0f) {
        if (to_player.dist > 1.6f) {
            move_dir = to_player.dir;
            speed = info.speed;
        } else {
            move_dir = Vector3(0.0f);
            _turn_toward(to_player.dir, 12.0, delta);
            _strike(1.5, info.damage);
        }
    } else {
        _wander(1.5, 4.0, 0.35);
    }

    const bool bat = kind() == Kind::BAT;
    if (bat) {
        walk_phase += delta * 10.0;
        // The roll swings between -0.25 and 0.85, so the beat is centred on raised wings rather
        // than level ones.
        const float roll = float(0.3 + std::sin(walk_phase) * 0.55);
        for (size_t i = 0; i < wings.size(); i++) wings[i]->rotation.z = (i % 2 == 0) ? roll : -roll;
    } else if (kind() == Kind::SLIME && visual) {
        walk_phase += delta * speed * 2.0;
        // The absolute value makes hops between 0 and 0.15 that never dip below the start. Only
        // the visual rises; the body's own position is untouched.
        visual->position.y = float(std::fabs(std::sin(walk_phase)) * 0.15);
    }

    if (glm::length(move_dir) > 0.1f) {
        // Tests the place one step ahead. At x 13.99, speed 3.2 and 0.02 s the next x is about
        // 14.05, past the room's edge, so the whole heading is reversed. In a chase the following
        // step aims at the player again.
        const Vector3 ahead = position + move_dir * float(speed * delta);
        if (ahead.x < ROOM_MIN_X || ahead.x > ROOM_MAX_X || ahead.z < ROOM_MIN_Z || ahead.z > ROOM_MAX_Z)
            move_dir = -move_dir;
        velocity.x = float(move_dir.x * speed);
        velocity.z = float(move_dir.z * speed);
        _turn_toward(move_dir, 10.0, delta);
        _swing_legs(delta);
        play_anim_state("Walk");
    } else {
        velocity.x = velocity.z = 0.0f;
        _straighten_legs();
        play_anim_state("Idle");
    }
    _apply_gravity_and_slide(delta, bat, 1.6f);
}
