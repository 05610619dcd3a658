// glTF 2.0 (.gltf, .glb) into Node3D trees: nodes, meshes, materials, textures, animations and skins.
#include "engine/assets/skin.h"
#include "engine/base/log.h"
#include <tiny_gltf.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <cstdint>
#include <map>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace {

using tinygltf::Accessor;
using tinygltf::Model;

// Reads an accessor as floats, `comps` per element (normalised integers become 0..1 or -1..1).
// Empty when the accessor or its buffer is out of range, so a broken file cannot read past memory.
std::vector<float> read_floats(const Model& m, int index, int comps) {
    // Every early return hands back this vector still empty, so callers tell a missing or broken
    // accessor from a good one by its size alone.
    std::vector<float> out;
    if (index < 0 || size_t(index) >= m.accessors.size()) return out;
    const Accessor& a = m.accessors[size_t(index)];
    int have = tinygltf::GetNumComponentsInType(uint32_t(a.type));
    int csize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    if (have <= 0 || csize <= 0 || a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) return out;
    const tinygltf::BufferView& bv = m.bufferViews[size_t(a.bufferView)];
    if (bv.buffer < 0 || size_t(bv.buffer) >= m.buffers.size()) return out;
    const std::vector<unsigned char>& data = m.buffers[size_t(bv.buffer)].data;
    size_t elem = size_t(have * csize);
    // A byteStride of 0 means tightly packed elements; an interleaved view gives the distance from
    // one element to the next instead.
    size_t stride = bv.byteStride ? bv.byteStride : elem;
    size_t start = bv.byteOffset + a.byteOffset;
    if (a.count == 0) return out;
    // The last element needs only its own bytes, not a whole stride: with start 0, stride 16,
    // 12-byte elements and a count of 3, end is 16 * 2 + 12 = 44, not 48. The zero count has to be
    // returned before this, as count - 1 would wrap around.
    size_t end = start + stride * (a.count - 1) + elem;
    if (end > data.size() || end > bv.byteOffset + bv.byteLength) return out;
    // The result always has comps floats per element: components the accessor lacks stay 0, and
    // those beyond comps are not read.
    out.resize(a.count * size_t(comps), 0.0f);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
        for (int c = 0; c < std::min(have, comps); ++c) {
            const unsigned char* q = p + c * csize;
            float v = 0;
            switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, q, 4); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? *q / 255.0f : float(*q); break;
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                // A signed byte goes down to -128, and -128 / 127 is a little below -1, so the
                // normalised value is clamped. The short case does the same for -32768.
                v = a.normalized ? std::max(int8_t(*q) / 127.0f, -1.0f) : float(int8_t(*q));
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, q, 2);
                v = a.normalized ? s / 65535.0f : float(s);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t s;
                std::memcpy(&s, q, 2);
                v = a.normalized ? std::max(s / 32767.0f, -1.0f) : float(s);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t s;
                std::memcpy(&s, q, 4);
                v = float(s);
                break;
            }
            default: break;
            }
            // NaN and infinity become 0 here, so they never reach positions, bounds or key times.
            out[i * size_t(comps) + size_t(c)] = std::isfinite(v) ? v : 0.0f;
        }
        if (comps == 4 && have == 3) out[i * 4 + 3] = 1.0f;  // an RGB colour is opaque
    }
    return out;
}

// Reads an index accessor of 1, 2 or 4 byte elements, widened to 32 bits. A bad accessor gives an
// empty list, which makes add_mesh drop the primitive. Whether the indices fit the vertex count is
// not known here; add_mesh checks that.
std::vector<uint32_t> read_indices(const Model& m, int index) {
    std::vector<uint32_t> out;
    if (index < 0 || size_t(index) >= m.accessors.size()) return out;
    const Accessor& a = m.accessors[size_t(index)];
    // indices are integers: read them exactly rather than through floats
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) return out;
    const tinygltf::BufferView& bv = m.bufferViews[size_t(a.bufferView)];
    if (bv.buffer < 0 || size_t(bv.buffer) >= m.buffers.size()) return out;
    const auto& data = m.buffers[size_t(bv.buffer)].data;
    int csize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    if (csize != 1 && csize != 2 && csize != 4) return out;
    size_t stride = bv.byteStride ? bv.byteStride : size_t(csize), start = bv.byteOffset + a.byteOffset;
    if (a.count == 0 || start + stride * (a.count - 1) + size_t(csize) > data.size()) return out;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
        uint32_t v = 0;
        if (csize == 1) v = *p;
        else if (csize == 2) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            v = s;
        } else std::memcpy(&v, p, 4);
        out[i] = v;
    }
    return out;
}

// The working state for turning one parsed file into a tree. The order of calls matters: nodes
// must be sized to the file's node count, then add_node run for every root, and only then
// add_animations, which looks up targets in nodes and works through skinned. The glTF model is
// held by reference and must outlive the loader.
struct Loader {
    explicit Loader(const Model& m) : gltf(m) {}
    const Model& gltf;
    std::map<int, std::shared_ptr<Texture>> textures;  // by texture index
    // The vertex colour flag lives on the material, so a glTF material used by both a coloured and
    // an uncoloured mesh becomes two entries here.
    std::map<std::pair<int, bool>, MaterialPtr> materials;  // by material index and vertex colours
    // Null until add_node makes the node, so an entry also serves as the mark that the node was
    // visited.
    std::vector<Node3D*> nodes;  // by glTF node index
    std::vector<std::pair<MeshInstance3D*, int>> skinned;  // instance and skin index
    struct SkinAttrs {
        std::vector<float> joints, weights;
    };
    // Joint numbers and weights wait here between add_mesh, which reads them per primitive, and
    // add_skin, which joins them to the skin's matrices.
    std::map<MeshInstance3D*, SkinAttrs> skin_attrs;

    std::shared_ptr<Texture> texture(int index) {
        if (index < 0 || size_t(index) >= gltf.textures.size()) return nullptr;
        auto it = textures.find(index);
        if (it != textures.end()) return it->second;
        std::shared_ptr<Texture> tex;
        const tinygltf::Texture& t = gltf.textures[size_t(index)];
        if (t.source >= 0 && size_t(t.source) < gltf.images.size()) {
            const tinygltf::Image& img = gltf.images[size_t(t.source)];
            // Depths below 8 bits count as one byte per channel, so bytes is never 0 in the size
            // check and the pixel offsets below.
            int w = img.width, h = img.height, comp = img.component, bytes = std::max(img.bits, 8) / 8;
            if (w > 0 && h > 0 && comp >= 1 && comp <= 4 &&
                img.image.size() >= size_t(w) * size_t(h) * size_t(comp * bytes)) {
                std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
                for (size_t p = 0; p < size_t(w) * size_t(h); ++p)
                    for (int c = 0; c < 4; ++c) {
                        // Grey-alpha (comp 2) takes channel 0 for red, green and blue and channel
                        // 1 for alpha. Plain grey asks for channel 1 and RGB for channel 3 as
                        // alpha; neither exists, so v keeps its 255 and the pixel is opaque.
                        int src = comp >= 3 ? c : (c < 3 ? 0 : 1);  // grey (and grey-alpha) spread to RGB
                        uint8_t v = 255;
                        if (src < comp)
                            v = img.image[(p * size_t(comp) + size_t(src)) * size_t(bytes) + size_t(bytes - 1)];
                        rgba[p * 4 + size_t(c)] = v;  // 16-bit: the high byte (little-endian)
                    }
                tex = Texture::from_rgba(w, h, std::move(rgba));
                if (t.sampler >= 0 && size_t(t.sampler) < gltf.samplers.size()) {
                    const tinygltf::Sampler& s = gltf.samplers[size_t(t.sampler)];
                    // Only the horizontal wrap mode is looked at, and anything but clamping
                    // repeats, mirroring included. In the same way any magnifying filter but
                    // NEAREST, an unset one too, turns filtering on.
                    tex->repeat = s.wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
                    tex->filter = s.magFilter != TINYGLTF_TEXTURE_FILTER_NEAREST;
                }
            }
        }
        // A null result is stored as well, so a texture that cannot be used is tried only once per
        // file.
        textures[index] = tex;
        return tex;
    }

    // An index outside the file's list, such as the -1 of a primitive without a material, yields a
    // default Material that carries only the vertex colour flag. It is cached like the others, so
    // such primitives share it.
    MaterialPtr material(int index, bool vertex_colors) {
        auto key = std::make_pair(index, vertex_colors);
        auto it = materials.find(key);
        if (it != materials.end()) return it->second;
        auto mat = std::make_shared<Material>();
        mat->vertex_color_albedo = vertex_colors;
        if (index >= 0 && size_t(index) < gltf.materials.size()) {
            const tinygltf::Material& g = gltf.materials[size_t(index)];
            const auto& pbr = g.pbrMetallicRoughness;
            if (pbr.baseColorFactor.size() == 4)
                mat->albedo = glm::vec4(float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                                        float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3]));
            mat->albedo_texture = texture(pbr.baseColorTexture.index);
            mat->metallic = float(pbr.metallicFactor);
            mat->roughness = float(pbr.roughnessFactor);
            if (g.emissiveFactor.size() == 3) {
                mat->emission =
                    glm::vec3(float(g.emissiveFactor[0]), float(g.emissiveFactor[1]), float(g.emissiveFactor[2]));
                // The extension lets a file glow brighter than the 0 to 1 range of emissiveFactor;
                // without it the strength is 1. A black emission gets energy 0 whatever the
                // strength says.
                float strength = 1.0f;
                auto ext = g.extensions.find("KHR_materials_emissive_strength");
                if (ext != g.extensions.end() && ext->second.Has("emissiveStrength"))
                    strength = float(ext->second.Get("emissiveStrength").GetNumberAsDouble());
                mat->emission_energy = mat->emission == glm::vec3(0.0f) ? 0.0f : strength;
            }
            mat->normal_texture = texture(g.normalTexture.index);
            mat->normal_scale = float(g.normalTexture.scale);
            mat->transparent = g.alphaMode == "BLEND";
            mat->double_sided = g.doubleSided;
            // Blended materials cast no shadow. MASK is not BLEND, so cut-out materials count as
            // opaque and do cast one.
            mat->cast_shadow = !mat->transparent;
        }
        materials[key] = mat;
        return mat;
    }

    // One MeshInstance3D per triangle primitive of the mesh.
    std::vector<MeshInstance3D*> add_mesh(Node3D* parent, int mesh_index) {
        // The mesh index must be in range already; add_node checks it. Primitives that are skipped
        // leave no entry, so the list can be shorter than the mesh's primitives, or empty.
        std::vector<MeshInstance3D*> made;
        const tinygltf::Mesh& gm = gltf.meshes[size_t(mesh_index)];
        for (size_t pi = 0; pi < gm.primitives.size(); ++pi) {
            const tinygltf::Primitive& p = gm.primitives[pi];
            // A negative mode means the file gave none, for which glTF's default is triangles.
            int mode = p.mode < 0 ? TINYGLTF_MODE_TRIANGLES : p.mode;
            if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
                mode != TINYGLTF_MODE_TRIANGLE_FAN)
                continue;  // points and lines draw nothing here
            // Gives -1 for an attribute the primitive lacks, which read_floats answers with an
            // empty vector, so missing and broken attributes take the same path below.
            auto attr = [&](const char* name) {
                auto it = p.attributes.find(name);
                return it == p.attributes.end() ? -1 : it->second;
            };
            std::vector<float> pos = read_floats(gltf, attr("POSITION"), 3);
            if (pos.empty()) continue;
            size_t n = pos.size() / 3;
            std::vector<float> nor = read_floats(gltf, attr("NORMAL"), 3),
                               uv = read_floats(gltf, attr("TEXCOORD_0"), 2),
                               col = read_floats(gltf, attr("COLOR_0"), 4);
            auto mesh = std::make_shared<Mesh>();
            mesh->positions.resize(n);
            for (size_t i = 0; i < n; ++i) mesh->positions[i] = glm::vec3(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]);
            // Normals are taken only when there is one for each position. Otherwise they stay
            // empty, which is what starts the computation from the faces further down.
            if (nor.size() == n * 3) {
                mesh->normals.resize(n);
                for (size_t i = 0; i < n; ++i) mesh->normals[i] = glm::vec3(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]);
            }
            if (uv.size() == n * 2) {
                mesh->uvs.resize(n);
                for (size_t i = 0; i < n; ++i) mesh->uvs[i] = glm::vec2(uv[i * 2], uv[i * 2 + 1]);
            } else {
                mesh->uvs.assign(n, glm::vec2(0));
            }
            bool colors = col.size() == n * 4;
            if (colors) {
                mesh->colors.resize(n);
                for (size_t i = 0; i < n; ++i)
                    mesh->colors[i] = glm::vec4(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]);
            }
            std::vector<uint32_t> idx = p.indices >= 0 ? read_indices(gltf, p.indices) : std::vector<uint32_t>();
            // Without an index accessor the vertices are used in file order, as 0, 1, 2 and so on.
            // An accessor that is present but unreadable does not come this way: its empty list
            // drops the primitive.
            if (p.indices < 0)
                for (uint32_t i = 0; i < n; ++i) idx.push_back(i);
            if (mode == TINYGLTF_MODE_TRIANGLE_STRIP || mode == TINYGLTF_MODE_TRIANGLE_FAN) {
                std::vector<uint32_t> list;
                // Strips and fans are unrolled into separate triangles. Indices 0 1 2 3 as a fan
                // give (0,1,2) and (0,2,3); as a strip they give (0,1,2) and (2,1,3). Every odd
                // strip triangle swaps its first two corners, since its winding would otherwise be
                // reversed and it would face the wrong way. Fewer than three indices give no
                // triangle.
                for (size_t i = 2; i < idx.size(); ++i) {
                    if (mode == TINYGLTF_MODE_TRIANGLE_FAN) list.insert(list.end(), {idx[0], idx[i - 1], idx[i]});
                    else if (i % 2 == 0) list.insert(list.end(), {idx[i - 2], idx[i - 1], idx[i]});
                    else list.insert(list.end(), {idx[i - 1], idx[i - 2], idx[i]});
                }
                idx.swap(list);
            }
            // Drops one or two leftover indices that make no whole triangle, so the loops over
            // triples can rely on a multiple of three.
            idx.resize(idx.size() - idx.size() % 3);
            // One index past the vertices discards the whole primitive. The normals below index
            // positions without a check of their own and depend on this.
            bool valid = std::all_of(idx.begin(), idx.end(), [&](uint32_t i) { return i < n; });
            if (!valid || idx.empty()) continue;
            mesh->indices = std::move(idx);
            if (mesh->normals.empty()) {
                // smooth normals from the faces when the file has none
                mesh->normals.assign(n, glm::vec3(0));
                // The cross product is not normalised before it is added: its length is twice the
                // triangle's area, so large faces pull a shared vertex's normal more than small
                // ones.
                for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
                    uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
                    glm::vec3 fn =
                        glm::cross(mesh->positions[b] - mesh->positions[a], mesh->positions[c] - mesh->positions[a]);
                    mesh->normals[a] += fn;
                    mesh->normals[b] += fn;
                    mesh->normals[c] += fn;
                }
                // A vertex in no triangle, or only in triangles without area, has a sum near zero
                // that cannot be normalised, so it points straight up.
                for (glm::vec3& v : mesh->normals) v = glm::length(v) > 1e-12f ? glm::normalize(v) : glm::vec3(0, 1, 0);
            }
            mesh->compute_aabb();
            std::string name = gm.name.empty() ? "Mesh" : gm.name;
            // The suffix is the primitive's index in the file, not a count of those kept: if
            // primitive 0 of three is skipped, the names end in _1 and _2.
            if (gm.primitives.size() > 1) name += "_" + std::to_string(pi);
            std::replace(name.begin(), name.end(), '/', '_');
            auto* mi = parent->make_child<MeshInstance3D>(name);
            mi->mesh = mesh;
            mi->material = material(p.material, colors);
            std::vector<float> joints = read_floats(gltf, attr("JOINTS_0"), 4),
                               weights = read_floats(gltf, attr("WEIGHTS_0"), 4);
            // The choice rests on the vertex attributes, not on whether the node names a skin.
            // Both arrays must hold four values per vertex, because add_skin indexes them by v * 4
            // without checking.
            if (joints.size() == n * 4 && weights.size() == n * 4)
                skin_attrs[mi] = {std::move(joints), std::move(weights)};
            else mesh_add_lod(*mesh);  // skinned meshes change shape every pose: no stand-in for them
            made.push_back(mi);
        }
        return made;
    }

    // Makes the node, then its meshes, then its children, so parents always exist first. The entry
    // in nodes is set before the recursion, so a cycle that leads back here finds it filled and
    // ends; a node listed under two parents stays with the first to reach it. Roots start at depth
    // 0, and anything below depth 64 is left out to bound the recursion.
    void add_node(Node* parent, int index, int depth) {
        if (index < 0 || size_t(index) >= gltf.nodes.size() || nodes[size_t(index)] || depth > 64)
            return;  // cycles and repeats
        const tinygltf::Node& g = gltf.nodes[size_t(index)];
        std::string name = g.name.empty() ? "Node" + std::to_string(index) : g.name;
        std::replace(name.begin(), name.end(), '/', '_');
        auto* n = parent->make_child<Node3D>(name);
        nodes[size_t(index)] = n;
        glm::vec3 t(0), s(1);
        glm::quat r(1, 0, 0, 0);
        if (g.matrix.size() == 16) {
            glm::mat4 m;
            // glTF and glm both store matrices column by column, so the 16 values are copied
            // straight across.
            for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(g.matrix[size_t(i)]);
            glm::vec3 skew;
            glm::vec4 persp;
            // Position, rotation and scale are all a Node3D takes from the matrix, so skew and
            // perspective are dropped. If the matrix cannot be split, as when it is singular, the
            // node keeps its translation from the last column, with no rotation and a scale of 1.
            if (!glm::decompose(m, s, r, t, skew, persp)) {
                t = glm::vec3(m[3]);
                s = glm::vec3(1);
                r = glm::quat(1, 0, 0, 0);
            }
        } else {
            if (g.translation.size() == 3)
                t = glm::vec3(float(g.translation[0]), float(g.translation[1]), float(g.translation[2]));
            // The file stores quaternions as x, y, z, w, while glm's constructor takes w first.
            if (g.rotation.size() == 4)
                r = glm::quat(float(g.rotation[3]), float(g.rotation[0]), float(g.rotation[1]), float(g.rotation[2]));
            if (g.scale.size() == 3) s = glm::vec3(float(g.scale[0]), float(g.scale[1]), float(g.scale[2]));
        }
        n->position = t;
        n->scale = s;
        float yaw, pitch, roll;
        // Node3D applies its angles in the order yaw, pitch, roll, so they are extracted in that
        // order and then stored as x = pitch, y = yaw, z = roll. node_rotation_of in the animation
        // player does the same for keyed rotations, so a resting and a played pose agree.
        glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(r)), yaw, pitch, roll);
        n->rotation = glm::vec3(pitch, yaw, roll);
        if (g.mesh >= 0 && size_t(g.mesh) < gltf.meshes.size()) {
            // The instances hang below the node with no transform of their own set here, so the
            // node's transform places them.
            std::vector<MeshInstance3D*> made = add_mesh(n, g.mesh);
            if (g.skin >= 0 && size_t(g.skin) < gltf.skins.size())
                for (MeshInstance3D* mi : made) skinned.push_back({mi, g.skin});
        }
        for (int c : g.children) add_node(n, c, depth + 1);
    }

    // Puts one player directly under the root, holding every clip of the file and every skin. A
    // file without animations gets no player, and then no skins are set up either.
    void add_animations(Node3D* root) {
        if (gltf.animations.empty()) return;
        auto* player = root->make_child<AnimationPlayer>("AnimationPlayer");
        for (size_t ai = 0; ai < gltf.animations.size(); ++ai) {
            const tinygltf::Animation& ga = gltf.animations[ai];
            AnimationPlayer::Animation anim;
            anim.name = ga.name.empty() ? "Animation" + std::to_string(ai) : ga.name;
            for (const tinygltf::AnimationChannel& ch : ga.channels) {
                // A channel with a bad sampler, a target that was never made, an unknown path or
                // mismatched data is passed over alone; the clip keeps its other tracks.
                if (ch.sampler < 0 || size_t(ch.sampler) >= ga.samplers.size()) continue;
                if (ch.target_node < 0 || size_t(ch.target_node) >= nodes.size() || !nodes[size_t(ch.target_node)])
                    continue;
                AnimationPlayer::Track tr;
                int comps;
                if (ch.target_path == "translation") {
                    tr.kind = AnimationPlayer::Track::Kind::Translation;
                    comps = 3;
                } else if (ch.target_path == "rotation") {
                    tr.kind = AnimationPlayer::Track::Kind::Rotation;
                    comps = 4;
                } else if (ch.target_path == "scale") {
                    tr.kind = AnimationPlayer::Track::Kind::Scale;
                    comps = 3;
                } else continue;  // morph weights are not animated
                const tinygltf::AnimationSampler& smp = ga.samplers[size_t(ch.sampler)];
                tr.times = read_floats(gltf, smp.input, 1);
                std::vector<float> vals = read_floats(gltf, smp.output, comps);
                bool cubic = smp.interpolation == "CUBICSPLINE";
                size_t keys = tr.times.size(), per_key = cubic ? 3 : 1;
                // The value count must fit the key count exactly. Five rotation keys need 5 * 4 =
                // 20 floats, or 5 * 3 * 4 = 60 for a cubic spline, where key 2's value starts at
                // float (2 * 3 + 1) * 4 = 28. With the sizes proven here, the reads below need no
                // checks.
                if (keys == 0 || vals.size() != keys * per_key * size_t(comps)) continue;
                for (size_t k = 0; k < keys; ++k) {
                    // a cubic spline's key value sits between its two tangents; played linearly here
                    const float* v = &vals[(k * per_key + (cubic ? 1 : 0)) * size_t(comps)];
                    tr.values.push_back(comps == 4 ? glm::vec4(v[0], v[1], v[2], v[3])
                                                   : glm::vec4(v[0], v[1], v[2], 0));
                }
                tr.step = smp.interpolation == "STEP";
                // A track names its node by a path from the root rather than by pointer. The
                // player's parent is the root, and play() resolves the path from there, so one
                // clip list can serve every instance of the model.
                tr.node_path = nodes[size_t(ch.target_node)]->path_from(root);
                // The clip lasts until the latest final key of its tracks. Tracks that end sooner
                // hold their last value until then.
                anim.length = std::max(anim.length, tr.times.back());
                anim.tracks.push_back(std::move(tr));
            }
            player->animations.push_back(std::move(anim));
        }
        for (auto& [mi, skin_index] : skinned) add_skin(player, mi, skin_index);
    }

    void add_skin(AnimationPlayer* player, MeshInstance3D* mi, int skin_index) {
        auto attrs = skin_attrs.find(mi);
        if (attrs == skin_attrs.end()) return;
        const tinygltf::Skin& gs = gltf.skins[size_t(skin_index)];
        auto s = std::make_shared<AnimationPlayer::Skin>();
        auto b = std::make_shared<AnimationPlayer::Skin::Bind>();
        s->target = mi;
        // The id goes with the pointer so that skin_apply can tell whether the node behind it has
        // been freed since.
        s->target_id = mi->id();
        std::vector<float> ibm = read_floats(gltf, gs.inverseBindMatrices, 16);
        for (size_t j = 0; j < gs.joints.size(); ++j) {
            int jn = gs.joints[j];
            Node3D* node = jn >= 0 && size_t(jn) < nodes.size() ? nodes[size_t(jn)] : nullptr;
            // A joint without a node is kept as null, never left out, because the vertices refer
            // to joints by their position in this list.
            s->joints.push_back(node);
            s->joint_ids.push_back(node ? node->id() : 0);
            glm::mat4 m(1.0f);
            // A joint whose matrix is missing, or not wholly within the data read, keeps the
            // identity.
            if (ibm.size() >= (j + 1) * 16) m = glm::make_mat4(&ibm[j * 16]);
            b->inverse_bind.push_back(m);
        }
        const Mesh& mesh = *mi->mesh;
        // The bind pose needs its own copy: skin_apply writes each pose over the mesh's positions
        // and normals and always starts again from these.
        b->bind_positions = mesh.positions;
        b->bind_normals = mesh.normals;
        size_t n = mesh.positions.size();
        for (size_t v = 0; v < n; ++v) {
            const float* j = &attrs->second.joints[v * 4];
            glm::vec4 w(attrs->second.weights[v * 4], attrs->second.weights[v * 4 + 1],
                        attrs->second.weights[v * 4 + 2], attrs->second.weights[v * 4 + 3]);
            float sum = w.x + w.y + w.z + w.w;
            // Weights are scaled to add up to 1, or the blended matrix would shrink or swell the
            // vertex: four weights of 0.5 sum to 2 and become 0.25 each. A vertex with no weight
            // at all follows its first joint fully instead of collapsing to the origin.
            w = sum > 1e-6f ? w / sum : glm::vec4(1, 0, 0, 0);
            b->joint_index.push_back(glm::ivec4(int(j[0]), int(j[1]), int(j[2]), int(j[3])));
            b->weights.push_back(w);
        }
        s->bind = std::move(b);
        player->skins.push_back(s);
    }
};

// A parsed model as a recipe for its node tree: the parts in the order the first tree was built
// (parents first, names as they came out unique), over meshes, materials and clips that every
// instance shares. Only skinned meshes, which each pose rewrites, are copied per instance.
struct ModelData {
    enum class Kind { Node, Mesh, Player };
    struct Part {
        Kind kind = Kind::Node;
        int parent = -1;  // index in parts; -1 is the root
        std::string name;
        glm::vec3 position{0.0f}, rotation{0.0f}, scale{1.0f};
        MeshPtr mesh;
        MaterialPtr material;
        // Set by record_model once all the parts are listed, for those that some skin names as its
        // target.
        bool skinned = false;
    };
    // A skin with its node pointers replaced by indices into parts, since the tree they came from
    // is gone once the recipe is made. The bind data is only read, so all instances share it.
    struct SkinRef {
        int target = -1;
        std::vector<int> joints;  // -1 where the file names no node
        std::shared_ptr<const AnimationPlayer::Skin::Bind> bind;
    };
    std::string root_name;
    std::vector<Part> parts;
    std::shared_ptr<const AnimationPlayer::Clips::List> clips;
    std::vector<SkinRef> skins;
};

// Lists the tree depth first and notes each node's index. A player must come after the nodes its
// skins name, as those not yet in the map are recorded as -1; add_animations sees to that by
// making the player once all other nodes exist.
void record_parts(ModelData& d, const Node* n, int parent, std::map<const Node*, int>& index) {
    for (int i = 0; i < n->child_count(); ++i) {
        const Node* c = n->child(i);
        ModelData::Part p;
        p.parent = parent;
        p.name = c->name();
        if (auto* n3 = dynamic_cast<const Node3D*>(c)) {
            p.position = n3->position;
            p.rotation = n3->rotation;
            p.scale = n3->scale;
        }
        if (auto* mi = dynamic_cast<const MeshInstance3D*>(c)) {
            p.kind = ModelData::Kind::Mesh;
            p.mesh = mi->mesh;
            p.material = mi->material;
        } else if (auto* player = dynamic_cast<const AnimationPlayer*>(c)) {
            p.kind = ModelData::Kind::Player;
            d.clips = player->animations.shared();
            for (const auto& s : player->skins) {
                ModelData::SkinRef ref;
                ref.bind = s->bind;
                auto t = index.find(s->target);
                ref.target = t == index.end() ? -1 : t->second;
                for (const Node3D* j : s->joints) {
                    auto it = j ? index.find(j) : index.end();
                    ref.joints.push_back(it == index.end() ? -1 : it->second);
                }
                d.skins.push_back(std::move(ref));
            }
        }
        const int at = int(d.parts.size());
        // The index is noted before going down, as the children need it for their parent field.
        // This also keeps each parent ahead of its children in parts, which instantiate relies on.
        index[c] = at;
        d.parts.push_back(std::move(p));
        record_parts(d, c, at, index);
    }
}

std::shared_ptr<const ModelData> record_model(const Node3D& root) {
    auto d = std::make_shared<ModelData>();
    d->root_name = root.name();
    std::map<const Node*, int> index;
    record_parts(*d, &root, -1, index);
    for (const ModelData::SkinRef& s : d->skins)
        if (s.target >= 0) d->parts[size_t(s.target)].skinned = true;
    return d;
}

// Builds a new tree from the recipe in one pass. A part's parent has a smaller index than the part
// itself, so made already holds it when it is needed. The caller owns the returned root, and with
// it the whole instance.
std::unique_ptr<Node3D> instantiate(const ModelData& d) {
    auto root = std::make_unique<Node3D>(d.root_name);
    std::vector<Node*> made(d.parts.size(), nullptr);
    AnimationPlayer* player = nullptr;
    for (size_t i = 0; i < d.parts.size(); ++i) {
        const ModelData::Part& p = d.parts[i];
        Node* parent = p.parent < 0 ? root.get() : made[size_t(p.parent)];
        Node3D* n = nullptr;
        if (p.kind == ModelData::Kind::Mesh) {
            auto* mi = parent->make_child<MeshInstance3D>(p.name);
            if (p.skinned && p.mesh) {
                // skin_apply writes into the mesh, so two instances sharing one would overwrite
                // each other's pose. The copy also takes over the source's render_data, which is
                // dropped so that this instance does not draw from the source's.
                auto own = std::make_shared<Mesh>(*p.mesh);
                own->render_data.reset();
                mi->mesh = std::move(own);
            } else {
                mi->mesh = p.mesh;
            }
            mi->material = p.material;
            n = mi;
        } else if (p.kind == ModelData::Kind::Player) {
            player = parent->make_child<AnimationPlayer>(p.name);
            // The player starts on the shared clip list. Clips copies the list before its first
            // push_back, so a clip added to one instance does not show up in the others.
            player->animations = AnimationPlayer::Clips(d.clips);
            made[i] = player;
            // A player has no position, rotation or scale, so it skips the lines below; it is
            // still entered in made to keep the indices aligned.
            continue;
        } else {
            n = parent->make_child<Node3D>(p.name);
        }
        n->position = p.position;
        n->rotation = p.rotation;
        n->scale = p.scale;
        made[i] = n;
    }
    // Skins are linked only after the loop, when every target and joint exists. An index of -1
    // becomes a null pointer with id 0: skin_apply does nothing for a null target and uses the
    // identity matrix for a null joint.
    if (player)
        for (const ModelData::SkinRef& ref : d.skins) {
            auto s = std::make_shared<AnimationPlayer::Skin>();
            s->target = ref.target >= 0 ? dynamic_cast<MeshInstance3D*>(made[size_t(ref.target)]) : nullptr;
            s->target_id = s->target ? s->target->id() : 0;
            for (int j : ref.joints) {
                Node3D* node = j >= 0 ? dynamic_cast<Node3D*>(made[size_t(j)]) : nullptr;
                s->joints.push_back(node);
                s->joint_ids.push_back(node ? node->id() : 0);
            }
            s->bind = ref.bind;
            player->skins.push_back(std::move(s));
        }
    return root;
}

// Parses the file into a tree the way it always did, then keeps that tree's recipe.
std::shared_ptr<const ModelData> parse_model(const std::string& path) {
    namespace fs = std::filesystem;
    Model gltf;
    tinygltf::TinyGLTF reader;
    std::string err, warn;
    std::string ext = fs::path(path).extension().string();
    // The extension is lowered so that "deer.GLB" is read as binary too. The parameter is an
    // unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    bool ok = ext == ".glb" ? reader.LoadBinaryFromFile(&gltf, &err, &warn, path)
                            : reader.LoadASCIIFromFile(&gltf, &err, &warn, path);
    if (!ok) {
        // Line breaks in the parser's message become spaces, so the report stays on one log line.
        std::replace(err.begin(), err.end(), '\n', ' ');
        log_line("Model", "cannot load " + path + ": " + (err.empty() ? "unreadable" : err));
        return nullptr;
    }
    // This tree is only a pattern: it lives on the stack until record_model has copied its parts
    // out, and is then destroyed. Its name is the file's without folder or extension, so
    // "models/deer.glb" gives "deer".
    Node3D root(fs::path(path).stem().string());
    Loader L(gltf);
    // add_node indexes this list directly, so it needs its full size, all null, before the first
    // call.
    L.nodes.assign(gltf.nodes.size(), nullptr);
    std::vector<int> roots;
    // A file that names no default scene, shown by a negative number, uses its first one.
    int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
    if (size_t(scene) < gltf.scenes.size()) {
        roots = gltf.scenes[size_t(scene)].nodes;
    } else {
        // no scene: every node nobody names as a child
        std::vector<bool> child(gltf.nodes.size(), false);
        // With nodes 0 to 3 where node 0 has children 1 and 2, those two are marked and the roots
        // are 0 and 3.
        for (const auto& n : gltf.nodes)
            for (int c : n.children)
                if (c >= 0 && size_t(c) < child.size()) child[size_t(c)] = true;
        for (size_t i = 0; i < child.size(); ++i)
            if (!child[i]) roots.push_back(int(i));
    }
    for (int r : roots) L.add_node(&root, r, 0);
    L.add_animations(&root);
    return record_model(root);
}

// Parsed models by path, with the file's size and time so that a rewritten file is read again.
struct CachedModel {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    std::shared_ptr<const ModelData> data;
};

std::map<std::string, CachedModel>& model_cache() {
    static std::map<std::string, CachedModel> cache;
    return cache;
}

}  // namespace

std::unique_ptr<Node3D> load_model(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overloads of these filesystem calls report failure through ec instead of
    // throwing, so a bad path ends in a log line and a null result.
    if (!fs::is_regular_file(path, ec)) {
        log_line("Model", "no such model file: " + path);
        return nullptr;
    }
    std::error_code time_ec, size_ec;
    const fs::file_time_type time = fs::last_write_time(path, time_ec);
    const std::uintmax_t size = fs::file_size(path, size_ec);
    auto& cache = model_cache();
    auto it = cache.find(path);
    // A cached recipe counts only while both time and size match what the disk shows now. If
    // either could not be read, the file is parsed again and, further down, not stored.
    if (!time_ec && !size_ec && it != cache.end() && it->second.time == time && it->second.size == size)
        return instantiate(*it->second.data);
    std::shared_ptr<const ModelData> data = parse_model(path);
    if (!data) {
        // a broken file is told about at every load, as before; it is not kept
        if (it != cache.end()) cache.erase(it);
        return nullptr;
    }
    if (!time_ec && !size_ec) cache[path] = CachedModel{time, size, data};
    // The first load goes through the recipe as well, so it gets the same kind of tree as later
    // ones and shares its meshes, materials and clips with them.
    return instantiate(*data);
}
