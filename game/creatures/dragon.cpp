// The cave dragon's senses and behaviour: notice by sight and smell, hunt, bite, breathe fire, calm down.
#include "game/creatures/dragon.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/story/v2_story.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double DETECT_LIMIT = 40.0;  // beyond this it neither notices nor suspects
constexpr double SUSPICION_MULT = 1.4;  // "?" reaches this much further than detection
constexpr double CALM_AFTER = 4.0;
constexpr double WINDUP_SECONDS = 0.8;
constexpr double BITE_REACH = 2.6, BITE_COOLDOWN = 1.6;
constexpr double FIRE_MIN_RANGE = 3.0;
constexpr double CHASE_SPEED = 7.0, WANDER_SPEED = 1.2;
constexpr double TURN_RATE = 6.0;
constexpr double WINDUP_TURN_RATE = 10.0;
// It never leaves the back of the cave room.
constexpr float BOX_MIN_X = -13.0f, BOX_MAX_X = 13.0f, BOX_MIN_Z = -168.0f, BOX_MAX_Z = -142.0f;

}  // namespace

void Dragon3D::setup(const std::string& p_species, Vector3 pos, IslandTerrain* p_terrain) {
    Animal3D::setup(p_species, pos, p_terrain);
    max_hp = hp = V2Story::DRAGON_HP;
}

void Dragon3D::take_hit(double dmg, Vector3 from_pos) {
    Animal3D::take_hit(dmg, from_pos);
    if (is_alive()) alert_dragon();
}

void Dragon3D::alert_dragon() {
    if (alerted) return;
    alerted = true;
    if (dragon_alerted) dragon_alerted();
}

void Dragon3D::_animate(double delta) {
    _flap_phase += delta * 3.0;
    const float beat = float(std::sin(_flap_phase) * 0.3);
    if (left_wing) left_wing->rotation.z = -0.35f - beat;
    if (right_wing) right_wing->rotation.z = 0.35f + beat;
    // the jaw hangs open while the fire gathers in its throat
    if (jaw)
        jaw->rotation.x =
            breath_windup >= 0.0 ? -float(0.15 + std::min(1.0, breath_windup / WINDUP_SECONDS) * 0.35) : -0.05f;
}

void Dragon3D::step_dragon(double delta, Vector3 player_pos, bool player_in_cave, double hygiene, bool crouching,
                           const std::string& body_equip) {
    if (!is_alive()) return;

    // 1: timers and the wings
    attack_cooldown = std::max(0.0, attack_cooldown - delta);
    breath_cooldown = std::max(0.0, breath_cooldown - delta);
    ai_timer -= delta;
    _animate(delta);

    // 2-3: the senses
    const Vector3 to_player(player_pos.x - position.x, 0.0f, player_pos.z - position.z);
    const double d = std::sqrt(to_player.x * to_player.x + to_player.z * to_player.z);
    bool detected = false, suspicious = false;
    if (player_in_cave && d < DETECT_LIMIT) {
        const double sight = V2Story::DRAGON_SIGHT_BASE * V2Story::sight_mult(body_equip, crouching);
        const double smell =
            V2Story::smell_blocked(body_equip) ? 0.0 : V2Story::DRAGON_SMELL_BASE * V2Story::smell_mult(hygiene);
        const double cone_cos = std::cos(V2Story::DRAGON_SIGHT_CONE_DEG * 0.5 * M_PI / 180.0);
        const bool seen = d < sight && d > 0.1 && glm::dot(facing_dir, to_player / float(d)) > cone_cos;
        const bool smelled = smell > 0.0 && d < smell;
        detected = seen || smelled;
        suspicious = !detected && (d < sight * SUSPICION_MULT || (smell > 0.0 && d < smell * SUSPICION_MULT));
    }

    // 4: alert, or calm down after a while without the player
    if (detected) {
        alert_dragon();
        _calm_timer = 0.0;
    } else if (alerted) {
        _calm_timer += delta;
        if (_calm_timer > CALM_AFTER) {
            alerted = false;
            _calm_timer = 0.0;
        }
    }

    // 5
    if (detection_label) {
        if (alerted) {
            detection_label->text = "!";
            detection_label->color = color_hex("#ef4444");
        } else if (suspicious) {
            detection_label->text = "?";
            detection_label->color = color_hex("#facc15");
        } else {
            detection_label->text = "";
        }
    }

    // 6: a breath being prepared roots it; released, it always hits
    if (breath_windup >= 0.0) {
        breath_windup += delta;
        if (fire_cone) fire_cone->show();
        if (breath_windup >= WINDUP_SECONDS) {
            breath_windup = -1.0;
            if (fire_cone) fire_cone->hide();
            breath_cooldown = V2Story::DRAGON_FIRE_COOLDOWN;
            if (dragon_fire_breath) dragon_fire_breath(V2Story::DRAGON_FIRE_DMG);
        }
        // rooted, it still swings its head round so the fire plainly goes at the player
        if (d > 0.1) _turn_toward(to_player / float(d), WINDUP_TURN_RATE, delta);
        velocity.x = velocity.z = 0.0f;
        speed = 0.0;
        _straighten_legs();
        _apply_gravity_and_slide(delta, false, 0.0f);
        return;
    }

    // 7: hunt the player in the cave, else wander
    speed = WANDER_SPEED;
    if (alerted && player_in_cave) {
        if (d > BITE_REACH) {
            move_dir = to_player / float(d);
            speed = CHASE_SPEED;
        } else {
            move_dir = Vector3(0.0f);
            _strike(BITE_COOLDOWN, V2Story::DRAGON_MELEE_DMG);
        }
        if (d >= FIRE_MIN_RANGE && d <= V2Story::DRAGON_FIRE_RANGE && breath_cooldown <= 0.0) {
            breath_windup = 0.0;
            if (fire_cone) fire_cone->show();
        }
    } else {
        _wander(2.0, 5.0, 0.4);
    }

    // 8: move inside the box, the sight cone following the heading
    if (glm::length(move_dir) > 0.1f) {
        const Vector3 ahead = position + move_dir * float(speed * delta);
        if (ahead.x < BOX_MIN_X || ahead.x > BOX_MAX_X || ahead.z < BOX_MIN_Z || ahead.z > BOX_MAX_Z)
            move_dir = -move_dir;
        velocity.x = float(move_dir.x * speed);
        velocity.z = float(move_dir.z * speed);
        facing_dir = move_dir;
        _turn_toward(move_dir, TURN_RATE, delta);
        _swing_legs(delta);
    } else {
        velocity.x = velocity.z = 0.0f;
        const float yaw = visual ? visual->rotation.y : 0.0f;
        facing_dir = Vector3(-std::sin(yaw), 0.0f, -std::cos(yaw));
        _straighten_legs();
    }

    // 9
    _apply_gravity_and_slide(delta, false, 0.0f);
}
