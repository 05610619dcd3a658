// A small scattering kit for ground cover: Poisson-disc points in a box, dropped onto the ground
// below, given random turns and sizes, and sorted into instanced chunks.
#pragma once
#include "engine/base/rng.h"
#include "engine/scene/node3d.h"
#include <functional>
#include <vector>

struct ScatterBox {
    Vector3 center{0.0f};
    Vector3 size{1.0f};
};

// Points at least `radius` apart (flat distance) over the box's x/z footprint, at the box's middle
// height, by Bridson's dart throwing. The same generator state gives the same points.
std::vector<Vector3> scatter_poisson_disc(Rng& rng, const ScatterBox& box, float radius, int tries_per_point = 30);

// Casts a ray down from `start_above` over each point, `length` long; the hit point replaces it and
// points whose ray hits nothing are dropped. `ray_down(x, z, y_from, y_to, out_y)` answers one ray.
using ScatterRay = std::function<bool(float x, float z, float y_from, float y_to, float* out_y)>;
std::vector<Vector3> scatter_project_down(const std::vector<Vector3>& points, const ScatterRay& ray_down,
                                          float start_above, float length);

struct ScatterInstance {
    Vector3 position{0.0f};
    float yaw = 0.0f;  // radians
    float scale = 1.0f;  // uniform
    int item = 0;  // which of the weighted items it shows
};

// Turns each point by a yaw drawn within rotation_range_deg.y, sizes it uniformly from min_scale up
// by a random share of scale_spread, and picks an item by weight.
std::vector<ScatterInstance> scatter_random_transforms(Rng& rng, const std::vector<Vector3>& points,
                                                       Vector3 rotation_range_deg, float min_scale, float scale_spread,
                                                       const std::vector<float>& item_weights);

// Grid chunk of a flat point inside the box: 0 .. chunks*chunks-1, so far cover can be culled.
int scatter_chunk_of(const ScatterBox& box, int chunks, float x, float z);
