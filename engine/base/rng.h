// The one seedable random source of the game (the terrain keeps its own generator).
#pragma once
#include <cstdint>
#include <random>

class Rng {
public:
    explicit Rng(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }
    double randf();  // [0, 1)
    double randf_range(double lo, double hi);  // [lo, hi)
    int randi_range(int lo, int hi);  // lo..hi inclusive
    uint32_t randi();
    std::mt19937_64& engine() { return engine_; }

    static Rng& global();  // the game's generator, seeded from --seed
private:
    std::mt19937_64 engine_;
};
