// The ground keeper: no body leaves the numbers or falls out from under the island.
#include "game/world/world_box.h"
#include "game/world/island_terrain.h"

namespace world_box {

static bool finite3(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void keep_on_ground(CharacterBody3D& body, const Vector3& before) {
    if (!finite3(body.position) || !finite3(body.velocity)) {
        body.position = finite3(before) ? before : Vector3(0.0f, 2.0f, 0.0f);
        body.velocity = Vector3(0.0f);
    }
    if (body.is_on_floor()) return;  // standing on something: not falling through anything
    const float ground = IslandTerrain::get_height_at(body.position.x, body.position.z);
    if (body.position.y < ground - FALL_LIMIT) {
        body.position.y = ground + 0.1f;
        body.velocity = Vector3(0.0f);
    }
}

}  // namespace world_box
