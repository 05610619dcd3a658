// The compost bin (waste in, fertiliser out overnight) and the toilet that feeds it.
#include "engine/base/clock.h"
#include "game/core/main_survival.h"
#include <algorithm>
#include <cstdio>

namespace {
constexpr double RELIEF_COOLDOWN_MS = 30000.0;  // shared with the relief in the bushes
constexpr double TOILET_HYGIENE = 15.0;
constexpr double TOILET_BIN_REACH = 12.0;
}  // namespace

// Puts all the carried waste in first, then hands over any finished fertiliser. The two are
// separate counts on the bin, so a deposit only becomes fertiliser through _turn_compost. With 2
// waste and 3 ready in the bin and 4 carried, the bin ends with 6 waste and 0 ready. The bin must
// not be null.
void MainSurvival::_interact_compost_bin(Node3D* bin) {
    int waste = variant_int(bin->get_prop("waste"));
    const int ready = variant_int(bin->get_prop("fertilizer"));
    const int deposit = inventory.get("kotoran");
    if (deposit > 0) {
        _remove_item("kotoran", deposit);
        waste += deposit;
        bin->set_prop("waste", waste);
    }
    char buf[220];
    if (ready > 0) {
        bin->set_prop("fertilizer", 0);
        _add_item("pupuk", ready);
        _play_sfx(SFX_PICKUP);
        std::snprintf(buf, sizeof buf,
                      "Tong Kompos: setor %d kotoran, ambil +%d Pupuk! (Kotoran jadi pupuk 1 hari lagi.)", deposit,
                      ready);
        _spawn_toast(buf, "#34d399");
        return;
    }
    std::snprintf(buf, sizeof buf, "Tong Kompos: %d kotoran menunggu (jadi pupuk besok), %d pupuk siap. %s", waste,
                  ready, deposit > 0 ? "Kotoran disetor." : "Bawa kotoran dari jamban/semak.");
    _spawn_toast(buf, "#fef08a");
}

void MainSurvival::_turn_compost() {
    char buf[120];
    for (Node3D* bin : _buildings_of_type("compost_bin")) {
        const int waste = variant_int(bin->get_prop("waste"));
        if (waste <= 0) continue;
        // Added to what is still uncollected, one for one: 3 ready and 5 waste give 8.
        bin->set_prop("fertilizer", variant_int(bin->get_prop("fertilizer")) + waste);
        // Without this reset the same waste would be turned again on the next call.
        bin->set_prop("waste", 0);
        std::snprintf(buf, sizeof buf, "Kompos jadi! +%d Pupuk di tong kompos (ambil pakai [E]).", waste);
        _spawn_toast(buf, "#34d399");
    }
}

// Acts on the player and the nearest bin; the toilet node itself is not used. Both refusals return
// before the cooldown is restarted, so a refused try costs nothing.
void MainSurvival::_interact_toilet(Node3D*) {
    if (higienitas >= 100.0) {
        _spawn_toast("Belum perlu buang air (higienitas sudah 100).", "#fef08a");
        return;
    }
    const double now = engine_clock::ticks_msec();
    if (now - last_relief_time < RELIEF_COOLDOWN_MS) {
        _spawn_toast("Baru saja buang air — tunggu sebentar.", "#fef08a");
        return;
    }
    last_relief_time = now;
    // Capped at 100: from 92 the gain is 8, not 15.
    higienitas = std::min(100.0, higienitas + TOILET_HYGIENE);
    if (Node3D* bin = _get_nearest_building("compost_bin", TOILET_BIN_REACH)) {
        // With a bin in reach the waste goes straight into it and never passes through the bag.
        bin->set_prop("waste", variant_int(bin->get_prop("waste")) + 1);
        _spawn_toast("Buang air di jamban: +15 Higienitas, kotoran masuk tong kompos.", "#34d399");
    } else {
        _add_item("kotoran", 1);
        _spawn_toast("Buang air di jamban: +15 Higienitas, +1 Kotoran (bangun tong kompos untuk mengolahnya).",
                     "#34d399");
    }
    _play_sfx(SFX_SPLASH);
}
