// Vertices narrowed for the GPU: what each packing keeps, and how closely.
#include "engine/render/vertex_packing.h"
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <algorithm>
#include <cmath>

namespace {

// A baked leaf far from the origin, a glowing part, a textured prop and a flipped tangent.
const float VERTICES[][16] = {
    {153.27f, 4.5f, -88.125f, 0.0f, 1.0f, 0.0f, 0.85f, 0.1f, 0.2f, 0.5f, 0.05f, 1.0f, 153.27f, 2.0f, -88.125f, 0.73f},
    {0.5f, 1.25f, -0.75f, 0.267f, 0.535f, -0.802f, 0.4f, 0.0f, 0.004f, 0.7f, 1.0f, 1.0f, 12.5f, 3.25f, 0.0f, 37.0f},
    {-20.0f, 0.01f, 3.0f, -0.6f, 0.0f, 0.8f, 17.5f, -3.25f, 1.0f, 1.0f, 1.0f, 0.5f, 0.8f, 0.0f, 0.6f, -1.0f},
    {1e-3f, -2.0f, 1e3f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f},
};
// The row count comes from the array's own size, so a vertex added to the table is packed and
// checked with no other edit.
constexpr int COUNT = int(sizeof VERTICES / sizeof VERTICES[0]);

// How closely a channel must come back: NONE has to read as 0, EXACT has to compare equal, HALF
// may be off by about a thousandth of its value, and DIRECTION is judged by angle alone.
enum Kept { NONE, EXACT, HALF, DIRECTION };

}  // namespace

TEST(VertexPacking, EachPackingKeepsWhatItsProgramsRead) {
    struct Case {
        VertexPacking packing;
        const char* what;
        Kept position, normal, uv, colour, tangent;
    };
    // Packed and WideTangent differ only in the last column. The first vertex shows why: 153.27 in
    // the tangent's place becomes 153.25 as a half float, whose steps are 0.125 at that size.
    const Case cases[] = {
        {VertexPacking::Packed, "packed", EXACT, DIRECTION, EXACT, HALF, HALF},
        {VertexPacking::WideTangent, "wide tangent", EXACT, DIRECTION, EXACT, HALF, EXACT},
        {VertexPacking::Position, "position", EXACT, NONE, NONE, NONE, NONE},
        {VertexPacking::PositionSway, "position and sway", EXACT, NONE, EXACT, NONE, EXACT},
    };
    std::vector<float> data;
    for (const auto& v : VERTICES) data.insert(data.end(), v, v + 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> packed;
        pack_vertices(data, c.packing, packed);
        const int stride = packed_layout(c.packing).stride;
        // The size must hold before the loop goes on, since the vertices are read back at
        // multiples of the stride and a short buffer would be read past its end.
        ASSERT_EQ(packed.size(), size_t(stride) * COUNT);
        for (int i = 0; i < COUNT; i++) {
            SCOPED_TRACE(i);
            float out[16];
            unpack_vertex(&packed[size_t(i) * size_t(stride)], c.packing, out);
            const float* in = VERTICES[i];
            // Ranges within the 16 floats of a vertex, given as first index and count; together
            // they cover 0 to 15 without a gap.
            const struct {
                Kept kept;
                int first, count;
            } channels[] = {{c.position, 0, 3}, {c.normal, 3, 3}, {c.uv, 6, 2}, {c.colour, 8, 4}, {c.tangent, 12, 4}};
            for (const auto& ch : channels) {
                if (ch.kept == DIRECTION) {
                    const glm::vec3 a(in[ch.first], in[ch.first + 1], in[ch.first + 2]);
                    const glm::vec3 b(out[ch.first], out[ch.first + 1], out[ch.first + 2]);
                    // Both vectors are normalised because a row such as 0.267, 0.535, -0.802 is
                    // only roughly of unit length. Their angle must then stay under 0.2 degrees.
                    EXPECT_GT(glm::dot(glm::normalize(a), glm::normalize(b)), std::cos(0.2f * 3.14159265f / 180.0f));
                    continue;
                }
                for (int k = ch.first; k < ch.first + ch.count; k++) {
                    SCOPED_TRACE(k);
                    if (ch.kept == EXACT) EXPECT_EQ(out[k], in[k]);
                    else if (ch.kept == NONE) EXPECT_EQ(out[k], 0.0f);
                    else EXPECT_NEAR(out[k], in[k], std::fabs(in[k]) / 1024.0f + 1e-7f);  // half float: glow past 1 too
                }
            }
        }
    }
}

TEST(VertexPacking, LayoutsFitTheirStride) {
    for (VertexPacking p :
         {VertexPacking::Packed, VertexPacking::WideTangent, VertexPacking::Position, VertexPacking::PositionSway}) {
        SCOPED_TRACE(int(p));
        const PackedLayout& layout = packed_layout(p);
        // One entry for each byte of the vertex, holding the attribute that claimed it, or -1
        // while it is free.
        std::vector<int> owner(size_t(layout.stride), -1);
        EXPECT_EQ(layout.attributes[0].format, PackedAttribute::FLOAT);  // every program reads the position
        EXPECT_EQ(layout.stride % 4, 0);
        for (int a = 0; a < PACKED_ATTRIBUTES; a++) {
            const PackedAttribute& at = layout.attributes[a];
            if (at.format == PackedAttribute::NONE) continue;
            // FLOAT takes 4 bytes a component and HALF 2; the remaining formats fill 4 bytes
            // whatever their component count.
            const int bytes = at.format == PackedAttribute::FLOAT ? 4 * at.components
                : at.format == PackedAttribute::HALF              ? 2 * at.components
                                                                  : 4;
            EXPECT_EQ(at.offset % 4, 0);
            // An attribute running past the stride ends the test here, as the loop below would
            // write outside owner.
            ASSERT_LE(at.offset + bytes, layout.stride);
            for (int b = at.offset; b < at.offset + bytes; b++) {
                EXPECT_EQ(owner[size_t(b)], -1) << "attributes " << owner[size_t(b)] << " and " << a << " overlap";
                owner[size_t(b)] = a;
            }
        }
    }
}
