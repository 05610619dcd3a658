// The scattering kit: Bridson's Poisson disc, the downward projection and the random transforms.
#include "game/world/scatter.h"
#include <algorithm>
#include <cmath>

std::vector<Vector3> scatter_poisson_disc(Rng& rng, const ScatterBox& box, float radius, int tries_per_point) {
    std::vector<Vector3> points;
    // Returns before the first draw, so a call with an empty box or radius leaves the generator
    // where it was.
    if (radius <= 0.0f || box.size.x <= 0.0f || box.size.z <= 0.0f) return points;
    const float min_x = box.center.x - box.size.x * 0.5f, min_z = box.center.z - box.size.z * 0.5f;
    // The cell's diagonal equals radius, so one index per cell is enough for the grid.
    const float cell = radius / std::sqrt(2.0f);  // at most one point per background cell
    // Rounding up covers the partial last cell: a 10 m side with radius 2 has cells of 1.414 m,
    // 7.07 of them, hence 8 columns.
    const int cols = std::max(1, int(std::ceil(box.size.x / cell)));
    const int rows = std::max(1, int(std::ceil(box.size.z / cell)));
    std::vector<int> grid(size_t(cols * rows), -1);
    auto cell_index = [&](float x, float z) {
        // The clamp catches points that float rounding puts on the far edge, which would otherwise
        // index past the grid.
        const int cx = std::clamp(int((x - min_x) / cell), 0, cols - 1);
        const int cz = std::clamp(int((z - min_z) / cell), 0, rows - 1);
        return cz * cols + cx;
    };
    auto fits = [&](float x, float z) {
        if (x < min_x || x >= min_x + box.size.x || z < min_z || z >= min_z + box.size.z) return false;
        const int cx = int((x - min_x) / cell), cz = int((z - min_z) / cell);
        // Two cells each way suffice: a point three cells off is at least two whole cells away,
        // 1.41 times radius. A gap of exactly radius is accepted.
        for (int j = std::max(0, cz - 2); j <= std::min(rows - 1, cz + 2); j++) {
            for (int i = std::max(0, cx - 2); i <= std::min(cols - 1, cx + 2); i++) {
                const int k = grid[size_t(j * cols + i)];
                if (k < 0) continue;
                const float dx = points[size_t(k)].x - x, dz = points[size_t(k)].z - z;
                if (dx * dx + dz * dz < radius * radius) return false;
            }
        }
        return true;
    };
    auto add = [&](float x, float z) {
        // The index is stored before the point is appended, while size() is still the new point's
        // index.
        grid[size_t(cell_index(x, z))] = int(points.size());
        points.emplace_back(x, box.center.y, z);
    };

    add(float(min_x + rng.randf() * box.size.x), float(min_z + rng.randf() * box.size.z));
    std::vector<int> active = {0};
    // Active points may still get neighbours. Each round either adds a point or retires one, and
    // the spacing limits how many fit, so the loop ends.
    while (!active.empty()) {
        const size_t pick = size_t(rng.randi_range(0, int(active.size()) - 1));
        const Vector3 from = points[size_t(active[pick])];
        bool placed = false;
        for (int t = 0; t < tries_per_point; t++) {
            // Uniform over the ring from r to 2r.
            const double angle = rng.randf() * 2.0 * M_PI;
            // The square root evens out the density by area, as outer rings are longer: a draw of
            // 0 gives radius, 0.5 gives 1.58 radius, 1 would give 2 radius.
            const double dist = radius * std::sqrt(1.0 + 3.0 * rng.randf());
            const float x = from.x + float(std::cos(angle) * dist), z = from.z + float(std::sin(angle) * dist);
            if (!fits(x, z)) continue;
            add(x, z);
            active.push_back(int(points.size()) - 1);
            placed = true;
            break;
        }
        if (!placed) {
            // Overwriting with the last entry avoids shifting the list; its order does not matter
            // because picks are random.
            active[pick] = active.back();
            active.pop_back();
        }
    }
    return points;
}

std::vector<Vector3> scatter_project_down(const std::vector<Vector3>& points, const ScatterRay& ray_down,
                                          float start_above, float length) {
    std::vector<Vector3> out;
    out.reserve(points.size());
    for (const Vector3& p : points) {
        const float y_from = p.y + start_above;
        float hit_y = 0.0f;
        // Only the height changes. Misses shorten the list, so its indices need not match those of
        // the input.
        if (ray_down(p.x, p.z, y_from, y_from - length, &hit_y)) out.emplace_back(p.x, hit_y, p.z);
    }
    return out;
}

std::vector<ScatterInstance> scatter_random_transforms(Rng& rng, const std::vector<Vector3>& points,
                                                       Vector3 rotation_range_deg, float min_scale, float scale_spread,
                                                       const std::vector<float>& item_weights) {
    float total = 0.0f;
    // Negative weights count as zero here and in the loop below; both must agree or the roll would
    // not fit the total.
    for (float w : item_weights) total += std::max(w, 0.0f);
    std::vector<ScatterInstance> out;
    out.reserve(points.size());
    for (const Vector3& p : points) {
        ScatterInstance inst;
        inst.position = p;
        inst.yaw = float(rng.randf() * rotation_range_deg.y * M_PI / 180.0);
        inst.scale = min_scale + scale_spread * float(rng.randf());
        // Drawn even without weights, so changing the weights leaves every yaw and scale as it
        // was. With weights 1 and 3, a draw of 0.2 rolls 0.8 and picks item 0; 0.5 rolls 2 and
        // picks item 1.
        double roll = rng.randf() * total;
        inst.item = 0;
        for (size_t i = 0; i < item_weights.size(); i++) {
            roll -= std::max(item_weights[i], 0.0f);
            if (roll < 0.0) {
                inst.item = int(i);
                break;
            }
            // Leaves the last item chosen when the roll never drops below zero, as with all
            // weights zero.
            inst.item = int(i);
        }
        out.push_back(inst);
    }
    return out;
}

int scatter_chunk_of(const ScatterBox& box, int chunks, float x, float z) {
    const float u = (x - (box.center.x - box.size.x * 0.5f)) / box.size.x;
    const float v = (z - (box.center.z - box.size.z * 0.5f)) / box.size.z;
    // Needs chunks of at least 1. The clamp puts the far edge into the last chunk. For a 100 m box
    // centred on 0 with 4 chunks, x = 10 and z = 30 give column 2, row 3, chunk 14.
    const int cx = std::clamp(int(u * chunks), 0, chunks - 1);
    const int cz = std::clamp(int(v * chunks), 0, chunks - 1);
    return cz * chunks + cx;
}
