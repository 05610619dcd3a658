// The shark's circling and bite, and its look: the swimming model, or a grey shark built of simple shapes.
#include "game/creatures/shark.h"
#include "game/world/look_parts.h"
#include "engine/mesh/mesh.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

constexpr float HALF_PI = float(M_PI / 2.0);

// The circle's point at an angle, at swimming height.
Vector3 ring_point(Vector3 center, double radius, double angle, double y) {
    return Vector3(center.x + float(std::cos(angle) * radius), float(y), center.z + float(std::sin(angle) * radius));
}

// Moves a by the fraction w along the shorter arc to b.
double turn_toward(double a, double b, double w) {
    const double diff = std::remainder(b - a, 2.0 * M_PI);
    return a + diff * std::clamp(w, 0.0, 1.0);
}

MaterialPtr mat(const char* key, const char* hex, float roughness) {
    return MeshFactory3D::get_plain_material(std::string("shark_") + key, color_hex(hex), roughness);
}

// A thin swept fin in the YZ plane: root along z from 0 to root_len, tip at (0, height, sweep); a
// negative height hangs it downward.
MeshPtr fin_mesh(float root_len, float height, float sweep, float thickness) {
    MeshBuilder b;
    const float t = thickness * 0.5f;
    const Vector3 front(0.0f, 0.0f, 0.0f), back(0.0f, 0.0f, root_len), tip(0.0f, height, sweep);
    for (float side : {-1.0f, 1.0f}) {
        const uint32_t i = b.count();
        b.add_vertex(front + Vector3(side * t, 0.0f, 0.0f));
        b.add_vertex(back + Vector3(side * t, 0.0f, 0.0f));
        b.add_vertex(tip);
        if ((side > 0.0f) == (height > 0.0f)) b.add_triangle(i, i + 2, i + 1);
        else b.add_triangle(i, i + 1, i + 2);
    }
    return b.build(MeshBuilder::Normals::Flat);
}

}  // namespace

void Shark3D::setup(Vector3 center, double radius, double start_angle) {
    patrol_center = center;
    patrol_radius = radius;
    angle = start_angle;
    position = ring_point(center, radius, angle, SWIM_Y);
    // Swimming counter-clockwise seen from above: the heading is the circle's tangent.
    rotation.y = float(std::atan2(std::sin(angle), -std::cos(angle)));
    _build_look();
}

void Shark3D::step_shark(double delta, Vector3 player_pos, bool player_in_water) {
    attack_cooldown = std::max(0.0, attack_cooldown - delta);

    swim_phase += delta * 6.0;
    angle += (swim_speed / patrol_radius) * delta;
    const Vector3 target = ring_point(patrol_center, patrol_radius, angle, SWIM_Y);
    const Vector3 move = target - position;
    if (glm::length(move) > 0.05f) {
        position = target;
        rotation.y = float(turn_toward(rotation.y, std::atan2(-move.x, -move.z), 4.0 * delta));
    }
    if (tail) tail->rotation.y = float(std::sin(swim_phase) * 0.5);
    if (model) model->rotation.z = float(std::sin(swim_phase) * 0.08);

    if (!player_in_water || attack_cooldown > 0.0) return;
    if (glm::distance(position, player_pos) >= BITE_REACH) return;
    attack_cooldown = BITE_COOLDOWN;
    Vector3 push(-player_pos.x, 0.0f, -player_pos.z);
    const float len = glm::length(push);
    push = len < 0.1f ? Vector3(0.0f, 0.0f, -1.0f) : push / len;
    if (shark_attacked) shark_attacked(BITE_DAMAGE, push);
}

void Shark3D::_build_look() {
    std::unique_ptr<Node3D> loaded = MLoader::load_glb("animatedfish/Shark.glb");
    if (!loaded) return _build_procedural();
    loaded->scale = Vector3(0.126f);
    model = add_child(std::move(loaded));
    MLoader::play_anim(model, "Swim");
}

// Faces -z and swims with its back at the surface: the dorsal fin cuts the water, the rest shows
// through the waves. About 2.6 m from snout to tail.
void Shark3D::_build_procedural() {
    const MaterialPtr skin = mat("skin", "#64748b", 0.55f);
    const MaterialPtr belly = mat("belly", "#e2e8f0", 0.6f);
    const MaterialPtr dark = mat("eye", "#0f172a", 0.15f);
    const MaterialPtr gill = mat("gill", "#475569", 0.7f);

    Node3D* body = make_child<Node3D>("Body");
    body->position = Vector3(0.0f, 0.05f, 0.0f);
    // the torpedo: a stretched sphere, a flatter pale belly under it, the snout a cone ahead
    add_mesh_part(body, "Torso", mesh_sphere(0.5f, 1.0f, 20, 12), skin, Vector3(0.0f), Vector3(0.0f),
                  {0.62f, 0.5f, 1.45f});
    add_mesh_part(body, "Belly", mesh_sphere(0.5f, 1.0f, 18, 10), belly, {0.0f, -0.07f, -0.05f}, Vector3(0.0f),
                  {0.56f, 0.38f, 1.32f});
    add_mesh_part(body, "Snout", mesh_cylinder(0.0f, 0.22f, 0.55f, 14), skin, {0.0f, 0.0f, -0.88f},
                  {-HALF_PI, 0.0f, 0.0f}, {1.2f, 1.0f, 0.78f});
    add_mesh_part(body, "Jaw", mesh_cylinder(0.0f, 0.17f, 0.42f, 12), belly, {0.0f, -0.08f, -0.8f},
                  {-HALF_PI, 0.0f, 0.0f}, {1.1f, 1.0f, 0.55f});
    for (float side : {-1.0f, 1.0f}) {
        add_mesh_part(body, "Eye", mesh_sphere(0.045f, 0.09f, 8, 6), dark, {side * 0.19f, 0.06f, -0.7f});
        for (int g = 0; g < 3; g++)
            add_mesh_part(body, "Gill", mesh_box({0.02f, 0.16f, 0.025f}), gill,
                          {side * 0.235f, 0.0f, -0.5f + g * 0.07f}, {0.0f, 0.0f, side * 0.25f});
        // pectoral fins swept back and down
        add_mesh_part(body, "Pectoral", fin_mesh(0.34f, 0.5f, 0.42f, 0.035f), skin, {side * 0.22f, -0.12f, -0.3f},
                      {0.0f, 0.0f, -side * (HALF_PI + 0.55f)});
    }
    add_mesh_part(body, "Dorsal", fin_mesh(0.5f, 0.62f, 0.42f, 0.05f), skin, {0.0f, 0.22f, -0.22f});

    // the tail swings from its root behind the body
    tail = body->make_child<Node3D>("Tail");
    tail->position = Vector3(0.0f, 0.0f, 0.62f);
    add_mesh_part(tail, "Stalk", mesh_cylinder(0.07f, 0.17f, 0.62f, 12), skin, {0.0f, 0.02f, 0.3f},
                  {HALF_PI, 0.0f, 0.0f}, {0.8f, 1.0f, 1.0f});
    add_mesh_part(tail, "UpperLobe", fin_mesh(0.2f, 0.62f, 0.42f, 0.04f), skin, {0.0f, 0.04f, 0.55f},
                  {0.3f, 0.0f, 0.0f});
    add_mesh_part(tail, "LowerLobe", fin_mesh(0.18f, -0.36f, 0.26f, 0.04f), skin, {0.0f, 0.0f, 0.56f});
}
