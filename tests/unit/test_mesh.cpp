// Mesh primitives and the builder, particle emitters, and what the null renderer does with them.
#include "engine/mesh/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Builds meshes, particle emitters and small node trees by hand and checks their public results
// against counts and positions worked out beforehand. The primitives go through a table that pairs
// a maker with its expected counts and an inner point, so one loop holds every listed shape to the
// same normal, winding and UV rules. The cache tests share one process-wide cache and therefore
// clear it before they start. Particle tests move time only through explicit simulate calls, while
// the last test lets the null renderer advance the emitters.
struct PrimitiveCase {
    const char* name;
    std::function<MeshPtr()> make;
    size_t vertices, triangles;
    // The point each vertex's normal must face away from (the body's centre, or the torus tube's).
    std::function<glm::vec3(glm::vec3)> inner_point;
};

glm::vec3 origin(glm::vec3) { return glm::vec3(0.0f); }

// Counts are written as grids so they can be checked by hand. The sphere with 24 segments and 12
// rings has 14 rows of 25 columns, the extra column repeating the UV seam, so 350 vertices. Its 13
// bands of 24 quads give 624 triangles, less one per quad in the two pole bands: 576.
std::vector<PrimitiveCase> primitive_cases() {
    // The inner point follows the shape where one centre would not do. A capsule of radius 0.4 and
    // height 1.8 has an axis segment reaching 0.9 - 0.4 = 0.5 each way, hence the clamp, and the
    // torus uses the middle of its tube, halfway between 0.85 and 1.05.
    return {
        {"box",
         [] {
             return mesh_box({2.0f, 1.0f, 3.0f});
         },
         24, 12, origin},
        {"sphere", [] { return mesh_sphere(1.0f, 2.0f, 24, 12); }, 14 * 25, 13 * 24 * 2 - 2 * 24, origin},
        {"ellipsoid", [] { return mesh_sphere(0.95f, 1.45f, 18, 10); }, 12 * 19, 11 * 18 * 2 - 2 * 18, origin},
        {"capsule", [] { return mesh_capsule(0.4f, 1.8f, 16, 8); }, 18 * 17, 17 * 16 * 2 - 2 * 16,
         [](glm::vec3 p) { return glm::vec3(0.0f, glm::clamp(p.y, -0.5f, 0.5f), 0.0f); }},
        {"cylinder", [] { return mesh_cylinder(0.5f, 0.5f, 2.0f, 16, 1); }, 3 * 17 + 2 * 18, 2 * 16 * 2 + 2 * 16,
         [](glm::vec3 p) { return glm::vec3(0.0f, p.y * 0.5f, 0.0f); }},
        {"torus", [] { return mesh_torus(0.85f, 1.05f, 24, 12); }, 13 * 25, 12 * 24 * 2,
         [](glm::vec3 p) { return glm::normalize(glm::vec3(p.x, 0.0f, p.z)) * 0.95f; }},
        {"prism",
         [] {
             // Two triangular ends and three quads with unshared corners make 2 * 3 + 3 * 4 = 18
             // vertices and 2 + 6 = 8 triangles. The inner point lies a third of the way up: -0.6
             // + 1.2 / 3 = -0.2.
             return mesh_prism({1.0f, 1.2f, 0.8f}, 0.5f);
         },
         18, 8, [](glm::vec3) { return glm::vec3(0.0f, -0.2f, 0.0f); }},
    };
}

TEST(MeshPrimitives, CountsNormalsWindingAndUVs) {
    for (const PrimitiveCase& c : primitive_cases()) {
        SCOPED_TRACE(c.name);
        MeshPtr m = c.make();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->vertex_count(), c.vertices);
        EXPECT_EQ(m->triangle_count(), c.triangles);
        // These sizes are asserted because the loop below indexes all three arrays with one
        // counter.
        ASSERT_EQ(m->normals.size(), m->positions.size());
        ASSERT_EQ(m->uvs.size(), m->positions.size());
        for (size_t i = 0; i < m->positions.size(); i++) {
            glm::vec3 p = m->positions[i], n = m->normals[i];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(n, p - c.inner_point(p)), 0.0f) << "vertex " << i;
            EXPECT_GE(m->uvs[i].x, 0.0f);
            EXPECT_LE(m->uvs[i].x, 1.0f);
            EXPECT_GE(m->uvs[i].y, 0.0f);
            EXPECT_LE(m->uvs[i].y, 1.0f);
        }
        // Counter-clockwise seen from outside: each face's geometric normal agrees with its vertex normals.
        for (size_t t = 0; t + 2 < m->indices.size(); t += 3) {
            uint32_t a = m->indices[t], b = m->indices[t + 1], d = m->indices[t + 2];
            ASSERT_LT(std::max({a, b, d}), m->positions.size());
            glm::vec3 face = glm::cross(m->positions[b] - m->positions[a], m->positions[d] - m->positions[a]);
            // A triangle collapsed to a line or point has a zero cross product and so no facing to
            // compare.
            if (glm::length(face) < 1e-9f) continue;
            EXPECT_GT(glm::dot(face, m->normals[a] + m->normals[b] + m->normals[d]), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST(MeshPrimitives, PlaneFacesUpWithGridCounts) {
    // The two subdivision numbers count inner cuts: 2 gives 3 cells and 4 columns, 3 gives 4 cells
    // and 5 rows.
    MeshPtr m = mesh_plane({4.0f, 2.0f}, 2, 3);
    EXPECT_EQ(m->vertex_count(), size_t(4 * 5));
    EXPECT_EQ(m->triangle_count(), size_t(3 * 4 * 2));
    for (const glm::vec3& n : m->normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
    for (size_t t = 0; t + 2 < m->indices.size(); t += 3) {
        glm::vec3 a = m->positions[m->indices[t]], b = m->positions[m->indices[t + 1]],
                  c = m->positions[m->indices[t + 2]];
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
    EXPECT_EQ(m->aabb_min, glm::vec3(-2.0f, 0.0f, -1.0f));
    EXPECT_EQ(m->aabb_max, glm::vec3(2.0f, 0.0f, 1.0f));
}

TEST(MeshPrimitives, CacheSharesMeshesBySameParameters) {
    mesh_cache_clear();
    MeshPtr a = mesh_box({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(a, mesh_box({1.0f, 2.0f, 3.0f}));
    EXPECT_NE(a, mesh_box({1.0f, 2.0f, 3.5f}));
    // Left-out arguments must reach the cache as their defaults, 24 and 12, so both spellings
    // share one entry.
    EXPECT_EQ(mesh_sphere(1.0f, 2.0f), mesh_sphere(1.0f, 2.0f, 24, 12));
    EXPECT_NE(mesh_sphere(1.0f, 2.0f, 24, 12), mesh_sphere(1.0f, 2.0f, 12, 6));
    // A cylinder and a torus with the same numbers are still different shapes.
    EXPECT_NE(mesh_cylinder(0.5f, 1.0f, 12.0f, 6, 1), mesh_torus(0.5f, 1.0f, 12, 6));
    // Because a is still held, its address cannot be reused, so a different pointer afterwards
    // proves the box was built anew.
    mesh_cache_clear();
    EXPECT_NE(a, mesh_box({1.0f, 2.0f, 3.0f}));
}

// Worlds made one after another each ask for sizes of their own: the cache drops the meshes nobody
// holds once it is full, keeps every one still in use (asking again gives that very mesh, stand-ins
// included), and a dropped mesh is made again with the same vertices.
TEST(MeshPrimitives, CacheStaysBoundedAndKeepsWhatIsInUse) {
    mesh_cache_clear();
    const MeshPtr first_box = mesh_box({0.25f, 0.5f, 0.75f});
    const std::vector<glm::vec3> first_box_vertices = first_box->positions;
    std::vector<MeshPtr> held;
    size_t most = 0;
    for (int i = 0; i < 6000; i++) {
        const float r = 0.1f + 0.0001f * float(i);
        MeshPtr m = i % 3 == 0 ? mesh_cylinder(r, 2.0f * r, 1.0f, 16) : mesh_box({r, 1.0f, 1.0f});
        // Keeps i = 0, 500, ... 5500, twelve meshes in use while thousands of others are dropped.
        if (i % 500 == 0) held.push_back(m);
        // Measured every round, since the size can fall again after a purge and the final value
        // would hide the peak.
        most = std::max(most, mesh_cache_size());
    }
    EXPECT_LE(most, size_t(3000)) << "the cache grows with every size ever asked for";
    for (size_t k = 0; k < held.size(); k++) {
        // Repeats the loop's float arithmetic exactly, since a radius differing in its last bit
        // could be a different cache key. Entry k was made at i = 500k, and 500k divides by 3
        // exactly when k does, so k % 3 picks the same shape as i % 3 did.
        const float r = 0.1f + 0.0001f * float(k * 500);
        MeshPtr again = k % 3 == 0 ? mesh_cylinder(r, 2.0f * r, 1.0f, 16) : mesh_box({r, 1.0f, 1.0f});
        EXPECT_EQ(again, held[k]) << k;
        if (k % 3 == 0) {
            ASSERT_TRUE(held[k]->lod);
            // Asking directly for the 8-sided cylinder must return the very object the 16-sided
            // one holds as its lod, even though the test itself never held it separately.
            EXPECT_EQ(mesh_cylinder(r, 2.0f * r, 1.0f, 8), held[k]->lod) << "a stand-in in use stays in use";
        }
    }
    const MeshPtr box_again = mesh_box({0.25f, 0.5f, 0.75f});
    EXPECT_EQ(box_again, first_box);
    // The weak pointer watches the mesh without keeping it alive; once this statement ends, no
    // strong reference remains in the test.
    const std::weak_ptr<Mesh> dropped = mesh_box({0.5f, 0.5f, 0.75f});
    const std::vector<glm::vec3> dropped_vertices = mesh_box({0.5f, 0.5f, 0.75f})->positions;
    // 4000 new sizes exceed the 3000 limit checked above, so at least one purge has to happen
    // here.
    for (int i = 0; i < 4000; i++) mesh_box({1.0f + 0.001f * float(i), 2.0f, 2.0f});
    EXPECT_TRUE(dropped.expired()) << "an unused mesh is let go";
    EXPECT_EQ(mesh_box({0.5f, 0.5f, 0.75f})->positions, dropped_vertices);
    EXPECT_EQ(first_box->positions, first_box_vertices);
    mesh_cache_clear();
}

// A square pyramid whose five corners are shared by its six triangles.
MeshBuilder pyramid_builder() {
    MeshBuilder b;
    // Vertex 0 is the apex and 1 to 4 are the base corners; the smooth-normal checks rely on this
    // order.
    b.add_vertex({0, 1, 0});
    b.add_vertex({-1, 0, -1});
    b.add_vertex({1, 0, -1});
    b.add_vertex({1, 0, 1});
    b.add_vertex({-1, 0, 1});
    // Corners run counter-clockwise seen from outside. For this face the edges (-1, -1, 1) and (1,
    // -1, 1) have the cross product (0, 2, 2), which points up and towards +z; reversing the order
    // would turn the normal inward.
    b.add_triangle(0, 4, 3);
    b.add_triangle(0, 3, 2);
    b.add_triangle(0, 2, 1);
    b.add_triangle(0, 1, 4);
    b.add_quad(1, 2, 3, 4);
    return b;
}

TEST(MeshBuilder, FlatSplitsCornersAndSmoothAveragesThem) {
    MeshPtr flat = pyramid_builder().build(MeshBuilder::Normals::Flat);
    EXPECT_EQ(flat->vertex_count(), size_t(6 * 3));
    EXPECT_EQ(flat->triangle_count(), size_t(6));
    for (size_t t = 0; t + 2 < flat->indices.size(); t += 3) {
        glm::vec3 a = flat->positions[flat->indices[t]], b = flat->positions[flat->indices[t + 1]],
                  c = flat->positions[flat->indices[t + 2]];
        glm::vec3 face = glm::normalize(glm::cross(b - a, c - a));
        for (int k = 0; k < 3; k++) EXPECT_NEAR(glm::dot(flat->normals[flat->indices[t + k]], face), 1.0f, 1e-5f);
    }
    EXPECT_NEAR(flat->normals[0].y, glm::normalize(glm::vec3(0, 1, 1)).y, 1e-5f);  // the apex keeps its face's slope

    MeshPtr smooth = pyramid_builder().build(MeshBuilder::Normals::Smooth);
    EXPECT_EQ(smooth->vertex_count(), size_t(5));
    EXPECT_NEAR(smooth->normals[0].y, 1.0f, 1e-5f);  // four slopes around the apex average to straight up
    for (int i = 1; i <= 4; i++) {
        // Measured from a point inside the solid, since base corner normals lean outwards and
        // down.
        glm::vec3 out = glm::normalize(smooth->positions[size_t(i)] - glm::vec3(0, 0.4f, 0));
        EXPECT_GT(glm::dot(smooth->normals[size_t(i)], out), 0.0f);
    }
    EXPECT_EQ(smooth->aabb_min, glm::vec3(-1, 0, -1));
    EXPECT_EQ(smooth->aabb_max, glm::vec3(1, 1, 1));
}

TEST(MeshBuilder, SmoothJoinsSeamVerticesAndKeepsColoursOnlyWhenGiven) {
    // Two triangles folded along x = 0 with their own copies of the shared edge (a UV seam).
    MeshBuilder b;
    // Vertices 0 and 3 share a position, as do 1 and 5, but their UVs differ. Smoothing has to
    // join them by position: taken alone, the two triangles' normals point along (-1, 1, 0) and
    // (1, 1, 0).
    b.add_vertex({0, 0, 0}, {}, {0, 0});
    b.add_vertex({0, 0, 1}, {}, {0, 1});
    b.add_vertex({1, 1, 0});
    b.add_vertex({0, 0, 0}, {}, {1, 0});
    b.add_vertex({-1, 1, 0});
    b.add_vertex({0, 0, 1}, {}, {1, 1});
    b.add_triangle(0, 1, 2);
    b.add_triangle(3, 4, 5);
    MeshPtr m = b.build(MeshBuilder::Normals::Smooth);
    EXPECT_NEAR(glm::length(m->normals[0] - m->normals[3]), 0.0f, 1e-5f);
    EXPECT_TRUE(m->colors.empty());

    MeshBuilder coloured;
    coloured.add_vertex({0, 0, 0});
    coloured.add_vertex({1, 0, 0});
    coloured.add_vertex({0, 0, -1});
    coloured.add_triangle(0, 1, 2);
    // Colouring a single vertex brings in the whole colour array, with the untouched vertices
    // white.
    coloured.set_color(1, {1, 0, 0, 1});
    MeshPtr c = coloured.build(MeshBuilder::Normals::Flat);
    ASSERT_EQ(c->colors.size(), size_t(3));
    EXPECT_EQ(c->colors[1], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(c->colors[0], glm::vec4(1));
    EXPECT_NEAR(c->normals[0].y, 1.0f, 1e-5f);
}

TEST(Particles, SpawnAtTheirRateAndDieAtTheirLifetime) {
    Particles3D p("Sparks");
    p.amount = 4;
    p.lifetime = 0.5f;
    // The rate is amount / lifetime = 8 per second, so 0.25 s yields 2.
    p.simulate(0.25f);  // half a lifetime: half the amount
    EXPECT_EQ(p.alive_count(), 2);
    p.emitting = false;
    p.simulate(0.45f);  // 0.45 s old: still alive, and no newcomers
    EXPECT_EQ(p.alive_count(), 2);
    p.simulate(0.06f);  // past 0.5 s
    EXPECT_EQ(p.alive_count(), 0);
    p.simulate(1.0f);
    EXPECT_EQ(p.alive_count(), 0);

    p.restart();
    EXPECT_TRUE(p.emitting);
    // Two seconds are four lifetimes, long enough for births and deaths to balance.
    for (int i = 0; i < 120; i++) p.simulate(1.0f / 60.0f);
    EXPECT_GE(p.alive_count(), 3);  // steady state keeps about `amount` alive
    EXPECT_LE(p.alive_count(), 4);
}

TEST(Particles, OneShotBurstsOnceAndMovesWithGravityFromTheNode) {
    Node root("Root");
    auto* holder = root.make_child<Node3D>("Holder");
    holder->position = glm::vec3(10, 0, 0);
    auto* p = holder->make_child<Particles3D>("Splash");
    p->amount = 8;
    p->lifetime = 1.0f;
    p->one_shot = true;
    // With no box, no spread and equal velocity limits nothing random is left, so each particle
    // can be checked against exact numbers.
    p->emission_box = glm::vec3(0.0f);
    p->spread_deg = 0.0f;
    p->initial_velocity_min = p->initial_velocity_max = 2.0f;
    p->gravity = glm::vec3(0, -10, 0);
    p->simulate(0.01f);
    EXPECT_EQ(p->alive_count(), 8);
    EXPECT_FALSE(p->emitting);
    for (const auto& q : p->particles) {
        EXPECT_NEAR(q.pos.x, 10.0f, 1e-4f);  // world space: spawned where the node is
        // Still the full launch speed: gravity over this step would have made it 1.9, so newborn
        // particles are not accelerated in the step that spawns them.
        EXPECT_NEAR(q.vel.y, 2.0f, 1e-4f);
    }
    // Speed reaches 2 - 10 * 0.2 = 0 at a height of 2 * 2 / (2 * 10) = 0.2. The height limits
    // leave room for the error of stepping by 0.01 s.
    for (int i = 0; i < 20; i++) p->simulate(0.01f);  // 0.2 s: at the top of its arc
    for (const auto& q : p->particles) {
        EXPECT_NEAR(q.vel.y, 0.0f, 1e-3f);
        EXPECT_GT(q.pos.y, 0.15f);
        EXPECT_LT(q.pos.y, 0.25f);
    }
    p->simulate(0.85f);
    EXPECT_EQ(p->alive_count(), 0);
}

TEST(NullRenderer, SimulatesVisibleParticlesOnlyAndFindsTheCurrentCamera) {
    Node root("Root");
    auto* shown = root.make_child<Particles3D>("Shown");
    auto* hidden_group = root.make_child<Node3D>("Hidden");
    auto* hidden = hidden_group->make_child<Particles3D>("Inside");
    // Only the parent is hidden, so the renderer has to take visibility from ancestors as well.
    hidden_group->hide();
    auto* off_cam = root.make_child<Camera3D>("Off");
    // This camera comes first in the tree, so a search that ignored the current flag would return
    // it.
    off_cam->current = false;
    auto* group = root.make_child<Node3D>("Group");
    auto* cam = group->make_child<Camera3D>("Main");

    auto r = Renderer::create_null();
    for (int i = 0; i < 30; i++) r->render(&root, nullptr, 1280, 720, i / 60.0, 1.0 / 60.0);
    EXPECT_GT(shown->alive_count(), 0);
    EXPECT_EQ(hidden->alive_count(), 0);
    EXPECT_EQ(r->stats().particles, shown->alive_count());
    EXPECT_EQ(r->stats().draw_calls, 0);
    EXPECT_EQ(find_current_camera(&root), cam);
    // With no camera marked current the search gives null and does not fall back to another one.
    cam->current = false;
    EXPECT_EQ(find_current_camera(&root), nullptr);
}

}  // namespace
