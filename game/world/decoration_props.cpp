// Procedural ground dressing: tall grass, clover, fern, flower groups, mushrooms, a flowering bush,
// pebbles and a broad-leaf plant, each one merged vertex-coloured mesh for instanced drawing.
#include "game/world/decoration_props.h"
#include "engine/base/rng.h"
#include "engine/ui/controls.h"
#include "game/world/mesh_factory.h"
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <cmath>
#include <map>

// Turns a model file name into a ready prop: build_prop matches the name, lets one shape function
// fill a MeshBuilder with coloured blades, leaves and transformed primitives, then rescales the
// mesh and pairs it with a swaying or a still material. Random draws come from a generator seeded
// by the name, not from the global one. decor_fallback_prop keeps each result in a map, so later
// callers get the same mesh and material pointers, and a change through one of them shows
// everywhere. decor_material answers the material question alone, without building a mesh.
void append_mesh(MeshBuilder& b, const Mesh& mesh, const glm::mat4& m, glm::vec4 color) {
    // The inverse transpose keeps normals perpendicular under uneven scales, such as a mushroom
    // cap squashed to 0.15 by 0.08 by 0.15. It needs an invertible matrix, so no axis may be
    // scaled to zero.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const uint32_t first = b.count();
    for (size_t i = 0; i < mesh.positions.size(); i++) {
        // Scaling changes a normal's length: a uniform 0.05 leaves it 20 times too long, so it is
        // normalized again. A source mesh with too few normals gets straight-up ones.
        const glm::vec3 n = i < mesh.normals.size() ? glm::normalize(nm * mesh.normals[i]) : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        b.add_vertex(glm::vec3(m * glm::vec4(mesh.positions[i], 1.0f)), n, uv, color);
    }
    // Source indices count from zero, so each is shifted by the vertices already in the builder.
    // The bound drops an incomplete triple at the end.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        b.add_triangle(first + mesh.indices[i], first + mesh.indices[i + 1], first + mesh.indices[i + 2]);
}

namespace {

constexpr float PI = 3.14159265f;
const glm::vec3 UP(0.0f, 1.0f, 0.0f);

// A point is scaled first, then rolled about z, then yawed about the vertical and moved last. Roll
// therefore lifts the shape's own +x end before yaw swings it round; the other order would tilt
// all shapes in the same world direction.
glm::mat4 place(glm::vec3 at, float yaw = 0.0f, glm::vec3 scale = glm::vec3(1.0f), float roll = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, yaw, UP);
    m = glm::rotate(m, roll, glm::vec3(0, 0, 1));
    return glm::scale(m, scale);
}

// A tapering, curving blade from root, bending out along yaw; normals lean up so grass lights softly.
void add_blade(MeshBuilder& b, glm::vec3 root, float yaw, float bend, float height, float width, glm::vec4 base,
               glm::vec4 tip) {
    // Three segments need four rows of two vertices, so a blade costs 8 vertices and 3 quads.
    const int segments = 3;
    const glm::vec3 out(std::cos(yaw), 0.0f, std::sin(yaw)), side(-std::sin(yaw), 0.0f, std::cos(yaw));
    const uint32_t first = b.count();
    for (int i = 0; i <= segments; i++) {
        const float t = i / float(segments);
        // Height grows evenly while the outward offset grows with t squared, so the blade leaves
        // the root upright. With height 0.5 and bend 0.4 the tip ends 0.5 up and 0.2 out.
        const glm::vec3 p = root + UP * (height * t) + out * (bend * height * t * t);
        // This is the derivative of the curve above divided by height, so it must change along
        // with that formula.
        const glm::vec3 tangent = glm::normalize(UP + out * (2.0f * bend * t));
        const glm::vec3 n = glm::normalize(glm::normalize(glm::cross(side, tangent)) + UP * 0.9f);
        // The tip keeps 8 percent of the width, so a 0.05 blade ends 0.004 wide and its last quad
        // does not collapse into a triangle.
        const float w = width * 0.5f * (1.0f - t * 0.92f);
        const glm::vec4 c = glm::mix(base, tip, t);
        b.add_vertex(p - side * w, n, {0.0f, 1.0f - t}, c);
        b.add_vertex(p + side * w, n, {1.0f, 1.0f - t}, c);
    }
    for (int i = 0; i < segments; i++) {
        // Each row holds the left then the right vertex, so r1 starts the next row. The quad is
        // walked round its edge; swapping the last two corners would cross it over.
        const uint32_t r0 = first + uint32_t(i * 2), r1 = r0 + 2;
        b.add_quad(r0, r0 + 1, r1 + 1, r1);
    }
}

// A flat leaf or petal: a diamond from `root` out along yaw, tipped up by `rise`, facing the sky.
void add_leaf(MeshBuilder& b, glm::vec3 root, float yaw, float length, float width, float rise, glm::vec4 col) {
    const glm::vec3 out(std::cos(yaw), 0.0f, std::sin(yaw)), side(-std::sin(yaw), 0.0f, std::cos(yaw));
    const glm::vec3 tip = root + out * length + UP * (rise * length);
    // The widest point lies at 45 percent of the length, on the straight line from root to tip,
    // which keeps all four corners in one plane and lets them share one normal.
    const glm::vec3 mid = root + out * (length * 0.45f) + UP * (rise * length * 0.45f);
    // This operand order makes the normal point upward for a positive length; a zero length would
    // leave nothing to normalize.
    const glm::vec3 n = glm::normalize(glm::cross(side, tip - root));
    const uint32_t first = b.count();
    // The root is darkened to 85 percent, which gives a shaded centre where several leaves meet.
    b.add_vertex(root, n, {0.0f, 0.5f}, col * 0.85f);
    b.add_vertex(mid - side * (width * 0.5f), n, {0.5f, 0.0f}, col);
    b.add_vertex(tip, n, {1.0f, 0.5f}, col);
    b.add_vertex(mid + side * (width * 0.5f), n, {0.5f, 1.0f}, col);
    b.add_quad(first, first + 1, first + 2, first + 3);
}

void grass_clump(MeshBuilder& b, Rng& rng, int blades, float h_lo, float h_hi, float width, glm::vec4 base,
                 glm::vec4 tip) {
    for (int i = 0; i < blades; i++) {
        // The same angle places the root and directs the bend, so blades lean away from the middle
        // of the clump.
        const float a = float(rng.randf_range(0.0, 2.0 * PI));
        const float r = float(rng.randf_range(0.0, 0.12));
        add_blade(b, {std::cos(a) * r, 0.0f, std::sin(a) * r}, a, float(rng.randf_range(0.25, 0.6)),
                  float(rng.randf_range(h_lo, h_hi)), width, base, tip);
    }
}

void clover(MeshBuilder& b, Rng& rng, bool flowers) {
    const Mesh& ball = *mesh_sphere(0.5f, 1.0f, 5, 2);
    const glm::vec4 greens[] = {color_hex("#4d7c0f"), color_hex("#65a30d"), color_hex("#3f6212")};
    for (int c = 0; c < 9; c++) {
        const float a = float(rng.randf_range(0.0, 2.0 * PI)), r = float(rng.randf_range(0.0, 0.28));
        // Leaf height is drawn per plant and used again as its stalk height, so the leaflets stay
        // attached.
        const glm::vec3 at(std::cos(a) * r, float(rng.randf_range(0.05, 0.11)), std::sin(a) * r);
        const float turn = float(rng.randf_range(0.0, 2.0 * PI));
        const glm::vec4 green = greens[c % 3];
        for (int k = 0; k < 3; k++) {
            // Three leaflets stand 120 degrees apart, all turned by the plant's own random angle.
            const float la = turn + k * 2.0f * PI / 3.0f;
            add_leaf(b, at, la, 0.075f, 0.06f, 0.15f, green);
        }
        add_blade(b, glm::vec3(at.x, 0.0f, at.z), turn, 0.1f, at.y, 0.012f, green * 0.7f, green);
    }
    if (!flowers) return;
    for (int f = 0; f < 4; f++) {
        const float a = float(rng.randf_range(0.0, 2.0 * PI)), r = float(rng.randf_range(0.05, 0.25));
        // At 0.16 the flower heads clear the leaflets, whose tips reach at most about 0.11 + 0.15
        // * 0.075 = 0.121.
        const glm::vec3 at(std::cos(a) * r, 0.16f, std::sin(a) * r);
        add_blade(b, glm::vec3(at.x, 0.0f, at.z), a, 0.05f, 0.16f, 0.012f, color_hex("#3f6212"), color_hex("#4d7c0f"));
        append_mesh(b, ball, place(at, 0.0f, glm::vec3(0.05f)), f % 2 ? color_hex("#fdf2f8") : color_hex("#f9a8d4"));
    }
}

void frond_rosette(MeshBuilder& b, int fronds, glm::vec3 frond_scale, float lift, glm::vec4 col_a, glm::vec4 col_b) {
    const Mesh& frond = *MeshFactory3D::get_palm_frond_mesh();
    for (int i = 0; i < fronds; i++) {
        // Odd fronds turn 0.3 radians further, so the spacing looks uneven. With 9 fronds the step
        // is about 0.70, and neighbouring gaps alternate between about 1.00 and 0.40 until the
        // closing one.
        const float yaw = i * 2.0f * PI / fronds + 0.3f * (i % 2);
        // The roll cycles through three steps, so a lift of 0.55 gives 0.55, 0.70 and 0.85 and the
        // fronds form layers.
        append_mesh(b, frond, place({0.0f, 0.02f, 0.0f}, yaw, frond_scale, lift + 0.15f * (i % 3)),
                    i % 2 ? col_a : col_b);
    }
}

void flower_group(MeshBuilder& b, Rng& rng, glm::vec4 petal, glm::vec4 centre) {
    const Mesh& head = *mesh_sphere(0.5f, 1.0f, 5, 2);
    const Mesh& stem = *mesh_cylinder(0.5f, 0.5f, 1.0f, 4);
    const glm::vec4 green = color_hex("#3f7d20"), dark = color_hex("#2d5a16");
    // These blades are at most 0.28 high, the lower limit for the flower stems, so the heads stay
    // above the grass.
    grass_clump(b, rng, 6, 0.15f, 0.28f, 0.04f, dark, green);
    for (int f = 0; f < 6; f++) {
        const float a = float(rng.randf_range(0.0, 2.0 * PI)), r = float(rng.randf_range(0.0, 0.2));
        const float h = float(rng.randf_range(0.28, 0.48));
        const glm::vec3 foot(std::cos(a) * r, 0.0f, std::sin(a) * r);
        // The stem is stretched to h and raised by half of h, so a cylinder centred on its origin
        // spans from the ground to the flower head.
        append_mesh(b, stem, place(foot + glm::vec3(0.0f, h * 0.5f, 0.0f), 0.0f, {0.014f, h, 0.014f}), green);
        const glm::vec3 top = foot + glm::vec3(0.0f, h, 0.0f);
        for (int p = 0; p < 5; p++) {  // five petals round a raised centre
            // Adding the position angle turns each flower differently without another random draw.
            const float pa = p * 2.0f * PI / 5.0f + a;
            add_leaf(b, top, pa, 0.085f, 0.06f, 0.3f, petal);
        }
        append_mesh(b, head, place(top + glm::vec3(0.0f, 0.012f, 0.0f), 0.0f, glm::vec3(0.04f, 0.03f, 0.04f)), centre);
    }
}

void mushrooms(MeshBuilder& b, Rng& rng) {
    const Mesh& cap = *mesh_sphere(0.5f, 1.0f, 8, 4);
    const Mesh& dot = *mesh_sphere(0.5f, 1.0f, 4, 2);
    const Mesh& stem = *mesh_cylinder(0.4f, 0.5f, 1.0f, 8);
    const glm::vec4 red = color_hex("#dc2626"), white = color_hex("#f5f5f4");
    for (int m = 0; m < 3; m++) {
        // The first mushroom stands full size at the origin; the others are smaller and scattered
        // round it. Every offset below is multiplied by s to keep the proportions.
        const float s = m == 0 ? 1.0f : float(rng.randf_range(0.55, 0.8));
        const glm::vec3 foot = m == 0
            ? glm::vec3(0.0f)
            : glm::vec3(float(rng.randf_range(-0.12, 0.12)), 0.0f, float(rng.randf_range(-0.12, 0.12)));
        append_mesh(b, stem, place(foot + glm::vec3(0.0f, 0.05f * s, 0.0f), 0.0f, glm::vec3(0.05f, 0.1f, 0.05f) * s),
                    white);
        // The cap is centred at 0.1 * s, exactly where the stem ends, so its lower half covers the
        // joint.
        append_mesh(b, cap, place(foot + glm::vec3(0.0f, 0.1f * s, 0.0f), 0.0f, glm::vec3(0.15f, 0.08f, 0.15f) * s),
                    red);
        for (int d = 0; d < 4; d++) {
            // Steps of 1.7 radians spread the four dots round the cap, and adding m turns the ring
            // by one radian per mushroom so the patterns differ.
            const float a = d * 1.7f + m;
            append_mesh(b, dot,
                        place(foot + glm::vec3(std::cos(a) * 0.045f * s, 0.135f * s, std::sin(a) * 0.045f * s), 0.0f,
                              glm::vec3(0.025f * s)),
                        white);
        }
    }
}

void flowering_bush(MeshBuilder& b, Rng& rng) {
    const Mesh& blob = *mesh_sphere(0.95f, 1.45f, 8, 5);
    const Mesh& ball = *mesh_sphere(0.5f, 1.0f, 4, 2);
    // The first entry is the large central blob and also the centre for the flowers below, so it
    // has to stay first.
    static const glm::vec3 BLOBS[] = {
        {0.0f, 0.42f, 0.0f}, {0.38f, 0.3f, 0.15f}, {-0.32f, 0.32f, -0.2f}, {0.05f, 0.3f, -0.38f}};
    for (int i = 0; i < 4; i++) {
        const float s = i == 0 ? 0.5f : 0.36f;
        append_mesh(b, blob, place(BLOBS[i], i * 1.3f, glm::vec3(s)),
                    i % 2 ? color_hex("#3f7d3a") : color_hex("#2f6b34"));
    }
    for (int f = 0; f < 16; f++) {
        // The elevation runs from about 9 to 63 degrees, which keeps flowers off the underside and
        // the very top.
        const float a = float(rng.randf_range(0.0, 2.0 * PI)), up = float(rng.randf_range(0.15, 1.1));
        const glm::vec3 dir(std::cos(a) * std::cos(up), std::sin(up), std::sin(a) * std::cos(up));
        // The unit direction is stretched to a shell 0.62 wide and 0.55 high round the central
        // blob. Every third flower, six of the sixteen, takes the paler colour.
        append_mesh(b, ball, place(BLOBS[0] + dir * glm::vec3(0.62f, 0.55f, 0.62f), 0.0f, glm::vec3(0.075f)),
                    f % 3 ? color_hex("#f472b6") : color_hex("#fdf2f8"));
    }
}

void pebbles(MeshBuilder& b, Rng& rng) {
    const Mesh& stone = *mesh_sphere(0.95f, 1.45f, 8, 4);
    const glm::vec4 greys[] = {color_hex("#a8a29e"), color_hex("#78716c"), color_hex("#d6d3d1")};
    const int n = 3 + rng.randi_range(0, 2);
    for (int i = 0; i < n; i++) {
        const float s = float(rng.randf_range(0.05, 0.11));
        // The centre height follows the stone's size, so large and small stones sit equally deep
        // in proportion: a size of 0.1 gives 0.035.
        const glm::vec3 at(float(rng.randf_range(-0.2, 0.2)), s * 0.35f, float(rng.randf_range(-0.2, 0.2)));
        append_mesh(b, stone, place(at, float(rng.randf_range(0.0, 6.28)), glm::vec3(s * 1.3f, s * 0.7f, s)),
                    greys[i % 3]);
    }
}

MaterialPtr foliage_vc() {
    MaterialPtr m = MeshFactory3D::get_foliage_material("decor_foliage_vc", glm::vec4(1.0f), 0.05f);
    // The white base colour leaves the tint to the vertices, which is why this flag has to be on.
    m->vertex_color_albedo = true;
    return m;
}

MaterialPtr solid_vc() {
    MaterialPtr m = MeshFactory3D::get_plain_material("decor_solid_vc", glm::vec4(1.0f), 0.75f);
    m->vertex_color_albedo = true;
    return m;
}

// Built once per run: the stand-ins do not change from world to world.
DecorProp build_prop(const std::string& file) {
    MeshBuilder b;
    Rng rng(MeshFactory3D::key_hash(file));
    // Middle of the scale range the placement is expected to apply. Dividing by it cancels that
    // scale: a fern is enlarged by 1 / 0.3, about 3.3 times, and a placement scale of 0.3 brings
    // back the size modelled here.
    float mid_scale = 1.0f;
    bool foliage = true;
    if (file == "Grass_Common_Tall.gltf") {
        grass_clump(b, rng, 14, 0.4f, 0.75f, 0.05f, color_hex("#2f6b1f"), color_hex("#84cc16"));
        mid_scale = 1.05f;
    } else if (file == "Grass_Wispy_Tall.gltf") {
        grass_clump(b, rng, 10, 0.6f, 0.95f, 0.03f, color_hex("#4d7c0f"), color_hex("#d9f99d"));
        mid_scale = 1.05f;
    } else if (file == "Clover_1.gltf" || file == "Clover_2.gltf") {
        clover(b, rng, file == "Clover_2.gltf");
        mid_scale = 1.1f;
    } else if (file == "Fern_1.gltf") {
        frond_rosette(b, 9, {0.3f, 0.35f, 0.16f}, 0.55f, color_hex("#166534"), color_hex("#15803d"));
        mid_scale = 0.3f;
    } else if (file == "Flower_3_Group.gltf") {
        flower_group(b, rng, color_hex("#fb923c"), color_hex("#facc15"));
        mid_scale = 0.52f;
    } else if (file == "Flower_4_Group.gltf") {
        flower_group(b, rng, color_hex("#a78bfa"), color_hex("#fde047"));
        mid_scale = 0.52f;
    } else if (file == "Mushroom_Common.gltf") {
        mushrooms(b, rng);
        mid_scale = 1.15f;
        foliage = false;
    } else if (file == "Bush_Common_Flowers.gltf") {
        flowering_bush(b, rng);
        mid_scale = 0.8f;
    } else if (file.rfind("Pebble_Round_", 0) == 0) {
        // Any name with this prefix lands here, and the seed taken from the full name tells the
        // variants apart.
        pebbles(b, rng);
        mid_scale = 1.4f;
        foliage = false;
    } else if (file == "Plant_1.gltf") {
        frond_rosette(b, 7, {0.19f, 0.3f, 0.4f}, 0.35f, color_hex("#15803d"), color_hex("#22a04b"));
        mid_scale = 1.0f;
    } else {
        // An unknown name returns null mesh and material before anything is built, so callers must
        // test for that.
        return {};
    }
    MeshPtr mesh = b.build();
    // The model's own scale range then brings the stand-in to its size.
    for (glm::vec3& p : mesh->positions) p /= mid_scale;
    // The bounds have to be taken after the division, or they would describe the size before
    // rescaling.
    mesh->compute_aabb();
    return {mesh, foliage ? foliage_vc() : solid_vc()};
}

}  // namespace

MaterialPtr decor_material(const std::string& file) {
    // This test must match the names that clear the foliage flag in build_prop, or a prop and this
    // function would disagree. Unknown names get the foliage material here, although they have no
    // prop.
    const bool still = file == "Mushroom_Common.gltf" || file.rfind("Pebble_Round_", 0) == 0;
    return still ? solid_vc() : foliage_vc();
}

DecorProp decor_fallback_prop(const std::string& file) {
    static std::map<std::string, DecorProp> cache;
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    DecorProp prop = build_prop(file);
    // Empty props are stored too, so an unknown name goes through the chain of comparisons only
    // once.
    cache[file] = prop;
    return prop;
}
