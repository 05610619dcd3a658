// The kinematic character: a capsule moved in small steps, pushed out of shapes, sliding along them.
#include "engine/physics/physics_internal.h"
#include <glm/trigonometric.hpp>

namespace {

constexpr float SKIN = 0.01f;  // contacts this close count as touching
constexpr int MAX_STEPS = 64;
constexpr int MAX_ITERATIONS = 4;  // push-out passes per step

bool finite3(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Mover {
    CharacterBody3D* body = nullptr;
    float radius = 0.5f, half_seg = 0.0f, cos_floor = 0.7f;
    bool was_on_floor = false;
    bool floor = false, wall = false, hit = false;
    glm::vec3 floor_normal{0, 1, 0};
    std::vector<CollisionShape3D*>* shapes = nullptr;  // a buffer kept between calls: no allocation per move

    CapsuleQuery capsule(glm::vec3 pos) const {
        glm::vec3 c = pos + body->shape_offset;
        return {c - glm::vec3(0, half_seg, 0), c + glm::vec3(0, half_seg, 0), radius};
    }

    void gather(glm::vec3 pos, float margin) {
        CapsuleQuery q = capsule(pos);
        glm::vec3 ext(radius + SKIN + margin);
        PhysicsWorld::get().impl()->query(q.a - ext, q.b + ext, body->collision_mask, *shapes);
        // shapes carried by the body itself (a hit box under a creature) never block it
        shapes->erase(std::remove_if(shapes->begin(), shapes->end(),
                                     [&](CollisionShape3D* s) { return body->is_ancestor_of(s); }),
                      shapes->end());
    }

    // Pushes pos out of every gathered shape and clips the velocity; true when a floor was met.
    bool resolve(glm::vec3& pos, glm::vec3& vel) {
        bool met_floor = false;
        for (int iter = 0; iter < MAX_ITERATIONS; ++iter) {
            bool pushed = false;
            int contacts = 0;
            bool only_ground = true;  // every contact a floor of a height grid
            for (CollisionShape3D* s : *shapes) {
                Contact k;
                if (!capsule_contact(*s, capsule(pos), SKIN, &k) || !finite3(k.normal) || !std::isfinite(k.depth))
                    continue;
                glm::vec3 n = k.normal;
                bool into = glm::dot(vel, n) <= 0.01f;
                if (k.depth <= 0.0f && !into) continue;  // touching but moving away (a jump)
                hit = true;
                bool is_floor = n.y >= cos_floor;
                contacts++;
                if (!is_floor || s->shape != CollisionShape3D::Shape::HeightGrid) only_ground = false;
                glm::vec3 nh(n.x, 0, n.z);
                float nh_len = glm::length(nh);
                // a steep face met while standing is a wall: it pushes and stops sideways only,
                // so the body cannot climb it
                bool standing_wall = !is_floor && n.y > 0.0f && nh_len > 1e-3f && (floor || was_on_floor);
                if (is_floor) {
                    met_floor = true;
                    if (!floor || n.y > floor_normal.y) floor_normal = n;
                    floor = true;
                    // straight up, so standing on a slope never creeps downhill
                    if (k.depth > 0) pos.y += k.depth / n.y;
                    if (vel.y < 0) vel.y = 0;
                } else if (standing_wall) {
                    wall = true;
                    glm::vec3 u = nh / nh_len;
                    if (k.depth > 0) pos += u * (k.depth / nh_len);
                    float vd = glm::dot(glm::vec3(vel.x, 0, vel.z), u);
                    if (vd < 0) vel -= u * vd;
                } else {
                    if (n.y > -cos_floor) wall = true;  // not a ceiling
                    if (k.depth > 0) pos += n * k.depth;
                    float vd = glm::dot(vel, n);
                    if (vd < 0) vel -= n * vd;
                }
                if (k.depth > 1e-5f) pushed = true;
            }
            // Lifted straight out of the ground, with nothing else near to lift it into, the body
            // now touches it: another pass would only measure that again, a rounding's depth off (a
            // crease's other face waits a step).
            if (!pushed || (contacts == 1 && only_ground && shapes->size() == 1)) break;
        }
        return met_floor;
    }
};

}  // namespace

bool CharacterBody3D::move_and_slide(float delta) {
    bool was_on_floor = on_floor_;
    on_floor_ = on_wall_ = false;
    if (!(delta > 0.0f) || !std::isfinite(delta)) return false;
    if (!finite3(velocity)) velocity = glm::vec3(0.0f);

    static thread_local std::vector<CollisionShape3D*> found, found_snap;
    if (found.capacity() < 64) {
        // room for a crowd of shapes at once, so a body first meeting more of them allocates nothing
        found.reserve(64);
        found_snap.reserve(64);
    }
    Mover m;
    m.shapes = &found;
    m.body = this;
    m.radius = std::max(radius, 0.01f);
    // every body has the same floor angle: its cosine is worked out once
    static thread_local float angle_seen = -1.0f, cos_seen = 1.0f;
    const float angle = std::clamp(floor_max_angle_deg, 0.0f, 89.0f);
    if (!(angle == angle_seen)) {
        angle_seen = angle;
        cos_seen = std::cos(glm::radians(angle));
    }
    m.cos_floor = cos_seen;
    m.was_on_floor = was_on_floor;
    m.half_seg = std::max(0.0f, height * 0.5f - m.radius);

    glm::vec3 start = global_position();
    if (!finite3(start)) return false;
    glm::vec3 pos = start;
    glm::vec3 motion = velocity * delta;
    float step_len = m.radius * 0.45f;  // under the radius: a thin wall can never be stepped over
    int steps = grid_index(std::ceil(glm::length(motion) / step_len), 1, MAX_STEPS);
    float dt = delta / float(steps);

    for (int i = 0; i < steps; ++i) {
        glm::vec3 d = velocity * dt;
        m.gather(pos + d * 0.5f, glm::length(d) * 0.5f + 0.05f);
        pos += d;
        m.resolve(pos, velocity);
    }

    // Floor snap: keep the feet on the ground walking down a slope or off a small step.
    if (!m.floor && was_on_floor && velocity.y <= 0.0f && snap_length > 0.0f) {
        glm::vec3 probe = pos - glm::vec3(0, snap_length, 0);
        glm::vec3 vel = velocity;
        Mover snap = m;
        snap.shapes = &found_snap;
        snap.hit = false;
        snap.gather(pos - glm::vec3(0, snap_length * 0.5f, 0), snap_length * 0.5f + 0.05f);
        if (snap.resolve(probe, vel) && probe.y <= pos.y + 1e-4f) {
            m = snap;
            m.shapes = &found;
            pos = probe;
            velocity = vel;
        }
    }

    if (!finite3(pos)) pos = start;  // never hand NaN back to the game
    if (!finite3(velocity)) velocity = glm::vec3(0.0f);
    set_global_position(pos);
    on_floor_ = m.floor;
    on_wall_ = m.wall;
    floor_normal_ = m.floor ? m.floor_normal : glm::vec3(0, 1, 0);
    return m.hit;
}
