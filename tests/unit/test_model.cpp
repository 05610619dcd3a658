// glTF loading: the fixture's hierarchy, mesh, material and animations; missing and broken files.
#include "engine/assets/model.h"
#include "engine/scene/visual_nodes.h"
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <glm/trigonometric.hpp>

namespace {

const std::string FIXTURE = std::string(TEST_FIXTURE_DIR) + "/raft_rig.gltf";

// The first animation whose name contains part, as the game looks them up.
std::string find_animation(const AnimationPlayer& p, const std::string& part) {
    for (const std::string& n : p.animation_names())
        if (n.find(part) != std::string::npos) return n;
    return "";
}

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
