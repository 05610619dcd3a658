// One-shot timers and tweens on frame time, and the engine's per-frame order.
#include "engine/base/timers.h"
#include "engine/input/input.h"
#include "engine/audio/audio.h"
#include "engine/base/clock.h"
#include "engine/base/game_host.h"
#include "engine/scene/node.h"
#include <algorithm>

// Runs delayed callbacks and timed animations on frame time, and fixes the order of work within a
// frame. Both update functions first collect what has ended, then call it once their loop is over,
// so those callbacks may change the lists freely. run_frame drives them ahead of the game's own
// update; while the host is suspended it does not, so their time stands still.
Timers& Timers::get() {
    static Timers t;
    return t;
}

int Timers::after(double seconds, std::function<void()> fn) {
    int id = next_id_++;
    timers_.push_back({id, seconds, std::move(fn)});
    return id;
}

void Timers::cancel(int id) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == id; }),
                  timers_.end());
}

void Timers::update(double delta) {
    // Callbacks may start new timers; those wait for the next frame.
    std::vector<std::function<void()>> due = std::move(due_);
    due.clear();
    for (auto& t : timers_) t.left -= delta;
    for (auto it = timers_.begin(); it != timers_.end();) {
        // The small slack absorbs rounding: sixty subtractions of 1/60 from 1.0 may leave a tiny
        // remainder, which would fire the timer a frame late.
        if (it->left <= 1e-9) {
            // From here the timer is out of the list, so cancel() no longer stops it, even from
            // another callback of the same frame.
            due.push_back(std::move(it->fn));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& fn : due)
        if (fn) fn();
    due.clear();
    due_ = std::move(due);
}

void Timers::clear() { timers_.clear(); }

Tweens& Tweens::get() {
    static Tweens t;
    return t;
}

int Tweens::start(Node* node, int channel, double seconds, std::function<void(Node*, double)> apply,
                  std::function<void()> done) {
    if (!node) return 0;
    // The replaced tween is dropped where it stands: its done callback does not run.
    kill(node, channel);
    int id = next_id_++;
    // The node is stored by id, so update() finds out by lookup that it is gone instead of holding
    // a dangling pointer.
    tweens_.push_back({id, node->id(), channel, 0.0, std::max(seconds, 0.0), std::move(apply), std::move(done)});
    return id;
}

void Tweens::kill(Node* node, int channel) {
    if (!node) return;
    uint64_t nid = node->id();
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return t.node_id == nid && (channel < 0 || t.channel == channel); }),
        tweens_.end());
}

void Tweens::update(double delta) {
    std::vector<std::function<void()>> finished = std::move(finished_);
    finished.clear();
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        Node* n = SceneTree::get().find_by_id(it->node_id);
        if (!n) {
            it = tweens_.erase(it);
            continue;
        }
        it->elapsed += delta;
        // A zero duration finishes on the first update without dividing by zero. Otherwise 0.2 s
        // into a 0.5 s tween gives t = 0.4.
        double t = it->duration <= 0.0 ? 1.0 : std::min(1.0, it->elapsed / it->duration);
        // apply runs inside the loop, so it must not start, kill or clear tweens; that would
        // invalidate the iterator. done has no such limit.
        if (it->apply) it->apply(n, t);
        if (t >= 1.0) {
            if (it->done) finished.push_back(std::move(it->done));
            it = tweens_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& fn : finished) fn();
    finished.clear();
    finished_ = std::move(finished);
}

void Tweens::clear() { tweens_.clear(); }

void focus_changed(GameHost& game, bool focused) {
    if (!focused) Input::get().release_all();
    game.set_focused(focused);
}

void run_fixed_step(GameHost& game, double delta) {
    if (!game.suspended()) game.fixed_update(delta);
    game.flush_changes();
}

void run_frame(GameHost& game, double delta) {
    if (game.suspended()) {  // a game sent to the background stands still, timers and all
        game.flush_changes();
        return;
    }
    Timers::get().update(delta);
    Tweens::get().update(delta);
    SceneTree::get().run_frame_hooks(game.root(), delta);
    game.frame_update(delta);
    game.flush_changes();
    AudioSystem::get().update();
    engine_clock::advance(delta);
    // Deleting last keeps queued nodes alive for everything that ran earlier in this frame.
    SceneTree::get().flush_queued();
}
