// Procedural stand-ins for the ready-made plant, flower, mushroom and pebble models of the island's
// ground dressing, and the helper that merges shapes into one vertex-coloured mesh.
#pragma once
#include "engine/mesh/mesh.h"
#include "engine/render/material.h"
#include <glm/mat4x4.hpp>
#include <string>

// Appends mesh under transform m (normals turned with it); a colour replaces the vertex colours.
void append_mesh(MeshBuilder& b, const Mesh& mesh, const glm::mat4& m, glm::vec4 color);

struct DecorProp {
    MeshPtr mesh;
    MaterialPtr material;
};

// The stand-in for a nature model file ("Fern_1.gltf"), sized so that the model's own scale range
// gives it a natural size; an empty prop for a file it does not know.
DecorProp decor_fallback_prop(const std::string& file);

// The material a dressing model draws with: plants sway in the wind, mushrooms and pebbles stand still;
// both take their colours from the mesh.
MaterialPtr decor_material(const std::string& file);
