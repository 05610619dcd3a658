// One-shot timers and property tweens, both advanced on frame time (headless: by `step`).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class Node;

class Timers {
public:
    static Timers& get();
    // Calls fn once, seconds from now. Returns an id for cancel.
    int after(double seconds, std::function<void()> fn);
    void cancel(int id);
    void update(double delta);
    void clear();
    size_t pending() const { return timers_.size(); }

private:
    struct Timer {
        int id;
        double left;
        std::function<void()> fn;
    };
    std::vector<Timer> timers_;
    std::vector<std::function<void()>> due_;  // kept between frames: no allocation when one fires
    int next_id_ = 1;
};

class Tweens {
public:
    static Tweens& get();
    // Calls apply(node, t) with t eased linearly 0..1 every frame for seconds, while the node lives;
    // then done (only when the node still lives). A new tween on the same node and channel replaces it.
    int start(Node* node, int channel, double seconds, std::function<void(Node*, double)> apply,
              std::function<void()> done = {});
    void kill(Node* node, int channel = -1);
    void update(double delta);
    void clear();
    size_t active() const { return tweens_.size(); }

private:
    struct Tween {
        int id;
        uint64_t node_id;
        int channel;
        double elapsed, duration;
        std::function<void(Node*, double)> apply;
        std::function<void()> done;
    };
    std::vector<Tween> tweens_;
    std::vector<std::function<void()>> finished_;  // kept between frames: no allocation when one ends
    int next_id_ = 1;
};
