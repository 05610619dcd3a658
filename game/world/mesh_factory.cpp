// Noise textures, the keyed material cache and the sculpted boulder, trunk and palm-frond meshes.
#include "game/world/mesh_factory.h"
#include "engine/base/rng.h"
#include <glm/geometric.hpp>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace {

constexpr int N = MeshFactory3D::TEXTURE_SIZE;

std::map<std::string, MaterialPtr>& material_cache() {
    static std::map<std::string, MaterialPtr> cache;
    return cache;
}

// Generated textures by what makes them: (kind, mode, seed, size, two shaping numbers). Worlds built
// after the first one reuse them instead of computing 16,384 noisy pixels again.
using TextureKey = std::tuple<int, std::string, uint32_t, int, float, float>;
std::map<TextureKey, std::shared_ptr<Texture>>& texture_cache() {
    static std::map<TextureKey, std::shared_ptr<Texture>> cache;
    return cache;
}

constexpr float TAU = 6.28318531f;

std::map<std::string, MeshPtr>& mesh_cache() {
    static std::map<std::string, MeshPtr> cache;
    return cache;
}

// A frequency (radians per pixel) moved to the nearest one that repeats a whole number of times
// across the texture, so that a tiled texture shows no seam at its edges.
float whole_cycles(float freq) { return TAU * std::max(1.0f, std::round(freq * N / TAU)) / N; }

// Plane waves of about one wavelength running in scattered directions, each with a whole number of
// cycles across the tile in x and in y, so the sum tiles. A single wave draws stripes that a whole
// floor repeats as a moire; a dozen keep its bumps and its energy but no direction or period of their
// own. Summed per texel from row and column tables (sin(a + b) split): no sine per texel.
class ScatteredWaves {
public:
    // cycles: the waves' length in cycles across the tile (before rounding); energy: the sum's mean square.
    ScatteredWaves(Rng& rng, float cycles, float energy, int count) : count_(count) {
        const float tau = TAU, amp = count > 0 ? std::sqrt(2.0f * energy / float(count)) : 0.0f;
        sx_.resize(size_t(count * N)), cx_.resize(sx_.size()), sy_.resize(sx_.size()), cy_.resize(sx_.size());
        std::vector<std::pair<int, int>> taken;
        for (int w = 0; w < count; w++) {
            // One direction in each slice of a half turn (k and -k are one wave), and no wave twice.
            int kx = 0, ky = 0;
            for (int attempt = 0; attempt < 4; attempt++) {
                const double angle = 3.14159265 * (w + rng.randf_range(0.0, 1.0)) / count;
                const double len = cycles * rng.randf_range(0.85, 1.15);
                kx = int(std::lround(len * std::cos(angle))), ky = int(std::lround(len * std::sin(angle)));
                if (kx == 0 && ky == 0) kx = 1;
                if (std::find(taken.begin(), taken.end(), std::pair(kx, ky)) == taken.end() &&
                    std::find(taken.begin(), taken.end(), std::pair(-kx, -ky)) == taken.end())
                    break;
            }
            taken.emplace_back(kx, ky);
            const float phase = float(rng.randf_range(0.0, tau));
            for (int i = 0; i < N; i++) {
                const size_t at = size_t(w * N + i);
                sx_[at] = amp * std::sin(tau * float(kx * i % N) / N);
                cx_[at] = amp * std::cos(tau * float(kx * i % N) / N);
                sy_[at] = std::sin(tau * float(ky * i % N) / N + phase);
                cy_[at] = std::cos(tau * float(ky * i % N) / N + phase);
            }
        }
    }
    float at(int x, int y) const {
        float v = 0.0f;
        for (int w = 0; w < count_; w++) {
            const size_t i = size_t(w * N + x), j = size_t(w * N + y);
            v += sx_[i] * cy_[j] + cx_[i] * sy_[j];
        }
        return v;
    }

private:
    int count_;
    std::vector<float> sx_, cx_, sy_, cy_;
};

uint8_t to_byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A copy of a primitive whose vertices we may move (primitives are shared through their cache).
MeshPtr rebuilt_smooth(const Mesh& src) {
    MeshBuilder b;
    for (size_t i = 0; i < src.positions.size(); i++)
        b.add_vertex(src.positions[i], glm::vec3(0.0f), i < src.uvs.size() ? src.uvs[i] : glm::vec2(0.0f));
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3)
        b.add_triangle(src.indices[i], src.indices[i + 1], src.indices[i + 2]);
    return b.build(MeshBuilder::Normals::Smooth);
}

}  // namespace

uint32_t MeshFactory3D::key_hash(const std::string& key) {
    uint32_t h = 2166136261u;
    for (unsigned char c : key) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::vector<float> MeshFactory3D::normal_map_heights(uint32_t seed_val, float freq, const std::string& mode) {
    Rng rng(seed_val);
    std::vector<float> h(size_t(N * N));
    // "noise": the bumps of sin(f x) cos(f y) (two waves at f * sqrt 2, mean square 1/16) and the
    // finer ridges of sin(2.1 f (x + y)) / 4 (mean square 1/32), each spread over scattered waves.
    const bool noise = mode != "bark" && mode != "planks";
    const float tau = TAU, root2 = 1.41421356f;
    const float cycles = noise ? whole_cycles(freq) * N / tau : 1.0f;
    const float fine_cycles = noise ? whole_cycles(freq * 2.1f) * N / tau : 1.0f;
    const ScatteredWaves bumps(rng, cycles * root2, 0.0625f, noise ? 12 : 0);
    const ScatteredWaves ridges(rng, fine_cycles * root2, 0.03125f, noise ? 12 : 0);
    for (int y = 0; y < N; y++) {
        for (int x = 0; x < N; x++) {
            float v;
            if (mode == "bark") {
                v = std::sin(whole_cycles(0.45f) * x + 2.2f * std::sin(whole_cycles(0.12f) * y)) * 0.6f +
                    float(rng.randf_range(-0.2, 0.2));
            } else if (mode == "planks") {
                int p = y % 32;
                if (p < 2 || p > 30) v = -0.8f;  // the groove between two boards takes no draw
                else
                    v = std::sin(whole_cycles(0.18f) * x + whole_cycles(0.05f) * y) * 0.25f +
                        float(rng.randf_range(-0.1, 0.1));
            } else {
                v = bumps.at(x, y) + ridges.at(x, y) + float(rng.randf_range(-0.25, 0.25));
            }
            h[size_t(y * N + x)] = v;
        }
    }
    return h;
}

std::shared_ptr<Texture> MeshFactory3D::normal_map_from_heights(const std::vector<float>& h, float strength) {
    std::vector<uint8_t> px(size_t(N * N * 4));
    auto at = [&](int x, int y) { return h[size_t(((y + N) % N) * N + (x + N) % N)]; };
    for (int y = 0; y < N; y++) {
        for (int x = 0; x < N; x++) {
            // Neighbours wrap around, so the map tiles without a seam in its slopes.
            glm::vec3 n((at(x - 1, y) - at(x + 1, y)) * strength, (at(x, y - 1) - at(x, y + 1)) * strength, 1.0f);
            n = glm::normalize(n);
            uint8_t* p = &px[size_t((y * N + x) * 4)];
            p[0] = to_byte(n.x * 0.5f + 0.5f);
            p[1] = to_byte(n.y * 0.5f + 0.5f);
            p[2] = to_byte(n.z * 0.5f + 0.5f);
            p[3] = 255;
        }
    }
    return Texture::from_rgba(N, N, std::move(px));
}

std::shared_ptr<Texture> MeshFactory3D::create_normal_map(uint32_t seed_val, float freq, float strength,
                                                          const std::string& mode) {
    auto& slot = texture_cache()[TextureKey{0, mode, seed_val, N, freq, strength}];
    if (!slot) slot = normal_map_from_heights(normal_map_heights(seed_val, freq, mode), strength);
    return slot;
}

static std::shared_ptr<Texture> make_albedo_noise(uint32_t seed_val, float contrast) {
    Rng rng(seed_val);
    const float o1 = float(rng.randf_range(0.0, 40.0));
    const float o2 = float(rng.randf_range(0.0, 40.0));
    std::vector<uint8_t> px(size_t(N * N * 4));
    for (int y = 0; y < N; y++) {
        for (int x = 0; x < N; x++) {
            const float fx = x / float(N), fy = y / float(N);
            // Whole cycles across the tile (the diagonal term at 2, not 2.5), so the terrain shows no grid.
            const float tau = TAU;
            float v = 0.84f + std::sin(tau * fx + o1) * std::cos(tau * fy + o2) * 0.5f * contrast +
                std::sin(tau * 2.0f * (fx + fy) + 0.7f * o1) * 0.25f * contrast + float(rng.randf_range(-0.02, 0.02));
            v = std::clamp(v, 0.7f, 1.0f);
            uint8_t* p = &px[size_t((y * N + x) * 4)];
            p[0] = p[1] = p[2] = to_byte(v);
            p[3] = 255;
        }
    }
    return Texture::from_rgba(N, N, std::move(px));
}

std::shared_ptr<Texture> MeshFactory3D::create_albedo_noise(uint32_t seed_val, float /*freq*/, float contrast) {
    auto& slot = texture_cache()[TextureKey{1, std::string(), seed_val, N, contrast, 0.0f}];
    if (!slot) slot = make_albedo_noise(seed_val, contrast);
    return slot;
}

MaterialPtr MeshFactory3D::get_pbr_material(const std::string& key, glm::vec4 albedo, float roughness, float metallic,
                                            const std::string& normal_mode, float uv_scale) {
    auto& cache = material_cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto m = std::make_shared<Material>();
    m->albedo = albedo;
    m->roughness = roughness;
    m->metallic = metallic;
    m->normal_texture = create_normal_map(key_hash(key), 0.28f, 2.2f, normal_mode);
    m->normal_scale = 0.85f;
    m->uv_scale = glm::vec2(uv_scale);
    cache[key] = m;
    return m;
}

MaterialPtr MeshFactory3D::get_foliage_material(const std::string& key, glm::vec4 leaf_color, float wind_strength) {
    auto& cache = material_cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto m = std::make_shared<Material>();
    m->shader = Material::Shader::Foliage;
    m->albedo = leaf_color;
    m->roughness = 0.8f;
    m->double_sided = true;
    m->set_param("leaf_color", leaf_color);
    m->set_param("wind_strength", wind_strength);
    cache[key] = m;
    return m;
}

MaterialPtr MeshFactory3D::get_plain_material(const std::string& key, glm::vec4 albedo, float roughness,
                                              glm::vec4 emission, float emission_energy) {
    auto& cache = material_cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto m = std::make_shared<Material>();
    m->albedo = albedo;
    m->roughness = roughness;
    m->emission = glm::vec3(emission);
    m->emission_energy = emission_energy;
    cache[key] = m;
    return m;
}

size_t MeshFactory3D::material_cache_size() { return material_cache().size(); }

MeshPtr MeshFactory3D::get_sculpted_boulder_mesh() {
    auto& cache = mesh_cache();
    if (auto it = cache.find("boulder"); it != cache.end()) return it->second;
    auto sculpt = [](Mesh m) {
        for (glm::vec3& v : m.positions) {
            v *= 1.0f + std::sin(3.8f * v.x + 2.9f * v.z) * 0.18f + std::cos(4.5f * v.y - 2.2f * v.x) * 0.14f;
            if (v.y < -0.2f) v.y *= 0.45f;  // a flattened base so it sits on the ground
        }
        return rebuilt_smooth(m);
    };
    MeshPtr out = sculpt(*mesh_sphere(0.95f, 1.45f, 18, 10));
    out->lod = sculpt(*mesh_sphere(0.95f, 1.45f, 9, 5));  // the same shape, coarser, for far and shadow
    out->lod_distance = 22.0f;
    cache["boulder"] = out;
    return out;
}

MeshPtr MeshFactory3D::get_sculpted_trunk_mesh() {
    auto& cache = mesh_cache();
    if (auto it = cache.find("trunk"); it != cache.end()) return it->second;
    auto sculpt = [](Mesh m) {
        for (glm::vec3& v : m.positions) {
            const float a = std::atan2(v.z, v.x);
            const float flare = std::clamp((0.5f - v.y) * 0.45f, 0.0f, 1.0f);
            const float ridge = 1.0f + std::sin(5.0f * a) * 0.24f * flare;  // five buttress roots fading upward
            v.x *= ridge;
            v.z *= ridge;
            v.x += std::sin(1.4f * v.y) * 0.09f;  // a slight bend
        }
        return rebuilt_smooth(m);
    };
    MeshPtr out = sculpt(*mesh_cylinder(0.22f, 0.42f, 2.7f, 14, 8));
    out->lod = sculpt(*mesh_cylinder(0.22f, 0.42f, 2.7f, 10, 3));  // for far and shadow
    out->lod_distance = 25.0f;
    cache["trunk"] = out;
    return out;
}

MeshPtr MeshFactory3D::get_palm_frond_mesh() {
    auto& cache = mesh_cache();
    if (auto it = cache.find("frond"); it != cache.end()) return it->second;
    // A blade folded along its midrib, widest a third of the way out, drooping toward the tip.
    const int segments = 10;
    const float length = 2.7f;
    MeshBuilder b;
    for (int i = 0; i <= segments; i++) {
        const float t = i / float(segments);
        const float x = t * length;
        const float y = (0.7f * t - 1.5f * t * t) * length / 2.4f;
        const float w = 0.6f * std::pow(std::sin(3.14159f * std::min(1.0f, t * 1.1f + 0.02f)), 0.7f);
        b.add_vertex({x, y - 0.05f * w, -w}, {}, {t, 0.0f});
        b.add_vertex({x, y + 0.05f, 0.0f}, {}, {t, 0.5f});
        b.add_vertex({x, y - 0.05f * w, w}, {}, {t, 1.0f});
    }
    for (int i = 0; i < segments; i++) {
        const uint32_t r0 = uint32_t(i * 3), r1 = uint32_t((i + 1) * 3);
        b.add_quad(r0, r0 + 1, r1 + 1, r1);
        b.add_quad(r0 + 1, r0 + 2, r1 + 2, r1 + 1);
    }
    MeshPtr out = b.build(MeshBuilder::Normals::Smooth);
    cache["frond"] = out;
    return out;
}
