// The engine clock: milliseconds since start. The windowed loop and the headless runner advance it
// by the frame's delta, so a script replays the same way every run.
#pragma once
#include <cstdint>

namespace engine_clock {
double ticks_msec();
void advance(double seconds);
void reset();
}  // namespace engine_clock
