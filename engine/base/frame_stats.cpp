// The ring of recent frame samples and its one-line summary.
#include "engine/base/frame_stats.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

// Keeps the newest frame samples in a fixed-size ring and turns them into one line of JSON.
// Samples are appended until the ring is full, then each new one overwrites the oldest. The
// summary is computed from scratch on each call, so adding a sample stays cheap.
FrameStats& FrameStats::get() {
    static FrameStats stats;
    return stats;
}

void FrameStats::reset(size_t capacity) {
    samples_.clear();
    // At least one slot, or the modulo in add() would divide by zero.
    capacity_ = std::max<size_t>(1, capacity);
    samples_.reserve(capacity_);
    next_ = 0;
}

void FrameStats::add(const FrameSample& s) {
    if (samples_.size() < capacity_) {
        samples_.push_back(s);
        return;
    }
    samples_[next_] = s;
    // With capacity 3, the fourth sample lands in slot 0 and next_ becomes 1, now the oldest.
    next_ = (next_ + 1) % capacity_;
}

std::string FrameStats::json() const {
    const size_t n = samples_.size();
    double mean = 0.0, median = 0.0, p95 = 0.0, draws = 0.0, tris = 0.0, ui = 0.0;
    if (n > 0) {
        std::vector<double> ms;
        ms.reserve(n);
        for (const FrameSample& s : samples_) {
            ms.push_back(s.ms);
            mean += s.ms;
            draws += s.draw_calls;
            tris += double(s.triangles);
            ui += s.ui_draw_calls;
        }
        mean /= double(n);
        draws /= double(n);
        tris /= double(n);
        ui /= double(n);
        // Both picks below need sorted times: for n = 10 the median averages ms[4] and ms[5], and
        // p95 is ms[9], from ceil(9.5) - 1.
        std::sort(ms.begin(), ms.end());
        median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) * 0.5;
        // Nearest rank: the smallest time that at least 95 % of the frames stay within.
        p95 = ms[size_t(std::ceil(0.95 * double(n))) - 1];
    }
    char buf[256];
    std::snprintf(
        buf, sizeof buf,
        "{\"frames\":%zu,\"mean_ms\":%.2f,\"median_ms\":%.2f,\"p95_ms\":%.2f,\"draw_calls\":%lld,\"triangles\":%lld,"
        "\"ui_draw_calls\":%lld}",
        n, mean, median, p95, (long long)std::llround(draws), (long long)std::llround(tris),
        (long long)std::llround(ui));
    return buf;
}
