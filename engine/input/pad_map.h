// The gamepad's one mapping: SDL's controller names, and which action each button and axis drives.
#pragma once
#include <string>

namespace pad_map {

// The action a button stands for in play ("" when it has none). In a menu or panel the UI layer
// takes the D-pad, A and B before the game sees them.
const char* button_action(const std::string& button);
bool is_button(const std::string& name);  // "a", "b", "x", "y", "back", "start", "dpup", ...
bool is_axis(const std::string& name);  // "leftx", "lefty", "rightx", "righty", "triggerleft", ...

// An axis as the two actions of its sides: value < 0 drives `negative`, > 0 drives `positive`
// (a trigger only has a positive side). Null when the axis drives nothing.
struct AxisActions {
    const char* negative;
    const char* positive;
};
const AxisActions* axis_actions(const std::string& axis);

// Raw -1..1 to a strength past the dead zone, rescaled to reach 1 at full tilt.
float past_dead_zone(float raw);
constexpr float DEAD_ZONE = 0.2f;

// Every name, for the console's help and errors.
std::string button_names();
std::string axis_names();

}  // namespace pad_map
