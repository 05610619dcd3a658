// CPU particles: spawning at a steady rate (or one burst), ageing, gravity, and restarting.
#include "engine/scene/visual_nodes.h"
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>
#include <algorithm>
#include <cmath>

namespace {

// Keeps a pool of amount particles that simulate ages, moves and refills on each call, with next_
// as a ring cursor over the slots. Spawn positions, speeds and cone directions draw from one
// random state per emitter, so the order of the draws decides the result. restart only resets the
// pool and switches emitting on; spawning resumes at the next simulate.
float next_unit(uint32_t& state) {  // xorshift32 to [0, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1; a zero state would stay
    // zero forever.
    return float(state >> 8) * (1.0f / 16777216.0f);
}

// A direction inside a cone of half-angle spread_deg around axis.
glm::vec3 cone_direction(glm::vec3 axis, float spread_deg, uint32_t& rng) {
    float len = glm::length(axis);
    axis = len > 1e-6f ? axis / len : glm::vec3(0, 1, 0);
    float spread = glm::radians(std::clamp(spread_deg, 0.0f, 180.0f));
    // Drawing the cosine evenly spreads the directions evenly over the cap: with a spread of 60
    // degrees and a draw of 0.5 it is 0.75.
    float cos_t = 1.0f - next_unit(rng) * (1.0f - std::cos(spread));
    float sin_t = std::sqrt(std::max(0.0f, 1.0f - cos_t * cos_t));
    float phi = next_unit(rng) * 6.2831853f;
    glm::vec3 helper = std::fabs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 t = glm::normalize(glm::cross(helper, axis));
    glm::vec3 b = glm::cross(axis, t);
    return axis * cos_t + (t * std::cos(phi) + b * std::sin(phi)) * sin_t;
}

}  // namespace

void Particles3D::simulate(float delta) {
    if (amount <= 0) {
        particles.clear();
        return;
    }
    if (int(particles.size()) != amount) {
        particles.resize(size_t(amount));
        next_ %= particles.size();
    }
    delta = std::max(delta, 0.0f);
    for (Particle& p : particles) {
        if (!p.alive) continue;
        p.age += delta;
        if (p.age >= p.life) {
            p.alive = false;
            continue;
        }
        p.vel += gravity * delta;
        p.pos += p.vel * delta;
    }
    if (!emitting) {
        spawn_accum_ = 0.0f;
        return;
    }
    int to_spawn;
    if (one_shot) {
        to_spawn = amount;
        emitting = false;
    } else {
        // With amount 32, lifetime 1 and delta 1/64 this adds 0.5, so one particle spawns every
        // second call.
        spawn_accum_ += delta * float(amount) / std::max(lifetime, 1e-3f);
        to_spawn = std::min(int(spawn_accum_), amount);
        // Drops whole spawns beyond amount too, so a long stall is not made up later.
        spawn_accum_ -= float(int(spawn_accum_));
    }
    if (to_spawn == 0) return;
    glm::mat4 world = local_coords ? glm::mat4(1.0f) : global_transform();
    glm::mat3 basis(world);
    for (int i = 0; i < to_spawn; i++) {
        // The slot may still be alive; the ring then replaces its particle.
        Particle& p = particles[next_];
        next_ = (next_ + 1) % particles.size();
        glm::vec3 local((next_unit(rng_state_) * 2.0f - 1.0f) * emission_box.x,
                        (next_unit(rng_state_) * 2.0f - 1.0f) * emission_box.y,
                        (next_unit(rng_state_) * 2.0f - 1.0f) * emission_box.z);
        float speed = initial_velocity_min + (initial_velocity_max - initial_velocity_min) * next_unit(rng_state_);
        glm::vec3 dir = cone_direction(direction, spread_deg, rng_state_);
        p.pos = glm::vec3(world * glm::vec4(local, 1.0f));
        glm::vec3 world_dir = basis * dir;
        float wl = glm::length(world_dir);
        // Normalized so that the node's scale does not change the speed.
        p.vel = (wl > 1e-6f ? world_dir / wl : dir) * speed;
        p.age = 0.0f;
        p.life = std::max(lifetime, 1e-3f);
        p.alive = true;
    }
}

int Particles3D::alive_count() const {
    return int(std::count_if(particles.begin(), particles.end(), [](const Particle& p) { return p.alive; }));
}

void Particles3D::restart() {
    for (Particle& p : particles) p.alive = false;
    spawn_accum_ = 0.0f;
    next_ = 0;
    emitting = true;
}
