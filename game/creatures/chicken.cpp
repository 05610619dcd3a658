// The chicken's tick (fleeing, pecking, wandering or heading home), its hits, and its small feathered look.
#include "game/creatures/chicken.h"
#include "game/creatures/creature_death.h"
#include "game/world/look_parts.h"
#include "engine/base/rng.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/world/mesh_factory.h"
#include <cmath>

namespace {

// Drives a chicken from setup through its ticks to its death. Each tick counts the timers down,
// chooses a speed and perhaps a new heading, then either stands and pecks or walks, and finally
// falls and slides. The wild flag divides the behaviour: wild chickens flee and can be hurt, the
// others ignore hits and drift back to where they were set down. Hits reach the tick only through
// flee_timer and move_dir, and the look built in setup supplies the head and legs that are
// animated.
constexpr double WALK_SPEED = 1.6;
constexpr double FLEE_SPEED = 6.5;
constexpr float SCARE_DIST = 2.5f;
constexpr float HOME_LEASH = 3.0f;

double uniform(double lo, double hi) { return Rng::global().randf_range(lo, hi); }

MaterialPtr mat(const char* key, const char* hex, float roughness = 0.85f) {
    return MeshFactory3D::get_plain_material(std::string("chicken_") + key, color_hex(hex), roughness);
}

// Flat away from a point; forward (-z) when standing on it.
Vector3 away_from(Vector3 self, Vector3 from) {
    // The direction runs from the given point to the chicken. Within 0.1 it would be unreliable or
    // zero, so a fixed heading makes sure a frightened chicken still runs somewhere.
    float dist = 0.0f;
    const Vector3 dir = Critter3D::flat_dir(from, self, &dist);
    return dist > 0.1f ? dir : Vector3(0.0f, 0.0f, -1.0f);
}

}  // namespace

void Chicken3D::setup(Vector3 pos, IslandTerrain* p_terrain, bool p_wild) {
    position = pos;
    terrain = p_terrain;
    wild = p_wild;
    // The starting place becomes the centre of the leash, so a chicken must be set up where it is
    // meant to live.
    home_pos = pos;
    radius = 0.22f;
    height = 0.55f;
    shape_offset = Vector3(0.0f, 0.3f, 0.0f);
    _build_look();
}

void Chicken3D::step_chicken(double delta, Vector3 player_pos) {
    if (!is_alive()) return;
    // The timers also run during a flight, so ai_timer has often expired by its end and a new
    // choice follows at once.
    ai_timer -= delta;
    peck_timer -= delta;
    speed = WALK_SPEED;
    float pd = 0.0f;
    flat_dir(position, player_pos, &pd);

    // A running flight is tested first, so the heading stays fixed until the time is up. Only then
    // is the player's distance looked at again, and a player still within 2.5 starts another 2
    // seconds with a fresh heading.
    if (wild && flee_timer > 0.0) {
        flee_timer -= delta;
        speed = FLEE_SPEED;
    } else if (wild && pd < SCARE_DIST) {
        flee_timer = 2.0;
        move_dir = away_from(position, player_pos);
        speed = FLEE_SPEED;
    } else if (ai_timer <= 0.0) {
        // Three in ten choices are a peck. Of the rest, a tame chicken more than 3 from home walks
        // back; otherwise 0.7 * 0.7 = 49% overall walk a random way and 21% stand idle.
        ai_timer = uniform(1.5, 4.0);
        float from_home = 0.0f;
        const Vector3 home_dir = flat_dir(position, home_pos, &from_home);
        if (Rng::global().randf() < 0.3) {
            move_dir = Vector3(0.0f);
            peck_timer = uniform(0.8, 1.6);
        } else if (!wild && from_home > HOME_LEASH) {
            move_dir = home_dir;
        } else {
            move_dir = Rng::global().randf() < 0.7 ? random_dir() : Vector3(0.0f);
        }
    }

    const bool pecking = peck_timer > 0.0;
    // The absolute sine makes a dip every half wave: at 14 per second that is about 4.5 pecks a
    // second, each 0.16 deep and never above the resting height. Without a peck the head returns
    // to HEAD_Y directly.
    if (pecking) peck_phase += delta * 14.0;
    if (head) head->position.y = pecking ? float(HEAD_Y - std::fabs(std::sin(peck_phase)) * 0.16) : HEAD_Y;

    // a peck stops the feet but keeps the heading for afterwards
    if (pecking) _stand();
    else _move_along_heading(delta, 3.0, 0.7);
    // Runs in both cases, so a standing or pecking chicken still falls when nothing holds it up.
    _fall_and_slide(delta);
}

void Chicken3D::take_hit(double dmg, Vector3 from_pos) {
    // Tame chickens take no damage at all, and a dead one cannot be killed twice.
    if (!wild || !is_alive()) return;
    hp -= dmg;
    flee_timer = 3.0;
    move_dir = away_from(position, from_pos);
    // Kept last, so nothing here touches the chicken once its death has been handed on.
    if (hp <= 0.0) leave_world_killed(this, chicken_killed);
}

// Faces -z like every creature: round body, head with comb and beak on a short neck, tail and wings.
void Chicken3D::_build_look() {
    visual = make_child<Node3D>("Visual");
    // One draw decides both feathers and tail, so the colours match. The keys differ by colour,
    // keeping white and brown materials apart.
    const bool white = Rng::global().randf() < 0.5;
    MaterialPtr feathers = white ? mat("white", "#f8fafc") : mat("brown", "#b45309");
    MaterialPtr tail_m = white ? mat("white_tail", "#e2e8f0") : mat("brown_tail", "#78350f");
    MaterialPtr comb = mat("comb", "#dc2626", 0.6f);
    MaterialPtr orange = mat("beak", "#f97316", 0.6f);
    MaterialPtr eye = mat("eye", "#0c0a09", 0.2f);

    add_mesh_part(visual, "Body", mesh_sphere(0.2f, 0.4f, 14, 8), feathers, {0.0f, 0.4f, 0.02f}, Vector3(0.0f),
                  {0.95f, 0.85f, 1.2f});
    add_mesh_part(visual, "Breast", mesh_sphere(0.13f, 0.26f, 10, 6), feathers, {0.0f, 0.44f, -0.14f});

    head = visual->make_child<Node3D>("Head");
    // The tick overwrites this height from the same HEAD_Y. Neck, comb, beak and eyes are children
    // of the head, so they dip with it.
    head->position = Vector3(0.0f, HEAD_Y, -0.16f);
    add_mesh_part(head, "Neck", mesh_cylinder(0.06f, 0.08f, 0.2f, 8), feathers, {0.0f, -0.1f, 0.03f},
                  {0.25f, 0.0f, 0.0f});
    add_mesh_part(head, "Skull", mesh_sphere(0.085f, 0.17f, 10, 6), feathers, Vector3(0.0f));
    add_mesh_part(head, "Comb", mesh_box({0.025f, 0.07f, 0.12f}), comb, {0.0f, 0.09f, 0.0f});
    add_mesh_part(head, "Wattle", mesh_sphere(0.025f, 0.06f, 6, 4), comb, {0.0f, -0.07f, -0.07f});
    add_mesh_part(head, "Beak", mesh_cylinder(0.0f, 0.03f, 0.09f, 6), orange, {0.0f, -0.01f, -0.11f},
                  {-float(M_PI / 2.0), 0.0f, 0.0f});
    for (float side : {-1.0f, 1.0f})
        add_mesh_part(head, "Eye", mesh_sphere(0.016f, 0.032f, 6, 4), eye, {side * 0.06f, 0.02f, -0.05f});

    Node3D* tail = visual->make_child<Node3D>("Tail");
    tail->position = Vector3(0.0f, 0.5f, 0.22f);
    // The index minus one gives -1, 0 and 1, which fans the feathers out to both sides of an
    // upright middle one.
    for (int i = 0; i < 3; i++)
        add_mesh_part(tail, "Feather", mesh_box({0.04f, 0.2f, 0.08f}), tail_m, {float(i - 1) * 0.04f, 0.08f, 0.02f},
                      {-0.5f, 0.0f, float(i - 1) * 0.35f});
    for (float side : {-1.0f, 1.0f})
        add_mesh_part(visual, "Wing", mesh_sphere(0.1f, 0.2f, 8, 5), tail_m, {side * 0.18f, 0.42f, 0.04f},
                      {0.2f, 0.0f, side * 0.2f}, {0.35f, 0.7f, 1.0f});

    // legs hang from hip pivots so they swing about the hip
    for (float side : {-1.0f, 1.0f}) {
        Node3D* hip = visual->make_child<Node3D>("Leg");
        // The hip at 0.24 less the shin of 0.22 leaves the foot's middle at 0.02, just above the
        // ground.
        hip->position = Vector3(side * 0.07f, 0.24f, 0.03f);
        add_mesh_part(hip, "Shin", mesh_cylinder(0.015f, 0.018f, 0.22f, 5), orange, {0.0f, -0.11f, 0.0f});
        add_mesh_part(hip, "Foot", mesh_box({0.07f, 0.015f, 0.09f}), orange, {0.0f, -0.22f, -0.02f});
        legs.push_back(hip);
    }
}
