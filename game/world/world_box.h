// The box every position from outside the game (a console line, a save) must lie in, and the ground keeper.
#pragma once
#include "engine/physics/physics.h"
#include <cmath>

namespace world_box {

// The island, the sea a vessel reaches within its bounds, and the cave room far to the south.
inline constexpr double MIN_X = -100.0, MAX_X = 150.0;
inline constexpr double MIN_Z = -180.0, MAX_Z = 100.0;
// Heights: well under the sea floor to well over the lighthouse.
inline constexpr double MIN_Y = -50.0, MAX_Y = 200.0;

inline bool holds_xz(double x, double z) {
    return x >= MIN_X && x <= MAX_X && z >= MIN_Z && z <= MAX_Z;  // false for NaN too
}
inline bool holds(double x, double y, double z) { return holds_xz(x, z) && y >= MIN_Y && y <= MAX_Y; }

// A body this far under the ground has fallen through it.
inline constexpr float FALL_LIMIT = 5.0f;

// After a body's move: a position or speed that stopped being a number goes back to where the move
// began (at rest), and a body that fell through the ground stands on it again.
void keep_on_ground(CharacterBody3D& body, const Vector3& before);

}  // namespace world_box
