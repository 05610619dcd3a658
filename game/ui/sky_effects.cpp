// The sky's set pieces (clouds, stars, moon) and the small effects round the player, built once.
#include "engine/base/rng.h"
#include "engine/mesh/mesh.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include <cmath>

namespace {

// Builds the scene nodes behind the sky and the player's effects, and leaves them in members that
// later code drives. The sky method tints the environment, then adds clouds, stars and a moon; the
// effects method adds the emitters and two rings. Both only set starting states:
// _update_sky_schedule later rewrites sky colours, cloud tint, rain and visibility through the
// same members. The environment and the sun must exist before the sky method runs.
constexpr double TAU = 6.283185307179586;

MaterialPtr unshaded(glm::vec3 albedo, glm::vec3 emission = glm::vec3(0.0f), float energy = 0.0f) {
    auto m = std::make_shared<Material>();
    m->albedo = glm::vec4(albedo, 1.0f);
    m->unshaded = true;
    m->cast_shadow = false;
    m->emission = emission;
    m->emission_energy = energy;
    return m;
}

glm::vec3 rgb(const char* hex) { return glm::vec3(color_hex(hex)); }

// One emitter's numbers; all start switched off.
struct EmitterSpec {
    // The specs below are filled by position, so a field moved or inserted here shifts the values
    // after it, and neighbouring floats would swap without a compile error.
    const char* name;
    int amount;
    float lifetime;
    glm::vec3 box;  // half extents of the spawn box
    glm::vec3 direction;
    float spread_deg, speed_min, speed_max;
    glm::vec3 gravity;
    float size;
    bool stretch, additive;
    glm::vec4 color;
};

// Copies the spec onto a new child node. The ramp gets a single entry, one colour for the whole
// life; callers that want a fade replace it on the returned pointer.
Particles3D* make_emitter(Node* parent, const EmitterSpec& e) {
    Particles3D* p = parent->make_child<Particles3D>(e.name);
    p->amount = e.amount;
    p->lifetime = e.lifetime;
    p->emission_box = e.box;
    p->direction = e.direction;
    p->spread_deg = e.spread_deg;
    p->initial_velocity_min = e.speed_min;
    p->initial_velocity_max = e.speed_max;
    p->gravity = e.gravity;
    p->size = e.size;
    p->stretch = e.stretch;
    p->additive = e.additive;
    p->color_ramp = {e.color};
    p->emitting = false;
    return p;
}

// Colour plus emission times energy: particles are unlit, so the glow is in the colour itself.
glm::vec4 glowing(const char* albedo, const char* emission, float energy, float alpha = 1.0f) {
    // Both terms are halved, so an energy of 2.2 weighs the emission by 1.1 against 0.5 for the
    // albedo. Alpha passes through unscaled.
    return glm::vec4(rgb(albedo) * 0.5f + rgb(emission) * (energy * 0.5f), alpha);
}

}  // namespace

void MainSurvival::_setup_anime_sky() {
    sky_mat = world_env;
    // Without an environment no clouds, stars or moon are made, which is why the schedule tests
    // those pointers before using them.
    if (!sky_mat) return;

    // 1: the procedural sky lives in the environment; the sun's disc is the renderer's
    sky_mat->sky_top = rgb("#1d8ef1");
    sky_mat->sky_horizon = rgb("#bae6fd");
    sky_mat->ground_bottom = rgb("#020617");
    // The schedule never touches the blur, so this value lasts, unlike the sky colours above.
    if (sun_light) sun_light->shadow_blur = 1.5f;

    // 2: a ring of white puffs, each three flattened spheres side by side
    clouds_root = make_child<Node3D>("Clouds");
    // All 36 blobs share this one material, so a single albedo write from the schedule recolours
    // every cloud.
    cloud_mat = unshaded(glm::vec3(1.0f));
    const MeshPtr puff_mesh = mesh_sphere(1.0f, 2.0f, 12, 6);
    // A fixed seed gives the same clouds each time. The order of the draws matters too: adding or
    // moving one changes every puff after it.
    Rng cloud_rng(777);
    for (int i = 0; i < 12; i++) {
        const double a = cloud_rng.randf_range(0.0, TAU);
        const double d = cloud_rng.randf_range(48.0, 130.0);
        const double h = cloud_rng.randf_range(38.0, 58.0);
        Node3D* puff = clouds_root->make_child<Node3D>("Puff");
        puff->position = Vector3(float(std::cos(a) * d), float(h), float(std::sin(a) * d));
        for (int j = 0; j < 3; j++) {
            const float s = float(cloud_rng.randf_range(3.0, 6.5));
            const float dy = float(cloud_rng.randf_range(-0.6, 0.6));
            const float dz = float(cloud_rng.randf_range(-1.2, 1.2));
            MeshInstance3D* m = puff->make_child<MeshInstance3D>("Blob");
            m->mesh = puff_mesh;
            m->material = cloud_mat;
            m->cast_shadow = false;
            m->scale = Vector3(s, 0.42f * s, 0.75f * s);
            // Blobs sit at -0.9 s, 0 and 0.9 s. With s = 5 the right one is centred at 4.5 with a
            // half width of 5, so it reaches back past the middle to -0.5 and the puff shows no
            // gap.
            m->position = Vector3(float(j - 1) * s * 0.9f, dy, dz);
        }
    }

    // 3: stars, hidden until the schedule shows them
    stars_root = make_child<Node3D>("Stars");
    stars_root->visible = false;
    const MaterialPtr star_mat = unshaded(glm::vec3(1.0f), glm::vec3(1.0f), 1.5f);
    const MeshPtr star_mesh = mesh_sphere(0.5f, 1.0f, 6, 4);
    Rng star_rng(4242);
    for (int i = 0; i < 72; i++) {
        const double a = star_rng.randf_range(0.0, TAU);
        const double d = star_rng.randf_range(90.0, 140.0);
        // Height against distance keeps stars between about 20 degrees (50 up, 140 out) and 48
        // degrees (100 up, 90 out) above the root's level, so none is overhead.
        const double h = star_rng.randf_range(50.0, 100.0);
        const float s = float(star_rng.randf_range(0.25, 0.6));
        MeshInstance3D* m = stars_root->make_child<MeshInstance3D>("Star");
        m->mesh = star_mesh;
        m->material = star_mat;
        m->cast_shadow = false;
        m->position = Vector3(float(std::cos(a) * d), float(h), float(std::sin(a) * d));
        // The mesh has radius 0.5, so s is the star's diameter.
        m->scale = Vector3(s);
    }

    // 4: the moon
    moon_mesh = make_child<MeshInstance3D>("Moon");
    moon_mesh->mesh = mesh_sphere(5.0f, 10.0f, 16, 8);
    moon_mesh->material = unshaded(rgb("#e2e8f0"), rgb("#cbd5e1"), 0.9f);
    moon_mesh->cast_shadow = false;
    // No position is set here: the schedule places the moon in the same step that shows it.
    moon_mesh->visible = false;
}

// Reads high_gfx for the rain count and the ambient group. The schedule applies both again every
// step, so a later switch takes effect without a rebuild; its 320 and 120 must match the ones
// here.
void MainSurvival::_setup_3d_fx_nodes() {
    // clang-format off
    const EmitterSpec RAIN = {"RainParticles", high_gfx ? 320 : 120, 0.95f, {22.0f, 0.5f, 22.0f}, {-0.15f, -1.0f, 0.05f},
                              4.0f, 18.0f, 24.0f, {0.0f, -12.0f, 0.0f}, 0.03f, true, false,
                              glm::vec4(0.68f, 0.88f, 1.0f, 0.55f)};
    const EmitterSpec SPLASH = {"RaftSplash", 24, 0.5f, {0.1f, 0.1f, 0.1f}, {0.0f, 1.0f, 0.0f}, 65.0f, 1.5f, 3.2f,
                                {0.0f, -9.8f, 0.0f}, 0.2f, false, false, glm::vec4(rgb("#e0f2fe"), 1.0f)};
    const EmitterSpec DUST = {"SprintDust", 16, 0.4f, {0.1f, 0.05f, 0.1f}, {0.0f, 1.0f, 0.0f}, 50.0f, 0.8f, 2.0f,
                              {0.0f, -4.0f, 0.0f}, 0.18f, false, false, glm::vec4(0.85f, 0.8f, 0.68f, 0.55f)};
    // With no gravity and a top speed of 0.5, a firefly drifts at most about 1.75 units in its 3.5
    // seconds.
    const EmitterSpec FIREFLIES = {"Fireflies", 26, 3.5f, {8.0f, 1.6f, 8.0f}, {0.0f, 0.1f, 0.0f}, 180.0f, 0.15f, 0.5f,
                                   {0.0f, 0.0f, 0.0f}, 0.14f, false, true, glowing("#a3e635", "#84cc16", 2.2f)};
    // clang-format on

    rain_particles_3d = make_emitter(this, RAIN);
    raft_splash_fx = make_emitter(this, SPLASH);
    sprint_dust_fx = make_emitter(this, DUST);
    sprint_dust_fx->size_end = 0.34f;  // puffs spread as they fade
    // Replaces the flat ramp from make_emitter. The colour repeats the one in DUST, so change both
    // together.
    sprint_dust_fx->color_ramp = {glm::vec4(0.85f, 0.8f, 0.68f, 0.55f), glm::vec4(0.85f, 0.8f, 0.68f, 0.0f)};

    ambient_fx = make_child<Node3D>("AmbientFX");
    // Visibility is separate from emission: the fireflies stay switched off until something sets
    // emitting.
    ambient_fx->visible = high_gfx;
    firefly_fx = make_emitter(ambient_fx, FIREFLIES);
    // Each firefly glows up and fades out again over its life.
    const glm::vec4 lit = FIREFLIES.color;
    firefly_fx->color_ramp = {glm::vec4(glm::vec3(lit), 0.0f), lit, lit, glm::vec4(glm::vec3(lit), 0.0f)};

    // The water ripple ring and the target ring, both hidden at first
    MeshInstance3D* ripple = make_child<MeshInstance3D>("WaterRippleRing");
    ripple->mesh = mesh_plane(glm::vec2(3.2f, 3.2f));
    auto ripple_mat = std::make_shared<Material>();
    ripple_mat->shader = Material::Shader::Ripple;
    ripple_mat->transparent = true;
    ripple_mat->cast_shadow = false;
    ripple_mat->set_param("color", glm::vec4(0.85f, 0.95f, 1.0f, 0.7f));
    ripple_mat->set_param("speed", 1.0f);
    ripple->material = ripple_mat;
    ripple->cast_shadow = false;
    ripple->visible = false;
    water_ripple_ring = ripple;

    MeshInstance3D* ring = make_child<MeshInstance3D>("TargetLockRing");
    ring->mesh = mesh_torus(0.85f, 1.05f, 32, 8);
    auto ring_mat = std::make_shared<Material>();
    // Unlike the sky pieces this material stays lit, and its strong emission keeps the ring bright
    // in the dark.
    ring_mat->albedo = color_hex("#facc15");
    ring_mat->emission = rgb("#eab308");
    ring_mat->emission_energy = 2.6f;
    ring_mat->roughness = 0.5f;
    ring->material = ring_mat;
    ring->cast_shadow = false;
    ring->visible = false;
    target_lock_ring = ring;
}
