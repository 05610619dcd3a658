// The story tables' pure functions: looking a trace up and the dragon's sense multipliers.
#include "game/story/v2_story.h"
#include <algorithm>

namespace V2Story {

const StoryTrace* find_trace(std::string_view id) {
    for (const StoryTrace& t : TRACES)
        if (t.id == id) return &t;
    return nullptr;
}

double smell_mult(double hygiene) {
    const double h = std::clamp(hygiene, 0.0, 100.0);
    if (h >= 50.0) return 1.0 - 0.3 * (h - 50.0) / 50.0;
    return 1.6 - 0.6 * h / 50.0;
}

double sight_mult(const std::string& body_item, bool crouching) {
    double m = 1.0;
    if (body_item == "jubah_kamuflase" || body_item == "jubah_darma") m *= 0.5;
    if (crouching) m *= 0.5;
    return m;
}

bool smell_blocked(const std::string& body_item) { return body_item == "jubah_darma"; }

}  // namespace V2Story
