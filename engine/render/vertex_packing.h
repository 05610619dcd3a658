// How vertices are narrowed on their way to the GPU: each buffer keeps only what its programs read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The CPU side builds every vertex as 16 floats (position 3, normal 3, uv 2, colour 4, tangent 4);
// the driver keeps a copy of each buffer for as long as it lives, so the copy is the narrow one.
enum class VertexPacking {
    Packed,  // normal in 10:10:10 bits, colour and tangent as half floats (40 bytes)
    WideTangent,  // the same with the tangent in full floats: a leaf's origin, a part's slot (48 bytes)
    Position,  // depth only (12 bytes)
    PositionSway,  // depth of swaying leaves: position, uv (the wind) and tangent (origin, height) (36 bytes)
};

struct PackedAttribute {
    enum Format { NONE, FLOAT, HALF, SNORM_10 };  // SNORM_10: four components in 2_10_10_10_REV
    Format format = NONE;
    int components = 0;
    int source = 0;  // its first float in the 16 of a vertex
    int offset = 0;  // bytes into the packed vertex
};
constexpr int PACKED_ATTRIBUTES = 5;  // position, normal, uv, colour, tangent
struct PackedLayout {
    PackedAttribute attributes[PACKED_ATTRIBUTES];
    int stride = 0;
};
const PackedLayout& packed_layout(VertexPacking packing);

// vertices: 16 floats each. A normal is stored as its direction (the programs normalise it anyway).
void pack_vertices(const std::vector<float>& vertices, VertexPacking packing, std::vector<uint8_t>& out);
// The 16 floats again (what a program reads; zeros where the packing keeps nothing), for checks.
void unpack_vertex(const uint8_t* packed, VertexPacking packing, float (&out)[16]);
