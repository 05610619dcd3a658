// Using a bag item: eating (or taming a deer with a berry or tuber), equipping, placing, reading a recipe.
#include "game/cooking/v2_cooking.h"
#include "game/core/main_survival.h"
#include "game/creatures/animal.h"
#include "game/items/item_db.h"
#include "engine/base/rng.h"
#include <algorithm>
#include <glm/geometric.hpp>
#include <cstdio>

// Routes a bag item by its id and catalogue type to the code that handles it. Food is eaten here,
// unless a berry or tuber is spent on taming a deer; buildings and equipment go to their own
// methods. A material matches no branch and nothing happens. Eating applies the record's amounts,
// then the raw-food risk and the poison cure, and removes one unit last.
static constexpr double TAME_REACH = 3.6;  // strictly closer than this
static constexpr double RAW_RISK_CHANCE = 0.15;

void MainSurvival::_use_inventory_item(const std::string& item_id) {
    if (!inventory.has(item_id)) return;
    // Matched by prefix and before the catalogue lookup, so a recipe paper needs no record of its
    // own to get this far.
    if (item_id.rfind("kertas_resep_", 0) == 0) {
        _use_recipe_paper(item_id);
        return;
    }
    const ItemDef* def = ItemDB::get(item_id);
    if (!def) return;
    if (def->is_food()) {
        // With a companion already present the search is skipped and the berry or tuber is simply
        // eaten.
        if ((item_id == "berry" || item_id == "tuber") && !tamed_pet) {
            if (Animal3D* deer = _find_tameable_deer()) {
                deer->tame_companion();
                tamed_pet = deer;
                _remove_item(item_id, 1);
                _play_sfx(SFX_FANFARE);
                _spawn_3d_popup(deer->global_position() + Vector3(0.0f, 1.8f, 0.0f), "RUSA DIJINAKKAN!", "#38bdf8");
                _spawn_toast("Rusa Sahabat bergabung! (+35% Bonus Panen & Regenerasi HP)", "#38bdf8");
                return;
            }
        }
        _consume_food(item_id);
    } else if (def->is_build()) {
        _place_building(item_id);
    } else if (def->is_equip()) {
        _equip_item(item_id);
    }
}

// Returns the first living, untamed deer within reach in the order _creatures_near lists them,
// which need not be the nearest, or null.
Animal3D* MainSurvival::_find_tameable_deer() const {
    if (!animals_root) return nullptr;
    const Vector3 p = _player_pos();
    for (Animal3D* a : _creatures_near(p, TAME_REACH)) {
        if (a->species != "DEER" || a->is_tamed || !a->is_alive()) continue;
        if (glm::distance(a->global_position(), p) < TAME_REACH) return a;
    }
    return nullptr;
}

void MainSurvival::_consume_food(const std::string& item_id) {
    const ItemDef* def = ItemDB::get(item_id);
    if (!def) return;
    _play_sfx(SFX_EAT);
    // Clamped at both ends, since a record may also lower a value: hunger 90 plus 25 stops at 100.
    hunger = std::clamp(hunger + def->hunger, 0.0, 100.0);
    thirst = std::clamp(thirst + def->thirst, 0.0, 100.0);
    hp = std::clamp(hp + def->hp, 0.0, 100.0);
    stamina = std::clamp(stamina + def->stamina, 0.0, 100.0);
    higienitas = std::max(0.0, higienitas - 5.0);

    // The roll is made only for risky food. The loss comes on top of the hp the food has just
    // given.
    if (V2Cooking::is_raw_risk(item_id) && Rng::global().randf() < RAW_RISK_CHANCE) {
        hp = std::max(0.0, hp - 10.0);
        _spawn_toast("Sakit perut! Makanan mentah itu berisiko (HP -10). Masak dulu lain kali!", "#f87171");
    } else if (item_id == "makanan_basi") {
        _spawn_toast("Makanan basi itu membuatmu mual (HP -10)! Buang saja lain kali.", "#f87171");
    }
    if (def->hp > 0.0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "+%d HP", int(def->hp));
        _spawn_3d_popup(_player_pos() + Vector3(0.0f, 2.0f, 0.0f), buf, "#34d399");
    }
    _spawn_toast("Konsumsi " + std::string(def->name) + "!", "#34d399");
    if (item_id == "salep" && poison_remaining > 0.0) {
        poison_remaining = 0.0;
        poison_dps = 0.0;
        _spawn_toast("Racun hilang!", "#34d399");
    }
    _remove_item(item_id, 1);
}
