// The fuzz targets' shared game set-up and the state's invariants.
#include "tests/fuzz/fuzz_world.h"
#include "engine/audio/audio.h"
#include "engine/base/clock.h"
#include "engine/base/data_dir.h"
#include "engine/base/game_host.h"
#include "engine/base/rng.h"
#include "engine/base/timers.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera3d.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fuzz_world {

// Gives each fuzz input the same starting state and judges the state it leaves behind. Timers,
// tweens, the clock and the random source are process-wide, so reset_run_state() has to run
// between inputs, and fresh_game() runs it before it builds a controller. check_invariants()
// stores its label in g_after and then goes through vitals, scene tree, items and building
// records. The first bad value reaches broken(), which prints that label and aborts, so later
// checks never run.
std::string data_folder() {
    static const std::string dir = [] {
        // The process id keeps fuzz processes running side by side from overwriting each other's
        // save. The static makes the folder once, on the first call.
        auto d = std::filesystem::temp_directory_path() / ("pulau_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

void reset_run_state() {
    Timers::get().clear();
    Tweens::get().clear();
    engine_clock::reset();
    // A fixed seed lets a failing input draw the same random numbers when it is replayed.
    Rng::global().seed(1);
}

std::unique_ptr<MainSurvival> fresh_game() {
    AudioSystem::get().init(true);
    data_dir::set_override(data_folder());
    // Reset before construction: doing it afterwards would also wipe timers or tweens the
    // constructor had started.
    reset_run_state();
    return std::make_unique<MainSurvival>();
}

void drop_game(std::unique_ptr<MainSurvival>& game) {
    // The controller goes first, so anything its teardown still queues is cleared too. No callback
    // can run in between, because nothing steps here.
    game.reset();
    Timers::get().clear();
    Tweens::get().clear();
}

void step(MainSurvival& game, int frames) {
    for (int i = 0; i < frames; i++) {
        run_fixed_step(game, FIXED_DELTA);
        run_frame(game, FIXED_DELTA);
    }
}

namespace {

// Only the pointer is kept, so the label must outlive the checks; string literals do.
const char* g_after = "";

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "fuzz invariant broken after %s: %s\n", g_after, what.c_str());
    std::abort();
}

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void check_vector(const Vector3& v, const std::string& what) {
    if (!finite(v))
        broken(what + " = [" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]");
}

void check_real(double v, double lo, double hi, const char* what) {
    // Written as a negated "inside" test because every comparison with NaN is false: NaN lands in
    // broken(), where `v < lo || v > hi` would let it through.
    if (!(v >= lo && v <= hi))
        broken(std::string(what) + " = " + std::to_string(v) + ", outside [" + std::to_string(lo) + ", " +
               std::to_string(hi) + "]");
}

void check_nodes(const Node* n) {
    if (const auto* n3 = dynamic_cast<const Node3D*>(n)) {
        // The path is spelled out only for a broken node: most of the tree is checked every input.
        const auto* body = dynamic_cast<const CharacterBody3D*>(n3);
        if (!finite(n3->position) || !finite(n3->rotation) || !finite(n3->scale) || (body && !finite(body->velocity))) {
            const std::string path = n3->path_from(nullptr);
            // One of these is bad, but which is not known yet; check_vector() passes over the
            // finite ones and aborts on the first that is not.
            check_vector(n3->position, path + " position");
            check_vector(n3->rotation, path + " rotation");
            check_vector(n3->scale, path + " scale");
            if (body) check_vector(body->velocity, path + " velocity");
        }
    }
    for (int i = 0; i < n->child_count(); i++) check_nodes(n->child(i));
}

void check_id(const std::string& id, const char* where) {
    // An empty id passes here because a hotbar or equipment slot may hold nothing. check_counts()
    // refuses it before calling this.
    if (!id.empty() && !ItemDB::has(id)) broken(std::string("unknown item id \"") + id + "\" in " + where);
}

void check_counts(const ItemCounts& counts, const char* where) {
    for (const auto& [id, n] : counts) {
        if (id.empty()) broken(std::string("an empty item id in ") + where);
        check_id(id, where);
        // An item used up must leave the map; an entry kept at 0 counts as broken.
        if (n < 1) broken(std::string(where) + " holds " + std::to_string(n) + " of " + id);
    }
}

}  // namespace

void check_invariants(const MainSurvival& g, const char* after) {
    g_after = after;
    const double HUGE_REAL = 1e12;  // nothing in the game counts this high; a wrapped or runaway value does
    check_real(g.hp, 0, 100, "hp");
    check_real(g.hunger, 0, 100, "hunger");
    check_real(g.thirst, 0, 100, "thirst");
    check_real(g.stamina, 0, 100, "stamina");
    check_real(g.suhu, 0, 100, "suhu");
    check_real(g.higienitas, 0, 100, "higienitas");
    check_real(g.time_of_day, 0, 24, "time_of_day");
    check_real(g.stamina_bonus_pool, 0, HUGE_REAL, "stamina_bonus_pool");
    check_real(g.poison_remaining, 0, HUGE_REAL, "poison_remaining");
    check_real(g.poison_dps, 0, HUGE_REAL, "poison_dps");
    check_real(g.cam_yaw, -HUGE_REAL, HUGE_REAL, "cam_yaw");
    check_real(g.cam_dist, 0, HUGE_REAL, "cam_dist");
    if (g.day_count < 1) broken("day_count = " + std::to_string(g.day_count));

    check_nodes(&g);
    if (g.player) check_vector(g.player->velocity, "the player's velocity");
    if (g.camera) check_vector(g.camera->position, "the camera");

    check_counts(g.inventory, "the bag");
    check_counts(g.chest_storage, "the chest");
    check_counts(g.cook_selected, "the cook picks");
    // Only the id is checked; the day may be any number.
    for (const auto& [id, day] : g.food_age) check_id(id, "food_age");
    if (g.hotbar.size() != 6) broken("the hotbar has " + std::to_string(g.hotbar.size()) + " slots");
    for (const std::string& id : g.hotbar) check_id(id, "the hotbar");
    for (const auto& [slot, id] : g.equipped) check_id(id, "the equipment");
    for (const BuildingRecord& r : g.placed_buildings) {
        check_real(r.x, -HUGE_REAL, HUGE_REAL, "a building record's x");
        check_real(r.y, -HUGE_REAL, HUGE_REAL, "a building record's y");
        check_real(r.z, -HUGE_REAL, HUGE_REAL, "a building record's z");
        check_real(r.rot, -HUGE_REAL, HUGE_REAL, "a building record's rot");
    }
}

}  // namespace fuzz_world
