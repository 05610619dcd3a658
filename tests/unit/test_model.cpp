// glTF loading: the fixture's hierarchy, mesh, material and animations; missing and broken files.
#include "engine/assets/model.h"
#include "glb_writer.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"
#include <gtest/gtest.h>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <glm/trigonometric.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <algorithm>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace {

const std::string FIXTURE = std::string(TEST_FIXTURE_DIR) + "/raft_rig.gltf";

// The first animation whose name contains part, as the game looks them up.
std::string find_animation(const AnimationPlayer& p, const std::string& part) {
    for (const std::string& n : p.animation_names())
        if (n.find(part) != std::string::npos) return n;
    return "";
}

glm::vec4 xyzw(glm::quat q) { return glm::vec4(q.x, q.y, q.z, q.w); }

// A rotation track's pose at t worked out from scratch: search the keys, glm::slerp, Euler angles.
glm::vec3 rotation_from_scratch(const AnimationPlayer::Track& tr, float t) {
    size_t i = 0;
    float u = 0;
    if (t >= tr.times.back()) {
        i = tr.times.size() - 1;
    } else if (t > tr.times.front()) {
        size_t hi = size_t(std::upper_bound(tr.times.begin(), tr.times.end(), t) - tr.times.begin());
        i = hi - 1;
        u = (t - tr.times[hi - 1]) / (tr.times[hi] - tr.times[hi - 1]);
    }
    const glm::vec4 a = tr.values[i], b = tr.values[std::min(i + 1, tr.values.size() - 1)];
    glm::quat q = glm::normalize(glm::slerp(glm::quat(a.w, a.x, a.y, a.z), glm::quat(b.w, b.x, b.y, b.z), u));
    float yaw, pitch, roll;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), yaw, pitch, roll);
    return glm::vec3(pitch, yaw, roll);
}

bool same_bits(glm::vec3 a, glm::vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

int count_lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

}  // namespace

TEST(Model, LoadsTheHierarchyAndMesh) {
    auto model = load_model(FIXTURE);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->name(), "raft_rig");
    auto* arm = model->get_node_as<Node3D>("Armature");
    auto* body = model->get_node_as<Node3D>("Armature/Body");
    ASSERT_TRUE(arm && body);
    EXPECT_EQ(arm->position, glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(body->position, glm::vec3(1, 0, 0));
    EXPECT_EQ(glm::vec3(body->global_transform()[3]), glm::vec3(1, 0.5f, 0));

    auto* mi = model->get_node_as<MeshInstance3D>("Armature/Body/Raft");
    ASSERT_TRUE(mi && mi->mesh);
    const Mesh& m = *mi->mesh;
    EXPECT_EQ(m.vertex_count(), 4u);
    EXPECT_EQ(m.triangle_count(), 2u);
    EXPECT_EQ(m.normals[2], glm::vec3(0, 1, 0));
    EXPECT_EQ(m.uvs[2], glm::vec2(1, 1));
    ASSERT_EQ(m.colors.size(), 4u);
    EXPECT_EQ(m.colors[1], glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(m.aabb_min, glm::vec3(-0.5f, 0, -0.5f));
    EXPECT_EQ(m.aabb_max, glm::vec3(0.5f, 0, 0.5f));
    for (uint32_t i : m.indices) EXPECT_LT(i, 4u);

    ASSERT_TRUE(mi->material);
    const Material& mat = *mi->material;
    EXPECT_FLOAT_EQ(mat.albedo.g, 0.3f);
    EXPECT_FLOAT_EQ(mat.albedo.a, 0.75f);
    EXPECT_FLOAT_EQ(mat.metallic, 0.1f);
    EXPECT_FLOAT_EQ(mat.roughness, 0.8f);
    EXPECT_FLOAT_EQ(mat.emission.r, 0.2f);
    EXPECT_GT(mat.emission_energy, 0.0f);
    EXPECT_TRUE(mat.transparent);
    EXPECT_TRUE(mat.double_sided);
    EXPECT_TRUE(mat.vertex_color_albedo);
    ASSERT_TRUE(mat.albedo_texture);
    const Texture& tex = *mat.albedo_texture;
    ASSERT_EQ(tex.width, 2);
    ASSERT_EQ(tex.height, 2);
    EXPECT_EQ(tex.rgba[0], 255);  // top left red
    EXPECT_EQ(tex.rgba[5], 255);  // top right green
    EXPECT_EQ(tex.rgba[15], 128);  // bottom right half transparent
    EXPECT_FALSE(tex.repeat);
    EXPECT_FALSE(tex.filter);
}

TEST(Model, AnimationsByNameAndTheirPlayback) {
    auto model = load_model(FIXTURE);
    ASSERT_TRUE(model);
    auto* player = model->get_node_as<AnimationPlayer>("AnimationPlayer");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->animation_names(), (std::vector<std::string>{"Armature|Walk_Cycle", "Armature|Idle"}));
    EXPECT_EQ(find_animation(*player, "Walk"), "Armature|Walk_Cycle");
    EXPECT_EQ(find_animation(*player, "Run"), "");
    EXPECT_FALSE(player->play("Walk"));  // play takes the exact name
    EXPECT_FALSE(player->is_playing());

    auto* arm = model->get_node_as<Node3D>("Armature");
    auto* body = model->get_node_as<Node3D>("Armature/Body");
    ASSERT_TRUE(player->play("Armature|Walk_Cycle"));
    EXPECT_TRUE(player->is_playing());
    EXPECT_EQ(player->current_animation(), "Armature|Walk_Cycle");
    EXPECT_NEAR(body->position.x, 1.0f, 1e-5f);
    struct Key {
        float advance, x, yaw_deg;
    };
    const Key keys[] = {
        {0.25f, 1.5f, 22.5f},  // linear between keys, slerp a quarter of the way round
        {0.5f, 2.5f, 67.5f},
        {0.5f, 1.5f, 22.5f},  // looped: 1.25 s is 0.25 s into the next round
    };
    for (const Key& k : keys) {
        player->advance(k.advance);
        EXPECT_NEAR(body->position.x, k.x, 1e-4f);
        EXPECT_NEAR(glm::degrees(arm->rotation.y), k.yaw_deg, 0.05f);
    }
    EXPECT_TRUE(player->is_playing());

    // STEP holds each key; without looping it stops at the end
    ASSERT_TRUE(player->play("Armature|Idle", false));
    player->advance(0.4f);
    EXPECT_NEAR(body->scale.x, 1.0f, 1e-6f);
    player->advance(0.2f);
    EXPECT_NEAR(body->scale.x, 2.0f, 1e-6f);
    EXPECT_FALSE(player->is_playing());
    EXPECT_EQ(player->current_animation(), "Armature|Idle");
}

// The player keeps the key it is between and that span's slerp terms from pose to pose; every pose
// must still be the very bits of a fresh search and glm::slerp: spans crossed, skipped and looped
// over, keys nearly equal (the linear branch) and opposite (the short way), keys out of time order,
// and a target freed while it plays.
TEST(Model, PosesAreTheSameBitsAsAFreshSlerpOfTheKeys) {
    using Track = AnimationPlayer::Track;
    const glm::vec3 up(0, 1, 0), slant = glm::normalize(glm::vec3(1, 1, 0.3f));
    auto key = [](float deg, glm::vec3 axis) { return xyzw(glm::angleAxis(glm::radians(deg), axis)); };
    Node3D model("Model");
    Node3D* bone = model.make_child<Node3D>("Bone");
    Node3D* tail = model.make_child<Node3D>("Tail");
    auto* player = model.make_child<AnimationPlayer>("AnimationPlayer");
    AnimationPlayer::Animation swing;
    swing.name = "Swing";
    swing.length = 1.0f;
    swing.tracks.push_back(
        {"Bone",
         Track::Kind::Rotation,
         {0.0f, 0.2f, 0.35f, 0.5f, 0.7f, 1.0f},
         {key(0, up), key(80, up), key(80.0001f, up), -key(150, slant), key(170, slant), key(0, up)}});
    swing.tracks.push_back({"Tail",
                            Track::Kind::Rotation,
                            {0.0f, 0.6f, 0.3f, 1.0f},
                            {key(10, slant), key(-60, up), key(120, slant), key(10, slant)}});
    swing.tracks.push_back(
        {"Bone", Track::Kind::Translation, {0.0f, 0.5f, 1.0f}, {glm::vec4(0), glm::vec4(1, 2, 3, 0), glm::vec4(0)}});
    player->animations.push_back(swing);
    ASSERT_TRUE(player->play("Swing"));
    const Track& bone_turn = player->animations[0].tracks[0];
    const Track& tail_turn = player->animations[0].tracks[1];

    std::vector<float> steps(150, 1.0f / 60.0f);
    for (float big : {0.3f, 0.0f, 0.9f, 0.45f, 1.7f}) steps.push_back(big);
    for (int i = 0; i < 40; i++) steps.push_back(1.0f / 60.0f);
    int spans_seen = 0;
    for (size_t k = 0; k < steps.size(); k++) {
        if (k == 170) {
            model.make_child<Node>("Passing")->queue_free();  // an unrelated node goes
            SceneTree::get().flush_queued();
        }
        player->advance(steps[k]);
        const float t = player->current_time();
        SCOPED_TRACE(t);
        ASSERT_TRUE(same_bits(bone->rotation, rotation_from_scratch(bone_turn, t)));
        ASSERT_TRUE(same_bits(tail->rotation, rotation_from_scratch(tail_turn, t)));
        spans_seen += t > 0.5f && t < 0.7f;
    }
    EXPECT_GT(spans_seen, 5);  // the opposite keys' span was posed

    // the tail freed: the bone still follows its keys, the player does not touch the freed node
    model.remove_child(tail);
    for (int i = 0; i < 30; i++) {
        player->advance(1.0f / 60.0f);
        ASSERT_TRUE(same_bits(bone->rotation, rotation_from_scratch(bone_turn, player->current_time())));
    }

    // the split slerp against glm's over random pairs of keys and blends, linear branch included
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f;
    };
    for (int n = 0; n < 2000; n++) {
        const glm::quat a = glm::normalize(glm::quat(rnd(), rnd(), rnd(), rnd()));
        const glm::quat b = n % 4 == 0 ? glm::normalize(a * glm::quat(1.0f, 1e-4f * rnd(), 0.0f, 0.0f))
                                       : glm::normalize(glm::quat(rnd(), rnd(), rnd(), rnd()));
        const float u = n % 10 == 0 ? 0.0f : rnd() * 0.5f + 0.5f;
        SlerpSpan span;
        span.set(xyzw(a), xyzw(b));
        const glm::vec4 got = span.at(u), want = xyzw(glm::slerp(a, b, u));
        ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << n;
    }
}

// Turns about one axis (every bone of the shipped creatures) leave the other angles at zero, which
// the extraction works out without their atan2: the angles must be glm's bits all the same, signed
// zeros and turns past a right angle (where the zero's atan2 is pi) included, and for any turn.
TEST(Model, RotationAnglesAreGlmsBitsForOneAxisAndAnyTurn) {
    auto from_glm = [](glm::vec4 r) {
        float yaw, pitch, roll;
        glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(glm::quat(r.w, r.x, r.y, r.z))), yaw, pitch, roll);
        return glm::vec3(pitch, yaw, roll);
    };
    uint32_t seed = 777;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f;
    };
    std::vector<glm::vec4> turns;
    for (float deg : {0.0f, 1e-3f, 5.0f, 45.0f, 89.9f, 90.0f, 90.1f, 135.0f, 179.9f, 180.0f, 270.0f, 359.0f})
        for (float sign : {1.0f, -1.0f})
            for (int axis = 0; axis < 3; axis++) {
                glm::vec3 a(0.0f);
                a[axis] = sign;
                const glm::vec4 q = xyzw(glm::angleAxis(glm::radians(deg), a));
                turns.push_back(q);
                turns.push_back(-q);  // the same turn the long way round: negative w and axis
                glm::vec4 neg_zeros = q;  // -0 where the axis leaves nothing
                for (int c = 0; c < 3; c++)
                    if (c != axis) neg_zeros[c] = -0.0f;
                turns.push_back(neg_zeros);
                turns.push_back(q * 3.5f);  // not normalized yet
            }
    for (int n = 0; n < 20000; n++) {
        const int kind = n % 4;
        glm::vec4 q(rnd(), rnd(), rnd(), rnd());
        if (kind < 3) q[kind] = q[(kind + 1) % 3] = 0.0f;  // about one axis, at any angle
        turns.push_back(q);
    }
    turns.push_back(glm::vec4(0.0f));  // no turn at all: glm's identity
    for (size_t i = 0; i < turns.size(); i++) {
        const glm::vec3 got = node_rotation_of(turns[i]), want = from_glm(turns[i]);
        ASSERT_TRUE(same_bits(got, want))
            << i << ": " << turns[i].x << " " << turns[i].y << " " << turns[i].z << " " << turns[i].w;
    }
}

TEST(Model, MissingOrBrokenFileGivesNullAndOneLine) {
    const std::string broken = testing::TempDir() + "/broken_model.gltf";
    std::ofstream(broken) << "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [ {\"name\": \n";
    const std::string garbage = testing::TempDir() + "/garbage_model.glb";
    std::ofstream(garbage) << "glTF but not really";
    for (const std::string& path : {std::string(TEST_FIXTURE_DIR) + "/no_such_model.glb", broken, garbage}) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        auto model = load_model(path);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(model);
        EXPECT_EQ(count_lines(err), 1) << err;
        EXPECT_EQ(err.rfind("[Model] ", 0), 0u) << err;
        EXPECT_NE(err.find(path), std::string::npos);
    }
}

namespace {

// A skinned binary glTF: a bone and a triangle bound to it, with a clip "Lift" that raises the bone
// by `lift` over a second.
void write_skinned_glb(const std::string& path, float lift) {
    struct Bin {
        float positions[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
        uint16_t joints[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        float weights[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        float inverse_bind[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        float times[2] = {0, 1};
        float lifts[6] = {0, 0, 0, 0, 0, 0};
    } bin;
    static_assert(sizeof(Bin) == 204);
    bin.lifts[4] = lift;
    std::string json =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0,1]}],)"
        R"("nodes":[{"name":"Bone"},{"name":"Skinned","mesh":0,"skin":0}],"skins":[{"joints":[0],"inverseBindMatrices":3}],)"
        R"("meshes":[{"name":"Sheet","primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2}}]}],)"
        R"("buffers":[{"byteLength":204}],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},)"
        R"({"buffer":0,"byteOffset":36,"byteLength":24},{"buffer":0,"byteOffset":60,"byteLength":48},)"
        R"({"buffer":0,"byteOffset":108,"byteLength":64},{"buffer":0,"byteOffset":172,"byteLength":8},)"
        R"({"buffer":0,"byteOffset":180,"byteLength":24}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,0,1]},)"
        R"({"bufferView":1,"componentType":5123,"count":3,"type":"VEC4"},)"
        R"({"bufferView":2,"componentType":5126,"count":3,"type":"VEC4"},)"
        R"({"bufferView":3,"componentType":5126,"count":1,"type":"MAT4"},)"
        R"({"bufferView":4,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1]},)"
        R"({"bufferView":5,"componentType":5126,"count":2,"type":"VEC3"}],)"
        R"("animations":[{"name":"Lift","channels":[{"sampler":0,"target":{"node":0,"path":"translation"}}],)"
        R"("samplers":[{"input":4,"output":5}]}]})";
    write_glb(path, json, &bin, uint32_t(sizeof bin));
}

// Each node's type, name and transform, and each mesh's first vertex and material colour, depth first.
std::string describe(const Node* n) {
    std::ostringstream out;
    out << n->type_name() << " " << n->name();
    if (auto* n3 = dynamic_cast<const Node3D*>(n))
        for (const glm::vec3& v : {n3->position, n3->rotation, n3->scale})
            out << " " << v.x << "," << v.y << "," << v.z;
    if (auto* mi = dynamic_cast<const MeshInstance3D*>(n); mi && mi->mesh && mi->material)
        out << " mesh " << mi->mesh->vertex_count() << " " << mi->mesh->positions[0].y << " albedo "
            << mi->material->albedo.r << "," << mi->material->albedo.a;
    if (auto* p = dynamic_cast<const AnimationPlayer*>(n))
        for (const std::string& a : p->animation_names()) out << " clip " << a;
    out << "\n";
    for (int i = 0; i < n->child_count(); ++i) out << describe(n->child(i));
    return out.str();
}

}  // namespace

// A file is read once and its instances share what it holds, but each has its own tree, pose and
// skinned mesh: posing, moving or recolouring one leaves the others as they came.
TEST(Model, InstancesOfOneFileShareItsDataButNotTheirState) {
    for (const std::string& path : {FIXTURE, testing::TempDir() + "/skinned_model.glb"}) {
        SCOPED_TRACE(path);
        if (path != FIXTURE) write_skinned_glb(path, 2.0f);
        auto first = load_model(path);
        ASSERT_TRUE(first);
        const std::string as_loaded = describe(first.get());
        auto second = load_model(path);
        ASSERT_TRUE(second);
        EXPECT_EQ(describe(second.get()), as_loaded) << "every instance is the file as it is";
        auto* p1 = first->get_node_as<AnimationPlayer>("AnimationPlayer");
        auto* p2 = second->get_node_as<AnimationPlayer>("AnimationPlayer");
        ASSERT_TRUE(p1 && p2);
        EXPECT_EQ(p1->animations.shared(), p2->animations.shared()) << "the clips are parsed once";

        ASSERT_TRUE(p1->play(p1->animation_names().front()));
        p1->advance(0.5f);
        auto* root_child = dynamic_cast<Node3D*>(first->child(0));
        ASSERT_TRUE(root_child);
        root_child->rotation.y += 1.0f;
        EXPECT_NE(describe(first.get()), as_loaded) << "the pose and the turn show on the first";
        EXPECT_EQ(describe(second.get()), as_loaded) << "and not on the second";
        EXPECT_FALSE(p2->is_playing());

        auto third = load_model(path);
        ASSERT_TRUE(third);
        EXPECT_EQ(describe(third.get()), as_loaded) << "a later load starts from the file, not from a posed instance";
    }

    // the skinned sheet follows its own bone only
    const std::string skinned = testing::TempDir() + "/skinned_model.glb";
    auto a = load_model(skinned), b = load_model(skinned);
    ASSERT_TRUE(a && b);
    auto* sheet_a = a->get_node_as<MeshInstance3D>("Skinned/Sheet");
    auto* sheet_b = b->get_node_as<MeshInstance3D>("Skinned/Sheet");
    ASSERT_TRUE(sheet_a && sheet_b && sheet_a->mesh && sheet_b->mesh);
    ASSERT_TRUE(a->get_node_as<AnimationPlayer>("AnimationPlayer")->play("Lift"));
    a->get_node_as<AnimationPlayer>("AnimationPlayer")->advance(0.5f);
    EXPECT_NEAR(sheet_a->mesh->positions[1].y, 1.0f, 1e-5f);
    EXPECT_EQ(sheet_b->mesh->positions[1].y, 0.0f);

    // a file rewritten on disk is read again
    write_skinned_glb(skinned, 6.0f);
    std::filesystem::last_write_time(skinned, std::filesystem::last_write_time(skinned) + std::chrono::seconds(2));
    auto c = load_model(skinned);
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->get_node_as<AnimationPlayer>("AnimationPlayer")->play("Lift"));
    c->get_node_as<AnimationPlayer>("AnimationPlayer")->advance(0.5f);
    EXPECT_NEAR(c->get_node_as<MeshInstance3D>("Skinned/Sheet")->mesh->positions[1].y, 3.0f, 1e-5f);
}

// A missing or broken file is told about at every load: only files that load are kept.
TEST(Model, AFileThatFailsWarnsAtEveryLoad) {
    const std::string broken = testing::TempDir() + "/broken_twice.gltf";
    std::ofstream(broken) << "{\"asset\": {\"version\": \"2.0\"}, \"nodes\": [ {\"name\": \n";
    for (const std::string& path : {std::string(TEST_FIXTURE_DIR) + "/no_such_model.glb", broken}) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(load_model(path));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count_lines(err), 3) << err;
    }
}

namespace {

// Two instances of one rig: a bone turned by both clips, a tail turned by "Swing" only, and a
// skinned sheet lifted by "Lift".
struct Rig {
    Node3D* root = nullptr;
    AnimationPlayer* player = nullptr;
    Node3D *bone = nullptr, *tail = nullptr;
    MeshInstance3D* sheet = nullptr;
};

Rig make_rig(Node* parent, const std::string& skinned_path) {
    using Track = AnimationPlayer::Track;
    auto key = [](float deg, glm::vec3 axis) { return xyzw(glm::angleAxis(glm::radians(deg), axis)); };
    const glm::vec3 up(0, 1, 0), slant = glm::normalize(glm::vec3(1, 1, 0.3f));
    Rig r;
    r.root = parent->add_child(load_model(skinned_path));
    r.player = r.root->get_node_as<AnimationPlayer>("AnimationPlayer");
    r.bone = r.root->get_node_as<Node3D>("Bone");
    r.tail = r.root->make_child<Node3D>("Tail");
    r.sheet = r.root->get_node_as<MeshInstance3D>("Skinned/Sheet");
    AnimationPlayer::Animation swing{"Swing", 1.0f, {}};
    swing.tracks.push_back(
        {"Bone", Track::Kind::Rotation, {0.0f, 0.4f, 1.0f}, {key(0, up), key(70, slant), key(0, up)}});
    swing.tracks.push_back(
        {"Tail", Track::Kind::Rotation, {0.0f, 0.5f, 1.0f}, {key(5, up), key(-80, slant), key(5, up)}});
    swing.tracks.push_back({"Bone", Track::Kind::Translation, {0.0f, 1.0f}, {glm::vec4(0), glm::vec4(0, 1, 0, 0)}});
    AnimationPlayer::Animation nod{"Nod", 0.8f, {}};
    nod.tracks.push_back({"Bone", Track::Kind::Rotation, {0.0f, 0.8f}, {key(-20, slant), key(40, up)}});
    r.player->animations.push_back(swing);
    r.player->animations.push_back(nod);
    return r;
}

bool same_pose(const Rig& a, const Rig& b) {
    const auto& pa = a.sheet->mesh->positions;
    const auto& pb = b.sheet->mesh->positions;
    return same_bits(a.bone->rotation, b.bone->rotation) && same_bits(a.bone->position, b.bone->position) &&
        same_bits(a.tail->rotation, b.tail->rotation) && pa.size() == pb.size() &&
        std::memcmp(pa.data(), pb.data(), pa.size() * sizeof pa[0]) == 0;
}

}  // namespace

// A model the camera cannot see keeps its clock but is not posed; in view again it stands exactly as
// one posed every frame would: clips switched out of view (a bone the new clip leaves alone keeps the
// old clip's last turn), a clip that ended out of view, its skinned mesh. A model of another scene,
// and every model once the camera is gone, pose every frame.
TEST(Model, AModelOutOfViewIsPosedOnceItComesIntoView) {
    const std::string skinned = testing::TempDir() + "/culled_rig.glb";
    write_skinned_glb(skinned, 2.0f);
    Node3D scene("Scene"), elsewhere("Elsewhere");
    auto* camera = scene.make_child<Camera3D>("Camera");
    camera->look_at_from(Vector3(0, 2, 10), Vector3(0, 0, 0));
    AnimationPlayer::set_view_camera(camera);
    const Vector3 in_front(0, 0, 0), behind(0, 0, 40);
    Rig seen = make_rig(&scene, skinned), hidden = make_rig(&scene, skinned), always = make_rig(&elsewhere, skinned);
    hidden.root->position = behind;
    hidden.root->rotation.y = 0.7f;
    always.root->position = behind;
    always.root->rotation.y = 0.7f;
    const glm::vec3 tail_at_rest = hidden.tail->rotation;
    auto frames = [&](int n) {
        for (int i = 0; i < n; i++) {
            SceneTree::get().run_frame_hooks(&scene, 1.0f / 60.0f);
            SceneTree::get().run_frame_hooks(&elsewhere, 1.0f / 60.0f);
        }
    };
    auto play_all = [&](const char* clip, bool loop) {
        for (Rig* r : {&seen, &hidden, &always}) ASSERT_TRUE(r->player->play(clip, loop));
    };
    auto bring_in = [&](Rig& r, Vector3 at) {
        r.root->position = at;
        always.root->position = at;
        frames(1);
    };

    play_all("Swing", true);
    frames(20);
    EXPECT_FALSE(seen.player->pose_waiting());
    EXPECT_FALSE(always.player->pose_waiting()) << "a model of another scene is always posed";
    EXPECT_TRUE(hidden.player->pose_waiting());
    EXPECT_TRUE(same_bits(hidden.tail->rotation, tail_at_rest)) << "out of view, nothing was posed";
    EXPECT_FALSE(same_bits(always.tail->rotation, tail_at_rest));

    // in view after a switch to a clip that leaves the tail alone
    play_all("Nod", true);
    frames(25);
    bring_in(hidden, in_front);
    EXPECT_FALSE(hidden.player->pose_waiting());
    EXPECT_TRUE(same_pose(hidden, always));

    // out again through a switch back, a blend of clips at odd times, and a clip that ends out of view
    bring_in(hidden, behind);
    play_all("Swing", true);
    frames(13);
    play_all("Nod", false);
    frames(70);
    EXPECT_FALSE(always.player->is_playing());
    EXPECT_TRUE(hidden.player->pose_waiting());
    bring_in(hidden, in_front);
    EXPECT_TRUE(same_pose(hidden, always)) << "the ended clip's last pose";

    // with the camera freed every model poses again
    bring_in(hidden, behind);
    play_all("Swing", true);
    scene.remove_child(camera);
    frames(3);
    EXPECT_FALSE(hidden.player->pose_waiting());
    EXPECT_TRUE(same_pose(hidden, always));
    AnimationPlayer::set_view_camera(nullptr);
}

// Off the view, a model whose shadow a low sun lays across it is posed: the shadow shows the pose.
TEST(Model, AModelWhoseShadowFallsIntoViewIsPosed) {
    const std::string skinned = testing::TempDir() + "/shadow_rig.glb";
    write_skinned_glb(skinned, 2.0f);
    Node3D scene("Scene");
    auto* camera = scene.make_child<Camera3D>("Camera");
    camera->look_at_from(Vector3(0, 2, 10), Vector3(0, 0, 0));
    auto* sun = scene.make_child<Light3D>("Sun", Light3D::Kind::Directional);
    sun->shadow_enabled = true;
    AnimationPlayer::set_view_camera(camera, sun);
    Rig rig = make_rig(&scene, skinned);
    rig.root->position = Vector3(40, 0, 0);  // well right of the view
    ASSERT_TRUE(rig.player->play("Swing", true));
    struct Case {
        const char* sun;
        float pitch_deg, yaw_deg;  // the light shines along its -Z: yaw 90 toward -x, -90 toward +x
        bool energy;
        bool posed;
    } cases[] = {
        {"low, shining toward the view", -10.0f, 90.0f, true, true},
        {"low, shining away from it", -10.0f, -90.0f, true, false},
        {"high", -80.0f, 90.0f, true, false},
        {"low but dark", -10.0f, 90.0f, false, false},
    };
    for (const Case& c : cases) {
        sun->rotation = Vector3(glm::radians(c.pitch_deg), glm::radians(c.yaw_deg), 0.0f);
        sun->energy = c.energy ? 1.0f : 0.0f;
        for (int i = 0; i < 3; i++) SceneTree::get().run_frame_hooks(&scene, 1.0f / 60.0f);
        EXPECT_EQ(!rig.player->pose_waiting(), c.posed) << c.sun;
    }
    AnimationPlayer::set_view_camera(nullptr);
}
