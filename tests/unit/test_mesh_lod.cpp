// Levels of detail: clustered stand-ins keep the outline, the chains of primitives, the pick by distance.
#include "engine/mesh/mesh.h"
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>

namespace {

constexpr float PIXEL = 2.0f * 0.7002075f / 720.0f;  // radians a pixel of the game's 70-degree view

// Primitive builders hand out meshes that other callers may hold too, so the chain is cut on a
// copy and the source keeps its own. Fields not named here, such as shadow and lod_far_only, come
// over unchanged.
Mesh copy_without_lod(const MeshPtr& m) {
    Mesh out = *m;
    out.lod.reset();
    out.lod_distance = 0.0f;
    out.render_data.reset();
    return out;
}

// Half the cross product of two edges for each triangle. The length has no sign, so winding does
// not matter and a surface with both faces counts twice.
float area(const Mesh& m) {
    float a = 0.0f;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        a += glm::length(glm::cross(m.positions[m.indices[t + 1]] - m.positions[m.indices[t]],
                                    m.positions[m.indices[t + 2]] - m.positions[m.indices[t]])) *
            0.5f;
    return a;
}

// Many small triangles spread apart, like the leaves of a bush seen one by one.
Mesh leaf_cloud() {
    Mesh m;
    // Leaves stand on a 10 by 5 by 4 grid one unit apart: i = 123 lands at (3, 2, 2). With legs of
    // 0.04, a cell wide enough to merge a leaf's corners collapses the whole leaf.
    for (int i = 0; i < 200; i++) {
        glm::vec3 at(float(i % 10), float((i / 10) % 5), float(i / 50));
        // Taken before the insert, so that it is the number of this leaf's first vertex; read
        // afterwards it would be three too high.
        uint32_t base = uint32_t(m.positions.size());
        m.positions.insert(m.positions.end(), {at, at + glm::vec3(0.04f, 0, 0), at + glm::vec3(0, 0.04f, 0)});
        m.normals.insert(m.normals.end(), 3, glm::vec3(0, 0, 1));
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    m.compute_aabb();
    return m;
}

TEST(MeshLod, ClusterMergesWithinCellsAndKeepsTheOutline) {
    const Mesh sphere = copy_without_lod(mesh_sphere(1.0f, 2.0f, 48, 24));
    const float cell = 0.25f;
    MeshPtr lod = mesh_cluster(sphere, cell);
    // Stops the test on an empty result, for which the triangle loop below would pass without
    // checking anything.
    ASSERT_GT(lod->triangle_count(), 0u);
    EXPECT_LT(lod->triangle_count(), sphere.triangle_count() / 2);
    // Inside the original's box and no more than a cell short of it on any side.
    for (int k = 0; k < 3; k++) {
        // A mean of points cannot leave their box except by rounding, which is all the slack
        // allows for.
        EXPECT_GE(lod->aabb_min[k], sphere.aabb_min[k] - 1e-5f);
        EXPECT_LE(lod->aabb_max[k], sphere.aabb_max[k] + 1e-5f);
        EXPECT_LE(lod->aabb_min[k] - sphere.aabb_min[k], cell);
        EXPECT_LE(sphere.aabb_max[k] - lod->aabb_max[k], cell);
    }
    // Averaged corners sink inside the curve, so some loss is expected. The sphere has a little
    // under 4 pi, about 12.5, so roughly 10 must remain.
    EXPECT_GT(area(*lod), area(sphere) * 0.8f);
    // No collapsed triangle survives; every vertex keeps a unit normal of its own.
    for (size_t t = 0; t + 2 < lod->indices.size(); t += 3) {
        // Compared by position and not by index, which also catches a triangle whose corners are
        // separate vertices at one point.
        glm::vec3 a = lod->positions[lod->indices[t]], b = lod->positions[lod->indices[t + 1]],
                  c = lod->positions[lod->indices[t + 2]];
        EXPECT_FALSE(a == b || b == c || a == c) << "triangle " << t / 3;
    }
    ASSERT_EQ(lod->normals.size(), lod->positions.size());
    for (const glm::vec3& n : lod->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-3f);
}

TEST(MeshLod, ClusterJoinsRepeatsButKeepsBackFaces) {
    struct Case {
        const char* name;
        // The list 1, 2, 0 is 0, 1, 2 started at another corner, so the two join. 0, 2, 1 runs the
        // other way round and is a face of its own.
        std::vector<uint32_t> indices;
        size_t triangles;
    } cases[] = {
        {"one", {0, 1, 2}, 1},
        {"the same twice", {0, 1, 2, 1, 2, 0}, 1},
        {"front and back", {0, 1, 2, 0, 2, 1}, 2},
        {"a sliver within a cell", {0, 1, 3}, 0},
    };
    for (const Case& c : cases) {
        Mesh m;
        // The last vertex is 0.01 from the first on two axes, within one cell of 0.1, so the
        // sliver 0, 1, 3 is left with two equal corners and goes.
        m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.01f, 0.01f, 0}};
        m.normals.assign(4, glm::vec3(0, 0, 1));
        m.indices = c.indices;
        m.compute_aabb();
        EXPECT_EQ(mesh_cluster(m, 0.1f)->triangle_count(), c.triangles) << c.name;
    }
}

TEST(MeshLod, AddLodBuildsACoarserChainOrRefuses) {
    Mesh sphere = copy_without_lod(mesh_sphere(1.0f, 2.0f, 48, 24));
    ASSERT_TRUE(mesh_add_lod(sphere));
    int levels = 0;
    const Mesh* prev = &sphere;
    // prev takes l before l moves on, so each round compares a level with the one directly above
    // it.
    for (const Mesh* l = sphere.lod.get(); l; prev = l, l = l->lod.get(), levels++) {
        EXPECT_LT(l->triangle_count(), prev->triangle_count());
        EXPECT_GT(prev->lod_distance, 0.0f);  // where l takes over
        // The last level has nothing to hand over to, so its distance is not checked.
        if (l->lod) { EXPECT_GT(l->lod_distance, prev->lod_distance); }
        for (int k = 0; k < 3; k++) {
            EXPECT_GE(l->aabb_min[k], sphere.aabb_min[k] - 1e-5f);
            EXPECT_LE(l->aabb_max[k], sphere.aabb_max[k] + 1e-5f);
        }
        // Measured against the full sphere and not the level above, so small losses cannot add up
        // unnoticed down the chain.
        EXPECT_GT(area(*l), area(sphere) * 0.8f);
    }
    EXPECT_GE(levels, 1);

    Mesh box = copy_without_lod(mesh_box({1, 1, 1}));
    EXPECT_FALSE(mesh_add_lod(box)) << "too few triangles to be worth a stand-in";
    Mesh leaves = leaf_cloud();
    EXPECT_FALSE(mesh_add_lod(leaves)) << "clustering would drop the small leaves";
    EXPECT_EQ(leaves.lod, nullptr);
}

// A small solid thing is a few pixels far off: coarser stand-ins serve there, but the sun's shadow keeps
// the finest of those its blur hides, whatever else the chain holds.
TEST(MeshLod, FarOnlyStandInsServeDistanceButNotTheShadow) {
    Mesh bead = copy_without_lod(mesh_sphere(0.07f, 0.14f, 16, 8));
    ASSERT_TRUE(mesh_add_lod(bead));
    const Mesh* shadow = &mesh_coarsest(bead);
    // A distance beyond any switch, which brings out the end of the chain.
    const Mesh* far = &mesh_lod_for(bead, 1e6f);
    ASSERT_NE(far, shadow) << "no coarser stand-in for far off";
    EXPECT_LT(far->triangle_count(), shadow->triangle_count());
    bool past_shadow = false;
    for (const Mesh* l = &bead; l->lod; l = l->lod.get()) {
        if (l == shadow) past_shadow = true;
        EXPECT_EQ(l->lod_far_only, past_shadow) << "far-only levels come last, all of them";
    }
}

TEST(MeshLod, AShadowOnlyShapeServesTheShadowAndNothingElse) {
    Mesh bead = copy_without_lod(mesh_sphere(0.07f, 0.14f, 16, 8));
    ASSERT_TRUE(mesh_add_lod(bead));
    const Mesh* chain_shadow = &mesh_coarsest(bead);
    // Not const, because a shadow shape is hung on the level the walk ends at.
    Mesh* last = &bead;
    while (last->lod && !last->lod_far_only) last = last->lod.get();
    ASSERT_EQ(last, chain_shadow);
    last->shadow = mesh_sphere(0.07f, 0.14f, 4, 2);
    EXPECT_EQ(&mesh_coarsest(bead), last->shadow.get());
    for (float d : {0.0f, 3.0f, 30.0f, 1e6f}) EXPECT_NE(&mesh_lod_for(bead, d), last->shadow.get()) << d;
    Mesh plain = copy_without_lod(mesh_sphere(0.07f, 0.14f, 8, 4));
    plain.shadow = mesh_sphere(0.07f, 0.14f, 4, 2);
    EXPECT_EQ(&mesh_coarsest(plain), plain.shadow.get()) << "a mesh without stand-ins casts its shadow shape too";
    // Without a chain the mesh serves at any distance, and its shadow shape is still passed over.
    EXPECT_EQ(&mesh_lod_for(plain, 1e6f), &plain);
}

TEST(MeshLod, PickWalksTheChainByDistanceTimesScale) {
    // Empty meshes are enough, since the pick is told apart by links and distances alone.
    auto far = std::make_shared<Mesh>(), mid = std::make_shared<Mesh>();
    Mesh near;
    near.lod = mid;
    near.lod_distance = 10.0f;
    mid->lod = far;
    mid->lod_distance = 30.0f;
    // A switch lies at lod_distance times scale and must be passed, not just reached: 10 at scale
    // 1 is still near. At scale 2 the first switch moves to 20, so 15 stays near and 21 gives mid;
    // at scale 0.5 it moves to 5, so 6 gives mid.
    struct Case {
        float distance, scale;
        const Mesh* want;
    } cases[] = {
        {5.0f, 1.0f, &near},      {10.0f, 1.0f, &near},     {11.0f, 1.0f, mid.get()},
        {29.0f, 1.0f, mid.get()}, {31.0f, 1.0f, far.get()}, {15.0f, 2.0f, &near},
        {21.0f, 2.0f, mid.get()}, {61.0f, 2.0f, far.get()}, {6.0f, 0.5f, mid.get()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(&mesh_lod_for(near, c.distance, c.scale), c.want) << c.distance << " m at scale " << c.scale;
    // No step here is marked far-only, so the shadow may go to the very end.
    EXPECT_EQ(&mesh_coarsest(near), far.get());
    EXPECT_EQ(&mesh_coarsest(*far), far.get());
}

TEST(MeshLod, RoundPrimitivesHalveTheirFacetsWhereThatIsAPixel) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        float radius;
        std::vector<int> segments;  // of each stand-in down the chain
        MeshPtr shadow;  // what the sun's shadow draws: a few facets fewer would show in its outline
    } cases[] = {
        {"sphere", mesh_sphere(0.5f, 1.0f, 24, 12), 0.5f, {12, 6, 4}, mesh_sphere(0.5f, 1.0f, 6, 3)},
        // The first sphere's halved stand-in is this one's far-only one: the first keeps its shadow.
        {"sphere of its size", mesh_sphere(0.5f, 1.0f, 8, 4), 0.5f, {6, 4}, mesh_sphere(0.5f, 1.0f, 8, 4)},
        {"small sphere", mesh_sphere(0.2f, 0.4f, 8, 4), 0.2f, {6, 4}, mesh_sphere(0.2f, 0.4f, 8, 4)},
        {"smaller sphere", mesh_sphere(0.1f, 0.2f, 6, 3), 0.1f, {4}, mesh_sphere(0.1f, 0.2f, 6, 3)},
        {"tiny sphere", mesh_sphere(0.1f, 0.2f, 5, 2), 0.1f, {}, mesh_sphere(0.1f, 0.2f, 5, 2)},
        {"cylinder", mesh_cylinder(0.1f, 0.3f, 2.0f, 16, 1), 0.3f, {8, 6, 4}, mesh_cylinder(0.1f, 0.3f, 2.0f, 8, 1)},
        {"thin cylinder", mesh_cylinder(0.05f, 0.04f, 1.0f, 7, 1), 0.05f, {5}, mesh_cylinder(0.05f, 0.04f, 1.0f, 7, 1)},
        {"prism cylinder", mesh_cylinder(0.05f, 0.05f, 1.0f, 5, 1), 0.05f, {}, mesh_cylinder(0.05f, 0.05f, 1.0f, 5, 1)},
        {"capsule", mesh_capsule(0.4f, 1.8f, 16, 8), 0.4f, {8}, mesh_capsule(0.4f, 1.8f, 8, 4)},
    };
    for (const Case& c : cases) {
        const Mesh* m = c.mesh.get();
        for (int segments : c.segments) {
            ASSERT_NE(m->lod, nullptr) << c.name;
            EXPECT_LT(m->lod->triangle_count(), m->triangle_count()) << c.name;
            // The coarser outline's sag seen from the switch: one pixel.
            const float sag = c.radius * (1.0f - std::cos(3.14159265f / float(segments)));
            // The distance is read before m moves on, as it belongs to the finer level. For the
            // first sphere going to 12 segments the sag is 0.5 * (1 - cos 15 degrees), about
            // 0.01704, which fills one pixel at about 8.76.
            EXPECT_NEAR(sag / m->lod_distance, PIXEL, PIXEL * 0.01f) << c.name << " to " << segments;
            m = m->lod.get();
        }
        EXPECT_EQ(m->lod, nullptr) << c.name;
        EXPECT_EQ(&mesh_coarsest(*c.mesh), c.shadow.get()) << c.name;
    }
}

// Leaves with a back face of their own, drawn with both faces: the twin goes, everything else stays.
TEST(MeshLod, BackTwinsGoOnlyWhenTheyRepeatAnEarlierTriangle) {
    const glm::vec3 A(0, 0, 0), B(1, 0, 0), C(0, 1, 0), D(1, 1, 0), E(1.0001f, 1, 0);
    struct Case {
        const char* what;
        std::vector<glm::vec3> corners;  // three a triangle, each with vertices of its own
        std::vector<int> kept;  // which triangles stay, in order; empty: nothing to drop
    };
    // In the quad, A D B reverses A B D and A C D reverses A D C, so the last two go. In the
    // one-to-one case C B A is A C B started elsewhere: both are backs of the first triangle, but
    // it is used up by the earlier, and the later stays.
    const Case cases[] = {
        {"a leaf and its back", {A, B, C, A, C, B}, {0}},
        {"the back first: the earlier one stays", {A, C, B, B, C, A}, {0}},
        {"a two-sided quad", {A, B, D, A, D, C, A, D, B, A, C, D}, {0, 1}},
        {"a repeat in the same winding is no twin", {A, B, C, B, C, A}, {}},
        {"a hair apart is no twin", {A, B, D, A, E, B}, {}},
        {"one back pairs with one front", {A, B, C, A, C, B, C, B, A}, {0, 2}},
        {"no twins at all", {A, B, C, B, D, C}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m;
        for (size_t i = 0; i < c.corners.size(); i++) {
            m.positions.push_back(c.corners[i]);
            // The sign follows the place in the list, not the winding. The leaf's twins get
            // opposite normals while the quad's get equal ones, so twins have to be found by
            // corners and winding.
            m.normals.push_back(glm::vec3(0, 0, (i / 3) % 2 ? -1.0f : 1.0f));
            // Twins share positions but no vertex numbers, so comparing indices would find none.
            m.indices.push_back(uint32_t(i));
        }
        m.compute_aabb();
        MeshPtr out = mesh_without_back_twins(m);
        if (c.kept.empty()) {
            // Null is the answer for nothing to drop, so a caller keeps using the mesh it has.
            EXPECT_FALSE(out);
            continue;
        }
        ASSERT_TRUE(out);
        ASSERT_EQ(out->indices.size(), c.kept.size() * 3);
        for (size_t k = 0; k < c.kept.size(); k++)
            for (int v = 0; v < 3; v++) EXPECT_EQ(out->indices[k * 3 + size_t(v)], uint32_t(c.kept[k] * 3 + v));
        // Only indices are dropped. Vertices of removed triangles stay, which keeps the remaining
        // indices valid without renumbering.
        EXPECT_EQ(out->positions.size(), m.positions.size());
        EXPECT_EQ(out->normals.size(), m.normals.size());
    }
}

TEST(MeshLod, ASingleFacedCopyGetsStandInsOfItsOwn) {
    const Mesh sphere = copy_without_lod(mesh_sphere(1.0f, 2.0f, 48, 24));
    Mesh two_sided = sphere;
    // Swapping the last two corners turns each face round. The backs follow all the fronts, so the
    // fronts are the earlier ones and the result must equal the sphere's own indices.
    for (size_t t = 0; t + 2 < sphere.indices.size(); t += 3)
        two_sided.indices.insert(two_sided.indices.end(),
                                 {sphere.indices[t], sphere.indices[t + 2], sphere.indices[t + 1]});
    MeshPtr out = mesh_without_back_twins(two_sided);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->indices, sphere.indices);
    ASSERT_TRUE(out->lod);
    EXPECT_LT(mesh_coarsest(*out).triangle_count(), out->triangle_count());
}

}  // namespace

// Corners, cells and triangles are told apart by their whole values, never by a hash alone.
// A big single-sided sheet, its corners and triangles in any order, keeps every triangle.
TEST(MeshLod, NoHashMeetingDropsATriangle) {
    const int side = 16;
    for (uint32_t seed = 1; seed <= 40; seed++) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // Maps a grid place to a shuffled vertex number, so neighbours on the sheet have unrelated
        // indices.
        std::vector<uint32_t> order(size_t(side * side));
        std::iota(order.begin(), order.end(), 0u);
        std::shuffle(order.begin(), order.end(), rng);
        Mesh sheet;
        sheet.positions.resize(order.size());
        for (int z = 0; z < side; z++)
            for (int x = 0; x < side; x++) sheet.positions[order[size_t(z * side + x)]] = glm::vec3(x, 0, z);
        std::vector<std::array<uint32_t, 3>> tris;
        for (int z = 0; z + 1 < side; z++)
            for (int x = 0; x + 1 < side; x++) {
                const uint32_t a = order[size_t(z * side + x)], b = order[size_t(z * side + x + 1)],
                               c = order[size_t((z + 1) * side + x)], d = order[size_t((z + 1) * side + x + 1)];
                // Both halves of the square wind the same way, facing +y, so none of the 450
                // triangles is the back of another.
                tris.push_back({a, c, b});
                tris.push_back({b, c, d});
            }
        std::shuffle(tris.begin(), tris.end(), rng);
        for (const auto& t : tris) sheet.indices.insert(sheet.indices.end(), t.begin(), t.end());
        sheet.compute_aabb();
        EXPECT_FALSE(mesh_without_back_twins(sheet)) << "a sheet without twins lost a triangle";
    }
}

// A block of one corner per cell: no corner is averaged with one from another cell.
TEST(MeshLod, ClusteringNeverMergesCellsThatOnlyHashAlike) {
    constexpr int side = 16;
    Mesh block;
    for (int x = 0; x < side; x++)
        for (int y = 0; y < side; y++)
            for (int z = 0; z < side; z++) block.positions.push_back(glm::vec3(x, y, z));
    // Must match the order of the pushes above, with z running fastest: (2, 3, 4) is (2 * 16 + 3)
    // * 16 + 4 = 564.
    auto at = [](int x, int y, int z) { return uint32_t((x * side + y) * side + z); };
    for (int x = 0; x + 1 < side; x++)
        for (int y = 0; y + 1 < side; y++)
            for (int z = 0; z < side; z++)
                block.indices.insert(block.indices.end(), {at(x, y, z), at(x + 1, y, z), at(x, y + 1, z)});
    block.compute_aabb();
    MeshPtr same = mesh_cluster(block, 1.0f);
    // Corners at x = 15, y = 15 belong to no triangle, yet they count here too: all 4096 must come
    // through.
    EXPECT_EQ(same->positions.size(), block.positions.size());
    EXPECT_EQ(same->triangle_count(), block.triangle_count());
    // Corners are whole numbers, so a mean with a direct neighbour, such as 0 and 1 giving 0.5,
    // shows up as a fraction.
    for (const glm::vec3& p : same->positions) EXPECT_EQ(p, glm::round(p)) << "averaged across cells";
}
