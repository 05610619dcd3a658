// Fishing: the cast, the marker bouncing along the bar, and the pull that lands a fish or loses it.
#include "engine/base/rng.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include <cctype>
#include <cstdio>
#include <string>

namespace {

constexpr double START_PROGRESS = 10.0;
constexpr double BAITED_SPEED = 190.0;  // bar units per second
constexpr double PLAIN_SPEED = 95.0;
constexpr double WINDOW_LOW = 52.0;  // the green zone, ends included
constexpr double WINDOW_HIGH = 88.0;
constexpr double TUNA_CHANCE = 0.45;  // of a landed fish on a baited cast
constexpr float NEEDLE_WIDTH = 4.0f;

// Display names here are ASCII, so a byte-wise upper case is enough.
std::string upper_name(const std::string& id) {
    std::string out = ItemDB::name_of(id);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x80) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void MainSurvival::_find_fishing_controls() {
    if (!fishing_panel) fishing_panel = get_node_as<Control>("UI/HUD/FishingPanel");
    if (!fish_bar) fish_bar = get_node_as<ProgressBar>("UI/HUD/FishingPanel/VBox/FishBar");
    if (!lbl_bait) lbl_bait = get_node_as<Label>("UI/HUD/FishingPanel/VBox/LblBait");
}

// The bar's fill runs up to the marker; a green band marks the window and a white needle the marker.
void MainSurvival::_setup_fishing_zone() {
    _find_fishing_controls();
    if (!fish_bar || fish_bar->find_child("GreenZone")) return;
    fish_bar->fill = color_hex("#38bdf8aa");
    fish_bar->background = color_hex("#0f172acc");
    ColorRect* zone = fish_bar->make_child<ColorRect>("GreenZone");
    zone->color = color_hex("#22c55eb0");
    zone->mouse_pass = true;
    ColorRect* needle = fish_bar->make_child<ColorRect>("Needle");
    needle->color = color_hex("#f8fafc");
    needle->mouse_pass = true;
    _update_fishing_bar(0.0);
}

// The cast (the action key's branch 26): a worm in the bag is used at once as bait.
void MainSurvival::_start_fishing() {
    is_fishing = true;
    fish_progress = START_PROGRESS;
    fish_dir = 1.0;
    is_fishing_baited = false;
    if (inventory.get("cacing") >= 1) {
        _remove_item("cacing", 1);
        is_fishing_baited = true;
    }
    _find_fishing_controls();
    if (fishing_panel) fishing_panel->show();
    if (lbl_bait)
        lbl_bait->text = is_fishing_baited ? "Umpan: CACING (gigit 2x cepat, bisa TUNA!)"
                                           : "Umpan: TIDAK ADA (lambat, cuma Makerel)";
    _update_fishing_bar(0.0);
    _play_sfx(SFX_SPLASH);
    if (is_fishing_baited) _spawn_toast("Umpan cacing dipasang! Ikan gigit lebih cepat + bisa dapat tuna.", "#34d399");
    else _spawn_toast("Mancing tanpa umpan — lama, cuma dapat makerel kecil. Cari cacing (arit/sekop).", "#fef08a");
}

// Stage 5 of the update: the marker runs with no time limit, bouncing off both ends.
void MainSurvival::_update_fishing_bar(double delta) {
    const double speed = is_fishing_baited ? BAITED_SPEED : PLAIN_SPEED;
    fish_progress += fish_dir * speed * delta;
    if (fish_progress >= 100.0) {
        fish_progress = 100.0;
        fish_dir = -1.0;
    } else if (fish_progress <= 0.0) {
        fish_progress = 0.0;
        fish_dir = 1.0;
    }
    if (!fish_bar) return;
    fish_bar->value = fish_progress;
    const float width = fish_bar->global_size.x > 0.0f ? fish_bar->global_size.x : fish_bar->min_size.x;
    const float height = fish_bar->global_size.y > 0.0f ? fish_bar->global_size.y : fish_bar->min_size.y;
    if (auto* zone = dynamic_cast<ColorRect*>(fish_bar->find_child("GreenZone"))) {
        zone->position = glm::vec2(width * float(WINDOW_LOW / 100.0), 0.0f);
        zone->size = glm::vec2(width * float((WINDOW_HIGH - WINDOW_LOW) / 100.0), height);
    }
    if (auto* needle = dynamic_cast<ColorRect*>(fish_bar->find_child("Needle"))) {
        needle->position = glm::vec2(width * float(fish_progress / 100.0) - NEEDLE_WIDTH * 0.5f, -3.0f);
        needle->size = glm::vec2(NEEDLE_WIDTH, height + 6.0f);
    }
}

// The pull (the action key's branch 1): inside the window a fish is landed, outside it gets away.
void MainSurvival::_resolve_fishing_bite() {
    is_fishing = false;
    _find_fishing_controls();
    if (fishing_panel) fishing_panel->hide();
    if (fish_progress < WINDOW_LOW || fish_progress > WINDOW_HIGH) {
        _spawn_toast("Ikan lepas! Tekan AKSI saat bilah di area hijau.", "#f87171");
        return;
    }
    _play_sfx(SFX_PICKUP);
    std::string catch_id = "ikan_makerel";
    if (is_fishing_baited && Rng::global().randf() < TUNA_CHANCE) catch_id = "ikan_tuna";
    _add_item(catch_id, 1);
    char buf[128];
    std::snprintf(buf, sizeof buf, "+1 %s!", upper_name(catch_id).c_str());
    _spawn_3d_popup(_player_pos() + Vector3(0.0f, 2.0f, 0.0f), buf, "#38bdf8");
}
