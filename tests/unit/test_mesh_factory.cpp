// Noise textures, the material cache, the sculpted meshes and the model loader.
#include "engine/assets/model.h"
#include "glb_writer.h"
#include "engine/ui/controls.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Checks generated noise textures, shared materials, sculpted meshes and the model loader by
// recomputing or measuring their output. The texture tests read heights and pixels separately, so
// a normal map can be compared with normals derived here from the same heights. Seeds and keys fix
// all the noise, which lets a test rebuild the exact map a cached material should hold. The loader
// tests point a process-wide base directory at temporary folders and put the default back at their
// end, because later tests load through the same setting.
constexpr int N = MeshFactory3D::TEXTURE_SIZE;

// Pixels are stored row by row with four bytes each; alpha is left out of the comparison.
glm::ivec3 pixel(const Texture& t, int x, int y) {
    const uint8_t* p = &t.rgba[size_t((y * t.width + x) * 4)];
    return {p[0], p[1], p[2]};
}

// The pixel a normal map must hold at (x, y), computed here from the heights with explicit wrapping.
glm::ivec3 expected_normal(const std::vector<float>& h, int x, int y, float strength) {
    auto at = [&](int px, int py) { return h[size_t(py * N + px)]; };
    const int left = x == 0 ? N - 1 : x - 1, right = x == N - 1 ? 0 : x + 1;
    const int up = y == 0 ? N - 1 : y - 1, down = y == N - 1 ? 0 : y + 1;
    // Each slope is the previous neighbour minus the next, so ground rising to the right tilts the
    // normal to the left. The fixed z of 1 means a larger strength gives a steeper tilt after
    // normalising.
    const glm::vec3 n =
        glm::normalize(glm::vec3((at(left, y) - at(right, y)) * strength, (at(x, up) - at(x, down)) * strength, 1.0f));
    // Maps -1..1 to 0..255. A zero component lands on 127.5 and rounds up to 128, which is why
    // flat ground is (128, 128, 255) throughout these tests.
    auto byte = [](float v) { return int(std::lround((v * 0.5f + 0.5f) * 255.0f)); };
    return {byte(n.x), byte(n.y), byte(n.z)};
}

// A tiny binary glTF: one triangle node "Hull" and an animation "Idle_Swim" that moves it.
void write_test_glb(const std::string& path) {
    // 9 + 2 + 6 = 17 floats make 68 bytes. The JSON below repeats this layout by hand, with views
    // at 0, 36 and 44 of lengths 36, 8 and 24, so changing the array means changing those numbers
    // too.
    const float bin[] = {0, 0, 0, 1, 0, 0, 0, 1, 0,  // positions
                         0, 1,  // key times
                         0, 0, 0, 0, 2, 0};  // translations
    std::string json =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
        R"("nodes":[{"name":"Hull","mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
        R"("buffers":[{"byteLength":68}],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},)"
        R"({"buffer":0,"byteOffset":36,"byteLength":8},{"buffer":0,"byteOffset":44,"byteLength":24}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
        R"({"bufferView":1,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1]},)"
        R"({"bufferView":2,"componentType":5126,"count":2,"type":"VEC3"}],)"
        R"("animations":[{"name":"Idle_Swim","channels":[{"sampler":0,"target":{"node":0,"path":"translation"}}],)"
        R"("samplers":[{"input":1,"output":2}]}]})";
    // Callers pass paths with a model subfolder, which has to exist before the file can be opened.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    write_glb(path, json, bin, uint32_t(sizeof bin));
}

}  // namespace

TEST(NoiseTextures, NormalMapNeighboursWrapAtAllFourEdges) {
    for (const char* mode : {"noise", "bark", "planks"}) {
        SCOPED_TRACE(mode);
        // Seed, frequency and mode must match the call below, or the expected normals would come
        // from another height field. Strength is not part of the heights; it enters only when
        // slopes are taken.
        const std::vector<float> h = MeshFactory3D::normal_map_heights(7741, 0.35f, mode);
        const auto tex = MeshFactory3D::create_normal_map(7741, 0.35f, 1.2f, mode);
        ASSERT_EQ(tex->width, N);
        ASSERT_EQ(tex->height, N);
        // Every seventh position along each edge is enough, since a missing wrap would show along
        // the whole edge.
        for (int i = 0; i < N; i += 7) {
            EXPECT_EQ(pixel(*tex, 0, i), expected_normal(h, 0, i, 1.2f)) << "left edge, row " << i;
            EXPECT_EQ(pixel(*tex, N - 1, i), expected_normal(h, N - 1, i, 1.2f)) << "right edge, row " << i;
            EXPECT_EQ(pixel(*tex, i, 0), expected_normal(h, i, 0, 1.2f)) << "top edge, column " << i;
            EXPECT_EQ(pixel(*tex, i, N - 1), expected_normal(h, i, N - 1, 1.2f)) << "bottom edge, column " << i;
        }
    }
}

TEST(NoiseTextures, ABumpOnOneEdgeTiltsTheOppositeEdge) {
    std::vector<float> h(size_t(N * N), 0.0f);
    for (int y = 0; y < N; y++) h[size_t(y * N + (N - 1))] = 1.0f;  // a ridge along the right edge
    for (int x = 0; x < N; x++) h[size_t((N - 1) * N + x)] = 1.0f;  // and along the bottom edge
    const auto tex = MeshFactory3D::normal_map_from_heights(h, 2.0f);
    // The left neighbour of column 0 is the ridge in the last column, so the x slope is (1 - 0) *
    // 2. Normalised, that is about 0.894, stored as 242. Clamping at the edge instead of wrapping
    // would give 128.
    EXPECT_GT(pixel(*tex, 0, 40).x, 128) << "the left edge sees the ridge on its left";
    EXPECT_GT(pixel(*tex, 40, 0).y, 128) << "the top edge sees the ridge above it";
    EXPECT_EQ(pixel(*tex, 40, 40), glm::ivec3(128, 128, 255)) << "flat away from the ridge";
}

TEST(NoiseTextures, PlanksHaveFlatGroovesInRows0_1And31OfEvery32) {
    const std::vector<float> h = MeshFactory3D::normal_map_heights(99, 0.28f, "planks");
    for (int y = 0; y < N; y++) {
        // Planks repeat every 32 rows, and a groove spans row 31 of one plank and rows 0 and 1 of
        // the next.
        const int p = y % 32;
        const bool groove = p == 0 || p == 1 || p == 31;
        for (int x = 0; x < N; x += 5) {
            // Exact equality holds because groove rows carry a constant with no noise added.
            if (groove) EXPECT_EQ(h[size_t(y * N + x)], -0.8f) << x << ", " << y;
            else EXPECT_GT(h[size_t(y * N + x)], -0.5f) << x << ", " << y;
        }
    }
    const auto tex = MeshFactory3D::create_normal_map(99, 0.28f, 2.2f, "planks");
    // These rows have groove above and below at the same height, so the normal points straight
    // out. Row 0 shows this only because its upper neighbour wraps to the last row of the texture.
    for (int y : {0, 32, 64, 96})
        for (int x = 0; x < N; x += 9) EXPECT_EQ(pixel(*tex, x, y), glm::ivec3(128, 128, 255)) << x << ", " << y;
    // The groove's edge rows do not tilt sideways, only across the groove.
    for (int y : {1, 31, 33, 127}) {
        for (int x = 0; x < N; x += 9) EXPECT_EQ(pixel(*tex, x, y).x, 128) << x << ", " << y;
        // One neighbouring row is groove and the other is plank, so the slope across cannot be
        // zero.
        EXPECT_NE(pixel(*tex, 10, y).y, 128) << y;
    }
}

TEST(NoiseTextures, SameSeedSameTextureOtherSeedOther) {
    const auto a = MeshFactory3D::create_normal_map(5, 0.3f, 2.0f, "bark");
    const auto b = MeshFactory3D::create_normal_map(5, 0.3f, 2.0f, "bark");
    const auto c = MeshFactory3D::create_normal_map(6, 0.3f, 2.0f, "bark");
    EXPECT_EQ(a->rgba, b->rgba);
    EXPECT_NE(a->rgba, c->rgba);
    const auto g1 = MeshFactory3D::create_albedo_noise(5150);
    const auto g2 = MeshFactory3D::create_albedo_noise(5150, 0.9f);  // freq does not enter it
    const auto g3 = MeshFactory3D::create_albedo_noise(5151);
    EXPECT_EQ(g1->rgba, g2->rgba);
    EXPECT_NE(g1->rgba, g3->rgba);
}

TEST(NoiseTextures, AlbedoNoiseIsGreyAroundTheBaseBrightness) {
    const auto tex = MeshFactory3D::create_albedo_noise(5150, 0.06f, 0.1f);
    ASSERT_EQ(tex->width, N);
    double sum = 0;
    for (int y = 0; y < N; y++) {
        for (int x = 0; x < N; x++) {
            const glm::ivec3 p = pixel(*tex, x, y);
            ASSERT_EQ(p.x, p.y);
            ASSERT_EQ(p.y, p.z);
            // The lower limit is cut to a whole number, 178, to match brightness stored in bytes.
            EXPECT_GE(p.x, int(0.7 * 255));
            EXPECT_LE(p.x, 255);
            sum += p.x / 255.0;
        }
    }
    EXPECT_NEAR(sum / (N * N), 0.84, 0.03);
}

TEST(MaterialCache, FirstRequestDecidesTheLook) {
    const auto first = MeshFactory3D::get_pbr_material("farm_soil", color_hex("#451a03"), 0.95f, 0.0f, "noise", 3.0f);
    // Every argument except the key differs, so any field taken from this second request would
    // show in the checks below.
    const auto again = MeshFactory3D::get_pbr_material("farm_soil", color_hex("#ffffff"), 0.1f, 1.0f, "planks", 9.0f);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(again->albedo, color_hex("#451a03"));
    EXPECT_FLOAT_EQ(again->roughness, 0.95f);
    EXPECT_FLOAT_EQ(again->metallic, 0.0f);
    EXPECT_EQ(again->uv_scale, glm::vec2(3.0f));
    EXPECT_FLOAT_EQ(again->normal_scale, 0.85f);
    ASSERT_TRUE(again->normal_texture);
    // Its normal map is the one made from the key's hash in the first request's mode.
    const auto expected = MeshFactory3D::create_normal_map(MeshFactory3D::key_hash("farm_soil"), 0.28f, 2.2f, "noise");
    EXPECT_EQ(again->normal_texture->rgba, expected->rgba);

    // The same arguments under a new key do take effect, which shows that the key alone decides
    // sharing.
    const auto other = MeshFactory3D::get_pbr_material("farm_soil_2", color_hex("#ffffff"), 0.1f, 1.0f, "planks", 9.0f);
    EXPECT_NE(other.get(), first.get());
    EXPECT_EQ(other->uv_scale, glm::vec2(9.0f));

    // The other keyed kinds share the cache and its first-request rule.
    const auto leaf = MeshFactory3D::get_foliage_material("test_leaf", color_hex("#15803d"), 0.14f);
    // The wind strength asked for here is ignored as well; the material keeps the first 0.14.
    const auto leaf2 = MeshFactory3D::get_foliage_material("test_leaf", color_hex("#ff0000"), 0.9f);
    EXPECT_EQ(leaf.get(), leaf2.get());
    EXPECT_EQ(leaf->shader, Material::Shader::Foliage);
    EXPECT_FLOAT_EQ(leaf->param("wind_strength").x, 0.14f);
}

// The hash seeds the normal map of keyed materials, so a different hash function would change how
// they look. Fixed values catch that.
TEST(MaterialCache, KeyHashIsFixed) {
    EXPECT_EQ(MeshFactory3D::key_hash(""), 2166136261u);
    EXPECT_EQ(MeshFactory3D::key_hash("a"), 0xe40c292cu);  // FNV-1a of "a"
    EXPECT_NE(MeshFactory3D::key_hash("pier_wood"), MeshFactory3D::key_hash("wreck_wood"));
}

TEST(SculptedMeshes, BoulderHasAFlatBaseAndIsShared) {
    const MeshPtr b = MeshFactory3D::get_sculpted_boulder_mesh();
    EXPECT_EQ(b.get(), MeshFactory3D::get_sculpted_boulder_mesh().get());
    ASSERT_FALSE(b->positions.empty());
    // Starting values lie far outside the mesh, so the first vertex replaces them.
    float min_y = 1e9f, max_y = -1e9f, max_r = 0;
    for (const glm::vec3& p : b->positions) {
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
        max_r = std::max(max_r, glm::length(glm::vec2(p.x, p.z)));
    }
    // An unsquashed underside would reach 0.725 * 1.32 = 0.957 below the centre. Flattening by
    // 0.45 keeps it above about -0.431, with a small margin for rounding.
    EXPECT_GT(min_y, -0.725f * 1.32f * 0.45f - 1e-3f) << "the base is squashed";
    EXPECT_GT(max_y, 0.5f);
    EXPECT_GT(max_r, 0.95f) << "bulges past the sphere";
    for (const glm::vec3& n : b->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
}

TEST(SculptedMeshes, TrunkFlaresAtTheRootAndIsShared) {
    const MeshPtr t = MeshFactory3D::get_sculpted_trunk_mesh();
    EXPECT_EQ(t.get(), MeshFactory3D::get_sculpted_trunk_mesh().get());
    float min_y = 1e9f, max_y = -1e9f, root_r = 0, top_r = 0;
    for (const glm::vec3& p : t->positions) {
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
        // The trunk's axis bends in x with height, so the bend is taken off before measuring the
        // radius. At y = 1.35 it is about 0.085, far more than the 0.01 allowed for the top
        // radius.
        const float r = glm::length(glm::vec2(p.x - std::sin(1.4f * p.y) * 0.09f, p.z));
        // Only the vertices near each end count, so the flare at the root cannot leak into the top
        // measurement.
        if (p.y < -1.3f) root_r = std::max(root_r, r);
        if (p.y > 1.3f) top_r = std::max(top_r, r);
    }
    EXPECT_NEAR(min_y, -1.35f, 1e-4f);
    EXPECT_NEAR(max_y, 1.35f, 1e-4f);
    EXPECT_GT(root_r, 0.42f * 1.1f) << "buttress ridges";
    EXPECT_NEAR(top_r, 0.22f, 0.01f) << "no flare at the top";
}

TEST(ModelLoader, ScaleTable) {
    struct Case {
        const char* path;
        float scale;
    };
    // The lookup uses the whole relative path: "pirate/Dock.glb" has its own scale, while a bare
    // "Dock.glb" gets 1.0.
    const Case cases[] = {
        {"pirate/Dock.glb", 1.328f},
        {"easyenemy/Wasp.glb", 0.034f},
        {"animals/Deer.glb", 0.495f},
        {"survival/Phone.glb", 0.165f},
        {"food/TomatoSlice.glb", 0.149f},
        {"nature/CommonTree_5.gltf", 0.75f},
        {"nature/DeadTree_2.gltf", 0.42f},
        {"nature/Rock_Medium_3.gltf", 0.6f},
        {"poly-pizza/Fox.glb", 0.125f},
        {"animatedfish/Shark.glb", 1.0f},
        {"Dock.glb", 1.0f},
        {"nature/Grass_Common_Tall.gltf", 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MLoader::scale_for(c.path), c.scale) << c.path;
    // The sum, 73, is the size of the whole table, so an entry added or lost is noticed even when
    // no case above names it.
    EXPECT_EQ(MLoader::SCALES.size(), size_t(6 + 2 + 4 + 4 + 15 + 20 + 11 + 11));
}

TEST(ModelLoader, MissingModelLogsOneLineAndGivesNone) {
    // The base directory is shared by all loader calls, so it is set back at the end of the test.
    MLoader::set_base_dir(::testing::TempDir() + "no_models_here");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MLoader::load_glb("pirate/Barrel.glb"), nullptr);
    EXPECT_EQ(MLoader::load_glb("pirate/Barrel.glb"), nullptr);
    Node parent;
    // A third attempt, this time through the prop helper, which must pass the failure on as null
    // and leave the parent without children.
    EXPECT_EQ(MLoader::_add_qprop(&parent, "pirate/Barrel.glb", {1, 2, 3}), nullptr);
    // Ends the capture before the checks, so their own failure messages are not swallowed.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("MLoader: gagal load " + MLoader::base_dir() + "pirate/Barrel.glb"), std::string::npos) << log;
    // Three attempts at one path leave a single line, so the loader has to remember which paths
    // have failed.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(parent.child_count(), 0);
    MLoader::set_base_dir(MLoader::BASE);
}

TEST(ModelLoader, PlayAnimStartsTheFirstMatchOnceAndHasAnimOnlyLooks) {
    Node3D model("Model");
    auto* body = model.make_child<Node3D>("Body");
    auto* player = body->make_child<AnimationPlayer>("AnimationPlayer");
    // Two names contain "Idle", and the first in list order has it after a prefix. The match
    // therefore has to be a substring search that takes the first hit, not an exact or prefix
    // comparison.
    for (const char* name : {"Walk", "Armature|Idle_Long", "Idle_Short"}) {
        AnimationPlayer::Animation a;
        a.name = name;
        a.length = 1.0f;
        player->animations.push_back(a);
    }
    // The player sits two levels below the model, so the search must go deeper than direct
    // children.
    EXPECT_EQ(MLoader::find_anim_player(&model), player);
    EXPECT_EQ(MLoader::find_anim_player(body), player);
    EXPECT_EQ(MLoader::find_anim_player(nullptr), nullptr);

    EXPECT_TRUE(MLoader::has_anim(&model, "Idle"));
    EXPECT_FALSE(player->is_playing()) << "has_anim does not play";
    EXPECT_FALSE(MLoader::has_anim(&model, "idle")) << "case-sensitive";

    EXPECT_TRUE(MLoader::play_anim(&model, "Idle"));
    EXPECT_EQ(player->current_animation(), "Armature|Idle_Long");
    // Moves playback off zero, so that a restart by the next call would show up in the time.
    player->advance(0.4f);
    EXPECT_TRUE(MLoader::play_anim(&model, "Idle"));
    EXPECT_EQ(player->current_animation(), "Armature|Idle_Long");
    EXPECT_FLOAT_EQ(player->current_time(), 0.4f) << "not restarted";
    EXPECT_FALSE(MLoader::play_anim(&model, "Gallop"));
    EXPECT_EQ(player->current_animation(), "Armature|Idle_Long") << "a miss changes nothing";

    Node3D bare("Bare");
    // A node with no player beneath it gives false from both calls.
    EXPECT_FALSE(MLoader::play_anim(&bare, "Idle"));
    EXPECT_FALSE(MLoader::has_anim(&bare, "Idle"));
}

TEST(ModelLoader, LoadsAtTableScaleAndPlacesPropsWithOverride) {
    const std::string dir = ::testing::TempDir() + "mloader_models/";
    // The file borrows the path of a model in the scale table, so the loader applies 1.328 to this
    // tiny triangle.
    write_test_glb(dir + "pirate/Dock.glb");
    // The directory ends in a slash because the loader joins base and path by plain concatenation.
    MLoader::set_base_dir(dir);

    std::unique_ptr<Node3D> dock = MLoader::load_glb("pirate/Dock.glb");
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->scale, Vector3(1.328f));
    std::unique_ptr<Node3D> second = MLoader::load_glb("pirate/Dock.glb");
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), dock.get()) << "every call makes a new instance";
    // The file's only animation is "Idle_Swim", so both "Idle" here and "Swim" below find it.
    EXPECT_TRUE(MLoader::has_anim(dock.get(), "Idle"));
    EXPECT_TRUE(MLoader::play_anim(dock.get(), "Swim"));

    Node parent;
    Node3D* prop = MLoader::_add_qprop(&parent, "pirate/Dock.glb", {52.0f, 0.4f, 32.0f}, 1.5f, 0.6f);
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->parent(), &parent);
    // The override replaces the table's scale; multiplying the two would give about 0.797.
    EXPECT_EQ(prop->scale, Vector3(0.6f));
    EXPECT_EQ(prop->position, Vector3(52.0f, 0.4f, 32.0f));
    EXPECT_FLOAT_EQ(prop->rotation.y, 1.5f);
    Node3D* plain = MLoader::_add_qprop(&parent, "pirate/Dock.glb", {0, 0, 0});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scale, Vector3(1.328f)) << "no override keeps the table's scale";
    MLoader::set_base_dir(MLoader::BASE);
}

// The terrain maps one tile per cell, so a tile's last column must run on into its first as smoothly as
// any two neighbouring columns do, for the albedo noise and for the height behind every normal map.
TEST(NoiseTextures, TexturesRunOnAcrossTheirEdges) {
    // Compares the jumps across both seams with the jumps between the two middle columns and the
    // two middle rows. A seamless tile gives a ratio near 1. Summing over a whole edge keeps one
    // steep pixel from deciding the result, and a completely flat texture gives 0 / 0, which fails
    // the comparison as well.
    auto step_across = [](auto value) {
        double edge = 0.0, inside = 0.0;
        for (int y = 0; y < N; y++) {
            edge += std::fabs(value(0, y) - value(N - 1, y)) + std::fabs(value(y, 0) - value(y, N - 1));
            inside +=
                std::fabs(value(N / 2, y) - value(N / 2 - 1, y)) + std::fabs(value(y, N / 2) - value(y, N / 2 - 1));
        }
        return edge / inside;
    };
    for (uint32_t seed : {5150u, 77u, 1234u}) {
        const auto tex = MeshFactory3D::create_albedo_noise(seed, 0.06f, 0.1f);
        // One channel is enough, as the albedo noise is grey.
        const double ratio = step_across([&](int x, int y) { return double(pixel(*tex, x, y).x); });
        EXPECT_LT(ratio, 1.5) << "albedo noise, seed " << seed;
    }
    struct Case {
        const char* mode;
        float freq;
    };
    // For planks the middle rows 63 and 64 are both groove, just like rows 127 and 0 at the seam,
    // so like is compared with like.
    for (const Case& c : {Case{"noise", 0.35f}, Case{"noise", 0.28f}, Case{"bark", 0.28f}, Case{"planks", 0.28f}}) {
        for (uint32_t seed : {7741u, 31u}) {
            const std::vector<float> h = MeshFactory3D::normal_map_heights(seed, c.freq, c.mode);
            const double ratio = step_across([&](int x, int y) { return double(h[size_t(y * N + x)]); });
            EXPECT_LT(ratio, 1.5) << c.mode << " at " << c.freq << ", seed " << seed;
        }
    }
}

// A whole floor shows every tile of its normal map at once: a single wave in the bumps repeats as a
// moire of stripes. No one frequency may carry a large share of the slope, and the relief stays as deep.
TEST(NoiseTextures, NoiseReliefHasNoStripeOfItsOwn) {
    // Share of the strongest frequency in the variance of a 128 x 128 field (separable DFT, rows first).
    auto strongest_share = [](const std::vector<double>& f) {
        const double tau = 6.283185307179586;
        std::vector<std::complex<double>> rows(f.size());
        // Transforms each row first, then each column of the result below. That takes about 2 *
        // 128^3, or 4.2 million, steps per field, where summing every pixel for every frequency
        // would take 128^4, or 268 million.
        for (int y = 0; y < N; y++)
            for (int k = 0; k < N; k++)
                for (int x = 0; x < N; x++)
                    rows[size_t(y * N + k)] += f[size_t(y * N + x)] * std::polar(1.0, -tau * k * x / N);
        double total = 0.0, top = 0.0;
        for (int kx = 0; kx < N; kx++) {
            for (int ky = 0; ky < N; ky++) {
                std::complex<double> s;
                for (int y = 0; y < N; y++) s += rows[size_t(y * N + kx)] * std::polar(1.0, -tau * ky * y / N);
                // The zero frequency is the mean, not variation, and would otherwise swamp the
                // total.
                if (kx == 0 && ky == 0) continue;
                total += std::norm(s);
                // In a real-valued field each wave appears at a frequency and at its mirror, and
                // both enter the total. A single pure wave therefore scores 0.5, not 1, which is
                // the scale on which to read the 0.06 limit.
                top = std::max(top, std::norm(s));
            }
        }
        return top / total;
    };
    struct Case {
        const char* key;  // a material's map, or the terrain's seed below
        uint32_t seed;
        float freq, strength;
    };
    // Cached materials seed their maps with the key's hash, so with the same frequency and
    // strength these are the maps the materials use.
    const uint32_t floor_seed = MeshFactory3D::key_hash("cave_floor"), soil_seed = MeshFactory3D::key_hash("farm_soil");
    for (const Case& c : {Case{"cave_floor", floor_seed, 0.28f, 2.2f}, Case{"farm_soil", soil_seed, 0.28f, 2.2f},
                          Case{"terrain", 7741u, 0.35f, 1.2f}}) {
        SCOPED_TRACE(c.key);
        const auto tex = MeshFactory3D::create_normal_map(c.seed, c.freq, c.strength, "noise");
        std::vector<double> across(size_t(N * N)), down(across.size());
        for (int y = 0; y < N; y++) {
            for (int x = 0; x < N; x++) {
                const glm::ivec3 p = pixel(*tex, x, y);
                // Turns bytes back into -1..1. Flat ground comes out at about 0.004 because it is
                // stored as 128, but a constant offset falls into the skipped zero frequency.
                across[size_t(y * N + x)] = p.x / 127.5 - 1.0;
                down[size_t(y * N + x)] = p.y / 127.5 - 1.0;
            }
        }
        EXPECT_LT(strongest_share(across), 0.06) << "slope across";
        EXPECT_LT(strongest_share(down), 0.06) << "slope down";
        // The same waves' energy as a sine and a sine-times-cosine: the bumps are as deep as before.
        const std::vector<float> h = MeshFactory3D::normal_map_heights(c.seed, c.freq, "noise");
        double mean = 0.0, square = 0.0;
        // Collects the sum and the sum of squares in one pass; the variance is the mean of the
        // squares less the square of the mean.
        for (float v : h) mean += v, square += double(v) * v;
        mean /= h.size();
        // The expected value is about 0.1146, so anything from roughly 0.095 to 0.135 passes. The
        // last term is the variance of a value spread evenly over -0.25 to 0.25.
        EXPECT_NEAR(square / h.size() - mean * mean, 0.0625 + 0.03125 + 0.25 * 0.25 / 3.0, 0.02) << "height variance";
    }
}
