// Small base services: variant readers, the log line, the random source, the engine clock.
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/rng.h"
#include "engine/base/variant.h"
#include <cstdio>

// The variant readers test the held types one by one and convert only between the types they name.
// Anything else, the empty variant included, gives the caller's fallback, or an empty list from
// the string list reader. An Rng's helpers draw from its one engine, and the clock moves only when
// advance or reset is called.
bool variant_bool(const Variant& v, bool fallback) {
    if (auto p = std::get_if<bool>(&v)) return *p;
    if (auto p = std::get_if<int>(&v)) return *p != 0;
    return fallback;
}

int variant_int(const Variant& v, int fallback) {
    if (auto p = std::get_if<int>(&v)) return *p;
    // The cast drops the fraction toward zero, so 2.9 reads as 2 and -2.9 as -2.
    if (auto p = std::get_if<double>(&v)) return int(*p);
    if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
    return fallback;
}

double variant_real(const Variant& v, double fallback) {
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<int>(&v)) return *p;
    return fallback;
}

std::string variant_string(const Variant& v, const std::string& fallback) {
    if (auto p = std::get_if<std::string>(&v)) return *p;
    return fallback;
}

Vector3 variant_vector3(const Variant& v, Vector3 fallback) {
    if (auto p = std::get_if<Vector3>(&v)) return *p;
    return fallback;
}

StringList variant_string_list(const Variant& v) {
    if (auto p = std::get_if<StringList>(&v)) return *p;
    return {};
}

void log_line(const std::string& tag, const std::string& message) {
    std::fprintf(stderr, "[%s] %s\n", tag.c_str(), message.c_str());
}

double Rng::randf() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
double Rng::randf_range(double lo, double hi) { return lo + (hi - lo) * randf(); }
int Rng::randi_range(int lo, int hi) {
    // Both ends can come out. The distribution needs lo <= hi, so swapped ends are put in order
    // first.
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(engine_);
}
uint32_t Rng::randi() { return uint32_t(engine_()); }
Rng& Rng::global() {
    // Built on the first call with seed 1, so runs that never reseed start from the same state.
    static Rng rng(1);
    return rng;
}

namespace engine_clock {
static double g_msec = 0.0;
double ticks_msec() { return g_msec; }
void advance(double seconds) { g_msec += seconds * 1000.0; }
void reset() { g_msec = 0.0; }
}  // namespace engine_clock
