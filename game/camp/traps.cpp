// The per-building step (growing plots, the four traps springing) and the camp's decorative props.
#include "engine/base/rng.h"
#include "game/core/main_survival.h"
#include "game/creatures/animal.h"
#include "game/creatures/chicken.h"
#include "game/world/mloader.h"
#include <cmath>
#include <glm/geometric.hpp>

namespace {

constexpr double CHICKEN_TRAP_REACH = 1.5;
constexpr double GAME_TRAP_REACH = 1.35;  // snares and bear traps
constexpr double SPIKE_TRAP_REACH = 1.5;
constexpr double SPIKE_DAMAGE = 55.0;

// A caught creature leaves without dying: no drops, no kill count, no kill toast.
void take_out_of_world(Animal3D* a) {
    a->velocity = Vector3(0.0f);
    a->hide();
    a->queue_free();
}

}  // namespace

void MainSurvival::_spring_trap(Node3D* trap) {
    _remove_placed_building(trap);
    trap->hide();
    trap->queue_free();
}

bool MainSurvival::_step_chicken_trap(Node3D* trap) {
    const Vector3 at = trap->global_position();
    Chicken3D* caught = nullptr;
    for (Chicken3D* c : _living_chickens(true))
        if (glm::distance(c->global_position(), at) < CHICKEN_TRAP_REACH) {
            caught = c;
            break;
        }
    if (!caught) return false;
    Node3D* coop = _get_coop_with_space();
    if (!coop) return false;  // the trap waits for room in a coop
    coop->set_prop("count", variant_int(coop->get_prop("count")) + 1);
    caught->remove_from_world();
    _sync_coop_chickens(coop);
    _play_sfx(SFX_PICKUP);
    _spawn_3d_popup(at + Vector3(0.0f, 1.2f, 0.0f), "AYAM TERTANGKAP! Masuk kandang.", "#34d399");
    _spring_trap(trap);
    return true;
}

bool MainSurvival::_step_game_trap(Node3D* trap, bool takes_tigers) {
    if (!animals_root) return false;
    const Vector3 at = trap->global_position();
    Animal3D* caught = nullptr;
    for (Animal3D* a : _creatures_near(at, GAME_TRAP_REACH)) {
        if (!a->is_alive() || a->is_tamed) continue;
        const bool prey = a->kind() == Animal3D::Kind::DEER || a->kind() == Animal3D::Kind::BOAR;
        if (!prey && !(takes_tigers && a->kind() == Animal3D::Kind::TIGER)) continue;
        if (glm::distance(a->global_position(), at) < GAME_TRAP_REACH) {
            caught = a;
            break;
        }
    }
    if (!caught) return false;

    const Vector3 popup_at = at + Vector3(0.0f, 1.2f, 0.0f);
    if (caught->species == "TIGER") {
        _add_item("fang", 1);
        _add_item("raw_meat", 3);
        _add_item("lemak", 1);
        _spawn_3d_popup(popup_at, "JEBAKAN BERUANG: HARIMAU TERTANGKAP!", "#facc15");
    } else {
        _add_item("raw_meat", 2);
        _add_item("pelt", 1);
        _spawn_3d_popup(popup_at, takes_tigers ? "JEBAKAN BERUANG BERHASIL! +2 Daging" : "JEBAKAN BERHASIL! +2 Daging",
                        "#34d399");
    }
    _play_sfx(SFX_PICKUP);
    take_out_of_world(caught);
    _spawn_wildlife(1);
    _spring_trap(trap);
    return true;
}

bool MainSurvival::_step_spike_trap(Node3D* trap) {
    if (!animals_root) return false;
    const Vector3 at = trap->global_position();
    for (Animal3D* a : _creatures_near(at, SPIKE_TRAP_REACH)) {
        // A tiger that died earlier in this tick is already out of the world.
        if (!a->is_alive() || a->kind() != Animal3D::Kind::TIGER) continue;
        if (glm::distance(a->global_position(), at) >= SPIKE_TRAP_REACH) continue;
        _play_sfx(SFX_HIT);
        a->take_hit(SPIKE_DAMAGE, at);
        _spawn_3d_popup(at + Vector3(0.0f, 1.3f, 0.0f), "RANJAU BAMBU -55!", "#ef4444");
        _spring_trap(trap);
        return true;
    }
    return false;
}

void MainSurvival::_update_buildings_step(double delta) {
    if (!buildings_root) return;
    // The kinds that act each step, in container order as a walk over every child meets them. A
    // copy: a trap that springs must not change the list under the walk.
    _buildings_of(BuildType::None);  // brings the index up to date
    std::vector<std::pair<Node3D*, BuildType>>& acting = building_step_scratch;
    acting = building_index.acting;
    for (const auto& [b, type] : acting) {
        if (b->is_queued_for_deletion()) continue;
        if (type == BuildType::FarmPlot) {
            if (!variant_bool(b->get_prop("planted"))) continue;
            if (variant_string(b->get_prop("crop")).empty()) _update_timed_growth(b, delta);
            else _update_garden_growth(b);
        } else if (type == BuildType::ChickenTrap) {
            _step_chicken_trap(b);
        } else if (type == BuildType::SnareTrap) {
            _step_game_trap(b, false);
        } else if (type == BuildType::BearTrap) {
            _step_game_trap(b, true);
        } else if (type == BuildType::SpikeTrap) {
            _step_spike_trap(b);
        }
    }
}

void MainSurvival::_spawn_camp_props() {
    struct Prop {
        const char* model;
        float x, z;
        double rot;
        bool random_turn;
    };
    static const Prop PROPS[] = {
        {"survival/Backpack.glb", 20.6f, 23.6f, 0.6, false}, {"survival/BearTrap.glb", 18.0f, 28.0f, 0.0, true},
        {"survival/BearTrap.glb", 26.0f, 20.0f, 0.0, true},  {"pirate/Barrel.glb", 18.6f, 21.4f, 0.3, false},
        {"survival/Axe.glb", 21.0f, 25.0f, 0.8, false},      {"survival/Knife.glb", 21.6f, 25.3f, -0.5, false},
    };
    for (const Prop& p : PROPS) {
        const double rot = p.random_turn ? Rng::global().randf_range(0.0, 2.0 * M_PI) : p.rot;
        const Vector3 pos(p.x, float(_ground_height_at(p.x, p.z)), p.z);
        MLoader::_add_qprop(buildings_root, p.model, pos, float(rot));  // null when the model is missing: skipped
    }
}
