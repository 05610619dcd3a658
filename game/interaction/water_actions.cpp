// The action key's water and body branches: the spring, sea baths, sea water, rain, relief in the bushes.
#include "engine/base/clock.h"
#include "game/core/main_survival.h"
#include "game/world/island_terrain.h"
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

// Gives the player water, cleanliness or a ground item depending on where they stand or face. Each
// method tests its conditions first and returns false with nothing changed when they fail; true
// means the branch has dealt with the key press. They share higienitas, which is raised to at most
// 100, and put water into the bag through _add_item.
constexpr double SPRING_REACH = 3.5;
constexpr double SEA_BATH_HYGIENE = 80.0;  // salt water cleans only this far
constexpr double RELIEF_MIN_CAMP_DISTANCE = 10.0;
constexpr double RELIEF_COOLDOWN_MS = 30000.0;
constexpr double RELIEF_HYGIENE = 10.0;

}  // namespace

// Branch 21.
bool MainSurvival::_try_spring_water() {
    // The height comes from the ground, because the reach below is measured in three dimensions.
    const Vector3 spring(IslandTerrain::SPRING_POS.x,
                         float(_ground_height_at(IslandTerrain::SPRING_POS.x, IslandTerrain::SPRING_POS.z)),
                         IslandTerrain::SPRING_POS.z);
    if (glm::distance(_player_pos(), spring) >= SPRING_REACH) return false;
    _add_item("air_tawar", 1);
    // Water is drawn whether or not the player needs washing; hygiene only decides if a bath comes
    // with it.
    if (higienitas < 100.0) {
        higienitas = 100.0;
        _spawn_toast("Mandi di mata air — segar! Higienitas 100. +1 Air Tawar.", "#38bdf8");
    } else {
        _spawn_toast("Mengisi +1 Air Tawar dari mata air.", "#38bdf8");
    }
    _play_sfx(SFX_SPLASH);
    return true;
}

// Branch 22.
bool MainSurvival::_try_sea_bath() {
    const Vector3 p = _player_pos();
    // Refusing at 80 and above keeps a bath from lowering hygiene: a player at 95 would otherwise
    // drop to 80.
    if (!_is_water_at(p.x, p.z) || higienitas >= SEA_BATH_HYGIENE) return false;
    higienitas = SEA_BATH_HYGIENE;
    _play_sfx(SFX_SPLASH);
    _spawn_toast("Mandi di laut — higienitas 80 (air asin, tidak sesegar air tawar).", "#38bdf8");
    return true;
}

// Branch 23: with a rod in hand or bag the same spot is for fishing instead.
bool MainSurvival::_try_sea_water() {
    if (!_facing_water() || _has_fishing_rod()) return false;
    _add_item("air_laut", 1);
    _spawn_toast("Mengambil +1 Air Laut. Masak di api unggun jadi air tawar / garam!", "#38bdf8");
    _play_sfx(SFX_SPLASH);
    return true;
}

// Branch 30.
bool MainSurvival::_try_rain_water() {
    const Vector3 p = _player_pos();
    // Standing in water rules this out even while it rains.
    if (!is_raining || _is_water_at(p.x, p.z)) return false;
    _add_item("air_tawar", 1);
    if (higienitas < 100.0) {
        higienitas = 100.0;
        _spawn_toast("Mandi hujan — segar! Higienitas 100 + tampung +1 Air Tawar.", "#38bdf8");
    } else {
        _spawn_toast("Menampung air hujan! +1 Air Tawar.", "#38bdf8");
    }
    _play_sfx(SFX_SPLASH);
    return true;
}

// Branch 31: away from the camp only, and not again within 30 s of real time.
bool MainSurvival::_try_relief_in_bushes() {
    const Vector3 p = _player_pos();
    // Height is ignored here, and a distance of exactly 10 still counts as camp.
    const double camp_dist = std::hypot(p.x - IslandTerrain::CAMP_POS.x, p.z - IslandTerrain::CAMP_POS.z);
    if (_is_water_at(p.x, p.z) || camp_dist <= RELIEF_MIN_CAMP_DISTANCE || higienitas >= 100.0) return false;
    const double now = engine_clock::ticks_msec();
    // The starting value of -999999 lets the first use through even at clock 0, as 999999 exceeds
    // 30000. A press during the wait returns true, so it counts as handled though only the toast
    // appears.
    if (now - last_relief_time < RELIEF_COOLDOWN_MS) {
        _spawn_toast("Baru saja buang air — tunggu sebentar.", "#fef08a");
        return true;
    }
    // Stamped only on success, so presses during the wait do not lengthen it.
    last_relief_time = now;
    // The cap matters from above 90: 95 gives 100, not 105.
    higienitas = std::min(100.0, higienitas + RELIEF_HYGIENE);
    _spawn_ground_item("kotoran", 1, p + Vector3(0.8f, 0.3f, 0.8f));
    _play_sfx(SFX_SPLASH);
    _spawn_toast("Buang air di semak: +10 Higienitas. Kotoran jatuh di tanah — ambil [E] untuk kompos.", "#34d399");
    return true;
}
