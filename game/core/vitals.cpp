// Weather, the day clock and the body: rain and lightning, days and nights, drains, warmth and death.
#include "engine/base/rng.h"
#include "engine/scene/visual_nodes.h"
#include "game/core/main_survival.h"
#include "game/core/vitals_rules.h"
#include "game/items/item_db.h"
#include "game/world/island_terrain.h"
#include <algorithm>

constexpr double CLOCK_HOURS_PER_SECOND = 0.08;  // a 300-second day

static double clamp01_100(double v) { return std::clamp(v, 0.0, 100.0); }

void MainSurvival::_update_weather(double delta) {
    weather_timer -= delta;
    if (weather_timer <= 0.0) {
        is_raining = !is_raining;
        if (is_raining) {
            weather_timer = Rng::global().randf_range(35.0, 65.0);
            _spawn_toast("Hujan Badai Tropis turun! Suhu mendingin.", "#38bdf8");
        } else {
            weather_timer = Rng::global().randf_range(55.0, 90.0);
            _spawn_toast("Cuaca kembali cerah.", "#fef08a");
        }
    }
    if (lightning_flash > 0.0) lightning_flash = std::max(0.0, lightning_flash - 4.5 * delta);
    if (is_raining && Rng::global().randf() < 0.0025) {
        lightning_flash = 0.85;
        _play_sfx(SFX_THUNDER);
    }
}

double MainSurvival::_body_warmth() const {
    auto it = equipped.find("body");
    if (it == equipped.end() || it->second.empty()) return 0.0;
    const ItemDef* def = ItemDB::get(it->second);
    return def ? def->warmth : 0.0;
}

void MainSurvival::_update_day_night_and_vitals(double delta, bool is_night, bool in_cave) {
    // 1-2: the clock and midnight
    time_of_day += CLOCK_HOURS_PER_SECOND * delta;
    if (time_of_day >= 24.0) {
        time_of_day -= 24.0;
        day_count += 1;
        auto_saved_today = false;
        _on_new_day_morning();
        _check_victory_conditions();
        if (rescue_pending) {
            _trigger_victory();
            return;
        }
        if (day_count == 100 && !day100_toast_done) {
            day100_toast_done = true;
            _spawn_toast("Hari ke-100! Mercusuar/api sinyal belum siap — lanjutkan sampai siap (tidak gagal).",
                         "#facc15");
        }
    }

    // 3: the morning save, once a day from day 2
    if (time_of_day >= 6.0 && time_of_day < 6.5 && !auto_saved_today && day_count > 1) {
        auto_saved_today = true;
        save_world(true);
    }

    // 4-6: blood moon, music, lantern
    is_blood_moon = is_night && day_count % 5 == 0;
    const bool tense = is_night || in_cave;
    _update_music(tense);
    if (player_lantern) player_lantern->energy = tense ? 3.2f : 0.35f;

    // 7-8: nightfall, once per night
    if (is_night && !was_night) {
        _play_sfx(SFX_NIGHT);
        if (is_blood_moon) {
            _spawn_toast("MALAM PURNAMA MERAH (BLOOD MOON)! Kawanan Harimau Kirau mengamuk!", "#ef4444");
            _spawn_wildlife(_tiger_spawn_count(4), "TIGER");
            if (!blood_skeletons_spawned_tonight) {
                blood_skeletons_spawned_tonight = true;
                _spawn_blood_skeletons();
            }
        } else {
            _spawn_toast("Malam tiba! Harimau Kirau mulai berburu—nyalakan Api Unggun!", "#f87171");
            _spawn_wildlife(_tiger_spawn_count(2), "TIGER");
        }
        _on_nightfall_predation();
        if (_player_pos().z < IslandTerrain::CAVE_Z) _spawn_cave_monsters(3);
    }
    was_night = is_night;

    // 9: sun, sky, fog, stars and water follow the clock
    _update_sky_schedule(is_night, in_cave);

    // 10-11: drains and body temperature
    const VitalsEnv env{.is_night = is_night,
                        .in_cave = in_cave,
                        .is_raining = is_raining,
                        .near_fire = _is_near_lit_campfire(6.5),
                        .carries_flask = inventory.has("kantong_air"),
                        .has_companion = bool(tamed_pet),
                        .body_warmth = _body_warmth()};
    Vitals v{.hp = hp, .hunger = hunger, .thirst = thirst, .suhu = suhu, .higienitas = higienitas};
    drain_vitals(v, env, delta);
    settle_body_temperature(v, env, delta);
    hunger = v.hunger;
    thirst = v.thirst;
    suhu = v.suhu;
    higienitas = v.higienitas;

    // 12: lit campfires burn fuel at clock speed
    const std::vector<Node3D*>& fires = _buildings_of(BuildType::Campfire);
    for (size_t i = 0; i < fires.size(); i++) {
        Node3D* fire = fires[i];
        if (fire->is_queued_for_deletion() || !_is_campfire_lit(fire)) continue;
        const double remaining = _campfire_fuel(fire) - CLOCK_HOURS_PER_SECOND * delta;
        if (remaining <= 0.0) {
            _set_campfire_state(fire, false, 0.0);
            _spawn_toast("Api unggun PADAM! Nyalakan lagi pakai korek atau gesek kayu.", "#f87171");
        } else {
            fire->set_prop("fuel", remaining);
            _update_campfire_visual(fire);
        }
    }

    // 13: fever and cold
    const VitalsConditions conditions = vitals_conditions(v);
    fever_active = conditions.fever;
    cold_active = conditions.cold;
    stamina_regen_mult = conditions.stamina_regen_mult;

    // 14: environment and healing; the cold uses the fire test taken before the burn
    harm_or_heal(v, env, conditions, delta);
    hp = v.hp;

    // 15: poison runs on its own, also while healing
    // The last step costs only what is left of the poison, so a bite costs exactly its dose.
    if (poison_remaining > 0.0) {
        const double dosed = std::min(delta, poison_remaining);
        poison_remaining -= delta;
        hp = std::max(0.0, hp - poison_dps * dosed);
        poison_popup_timer += delta;
        if (poison_popup_timer >= 1.0 - 1e-9) {  // sixty steps of 1/60 s are one second
            poison_popup_timer = 0.0;
            _spawn_3d_popup(_player_pos() + Vector3(0.0f, 2.0f, 0.0f), "-RACUN", "#a855f7");
        }
    }
    hp = clamp01_100(hp);

    // 16: death
    if (hp <= 0.0) _enter_death();
}
