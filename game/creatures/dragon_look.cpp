// The cave dragon's look, built from shapes: a scaled serpentine body, horned head, bat wings, fire cone.
#include "game/creatures/dragon.h"
#include "game/world/look_parts.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/world/mesh_factory.h"
#include <cmath>
#include <vector>

namespace {

constexpr float HALF_PI = float(M_PI / 2.0);

MaterialPtr plain(const char* key, const char* hex, float roughness = 0.7f) {
    return MeshFactory3D::get_plain_material(std::string("dragon_") + key, color_hex(hex), roughness);
}

MaterialPtr glow(const char* key, const char* hex, float energy) {
    const glm::vec4 c = color_hex(hex);
    return MeshFactory3D::get_plain_material(std::string("dragon_glow_") + key, c, 0.3f, c, energy);
}

// A tapered cylinder from a to b (radius ra at a, rb at b): horns, claws, wing bones, spikes.
MeshInstance3D* bone(Node3D* parent, const char* name, Vector3 a, Vector3 b, float ra, float rb, MaterialPtr m) {
    const Vector3 d = b - a;
    const float len = glm::length(d);
    const Vector3 u = d / len;
    // yaw then pitch carry the cylinder's +y axis onto u
    const float pitch = std::acos(std::clamp(u.y, -1.0f, 1.0f));
    const float yaw = std::atan2(u.x, u.z);
    return add_mesh_part(parent, name, mesh_cylinder(rb, ra, len, 8), std::move(m), (a + b) * 0.5f, {pitch, yaw, 0.0f});
}

struct SpinePoint {
    Vector3 at;
    float radius;
};

// Catmull-Rom through the points, `sub` samples per span, radii blended linearly.
std::vector<SpinePoint> smooth(const std::vector<SpinePoint>& pts, int sub) {
    std::vector<SpinePoint> out;
    const int n = int(pts.size());
    for (int i = 0; i + 1 < n; i++) {
        const Vector3 p0 = pts[size_t(std::max(0, i - 1))].at, p1 = pts[size_t(i)].at;
        const Vector3 p2 = pts[size_t(i + 1)].at, p3 = pts[size_t(std::min(n - 1, i + 2))].at;
        for (int s = 0; s < sub; s++) {
            const float t = float(s) / float(sub), t2 = t * t, t3 = t2 * t;
            const Vector3 p = 0.5f *
                ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
            out.push_back({p, pts[size_t(i)].radius + (pts[size_t(i + 1)].radius - pts[size_t(i)].radius) * t});
        }
    }
    out.push_back(pts.back());
    return out;
}

// A closed tube along a spine, slightly wider than tall, green above and amber below.
MeshPtr scaled_tube(const std::vector<SpinePoint>& spine, bool cap_end) {
    const int SEG = 14;
    const glm::vec4 back = color_hex("#166534"), belly = color_hex("#d97706"), ridge = color_hex("#14532d");
    MeshBuilder mb;
    const int rings = int(spine.size());
    for (int i = 0; i < rings; i++) {
        const Vector3 prev = spine[size_t(std::max(0, i - 1))].at, next = spine[size_t(std::min(rings - 1, i + 1))].at;
        const Vector3 t = glm::normalize(next - prev);
        Vector3 side = glm::cross(t, Vector3(0.0f, 1.0f, 0.0f));
        side = glm::length(side) < 1e-4f ? Vector3(1.0f, 0.0f, 0.0f) : glm::normalize(side);
        const Vector3 up = glm::cross(side, t);
        const float r = spine[size_t(i)].radius;
        for (int k = 0; k <= SEG; k++) {
            const float a = float(k) / float(SEG) * 2.0f * float(M_PI);
            const float c = std::cos(a), s = std::sin(a);
            const Vector3 n = glm::normalize(side * c + up * s);
            const Vector3 p = spine[size_t(i)].at + side * (c * r * 1.12f) + up * (s * r * 0.95f);
            // the belly plates fade in below the flanks; the spine line is a shade darker
            const float below = std::clamp((-s - 0.25f) / 0.45f, 0.0f, 1.0f);
            const float top = std::clamp((s - 0.8f) / 0.2f, 0.0f, 1.0f);
            const glm::vec4 col = glm::mix(glm::mix(back, ridge, top), belly, below);
            mb.add_vertex(p, n, {float(k) / float(SEG) * 2.0f, float(i) * 0.35f}, col);
        }
    }
    for (int i = 0; i + 1 < rings; i++)
        for (int k = 0; k < SEG; k++) {
            const uint32_t a = uint32_t(i * (SEG + 1) + k), b = a + 1, c = a + SEG + 1, d = c + 1;
            mb.add_quad(a, c, d, b);
        }
    if (cap_end) {
        const Vector3 end = spine.back().at;
        const uint32_t centre = mb.count();
        mb.add_vertex(end, glm::normalize(end - spine[spine.size() - 2].at), {0.5f, 0.5f}, back);
        const uint32_t base = uint32_t((rings - 1) * (SEG + 1));
        for (int k = 0; k < SEG; k++) mb.add_triangle(base + uint32_t(k), centre, base + uint32_t(k) + 1);
    }
    return mb.build(MeshBuilder::Normals::Keep);
}

// One wing's membrane and bones, spread along +x (mirror = -1 spreads along -x).
void build_wing(Node3D* wing, float mirror) {
    auto m = [mirror](float x, float y, float z) { return Vector3(x * mirror, y, z); };
    const Vector3 S = m(0.0f, 0.0f, 0.0f), E = m(1.5f, 0.75f, 0.15f), W = m(2.9f, 1.1f, 0.5f);
    const Vector3 F[4] = {m(4.5f, 0.45f, 0.9f), m(4.1f, -0.2f, 1.9f), m(3.3f, -0.6f, 2.6f), m(2.1f, -0.7f, 2.8f)};
    const Vector3 R = m(0.2f, -0.4f, 2.1f);

    // the membrane: a fan from the wrist over the fingers, its trailing edge scalloped between them
    std::vector<Vector3> rim;
    for (int i = 0; i < 4; i++) {
        rim.push_back(F[i]);
        const Vector3 next = i < 3 ? F[i + 1] : R;
        rim.push_back(glm::mix((F[i] + next) * 0.5f, W, 0.22f));
    }
    rim.push_back(R);
    const glm::vec4 inner = color_hex("#7f1d1d"), outer = color_hex("#b91c1c");
    MeshBuilder mb;
    auto tri = [&](Vector3 a, Vector3 b, Vector3 c) {
        const uint32_t i = mb.count();
        for (Vector3 p : {a, b, c}) {
            const float reach = std::clamp(glm::length(p) / 4.5f, 0.0f, 1.0f);
            mb.add_vertex(p, Vector3(0.0f), {p.x, p.z}, glm::mix(inner, outer, reach * reach));
        }
        if (mirror > 0.0f) mb.add_triangle(i, i + 1, i + 2);
        else mb.add_triangle(i, i + 2, i + 1);
    };
    tri(S, W, E);
    tri(S, R, W);
    for (size_t i = 0; i + 1 < rim.size(); i++) tri(W, rim[i + 1], rim[i]);
    MaterialPtr membrane = MeshFactory3D::get_plain_material("dragon_wing_membrane", glm::vec4(1.0f), 0.65f);
    membrane->vertex_color_albedo = true;
    membrane->double_sided = true;
    add_mesh_part(wing, "Membrane", mb.build(MeshBuilder::Normals::Flat), membrane, Vector3(0.0f));

    MaterialPtr bone_mat = plain("wing_bone", "#450a0a", 0.6f);
    bone(wing, "ArmBone", S, E, 0.11f, 0.08f, bone_mat);
    bone(wing, "ArmBone", E, W, 0.08f, 0.06f, bone_mat);
    add_mesh_part(wing, "Knuckle", mesh_sphere(0.09f, 0.18f, 8, 5), bone_mat, W);
    for (const Vector3& f : F) bone(wing, "Finger", W, f, 0.055f, 0.015f, bone_mat);
    bone(wing, "WristClaw", W, W + m(0.15f, 0.45f, -0.25f), 0.05f, 0.0f, plain("claw", "#e7e5e4", 0.4f));
}

// The hide, scales, belly, ivory and eyes every part shares.
struct DragonPalette {
    MaterialPtr hide_mat, scale_dark, scale_green, belly, ivory, eye;
};

DragonPalette dragon_palette() {
    DragonPalette P;
    P.hide_mat = MeshFactory3D::get_pbr_material("dragon_hide", glm::vec4(1.0f), 0.55f, 0.15f, "noise", 5.0f);
    P.hide_mat->vertex_color_albedo = true;
    P.scale_dark = plain("scale_dark", "#14532d", 0.6f);
    P.scale_green = plain("scale_green", "#166534", 0.55f);
    P.belly = plain("belly", "#d97706", 0.6f);
    P.ivory = plain("claw", "#e7e5e4", 0.4f);
    P.eye = glow("eye", "#ef4444", 5.0f);
    return P;
}

// The body and neck, the swaying tail (returned: its pivot) and the spikes along both.
Node3D* build_body_and_tail(Node3D* figure, const DragonPalette& P) {
    // body and neck: one sinuous tube from the hips to the back of the head
    const std::vector<SpinePoint> body_spine = smooth(
        {
            {{0.0f, 1.55f, 1.6f}, 0.55f},
            {{0.0f, 1.7f, 0.9f}, 0.8f},
            {{0.0f, 1.78f, 0.0f}, 0.9f},
            {{0.0f, 1.8f, -0.9f}, 0.82f},
            {{0.0f, 2.05f, -1.65f}, 0.52f},
            {{0.0f, 2.5f, -2.25f}, 0.38f},
            {{0.0f, 2.85f, -2.7f}, 0.32f},
        },
        4);
    add_mesh_part(figure, "Body", scaled_tube(body_spine, false), P.hide_mat, Vector3(0.0f));
    add_mesh_part(figure, "HipCap", mesh_sphere(0.58f, 1.1f, 14, 8), P.scale_green, {0.0f, 1.55f, 1.55f});

    // the tail sways from its root
    Node3D* tail_mesh = add_pivot(figure, "Tail", {0.0f, 1.55f, 1.5f});
    const std::vector<SpinePoint> tail_spine = smooth(
        {
            {{0.0f, 0.0f, 0.0f}, 0.56f},
            {{0.0f, -0.2f, 1.0f}, 0.42f},
            {{0.25f, -0.55f, 1.9f}, 0.3f},
            {{0.7f, -0.9f, 2.7f}, 0.2f},
            {{1.3f, -1.1f, 3.3f}, 0.12f},
            {{2.0f, -1.15f, 3.7f}, 0.05f},
        },
        4);
    add_mesh_part(tail_mesh, "TailBody", scaled_tube(tail_spine, true), P.hide_mat, Vector3(0.0f));
    add_mesh_part(tail_mesh, "TailSpade", mesh_prism({0.7f, 0.06f, 0.6f}), P.scale_dark, {2.2f, -1.15f, 3.85f},
                  {0.0f, -0.9f, 0.0f});

    // P.ivory spikes down the back and the tail, tallest over the shoulders
    for (size_t i = 2; i + 2 < body_spine.size(); i += 2) {
        const SpinePoint& sp = body_spine[i];
        const float h = 0.2f + sp.radius * 0.45f;
        const Vector3 base = sp.at + Vector3(0.0f, sp.radius * 0.9f, 0.0f);
        bone(figure, "Spike", base, base + Vector3(0.0f, h, h * 0.45f), 0.09f + sp.radius * 0.05f, 0.0f, P.ivory);
    }
    for (size_t i = 1; i + 3 < tail_spine.size(); i += 2) {
        const SpinePoint& sp = tail_spine[i];
        const float h = 0.08f + sp.radius * 0.5f;
        const Vector3 base = sp.at + Vector3(0.0f, sp.radius * 0.9f, 0.0f);
        bone(tail_mesh, "Spike", base, base + Vector3(0.0f, h, h * 0.5f), 0.05f + sp.radius * 0.08f, 0.0f, P.ivory);
    }

    return tail_mesh;
}

// Four clawed legs, the hind ones heavier; returns their hip pivots.
std::vector<Node3D*> build_legs(Node3D* figure, const DragonPalette& P) {
    std::vector<Node3D*> legs;
    struct LegSpec {
        Vector3 hip;
        float thigh;
        float knee_z;
    };
    const LegSpec LEGS[] = {
        {{-0.78f, 1.45f, -0.95f}, 0.26f, -0.12f},
        {{0.78f, 1.45f, -0.95f}, 0.26f, -0.12f},
        {{-0.75f, 1.45f, 0.95f}, 0.34f, 0.22f},
        {{0.75f, 1.45f, 0.95f}, 0.34f, 0.22f},
    };
    for (const LegSpec& l : LEGS) {
        Node3D* leg = add_pivot(figure, "Leg", l.hip);
        const Vector3 knee(0.0f, -0.7f, l.knee_z), ankle(0.0f, -1.3f, -0.05f);
        add_mesh_part(leg, "Shoulder", mesh_sphere(l.thigh + 0.06f, (l.thigh + 0.06f) * 2.0f, 12, 6), P.scale_green,
                      {0.0f, -0.05f, 0.0f});
        bone(leg, "Thigh", {0.0f, -0.05f, 0.0f}, knee, l.thigh, l.thigh * 0.65f, P.scale_green);
        add_mesh_part(leg, "Knee", mesh_sphere(l.thigh * 0.68f, l.thigh * 1.36f, 10, 5), P.scale_green, knee);
        bone(leg, "Shin", knee, ankle, l.thigh * 0.62f, 0.13f, P.scale_dark);
        add_mesh_part(leg, "Foot", mesh_sphere(0.22f, 0.2f, 10, 5), P.scale_dark, ankle + Vector3(0.0f, -0.02f, -0.12f),
                      {}, {1.2f, 1.0f, 1.4f});
        for (float cx : {-0.13f, 0.0f, 0.13f}) {
            const Vector3 root = ankle + Vector3(cx, -0.04f, -0.3f);
            bone(leg, "Claw", root, root + Vector3(cx * 0.3f, -0.08f, -0.22f), 0.045f, 0.0f, P.ivory);
        }
        legs.push_back(leg);
    }

    return legs;
}

// The head with its jaw (returned through `jaw`), teeth, eyes, horns and the eyes' glow.
Node3D* build_head(Node3D* figure, const DragonPalette& P, Node3D*& jaw) {
    // the head: skull, snout and a hinged jaw, teeth, burning eyes and swept-back horns
    Node3D* head = add_pivot(figure, "Head", {0.0f, 2.92f, -2.85f});
    head->rotation.x = -0.12f;
    add_mesh_part(head, "Skull", mesh_sphere(0.5f, 1.0f, 16, 10), P.scale_green, {0.0f, 0.05f, -0.15f}, {},
                  {0.72f, 0.58f, 0.85f});
    add_mesh_part(head, "Snout", mesh_cylinder(0.17f, 0.3f, 0.95f, 12), P.scale_green, {0.0f, 0.0f, -0.75f},
                  {-HALF_PI, 0.0f, 0.0f}, {1.2f, 1.0f, 0.72f});
    for (float side : {-1.0f, 1.0f}) {
        add_mesh_part(head, "Brow", mesh_box({0.2f, 0.08f, 0.34f}), P.scale_dark, {side * 0.22f, 0.27f, -0.4f},
                      {0.25f, side * 0.35f, side * 0.3f});
        add_mesh_part(head, "Eye", mesh_sphere(0.075f, 0.12f, 10, 6), P.eye, {side * 0.25f, 0.17f, -0.48f});
        add_mesh_part(head, "Nostril", mesh_sphere(0.04f, 0.05f, 6, 4), glow("nostril", "#f97316", 2.5f),
                      {side * 0.09f, 0.12f, -1.18f});
        // two horns a side: a long one sweeping back, a short cheek spur
        const Vector3 h0(side * 0.22f, 0.3f, 0.0f), h1(side * 0.36f, 0.58f, 0.42f), h2(side * 0.44f, 0.74f, 0.92f),
            h3(side * 0.47f, 0.66f, 1.35f);
        bone(head, "Horn", h0, h1, 0.11f, 0.08f, P.ivory);
        bone(head, "Horn", h1, h2, 0.08f, 0.05f, P.ivory);
        bone(head, "Horn", h2, h3, 0.05f, 0.0f, P.ivory);
        bone(head, "CheekSpur", {side * 0.36f, -0.02f, 0.05f}, {side * 0.72f, 0.05f, 0.48f}, 0.06f, 0.0f, P.ivory);
        for (int t = 0; t < 4; t++) {
            const Vector3 root(side * (0.2f - t * 0.025f), -0.12f, -0.55f - t * 0.17f);
            bone(head, "Tooth", root, root + Vector3(0.0f, -0.12f, 0.0f), 0.03f, 0.0f, P.ivory);
        }
    }
    jaw = add_pivot(head, "Jaw", {0.0f, -0.14f, -0.2f});
    add_mesh_part(jaw, "JawBone", mesh_cylinder(0.14f, 0.24f, 0.9f, 10), P.scale_dark, {0.0f, -0.06f, -0.5f},
                  {-HALF_PI, 0.0f, 0.0f}, {1.05f, 1.0f, 0.5f});
    add_mesh_part(jaw, "Throat", mesh_sphere(0.2f, 0.3f, 10, 6), P.belly, {0.0f, -0.05f, -0.05f}, {},
                  {1.2f, 1.0f, 1.4f});

    // the eyes throw a faint red light on the snout and the floor around
    auto* eye_light = head->make_child<Light3D>("EyeGlow", Light3D::Kind::Omni);
    eye_light->position = Vector3(0.0f, 0.2f, -0.9f);
    eye_light->color = glm::vec3(color_hex("#ef4444"));
    eye_light->energy = 0.9f;
    eye_light->range = 4.5f;

    return head;
}

// The breath: a glowing cone with its light and embers, hidden until a breath is released.
Node3D* build_fire_cone(Node3D* head) {
    // the breath: a glowing orange cone from the mouth, tipped down toward the ground ahead
    Node3D* fire_cone = add_pivot(head, "FireCone", {0.0f, -0.12f, -1.2f});
    fire_cone->rotation.x = -0.28f;
    MaterialPtr flame = MeshFactory3D::get_plain_material(
        "dragon_fire_outer", glm::vec4(glm::vec3(color_hex("#f97316")), 0.5f), 0.3f, color_hex("#ea580c"), 3.0f);
    flame->transparent = true;
    flame->cast_shadow = false;
    flame->double_sided = true;
    auto* outer_cone = add_mesh_part(fire_cone, "Flame", mesh_cylinder(0.15f, 1.1f, 4.5f, 18), flame,
                                     {0.0f, 0.0f, -2.25f}, {HALF_PI, 0.0f, 0.0f});
    outer_cone->cast_shadow = false;
    MaterialPtr core_mat = MeshFactory3D::get_plain_material(
        "dragon_fire_core", glm::vec4(glm::vec3(color_hex("#fde047")), 0.75f), 0.3f, color_hex("#fbbf24"), 3.0f);
    core_mat->transparent = true;
    core_mat->cast_shadow = false;
    auto* core = add_mesh_part(fire_cone, "Core", mesh_cylinder(0.06f, 0.45f, 3.4f, 12), core_mat, {0.0f, 0.0f, -1.7f},
                               {HALF_PI, 0.0f, 0.0f});
    core->cast_shadow = false;
    auto* fire_light = fire_cone->make_child<Light3D>("FireLight", Light3D::Kind::Omni);
    fire_light->position = Vector3(0.0f, 0.0f, -2.5f);
    fire_light->color = glm::vec3(color_hex("#f97316"));
    fire_light->energy = 3.0f;
    fire_light->range = 10.0f;
    auto* embers = fire_cone->make_child<Particles3D>("Embers");
    embers->amount = 90;
    embers->lifetime = 0.6f;
    embers->emission_box = glm::vec3(0.15f);
    embers->direction = glm::vec3(0.0f, 0.0f, -1.0f);
    embers->spread_deg = 13.0f;
    embers->initial_velocity_min = 5.0f;
    embers->initial_velocity_max = 8.0f;
    embers->gravity = glm::vec3(0.0f, 1.5f, 0.0f);
    embers->size = 0.18f;
    embers->size_end = 0.7f;
    embers->additive = true;
    embers->color_ramp = {glm::vec4(1.0f, 0.9f, 0.4f, 1.0f), glm::vec4(0.98f, 0.45f, 0.09f, 0.9f),
                          glm::vec4(0.5f, 0.1f, 0.0f, 0.0f)};
    fire_cone->hide();

    return fire_cone;
}

}  // namespace

void Dragon3D::_build_mesh() {
    radius = 1.1f;
    height = 3.0f;
    shape_offset = Vector3(0.0f, 1.4f, 0.0f);

    visual = make_child<Node3D>("Visual");
    Node3D* figure = add_pivot(visual, "Figure", {0.0f, -0.1f, 0.0f});  // the capsule reaches 0.1 m below the origin
    figure->scale = Vector3(1.15f);

    // a soft light over its back, so the dark scales read against the darker cave
    auto* sheen = figure->make_child<Light3D>("Sheen", Light3D::Kind::Omni);
    sheen->position = Vector3(0.0f, 4.2f, 0.3f);
    sheen->color = glm::vec3(0.75f, 1.0f, 0.8f);
    sheen->energy = 1.4f;
    sheen->range = 7.5f;

    const DragonPalette P = dragon_palette();
    tail_mesh = build_body_and_tail(figure, P);
    legs = build_legs(figure, P);
    Node3D* head = build_head(figure, P, jaw);

    // the wings ride on the shoulders and flap by their roll
    left_wing = add_pivot(figure, "LeftWing", {-0.55f, 2.35f, -0.75f});
    right_wing = add_pivot(figure, "RightWing", {0.55f, 2.35f, -0.75f});
    build_wing(left_wing, -1.0f);
    build_wing(right_wing, 1.0f);
    wings = {left_wing, right_wing};

    fire_cone = build_fire_cone(head);

    // "?" and "!" float over the head, on the body itself so they never turn with it
    detection_label = make_child<Label3D>("DetectionLabel");
    detection_label->position = Vector3(0.0f, 3.6f, 0.0f);
    detection_label->font_size = 64;
    detection_label->pixel_size = 0.0125f;
    detection_label->outline_color = color_hex("#020617");
}
