// Timings and draw counts of the last rendered frames, for --frame-stats and `get render_stats`.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FrameSample {
    double ms = 0.0;  // the whole frame: update, 3D, UI and the swap
    int draw_calls = 0;  // 3D passes: shadow, scene, glow and composite
    int64_t triangles = 0;
    int ui_draw_calls = 0;
};

class FrameStats {
public:
    static FrameStats& get();
    // Forgets every sample and keeps at most `capacity` from now on (the newest win).
    void reset(size_t capacity = DEFAULT_CAPACITY);
    void add(const FrameSample& s);
    size_t count() const { return samples_.size(); }
    // {"frames":N,"mean_ms":..,"median_ms":..,"p95_ms":..,"draw_calls":..,"triangles":..,"ui_draw_calls":..}
    // Counts are the mean per frame; all zero when nothing was rendered.
    std::string json() const;

    static constexpr size_t DEFAULT_CAPACITY = 120;

private:
    std::vector<FrameSample> samples_;
    size_t capacity_ = DEFAULT_CAPACITY;
    size_t next_ = 0;  // the oldest sample once the ring is full
};
