// Crafting rules: the tests a recipe must pass, then the exchange of ingredients for the product.
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include "game/items/recipes.h"
#include <cstdio>

static constexpr double CRAFT_FIRE_REACH = 4.5;

void MainSurvival::_try_craft(const Recipe& rec) {
    // Every test comes first: a refusal leaves the bag as it was.
    if (rec.need_fire && !_is_near_lit_campfire(CRAFT_FIRE_REACH)) {
        _spawn_toast("Harus berada di dekat Api Unggun MENYALA untuk memasak!", "#f87171");
        return;
    }
    for (const RecipeInput& in : rec.inputs()) {
        if (inventory.get(std::string(in.id)) < in.qty) {
            _spawn_toast("Bahan kurang: " + ItemDB::name_of(in.id) + "!", "#f87171");
            return;
        }
    }
    const std::string out(rec.out);
    if (rec.shelter_upgrade == 0 && !_can_fit(out)) {
        // Judged before the ingredients go, even when using one up would free a slot.
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "Tas penuh (%d/%d jenis)! Hasil tidak muat — buat Tas Kulit atau simpan ke Peti.",
                      int(inventory.size()), _bag_capacity());
        _spawn_toast(buf, "#f87171");
        return;
    }
    if (rec.shelter_upgrade != 0 && (rec.shelter_upgrade != shelter_level + 1 || rec.shelter_upgrade > 4)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Upgrade shelter harus berurutan (tahap %d dulu).", shelter_level + 1);
        _spawn_toast(buf, "#f87171");
        return;
    }

    for (const RecipeInput& in : rec.inputs()) _remove_item(std::string(in.id), in.qty);
    if (rec.shelter_upgrade != 0) {
        _apply_shelter_upgrade(rec.shelter_upgrade);
        _play_sfx(SFX_CRAFT);
        return;
    }
    _add_item(out, rec.qty);
    _play_sfx(SFX_CRAFT);
    if (rec.need_fire) cooked_once = true;
    _spawn_toast("Berhasil membuat " + ItemDB::name_of(rec.out) + "!", "#34d399");
}
