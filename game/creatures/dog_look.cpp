// The dog's look: the Shiba Inu model where it loads, else a small brown dog built of simple shapes.
#include "engine/assets/model.h"
#include "game/world/look_parts.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/creatures/dog.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <cmath>

namespace {

constexpr float HALF_PI = float(M_PI / 2.0);

// The key is prefixed, so "fur" is requested as "dog_fur", apart from other users' plain names.
MaterialPtr mat(const char* key, const char* hex, float roughness = 0.85f) {
    return MeshFactory3D::get_plain_material(std::string("dog_") + key, color_hex(hex), roughness);
}

}  // namespace

// Two nested nodes keep the rotations apart: walking yaws the visual, lying pitches and lowers the
// pose. With the loaded model, legs stays empty and tail null, so its movement comes from the
// animation player; the built dog has no player and moves by its pivots.
void Dog3D::_build_look() {
    visual = make_child<Node3D>("Visual");
    pose = visual->make_child<Node3D>("Pose");
    std::unique_ptr<Node3D> loaded = MLoader::load_glb("animals/ShibaInu.glb");
    if (!loaded) return _build_procedural();
    // Half a turn, so that the model faces -z like the built dog.
    loaded->rotation.y = float(M_PI);
    // The pose takes ownership; model is only a pointer into the tree.
    model = pose->add_child(std::move(loaded));
    anim_player = MLoader::find_anim_player(model);
}

// Faces -z: body, cream chest, head with a dark snout and ears, curled tail and four legs on hip pivots.
void Dog3D::_build_procedural() {
    MaterialPtr fur = mat("fur", "#92400e");
    MaterialPtr cream = mat("cream", "#fef3c7");
    MaterialPtr dark = mat("dark", "#292524");
    MaterialPtr eye = mat("eye", "#0c0a09", 0.2f);
    MaterialPtr nose = mat("nose", "#1c1917", 0.3f);

    // Heights fit together: the paw's centre ends at 0.36 - 0.34 + 0.02 = 0.04, just above the
    // ground.
    const float leg_len = 0.34f, hip_y = 0.36f, body_y = 0.5f;
    // The capsule stands upright by itself; the quarter turn lays its length along z.
    add_mesh_part(pose, "Body", mesh_capsule(0.17f, 0.78f, 12, 6), fur, {0.0f, body_y, 0.0f}, {HALF_PI, 0.0f, 0.0f});
    add_mesh_part(pose, "Chest", mesh_sphere(0.15f, 0.3f, 10, 6), cream, {0.0f, body_y - 0.04f, -0.24f}, Vector3(0.0f),
                  {0.9f, 1.0f, 1.1f});
    add_mesh_part(pose, "Neck", mesh_cylinder(0.09f, 0.12f, 0.24f, 8), fur, {0.0f, body_y + 0.12f, -0.3f},
                  {-0.6f, 0.0f, 0.0f});

    // Parts of the head are placed relative to this pivot: the nose at z -0.245 ends up at -0.645
    // in the pose.
    Node3D* head = add_pivot(pose, "Head", {0.0f, body_y + 0.24f, -0.4f});
    add_mesh_part(head, "Skull", mesh_sphere(0.14f, 0.26f, 12, 8), fur, Vector3(0.0f));
    add_mesh_part(head, "Cheeks", mesh_sphere(0.1f, 0.16f, 10, 6), cream, {0.0f, -0.06f, -0.07f});
    add_mesh_part(head, "Snout", mesh_box({0.1f, 0.09f, 0.14f}), dark, {0.0f, -0.04f, -0.17f});
    add_mesh_part(head, "Nose", mesh_sphere(0.03f, 0.06f, 8, 4), nose, {0.0f, -0.01f, -0.245f});
    for (float side : {-1.0f, 1.0f}) {
        add_mesh_part(head, "Eye", mesh_sphere(0.022f, 0.044f, 8, 4), eye, {side * 0.065f, 0.04f, -0.115f});
        // A top radius of zero and four sides make a pointed ear; the tilt changes sign with the
        // side, so both lean outward.
        add_mesh_part(head, "Ear", mesh_cylinder(0.0f, 0.055f, 0.13f, 4), dark, {side * 0.08f, 0.15f, 0.0f},
                      {0.0f, 0.0f, -side * 0.3f});
    }

    // Sits at the root of the tail, so the wag in _apply_pose swings brush and tip as one.
    tail = add_pivot(pose, "Tail", {0.0f, body_y + 0.08f, 0.42f});
    add_mesh_part(tail, "Brush", mesh_capsule(0.05f, 0.3f, 8, 4), fur, {0.0f, 0.1f, 0.06f}, {0.7f, 0.0f, 0.0f});
    add_mesh_part(tail, "Tip", mesh_sphere(0.045f, 0.09f, 8, 4), cream, {0.0f, 0.22f, 0.14f});

    for (int i = 0; i < 4; i++) {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const float front = (i < 2) ? -1.0f : 1.0f;
        // The pivot is at the top of the leg and the shin hangs half its length below, so turning
        // it swings the whole leg from the hip. The loop makes front left, front right, back left,
        // back right.
        Node3D* hip = add_pivot(pose, "Leg", {side * 0.1f, hip_y, front * 0.27f});
        add_mesh_part(hip, "Shin", mesh_cylinder(0.04f, 0.05f, leg_len, 6), fur, {0.0f, -leg_len * 0.5f, 0.0f});
        add_mesh_part(hip, "Paw", mesh_sphere(0.05f, 0.06f, 8, 4), cream, {0.0f, -leg_len + 0.02f, -0.02f});
        legs.push_back(hip);
    }
    // diagonal pairs step together: front-left with back-right
    std::swap(legs[2], legs[3]);
}
