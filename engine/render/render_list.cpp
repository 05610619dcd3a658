// The frame's draw list: walks the visible tree once, gathers lights and particles, and batches
// copies of the same mesh and material into instanced draws.
#include "engine/render/gl_internal.h"
#include "engine/render/moving_batches.h"
#include "engine/render/static_batches.h"
#include "engine/render/view_cull.h"
#include "engine/scene/visual_nodes.h"
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float BATCH_CELL = 24.0f;  // metres: batches stay local so each gets its own nearest lights

// A linear toe handles c up to 0.04045 and a power curve the rest, so a stored 0.5 becomes ((0.5 +
// 0.055) / 1.055)^2.4, about 0.214.
float srgb_channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Packs the three grid indices into one integer, 20 bits an axis, so that equal cells compare
// equal and sort together. The floor matters below zero: x = -1 lands in cell -1 (masked to
// 0xfffff) and x = 30 in cell 1, where plain truncation would fold -1 into cell 0. Indices wrap
// after 2^20 cells.
int64_t cell_of(glm::vec3 p) {
    int64_t x = int64_t(std::floor(p.x / BATCH_CELL)) & 0xfffff;
    int64_t y = int64_t(std::floor(p.y / BATCH_CELL)) & 0xfffff;
    int64_t z = int64_t(std::floor(p.z / BATCH_CELL)) & 0xfffff;
    return (x << 40) | (y << 20) | z;
}

// A bounding sphere of the mesh's box under world.
void world_bounds(const Mesh& mesh, const glm::mat4& world, glm::vec3& centre, float& radius) {
    glm::vec3 c = (mesh.aabb_min + mesh.aabb_max) * 0.5f;
    glm::vec3 half = (mesh.aabb_max - mesh.aabb_min) * 0.5f;
    centre = glm::vec3(world * glm::vec4(c, 1.0f));
    // The lengths of the matrix columns are the scales along the mesh's own axes, with rotation
    // dropped out. Half extents of (1, 2, 2) at scale 2 give a radius of 6.
    float sx = glm::length(glm::vec3(world[0])), sy = glm::length(glm::vec3(world[1])),
          sz = glm::length(glm::vec3(world[2]));
    radius = glm::length(half * glm::vec3(sx, sy, sz));
}

struct Walker {
    const Material& fallback;
    RenderList& out;

    void add_light(const Light3D& light, const glm::mat4& world) {
        glm::vec3 forward = -glm::normalize(glm::vec3(world[2]));
        if (light.kind == Light3D::Kind::Directional) {
            // The first directional light is the sun; one that casts shadows wins over one that does not.
            if (!out.sun || (!out.sun->shadow_enabled && light.shadow_enabled)) {
                // Directional lights end up here and not in out.lights. Only the address is kept,
                // so the light node must outlive the list's use.
                out.sun = &light;
                // A light shines along its local -Z; sun_dir is the reverse, pointing from the
                // scene towards the sun.
                out.sun_dir = -forward;
            }
            return;
        }
        if (light.energy <= 0.0f || light.range <= 0.0f) return;
        LightItem item;
        item.kind = light.kind == Light3D::Kind::Spot ? 2 : 1;
        item.position = glm::vec3(world[3]);
        item.direction = forward;
        item.color = srgb_to_linear(light.color) * light.energy;
        item.range = light.range;
        // Keeps the exponent above zero whatever the node holds.
        item.attenuation = std::max(light.attenuation, 0.01f);
        // No cosine is as low as -2, so a point light can't fall outside a cone tested against
        // this value. A spot angle of 60 degrees gives 0.5.
        item.spot_cos = light.kind == Light3D::Kind::Spot ? std::cos(glm::radians(light.spot_angle_deg)) : -2.0f;
        out.lights.push_back(item);
    }

    void add_mesh(const MeshInstance3D& mi, const glm::mat4& world) {
        if (!mi.mesh || mi.mesh->indices.empty()) return;
        const Material* mat = mi.material ? mi.material.get() : &fallback;
        RenderList::MeshItem item;
        item.node = &mi;
        item.node_id = mi.id();
        // The item borrows raw pointers to the node, mesh and material, so these must stay alive
        // until the list has been drawn or rebuilt.
        item.mesh = mi.mesh.get();
        item.material = mat;
        item.world = world;
        world_bounds(*mi.mesh, world, item.centre, item.radius);
        item.cast_shadow = mi.cast_shadow && mat->cast_shadow && !mat->transparent;
        // Taken from the centre of the bounds, not the node's origin, so world_bounds has to run
        // first.
        item.cell = cell_of(item.centre);
        out.items.push_back(item);
    }

    void add_multimesh(const MultiMeshInstance3D& mm, const glm::mat4& world) {
        if (!mm.mesh || mm.mesh->indices.empty() || mm.transforms.empty()) return;
        const Material* mat = mm.material ? mm.material.get() : &fallback;
        GpuInstances* gpu = gl_multimesh(mm);
        if (!gpu) return;
        DrawBatch b;
        b.mesh = mm.mesh.get();
        b.material = mat;
        b.multimesh = &mm;
        b.base = world;
        // How far a copy's mesh reaches from the copy's origin, whichever way it is turned; swaying
        // leaves reach further, by the wind times their height (the shader's sway is not scaled).
        const float mesh_r = glm::length(glm::max(glm::abs(mm.mesh->aabb_min), glm::abs(mm.mesh->aabb_max)));
        const float sway = mat->shader == Material::Shader::Foliage
            ? 1.2f * std::fabs(mat->param("wind_strength", glm::vec4(0.1f)).x) * std::max(mm.mesh->aabb_max.y, 0.0f)
            : 0.0f;
        // The largest axis scale stands for all three, which keeps the bounds large enough when
        // the node is scaled unevenly.
        float s = std::max(
            {glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
        b.cast_shadow = mm.cast_shadow && mat->cast_shadow && !mat->transparent;
        b.lod_scale = s * gpu->max_scale;
        b.thin = mm.thin_far;
        // One batch per range, so parts of a large multimesh can be culled separately. b is
        // reused: push_batch stores a copy, and the fields set above hold for every range.
        for (const GpuInstances::Range& r : gpu->ranges) {
            b.first_instance = size_t(r.first);
            b.instance_count = r.count;
            b.centre = glm::vec3(world * glm::vec4(r.centre, 1.0f));
            // With a range radius of 10, mesh_r 1, max_scale 2, node scale 1.5 and no sway, this
            // gives (10 + 2) * 1.5 = 18.
            b.radius = (r.radius + mesh_r * gpu->max_scale) * s + sway;
            b.extent = carried_extent(world, r.extent) + glm::vec3(mesh_r * gpu->max_scale * s + sway);
            push_batch(b);
        }
    }

    // The shader decides before the transparent flag does: Sea and Ripple go to their own
    // destinations whatever that flag says.
    void push_batch(const DrawBatch& b) {
        switch (b.material->shader) {
        case Material::Shader::Sea: out.sea.push_back(b); break;
        case Material::Shader::Ripple: out.transparent.push_back(b); break;
        default:
            if (b.material->transparent) out.transparent.push_back(b);
            else out.opaque.push_back(b);
        }
    }

    void walk(Node* node, const glm::mat4& parent_world) {
        // Returning here drops the whole subtree, so a visible child of a hidden node is not drawn
        // either.
        if (!node->visible) return;
        glm::mat4 world = parent_world;
        if (node->is_3d()) {
            world = parent_world * static_cast<Node3D*>(node)->local_transform();
            // The casts below are unchecked and rely on draw_kind() matching the node's real
            // class.
            switch (node->draw_kind()) {
            case Node::DrawKind::Mesh: add_mesh(*static_cast<MeshInstance3D*>(node), world); break;
            case Node::DrawKind::MultiMesh: add_multimesh(*static_cast<MultiMeshInstance3D*>(node), world); break;
            case Node::DrawKind::Light: add_light(*static_cast<Light3D*>(node), world); break;
            case Node::DrawKind::Particles: out.particles.push_back({static_cast<Particles3D*>(node), world}); break;
            default: break;
            }
        } else if (!out.env && node->draw_kind() == Node::DrawKind::Environment) {
            // The first visible environment met depth first wins; later ones are ignored.
            out.env = static_cast<WorldEnvironment*>(node);
        }
        // A node that isn't 3D hands its parent's transform on unchanged.
        for (int i = 0; i < node->child_count(); i++) walk(node->child(i), world);
    }
};

// Appends one instance: the matrix column by column in floats 0 to 15, then the colour in 16 to
// 19. The offset is kept as an index because resize may move the storage.
void push_instance(std::vector<float>& data, const glm::mat4& m, glm::vec4 color) {
    size_t at = data.size();
    data.resize(at + INSTANCE_FLOATS);
    std::memcpy(&data[at], glm::value_ptr(m), 16 * sizeof(float));
    std::memcpy(&data[at + 16], glm::value_ptr(color), 4 * sizeof(float));
}

}  // namespace

glm::vec3 srgb_to_linear(glm::vec3 c) { return {srgb_channel(c.r), srgb_channel(c.g), srgb_channel(c.b)}; }
// Alpha is coverage, not a colour, so it passes through unconverted.
glm::vec4 srgb_to_linear(glm::vec4 c) { return {srgb_to_linear(glm::vec3(c)), c.a}; }

// The order of stages matters. The walk fills items and settles the sun and environment, the
// mergers then take what they can out of items, and what remains is sorted and grouped into
// instanced batches.
void build_render_list(Node* root, const Material& fallback, RenderList& out, StaticBatches* merge,
                       MovingBatches* moving, uint32_t frame) {
    out.instances.clear();
    out.opaque.clear();
    out.sea.clear();
    out.transparent.clear();
    out.shadow_casters.clear();
    out.lights.clear();
    out.particles.clear();
    out.items.clear();
    out.sun = nullptr;
    out.env = nullptr;
    // Checked after the clearing, so a null or hidden root leaves an empty list, not last frame's.
    if (!root || !root->is_visible_in_tree()) return;
    Walker w{fallback, out};
    // Starting from the parent's global transform puts a root that is itself deep in a tree in its
    // right place.
    w.walk(root, parent_global_transform(root));
    // With shadows switched off no caster is drawn, so none is merged. A sun below the horizon keeps
    // them, so that dawn does not rebuild them.
    const bool sun_may_cast = out.sun && out.sun->shadow_enabled && (!out.env || out.env->shadows_enabled);
    // Swaps items for the ones it could not merge and adds its own batches to out, so nothing is
    // drawn twice.
    if (merge) merge->take(out.items, out, frame, sun_may_cast);
    if (moving) moving->take(out.items, out, frame);

    // Opaque copies sorted so that equal mesh, material and neighbourhood sit together.
    auto& items = out.items;
    // Pointer order has no meaning beyond bringing equals together. Transparent items go last.
    std::sort(items.begin(), items.end(), [](const RenderList::MeshItem& a, const RenderList::MeshItem& b) {
        bool ta = a.material->transparent, tb = b.material->transparent;
        if (ta != tb) return tb;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.cell < b.cell;
    });
    for (size_t i = 0; i < items.size();) {
        const auto& first = items[i];
        // Blended, ripple and sea items stay in batches of one.
        bool mergeable = !first.material->transparent && first.material->shader != Material::Shader::Ripple &&
            first.material->shader != Material::Shader::Sea;
        size_t j = i + 1;
        if (mergeable) {
            // cast_shadow is not a sort key, so a change in it ends the run: flags of yes, yes,
            // no, yes among otherwise equal items make three batches.
            while (j < items.size() && items[j].material == first.material && items[j].mesh == first.mesh &&
                   items[j].cell == first.cell && items[j].cast_shadow == first.cast_shadow)
                j++;
        }
        DrawBatch b;
        b.mesh = first.mesh;
        b.material = first.material;
        // Converts floats to an instance index, and must be read before this run's instances are
        // appended.
        b.first_instance = out.instances.size() / INSTANCE_FLOATS;
        b.instance_count = int(j - i);
        b.cast_shadow = first.cast_shadow;
        glm::vec3 lo(1e30f), hi(-1e30f);
        b.lod_scale = 0.0f;
        for (size_t k = i; k < j; k++) {
            push_instance(out.instances, items[k].world, glm::vec4(1.0f));
            const glm::mat4& m = items[k].world;
            // The largest scale of any copy in the run, since they share one level of detail.
            b.lod_scale = std::max({b.lod_scale, glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                    glm::length(glm::vec3(m[2]))});
            lo = glm::min(lo, items[k].centre - glm::vec3(items[k].radius));
            hi = glm::max(hi, items[k].centre + glm::vec3(items[k].radius));
        }
        b.centre = (lo + hi) * 0.5f;
        // Half the diagonal of the box around all the copies' spheres, so the batch's sphere
        // encloses every one.
        b.radius = glm::length(hi - lo) * 0.5f;
        // For a single copy the box's diagonal would inflate the radius by the square root of 3,
        // from 1 to about 1.73, so its own sphere is used.
        if (j - i == 1) {
            b.centre = first.centre;
            b.radius = first.radius;
        }
        w.push_batch(b);
        i = j;
    }
}
