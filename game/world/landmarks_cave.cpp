// The cave's landmarks: the glowing portal arches and the sealed underground room with its dressing.
#include "engine/base/rng.h"
#include "engine/ui/controls.h"
#include "game/world/island_terrain.h"
#include "game/world/look_parts.h"
#include "game/world/mesh_factory.h"
#include <glm/geometric.hpp>
#include <cmath>

// Builds the cave scenery out of mesh parts, lights and particles hung under scene nodes. The room
// builder sets a node at the cave's centre, adds the floor and wall slabs with their colliders,
// and passes that node to the dressing routine, which works in room-local coordinates. The arch
// hangs from the terrain instead, so its position is given in the terrain's own space. Materials
// come from a cache looked up by key alone: once a key exists, the other arguments are ignored, so
// a different look needs a different key.
void IslandTerrain::_build_cave_portal_arch(Vector3 pos, const std::string& glow_col) {
    auto* arch = make_child<Node3D>("PortalArch");
    arch->position = pos;
    MaterialPtr stone = MeshFactory3D::get_pbr_material("cave_arch", color_hex("#334155"), 0.9f, 0.1f, "noise", 2.5f);
    MeshPtr boulder = MeshFactory3D::get_sculpted_boulder_mesh();
    const Vector3 stone_scale(1.2f, 1.4f, 1.2f);
    add_mesh_part(arch, "Stone", boulder, stone, {-1.5f, 1.0f, 0.0f}, {0.0f, 0.4f, 0.0f}, stone_scale);
    add_mesh_part(arch, "Stone", boulder, stone, {1.5f, 1.0f, 0.0f}, {0.0f, 2.1f, 0.0f}, stone_scale);
    add_mesh_part(arch, "Stone", boulder, stone, {0.0f, 2.3f, 0.0f}, {0.0f, 1.2f, 0.0f}, stone_scale);

    // The ring stands just before the stones on the approach side, where the follow camera sees it;
    // centred among them it would be hidden inside the boulders.
    const float ring_z = 0.75f;
    const Color glow = color_hex(glow_col);
    // The colour is part of the key because a cache hit returns the stored material unchanged;
    // without it, a second arch would take the first one's glow.
    MaterialPtr ring = MeshFactory3D::get_plain_material("portal_ring_" + glow_col, glow, 0.3f, glow, 3.0f);
    auto* ring_mi = add_mesh_part(arch, "Ring", mesh_torus(1.05f, 1.32f, 32, 10), ring, {0.0f, 1.2f, ring_z},
                                  {float(M_PI) * 0.5f, 0.0f, 0.0f});
    ring_mi->cast_shadow = false;

    // A faint veil inside the ring and motes drifting up through it: the way through is plain to see.
    MaterialPtr veil = MeshFactory3D::get_plain_material("portal_veil_" + glow_col, glm::vec4(glm::vec3(glow), 0.28f),
                                                         0.2f, glow, 1.2f);
    // These writes land on the cached material, so arches of the same colour share them; a repeat
    // call just sets the same values again.
    veil->transparent = true;
    veil->cast_shadow = false;
    veil->double_sided = true;
    // The cylinder's axis runs along y; the quarter turn about x lays it along z, so the thin disc
    // stands upright and fills the ring.
    auto* veil_mi = add_mesh_part(arch, "Veil", mesh_cylinder(1.08f, 1.08f, 0.03f, 32), veil, {0.0f, 1.2f, ring_z},
                                  {float(M_PI) * 0.5f, 0.0f, 0.0f});
    veil_mi->cast_shadow = false;

    auto* light = arch->make_child<Light3D>("Glow", Light3D::Kind::Omni);
    light->position = Vector3(0.0f, 1.3f, ring_z + 0.6f);
    light->color = glm::vec3(glow);
    light->energy = 1.4f;
    light->range = 6.5f;

    auto* motes = arch->make_child<Particles3D>("Motes");
    motes->position = Vector3(0.0f, 0.5f, ring_z);
    motes->amount = 18;
    motes->lifetime = 2.2f;
    motes->emission_box = glm::vec3(0.8f, 0.2f, 0.15f);
    motes->direction = glm::vec3(0.0f, 1.0f, 0.0f);
    motes->spread_deg = 12.0f;
    motes->initial_velocity_min = 0.3f;
    motes->initial_velocity_max = 0.7f;
    // With no gravity the starting speed alone carries a mote: 0.3 to 0.7 over 2.2 seconds is a
    // climb of roughly 0.7 to 1.5.
    motes->gravity = glm::vec3(0.0f);
    motes->size = 0.09f;
    motes->size_end = 0.02f;
    motes->additive = true;
    // Alpha runs from 0 to 0.9 and back to 0, so motes fade in and out instead of popping.
    motes->color_ramp = {glm::vec4(glm::vec3(glow), 0.0f), glm::vec4(glm::vec3(glow), 0.9f),
                         glm::vec4(glm::vec3(glow), 0.0f)};
}

namespace {

// ROOM_HALF reaches the walls' centre lines, so their inner faces lie at 16 - 0.75 = 15.25. The
// slab table below writes 16, 32 and 2.5 as literals, which must change along with these.
constexpr float ROOM_HALF = 16.0f, WALL_HEIGHT = 5.0f, WALL_THICK = 1.5f;

// Stalagmites, rubble and glowing growths along the walls, away from the crystals, the portal and
// the dragon's lair in the middle. A fixed seed keeps every world's cave the same.
void dress_cave_room(Node3D* room) {
    // One generator feeds all the loops in turn, so adding, removing or skipping a draw moves
    // everything placed after it.
    Rng rng(1551);
    MaterialPtr rock = MeshFactory3D::get_pbr_material("cave_stone", color_hex("#1e293b"), 0.9f, 0.05f, "noise", 2.0f);
    MaterialPtr wall = MeshFactory3D::get_pbr_material("cave_wall", color_hex("#0f172a"), 0.95f, 0.05f, "noise", 4.0f);
    MeshPtr boulder = MeshFactory3D::get_sculpted_boulder_mesh();

    // A point along the inside of the walls, `inset` metres in: t runs once round the room.
    auto along_wall = [](float t, float inset) {
        // The whole part of t picks the wall and the fraction becomes u, from -1 to 1 along it.
        // With t = 1.25 and inset 0.25, u is -0.5 and w is 15, giving (15, 0.5, -7.5) on the east
        // wall. The height 0.5 is the floor's top.
        const float side = std::fmod(t, 4.0f), u = (side - std::floor(side)) * 2.0f - 1.0f;
        const float w = ROOM_HALF - WALL_THICK * 0.5f - inset;
        switch (int(side)) {
        case 0: return Vector3(u * w, 0.5f, -w);
        case 1: return Vector3(w, 0.5f, u * w);
        case 2: return Vector3(-u * w, 0.5f, w);
        default: return Vector3(-w, 0.5f, -u * w);
        }
    };
    // The exit portal stands 12.5 m south of the centre; keep its way clear.
    auto near_portal = [](Vector3 p) { return std::fabs(p.x) < 4.0f && p.z > 8.0f; };

    // Eleven tries per wall; the jitter of 0.03 in t slides a stone by up to about 0.9 along it.
    for (int i = 0; i < 44; i++) {
        const Vector3 p = along_wall(i / 11.0f + float(rng.randf_range(-0.03, 0.03)), float(rng.randf_range(0.2, 1.2)));
        // A rejected spot is dropped, not retried, so 44 is an upper limit.
        if (near_portal(p)) continue;
        const float s = float(rng.randf_range(0.45, 1.0));
        add_mesh_part(room, "Rubble", boulder, wall, p + Vector3(0.0f, 0.1f * s, 0.0f),
                      {0.0f, float(rng.randf_range(0.0, 6.28)), 0.0f}, {s * 1.2f, s * 0.9f, s});
    }
    for (int i = 0; i < 18; i++) {
        const Vector3 p =
            along_wall(i / 4.5f + 0.11f + float(rng.randf_range(-0.05, 0.05)), float(rng.randf_range(0.8, 2.2)));
        if (near_portal(p)) continue;
        const float h = float(rng.randf_range(1.1, 2.9)), r = float(rng.randf_range(0.28, 0.5));
        // Half the height lifts the centred cylinder until its base meets the floor; the narrow
        // radius is the tip.
        add_mesh_part(room, "Stalagmite", mesh_cylinder(0.03f, r, h, 9, 3), rock, p + Vector3(0.0f, h * 0.5f, 0.0f),
                      {float(rng.randf_range(-0.08, 0.08)), 0.0f, float(rng.randf_range(-0.08, 0.08))});
        if (rng.randf() < 0.6) {
            // The smaller companion stands about 1.36 r away while the two base radii add up to
            // 1.6 r, so the pair grows together at the foot.
            const float h2 = h * 0.55f;
            add_mesh_part(room, "Stalagmite", mesh_cylinder(0.02f, r * 0.6f, h2, 8, 2), rock,
                          p + Vector3(r * 1.3f, h2 * 0.5f, r * 0.4f));
        }
    }

    // Glowing crystal clusters and mushrooms in the corners and along the walls.
    static const char* const GLOWS[] = {"#a855f7", "#38bdf8", "#c084fc"};
    for (int i = 0; i < 12; i++) {
        const Vector3 p = along_wall(i / 3.0f + 0.2f, float(rng.randf_range(0.3, 0.9)));
        if (near_portal(p)) continue;
        // Three clusters fall to each wall, so every wall has all three colours in its sequence.
        const char* col = GLOWS[i % 3];
        const Color c = color_hex(col);
        MaterialPtr glow = MeshFactory3D::get_plain_material(std::string("cave_glow_") + col, c, 0.25f, c, 2.4f);
        for (int k = 0; k < 3; k++) {
            const float h = float(rng.randf_range(0.5, 1.1));
            add_mesh_part(
                room, "GlowCrystal", mesh_prism({0.22f, h, 0.22f}), glow,
                p + Vector3(float(rng.randf_range(-0.35, 0.35)), h * 0.4f, float(rng.randf_range(-0.35, 0.35))),
                {float(rng.randf_range(-0.4, 0.4)), float(rng.randf_range(0.0, 6.28)),
                 float(rng.randf_range(-0.4, 0.4))});
        }
    }
    const Color cap = color_hex("#22d3ee");
    MaterialPtr cap_mat = MeshFactory3D::get_plain_material("cave_mushroom_cap", cap, 0.4f, cap, 1.6f);
    MaterialPtr stem_mat = MeshFactory3D::get_plain_material("cave_mushroom_stem", color_hex("#e2e8f0"), 0.7f);
    for (int i = 0; i < 10; i++) {
        const Vector3 p = along_wall(i / 2.5f + 0.35f, float(rng.randf_range(0.4, 1.4)));
        if (near_portal(p)) continue;
        for (int k = 0; k < 3; k++) {
            const float s = float(rng.randf_range(0.6, 1.1));
            const Vector3 at = p + Vector3(float(rng.randf_range(-0.4, 0.4)), 0.0f, float(rng.randf_range(-0.4, 0.4)));
            // The offsets scale with s as the meshes do, which keeps cap and stem joined: at s =
            // 0.8 the stem is 0.24 tall, centred at 0.12, and the cap sits at 0.24.
            add_mesh_part(room, "MushroomStem", mesh_cylinder(0.035f, 0.05f, 0.3f, 6), stem_mat,
                          at + Vector3(0.0f, 0.15f * s, 0.0f), {}, Vector3(s));
            add_mesh_part(room, "MushroomCap", mesh_sphere(0.14f, 0.12f, 10, 4), cap_mat,
                          at + Vector3(0.0f, 0.3f * s, 0.0f), {}, Vector3(s));
        }
    }

    // Loose stones across the floor break its long ripples; they keep clear of the crystals.
    static const glm::vec2 CRYSTALS[] = {{-9, -8}, {9, -8}, {-10, 3}, {10, 3}, {0, -11}};
    for (int i = 0; i < 40; i++) {
        const Vector3 p(float(rng.randf_range(-13.0, 13.0)), 0.5f, float(rng.randf_range(-13.0, 13.0)));
        bool clear = !near_portal(p);
        // The vec2's second component holds z. This list must follow the crystals' real places,
        // since nothing here reads them from the resource layout.
        for (const glm::vec2& c : CRYSTALS) clear = clear && glm::length(glm::vec2(p.x, p.z) - c) > 2.2f;
        if (!clear) continue;
        const float s = float(rng.randf_range(0.12, 0.3));
        add_mesh_part(room, "FloorStone", boulder, rock, p + Vector3(0.0f, s * 0.2f, 0.0f),
                      {0.0f, float(rng.randf_range(0.0, 6.28)), 0.0f}, {s * 1.3f, s * 0.6f, s});
    }

    // Solid rock beyond the walls, level with their tops, so the room reads as cut into the ground.
    MaterialPtr mass =
        MeshFactory3D::get_pbr_material("cave_rock_mass", color_hex("#0b1220"), 0.95f, 0.0f, "noise", 8.0f);
    // The band is 24 - 16 - 0.75 = 7.25 wide, centred at 20.375, so it starts at the walls' outer
    // faces. Height 8 centred at y = 1 spans -3 to 5, matching the wall tops.
    const float outer = 24.0f, band = outer - ROOM_HALF - WALL_THICK * 0.5f;
    const float mid = ROOM_HALF + WALL_THICK * 0.5f + band * 0.5f, y = (WALL_HEIGHT - 3.0f) * 0.5f;
    add_mesh_part(room, "RockMass", mesh_box({outer * 2.0f, WALL_HEIGHT + 3.0f, band}), mass, {0.0f, y, -mid});
    add_mesh_part(room, "RockMass", mesh_box({outer * 2.0f, WALL_HEIGHT + 3.0f, band}), mass, {0.0f, y, mid});
    // The side blocks fill only the 33.5 between the north and south ones, so no two overlap at
    // the corners.
    add_mesh_part(room, "RockMass", mesh_box({band, WALL_HEIGHT + 3.0f, (ROOM_HALF + WALL_THICK * 0.5f) * 2.0f}), mass,
                  {-mid, y, 0.0f});
    add_mesh_part(room, "RockMass", mesh_box({band, WALL_HEIGHT + 3.0f, (ROOM_HALF + WALL_THICK * 0.5f) * 2.0f}), mass,
                  {mid, y, 0.0f});
}

}  // namespace

void IslandTerrain::_build_underground_cave_room(Node* resources_parent) {
    (void)resources_parent;  // the crystals are placed by the resource layout right after the room
    auto* room = make_child<Node3D>("CaveRoom");
    room->position = CAVE_INTERIOR_CENTER;

    MaterialPtr floor =
        MeshFactory3D::get_pbr_material("cave_floor", color_hex("#1e293b"), 0.92f, 0.05f, "noise", 6.0f);
    floor->fades_in_the_way = false;
    // The dressing asks for this same key; this call comes first and creates the material, so its
    // values are the ones that count.
    MaterialPtr wall = MeshFactory3D::get_pbr_material("cave_wall", color_hex("#0f172a"), 0.95f, 0.05f, "noise", 4.0f);
    auto* body = room->make_child<Node3D>("CaveBody");
    struct Slab {
        const char* name;
        Vector3 at, size;
    };
    // Walls start at y = 0 while the floor's top is at 0.5, so they are sunk into it and leave no
    // gap.
    const Slab SLABS[] = {
        {"Floor", {0.0f, 0.0f, 0.0f}, {32.0f, 1.0f, 32.0f}},
        {"WallNorth", {0.0f, 2.5f, -16.0f}, {32.0f, WALL_HEIGHT, WALL_THICK}},
        {"WallSouth", {0.0f, 2.5f, 16.0f}, {32.0f, WALL_HEIGHT, WALL_THICK}},
        {"WallWest", {-16.0f, 2.5f, 0.0f}, {WALL_THICK, WALL_HEIGHT, 32.0f}},
        {"WallEast", {16.0f, 2.5f, 0.0f}, {WALL_THICK, WALL_HEIGHT, 32.0f}},
    };
    for (const Slab& s : SLABS) {
        // The name also chooses the material: a renamed floor slab would be given the wall's.
        const bool is_floor = std::string(s.name) == "Floor";
        // Mesh and collider take the same position and size, so what is seen is what blocks.
        add_mesh_part(body, s.name, mesh_box(s.size), is_floor ? floor : wall, s.at);
        add_box_collider(body, std::string(s.name) + "Collider", s.at, s.size);
    }

    // The dressing adds meshes only, no colliders.
    dress_cave_room(room);

    // The arch is not a child of the room, hence the added centre. The offset 12.5 must agree with
    // the strip the dressing keeps clear.
    _build_cave_portal_arch(CAVE_INTERIOR_CENTER + Vector3(0.0f, 0.5f, 12.5f), "#f59e0b");

    auto* light = room->make_child<Light3D>("CaveLight", Light3D::Kind::Omni);
    light->position = Vector3(0.0f, 4.5f, -4.0f);
    light->color = glm::vec3(color_hex("#a855f7"));
    light->energy = 2.4f;
    // Just enough for the farthest floor corners: from (0, 4.5, -4) to (15.25, 0.5, 15.25) is
    // about 24.9.
    light->range = 25.0f;
}
