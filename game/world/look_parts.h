// Small helpers every procedural look shares: a mesh part or a pivot under a parent, a static box collider.
#pragma once
#include "engine/physics/physics.h"
#include "engine/scene/visual_nodes.h"
#include <string>

inline MeshInstance3D* add_mesh_part(Node* parent, const std::string& name, MeshPtr mesh, MaterialPtr mat, Vector3 pos,
                                     Vector3 rot = Vector3(0.0f), Vector3 scale = Vector3(1.0f)) {
    auto* mi = parent->make_child<MeshInstance3D>(name);
    mi->mesh = std::move(mesh);
    mi->material = std::move(mat);
    mi->position = pos;
    mi->rotation = rot;
    mi->scale = scale;
    return mi;
}

// An empty joint that a look's moving parts hang from (legs swing about it).
inline Node3D* add_pivot(Node* parent, const std::string& name, Vector3 pos) {
    auto* p = parent->make_child<Node3D>(name);
    p->position = pos;
    return p;
}

// Boxes collide by position and rotation only; the parent must already sit in the tree.
inline CollisionShape3D* add_box_collider(Node* parent, const std::string& name, Vector3 pos, Vector3 size) {
    auto* shape = parent->make_child<CollisionShape3D>(name, CollisionShape3D::Shape::Box);
    shape->box_size = size;
    shape->position = pos;
    shape->mark_dirty();
    return shape;
}
