// Static colliders and the kinematic character body with move-and-slide.
#pragma once
#include "engine/scene/node3d.h"
#include <functional>
#include <memory>
#include <vector>

// A static collision shape, placed by its node's global transform. Box, cylinder and capsule use
// the position and rotation only (cylinder and capsule stay upright); a triangle mesh takes the
// whole transform; a height grid takes position and scale, no rotation. Registered with the
// physics world while it exists; read again after mark_dirty.
class CollisionShape3D : public Node3D {
public:
    enum class Shape { Box, Cylinder, Capsule, TriangleMesh, HeightGrid };
    explicit CollisionShape3D(std::string name = "", Shape s = Shape::Box);
    ~CollisionShape3D() override;
    const char* type_name() const override { return "CollisionShape3D"; }

    Shape shape;
    bool disabled = false;
    uint32_t collision_layer = 1;  // 0 collides with nothing; queries filter by mask
    glm::vec3 box_size{1.0f};  // Box: full size
    float radius = 0.5f;  // Cylinder, Capsule
    float height = 1.0f;  // Cylinder, Capsule: full height along local Y
    // TriangleMesh: triangles in local space
    std::vector<glm::vec3> triangles;  // 3 per triangle
    // HeightGrid: heights[z * grid_w + x] at origin + (x * cell, h, z * cell) in local space
    int grid_w = 0, grid_d = 0;
    float cell = 1.0f;
    glm::vec2 grid_origin{0.0f};
    std::vector<float> heights;

    // Call after moving the node or editing its data so the world re-reads it.
    void mark_dirty();
    // HeightGrid: the surface height at a world point (the triangles the body walks on);
    // false outside the grid.
    bool grid_height(float world_x, float world_z, float* out) const;

    struct Cache;  // world-space data kept by the physics world
    std::unique_ptr<Cache> cache;
};

class CharacterBody3D : public Node3D {
public:
    using Node3D::Node3D;
    const char* type_name() const override { return "CharacterBody3D"; }
    float radius = 0.42f;
    float height = 1.65f;  // total capsule height
    glm::vec3 shape_offset{0, 0.85f, 0};  // capsule centre relative to the node's position
    glm::vec3 velocity{0.0f};
    uint32_t collision_mask = 0xffffffffu;  // layers it collides with
    float floor_max_angle_deg = 46.0f;
    float snap_length = 0.12f;  // keeps the body on the floor going down slopes and steps

    // Moves by velocity * delta, sliding along colliders; zeroes the velocity components
    // stopped by walls, floors and ceilings. Returns true when anything was hit.
    bool move_and_slide(float delta);
    bool is_on_floor() const { return on_floor_; }
    bool is_on_wall() const { return on_wall_; }
    glm::vec3 floor_normal() const { return floor_normal_; }

private:
    bool on_floor_ = false, on_wall_ = false;
    glm::vec3 floor_normal_{0, 1, 0};
};

// The registry of shapes with a spatial grid over them. One per process.
class PhysicsWorld {
public:
    static PhysicsWorld& get();
    void add(CollisionShape3D* s);
    void remove(CollisionShape3D* s);
    void mark_dirty(CollisionShape3D* s);
    // Closest hit along a ray within max_dist; fills hit point and normal.
    bool raycast(glm::vec3 from, glm::vec3 dir, float max_dist, glm::vec3* hit = nullptr, glm::vec3* normal = nullptr,
                 uint32_t mask = 0xffffffffu) const;
    // Highest surface below (x, y_from, z); false when none.
    bool ground_height(float x, float z, float y_from, float* out, uint32_t mask = 0xffffffffu) const;
    size_t shape_count() const;

    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    PhysicsWorld();
    std::unique_ptr<Impl> impl_;
};
