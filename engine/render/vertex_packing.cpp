// Vertices narrowed for the GPU: half floats and 10-bit normals where the programs' reads allow.
#include "engine/render/vertex_packing.h"
#include <glm/gtc/packing.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using A = PackedAttribute;
// One row per VertexPacking value, in the enum's order, since packed_layout indexes by it. Packing
// and unpacking both walk the same row, so a changed offset or format holds for both directions.
// Each attribute gives format, components, first source float and byte offset; an empty one has
// format NONE and is skipped. The last number is the stride: 12 + 4 + 8 + 8 + 8 = 40 for the first
// row.
const PackedLayout LAYOUTS[] = {
    {{{A::FLOAT, 3, 0, 0}, {A::SNORM_10, 4, 3, 12}, {A::FLOAT, 2, 6, 16}, {A::HALF, 4, 8, 24}, {A::HALF, 4, 12, 32}},
     40},
    {{{A::FLOAT, 3, 0, 0}, {A::SNORM_10, 4, 3, 12}, {A::FLOAT, 2, 6, 16}, {A::HALF, 4, 8, 24}, {A::FLOAT, 4, 12, 32}},
     48},
    {{{A::FLOAT, 3, 0, 0}, {}, {}, {}, {}}, 12},
    {{{A::FLOAT, 3, 0, 0}, {}, {A::FLOAT, 2, 6, 12}, {}, {A::FLOAT, 4, 12, 20}}, 36},
};

// Gives -511 to 511, so 1 and -1 mirror each other exactly and -512 never comes out.
int snorm10(float v) { return int(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f)); }

}  // namespace

const PackedLayout& packed_layout(VertexPacking packing) { return LAYOUTS[int(packing)]; }

void pack_vertices(const std::vector<float>& vertices, VertexPacking packing, std::vector<uint8_t>& out) {
    constexpr int FLOATS = 16;
    const PackedLayout& layout = packed_layout(packing);
    const size_t n = vertices.size() / FLOATS;
    // Whole vertices only: floats left over after the last full 16 are dropped.
    out.assign(n * size_t(layout.stride), 0);
    for (size_t i = 0; i < n; i++) {
        const float* src = &vertices[i * FLOATS];
        uint8_t* dst = &out[i * size_t(layout.stride)];
        for (const PackedAttribute& a : layout.attributes) {
            const float* s = src + a.source;
            uint8_t* d = dst + a.offset;
            if (a.format == A::FLOAT) {
                std::memcpy(d, s, size_t(a.components) * sizeof(float));
            } else if (a.format == A::HALF) {
                for (int c = 0; c < a.components; c++) {
                    const uint16_t h = glm::packHalf1x16(s[c]);
                    std::memcpy(d + c * 2, &h, 2);
                }
            } else if (a.format == A::SNORM_10) {
                // Only the direction counts: scaled so its largest component is 1, it keeps most bits.
                const float big = std::max({std::fabs(s[0]), std::fabs(s[1]), std::fabs(s[2])});
                // A zero normal has no direction: k = 0 keeps it zero instead of dividing by zero.
                const float k = big > 0.0f ? 1.0f / big : 0.0f;
                // The mask keeps a negative number's sign bits out of its neighbours: -511 becomes
                // 513. A normal (0, 0.6, 0.8) scales to (0, 0.75, 1) and is stored as 0, 383, 511;
                // the top two bits stay 0.
                const uint32_t word = (uint32_t(snorm10(s[0] * k)) & 0x3ffu) |
                    ((uint32_t(snorm10(s[1] * k)) & 0x3ffu) << 10) | ((uint32_t(snorm10(s[2] * k)) & 0x3ffu) << 20);
                std::memcpy(d, &word, 4);
            }
        }
    }
}

// `packed` must hold a full stride of bytes. Normals come back at the scaled length, not unit
// length.
void unpack_vertex(const uint8_t* packed, VertexPacking packing, float (&out)[16]) {
    std::fill(std::begin(out), std::end(out), 0.0f);
    for (const PackedAttribute& a : packed_layout(packing).attributes) {
        const uint8_t* s = packed + a.offset;
        float* d = out + a.source;
        if (a.format == A::FLOAT) {
            std::memcpy(d, s, size_t(a.components) * sizeof(float));
        } else if (a.format == A::HALF) {
            for (int c = 0; c < a.components; c++) {
                uint16_t h = 0;
                std::memcpy(&h, s + c * 2, 2);
                d[c] = glm::unpackHalf1x16(h);
            }
        } else if (a.format == A::SNORM_10) {
            uint32_t word = 0;
            std::memcpy(&word, s, 4);
            for (int c = 0; c < 3; c++) {
                int v = int((word >> (10 * c)) & 0x3ffu);
                // Restores the sign of a ten-bit value: 513 - 1024 = -511.
                if (v >= 512) v -= 1024;
                d[c] = std::max(float(v) / 511.0f, -1.0f);
            }
        }
    }
}
