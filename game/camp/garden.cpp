// Farm plots: choosing a seed, planting, fertilising, growth over days, the crop's look and the harvest.
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include "game/world/mesh_factory.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

struct CropColor {
    const char* crop;
    const char* hex;
};
// Keyed by the crop id, which is the seed's item id without its "benih_" prefix. A crop missing
// here still works and gets OTHER_CROP_COLOR.
const CropColor CROP_COLORS[] = {
    {"kentang", "#d97706"}, {"wortel", "#ea580c"},  {"tomat", "#dc2626"},   {"labu", "#f59e0b"},
    {"selada", "#4ade80"},  {"terong", "#7c3aed"},  {"brokoli", "#16a34a"}, {"paprika", "#ef4444"},
    {"lobak", "#f8fafc"},   {"alpukat", "#65a30d"},
};
const char* const OTHER_CROP_COLOR = "#22c55e";

const char* crop_color(const std::string& crop) {
    for (const CropColor& c : CROP_COLORS)
        if (crop == c.crop) return c.hex;
    return OTHER_CROP_COLOR;
}

std::string upper(std::string s) {
    // The cast matters: std::toupper is undefined for negative values, which a plain char can hold
    // for bytes outside ASCII.
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// Scale of the whole crop group at zero and at full growth.
constexpr float SPROUT_MIN_SCALE = 0.4f, SPROUT_MAX_SCALE = 1.25f;
constexpr double TIMED_GROWTH_PER_SECOND = 4.5;  // a plot planted with no crop (only from old saves)

void set_crop_scale(Node3D* bed, float s) {
    if (Node3D* crops = dynamic_cast<Node3D*>(bed->find_child("CropVisual"))) crops->scale = Vector3(s);
}

// A stem and three leaves over each sprout, so that a plot reads as plants rather than balls. Made
// once per sprout; they grow with the group.
void add_leaves(Node3D* sprout) {
    // _apply_crop_visual can run on the same sprouts again and again; the stem marks those already
    // done, so leaves don't pile up.
    if (sprout->find_child("Stem")) return;
    // Built on the first call and shared by every sprout's stem and leaves after that.
    static const MeshPtr stem_mesh = mesh_cylinder(0.025f, 0.035f, 0.32f);
    static const MeshPtr leaf_mesh = mesh_sphere(0.2f, 0.4f);
    const MaterialPtr leaf_mat = MeshFactory3D::get_plain_material("crop_leaf", color_hex("#15803d"), 0.75f);
    MeshInstance3D* stem = sprout->make_child<MeshInstance3D>("Stem");
    stem->mesh = stem_mesh;
    stem->material = leaf_mat;
    stem->position = Vector3(0.0f, 0.3f, 0.0f);
    for (int k = 0; k < 3; k++) {
        // Leaves stand at 0, 120 and 240 degrees on a ring of radius 0.16; the turn by -a points
        // each leaf's long axis outward along its own angle.
        const float a = float(2.0 * M_PI * k / 3.0);
        MeshInstance3D* leaf = sprout->make_child<MeshInstance3D>("Leaf");
        leaf->mesh = leaf_mesh;
        leaf->material = leaf_mat;
        leaf->position = Vector3(std::cos(a) * 0.16f, 0.44f, std::sin(a) * 0.16f);
        leaf->rotation = Vector3(0.0f, -a, 0.45f);
        leaf->scale = Vector3(1.0f, 0.16f, 0.5f);
    }
}

}  // namespace

// The seed in the selected hotbar slot wins; otherwise the first seed in the bag in the order of
// CROP_IDS. An empty result means there is no seed at all.
std::string MainSurvival::_choose_seed_to_plant() const {
    if (selected_slot >= 0 && selected_slot < int(hotbar.size())) {
        const std::string& held = hotbar[size_t(selected_slot)];
        // The slot may name a seed that has run out, so the bag is asked too. The rfind from
        // position 0 is a test for the prefix.
        if (held.rfind("benih_", 0) == 0 && inventory.get(held) > 0) return held;
    }
    for (std::string_view crop : ItemDB::CROP_IDS) {
        const std::string seed = "benih_" + std::string(crop);
        if (inventory.get(seed) > 0) return seed;
    }
    return "";
}

// Read afresh at each check, so fertilising a growing plot shortens its wait at once: planted on
// day 5, it is ready on day 7 instead of day 8.
int MainSurvival::_garden_need_days(Node3D* bed) const { return variant_bool(bed->get_prop("fertilized")) ? 2 : 3; }

// A plot with a crop ripens by the day count alone, and its growth property is only for show. A
// plot without one has only growth to go by.
bool MainSurvival::_garden_is_ready(Node3D* bed) const {
    if (variant_string(bed->get_prop("crop")).empty()) return variant_real(bed->get_prop("growth")) >= 100.0;
    return day_count - variant_int(bed->get_prop("plant_day")) >= _garden_need_days(bed);
}

// Recomputed from the planting day, not accumulated, so calling it twice on a day changes nothing.
// One day out of three gives growth 33.3 and scale about 0.68; past the last day both stay at
// their maximum.
void MainSurvival::_update_garden_growth(Node3D* bed) {
    const double days = double(day_count - variant_int(bed->get_prop("plant_day")));
    const double f = std::clamp(days / double(_garden_need_days(bed)), 0.0, 1.0);
    bed->set_prop("growth", 100.0 * f);
    set_crop_scale(bed, SPROUT_MIN_SCALE + (SPROUT_MAX_SCALE - SPROUT_MIN_SCALE) * float(f));
}

void MainSurvival::_update_timed_growth(Node3D* bed, double delta) {
    // At 4.5 per second an empty plot reaches 100 in about 22 seconds. This one accumulates, so
    // each slice of time must be passed in once.
    const double growth = std::min(100.0, variant_real(bed->get_prop("growth")) + TIMED_GROWTH_PER_SECOND * delta);
    bed->set_prop("growth", growth);
    // 0.85 is SPROUT_MAX_SCALE minus SPROUT_MIN_SCALE, so both kinds of growth end at the same
    // size.
    set_crop_scale(bed, SPROUT_MIN_SCALE + 0.85f * float(growth / 100.0));
}

// Reads crop, plant_day and fertilized from the bed, so these must be set before the call.
void MainSurvival::_apply_crop_visual(Node3D* bed) {
    Node3D* crops = dynamic_cast<Node3D*>(bed->find_child("CropVisual"));
    if (!crops) return;
    crops->show();
    const std::string crop = variant_string(bed->get_prop("crop"));
    const MaterialPtr mat = MeshFactory3D::get_plain_material("crop_" + (crop.empty() ? std::string("other") : crop),
                                                              color_hex(crop_color(crop)), 0.7f);
    // Only the group's direct children are recoloured. Stems and leaves hang under the sprouts, so
    // they keep their green.
    for (Node* child : crops->children()) {
        MeshInstance3D* sprout = dynamic_cast<MeshInstance3D*>(child);  // every mesh of the group is a sprout
        if (!sprout) continue;
        sprout->material = mat;
        add_leaves(sprout);
    }
    if (crop.empty()) crops->scale = Vector3(1.0f);
    else _update_garden_growth(bed);
}

// An unplanted plot is sown, a ripe one harvested, and a growing one fertilised if possible,
// otherwise its progress is shown. Each call does one of these and returns.
void MainSurvival::_interact_farm_plot(Node3D* plot) {
    const bool planted = variant_bool(plot->get_prop("planted"));
    const std::string crop = variant_string(plot->get_prop("crop"));
    Node3D* crops = dynamic_cast<Node3D*>(plot->find_child("CropVisual"));
    char buf[200];

    if (!planted) {
        const std::string seed = _choose_seed_to_plant();
        if (seed.empty()) {
            _spawn_toast("Butuh Benih Sayur! Petik semak (kadang dapat benih) atau ubah 1 Bibit di menu Craft (C).",
                         "#f87171");
            return;
        }
        // Seed and water are both checked before either is taken, so a refusal costs nothing.
        if (inventory.get("air_tawar") <= 0) {
            _spawn_toast("Butuh 1 Air Tawar untuk menyiram bedeng saat menanam!", "#f87171");
            return;
        }
        _remove_item(seed, 1);
        _remove_item("air_tawar", 1);
        // Drops the six characters of "benih_": "benih_wortel" plants "wortel".
        const std::string new_crop = seed.substr(6);
        plot->set_prop("planted", true);
        plot->set_prop("crop", new_crop);
        plot->set_prop("plant_day", day_count);
        plot->set_prop("fertilized", false);
        plot->set_prop("growth", 0.0);
        // Comes after the properties above, which it reads to pick the colour and the starting
        // size.
        _apply_crop_visual(plot);
        _play_sfx(SFX_PICKUP);
        std::snprintf(buf, sizeof buf, "Menanam %s! Siram 1x saat tanam (hujan menyiram otomatis). Panen 3 hari lagi.",
                      ItemDB::name_of(new_crop).c_str());
        _spawn_toast(buf, "#34d399");
        return;
    }

    const Vector3 popup_at = plot->global_position() + Vector3(0.0f, 1.4f, 0.0f);
    if (_garden_is_ready(plot)) {
        if (!crop.empty()) {
            // Read before the flag is cleared below; the 3 is the extra yield promised when
            // fertilising.
            const int yield = variant_bool(plot->get_prop("fertilized")) ? 3 : 2;
            plot->set_prop("planted", false);
            plot->set_prop("crop", std::string());
            plot->set_prop("growth", 0.0);
            plot->set_prop("fertilized", false);
            if (crops) crops->hide();
            // crop is a copy made at the top, so it still names the harvest after the property has
            // been emptied.
            _add_item(crop, yield);
            _play_sfx(SFX_PICKUP);
            std::snprintf(buf, sizeof buf, "+%d %s!", yield, upper(ItemDB::name_of(crop)).c_str());
            _spawn_3d_popup(popup_at, buf, "#facc15");
        } else {
            // A plot with no crop yields tubers and a seedling item instead.
            plot->set_prop("planted", false);
            plot->set_prop("growth", 0.0);
            if (crops) crops->hide();
            _add_item("tuber", 2);
            _add_item("seed", 1);
            _play_sfx(SFX_PICKUP);
            _spawn_3d_popup(popup_at, "+2 UMBI SEGAR!", "#facc15");
        }
        return;
    }

    const bool fertilized = variant_bool(plot->get_prop("fertilized"));
    // One fertiliser per planting, and only for a plot with a crop. Ripe plots have returned
    // above, so none is spent on them.
    if (!crop.empty() && !fertilized && inventory.get("pupuk") > 0) {
        _remove_item("pupuk", 1);
        plot->set_prop("fertilized", true);
        _play_sfx(SFX_PICKUP);
        _spawn_toast("Bedeng dipupuk! Panen 2 hari (bukan 3) + hasil +1.", "#34d399");
        return;
    }
    if (crop.empty()) {
        std::snprintf(buf, sizeof buf, "Tanaman sedang tumbuh (%d%%)...", int(variant_real(plot->get_prop("growth"))));
        _spawn_toast(buf, "#38bdf8");
        return;
    }
    std::snprintf(buf, sizeof buf, "%s tumbuh (%d/%d hari)%s", ItemDB::name_of(crop).c_str(),
                  day_count - variant_int(plot->get_prop("plant_day")), _garden_need_days(plot),
                  fertilized ? " — dipupuk" : " — beri pupuk untuk panen lebih cepat");
    _spawn_toast(buf, "#38bdf8");
}
