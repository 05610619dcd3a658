// The radar's dot rules, shared by the minimap and the world map.
#pragma once
#include "engine/ui/controls.h"
#include <string>

struct RadarDot {
    float radius;
    Color color;
};

// A wildlife creature on the radar: the tamed deer blue, a tiger larger and red, the rest pale yellow.
RadarDot radar_creature_dot(const std::string& species, bool is_tamed);
