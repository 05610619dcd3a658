// The cooking station's rules: picking ingredients, cooking or burning a mix, cooking from the book, unlocking.
#include "game/cooking/v2_cooking.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include "game/world/island_terrain.h"
#include <algorithm>
#include <cstdio>

static constexpr double COOK_FIRE_REACH = 4.5;

static std::string item_name(std::string_view id) {
    const ItemDef* def = ItemDB::get(id);
    return std::string(def ? def->name : id);
}

static std::string format(const char* fmt, const std::string& a, const std::string& b = {}) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, a.c_str(), b.c_str());
    return buf;
}

bool MainSurvival::_is_recipe_unlocked(const std::string& rec_id) const {
    return std::find(unlocked_recipes.begin(), unlocked_recipes.end(), rec_id) != unlocked_recipes.end();
}

void MainSurvival::_cook_add_ingredient(const std::string& item_id) {
    // Only what the panel offers can be picked, and never more units than the bag holds.
    if (!V2Cooking::is_cook_ingredient(item_id)) return;
    const int picked = cook_selected.get(item_id);
    if (picked >= inventory.get(item_id)) return;
    cook_selected.set(item_id, picked + 1);
    _mark_changed(CHANGED_COOKING);
}

void MainSurvival::_clear_cook_selection() {
    cook_selected.clear();
    _mark_changed(CHANGED_COOKING);
}

void MainSurvival::_try_cook_free() {
    // The bag may have changed since the picks were made (eaten, dropped, spoiled).
    ItemCounts held;
    for (const auto& [id, n] : cook_selected)
        if (const int k = std::min(n, inventory.get(id)); k > 0) held.set(id, k);
    cook_selected = held;
    if (cook_selected.empty()) {
        _spawn_toast("Pilih bahan dulu (ketuk +1 pada bahan di tas).", "#fef08a");
        return;
    }

    const bool has_fire = _is_near_lit_campfire(COOK_FIRE_REACH);
    const CookRecipe* rec = V2Cooking::match_recipe(cook_selected, has_fire);
    if (!rec) {
        if (!has_fire && V2Cooking::match_recipe(cook_selected, true)) {
            _spawn_toast("Kombinasi itu butuh api unggun MENYALA — nyalakan api dulu!", "#f87171");
            return;
        }
        // Nothing fits: the whole mix burns, fire or not.
        const ItemCounts burnt = cook_selected;
        cook_selected.clear();
        std::string names;
        for (const auto& [id, n] : burnt) {
            _remove_item(id, n);
            if (!names.empty()) names += ", ";
            names += item_name(id);
        }
        _add_item("masakan_gosong", 1, true);
        _play_sfx(SFX_CRAFT);
        _spawn_toast(format("Gosong! Kombinasi %s tidak jadi masakan (bahan terbuang).", names), "#f87171");
        _mark_changed(CHANGED_COOKING);
        return;
    }

    const ItemCounts concrete = V2Cooking::resolve_req(rec->reqs(), cook_selected);
    cook_selected.clear();
    // A refusal leaves the picks emptied; show that, so the player picks again.
    if (!_do_cook(*rec, concrete)) _mark_changed(CHANGED_COOKING);
}

bool MainSurvival::_do_cook(const CookRecipe& rec, const ItemCounts& concrete) {
    if (rec.need_fire && !_is_near_lit_campfire(COOK_FIRE_REACH)) {
        _spawn_toast("Masakan ini butuh api unggun MENYALA — nyalakan api dulu!", "#f87171");
        return false;
    }
    if (rec.need_wajan && inventory.get("wajan") <= 0) {
        _spawn_toast("Butuh Wajan Besi! Buat dari 1 besi di menu Craft (C).", "#f87171");
        return false;
    }
    for (const auto& [id, n] : concrete) _remove_item(id, n);
    const std::string out(rec.out);
    _add_item(out, 1, true);
    _unlock_recipe(std::string(rec.id));
    _play_sfx(SFX_CRAFT);
    cooked_once = true;
    _spawn_toast(format("Berhasil memasak %s! (%s)", item_name(out), V2Cooking::effect_text(out)), "#34d399");
    _mark_changed(CHANGED_COOKING);
    _mark_changed(CHANGED_RECIPE_BOOK);
    return true;
}

void MainSurvival::_try_cook_recipe(const std::string& rec_id) {
    const CookRecipe* rec = V2Cooking::cook_recipe_by_id(rec_id);
    if (!rec || !_is_recipe_unlocked(rec_id)) return;
    // The book names the dish, so the whole bag is the pool and no matching happens.
    const ItemCounts concrete = V2Cooking::resolve_req(rec->reqs(), inventory);
    if (concrete.empty()) {
        _spawn_toast(format("Bahan kurang untuk %s: %s", item_name(rec->out), V2Cooking::req_display(*rec)), "#f87171");
        return;
    }
    _do_cook(*rec, concrete);
}

void MainSurvival::_unlock_recipe(const std::string& rec_id) {
    const CookRecipe* rec = V2Cooking::cook_recipe_by_id(rec_id);
    if (!rec || _is_recipe_unlocked(rec_id)) return;
    unlocked_recipes.push_back(rec_id);
    _spawn_toast(format("Resep baru terbuka di Buku Resep: %s!", item_name(rec->out)), "#facc15");
    _play_sfx(SFX_FANFARE);
}

void MainSurvival::_use_recipe_paper(const std::string& paper_id) {
    const std::string rec_id(V2Cooking::recipe_for_paper(paper_id));
    if (rec_id.empty() || !inventory.has(paper_id)) return;
    const CookRecipe* rec = V2Cooking::cook_recipe_by_id(rec_id);
    if (_is_recipe_unlocked(rec_id)) {
        _spawn_toast(format("Resep %s sudah terbuka di Buku Resep.", item_name(rec->out)), "#fef08a");
        return;
    }
    _remove_item(paper_id, 1);
    _unlock_recipe(rec_id);
    _mark_changed(CHANGED_RECIPE_BOOK);  // the book may be open while the paper is read from the hotbar
}

// Four of the six papers lie in the world; the wreck gives the other two. Ground items are not
// saved, so every world build lays all four again.
void MainSurvival::_spawn_recipe_papers() {
    const struct {
        const char* paper;
        Vector3 at;
    } spots[] = {
        // Beside the camp, but clear of Darma's radio: a story trace answers the action key first
        // and from farther away, so a paper close to it could never be picked up.
        {"kertas_resep_dendeng", Vector3(27.0f, 0.0f, 20.0f)},
        {"kertas_resep_sushi", IslandTerrain::CAVE_ENTRANCE_POS + Vector3(2.0f, 0.0f, 2.0f)},
        {"kertas_resep_capcay", IslandTerrain::SPRING_POS + Vector3(2.0f, 0.0f, 0.0f)},
        {"kertas_resep_sup_ikan", IslandTerrain::MERCHANT_DOCK_POS + Vector3(2.0f, 0.0f, 2.0f)},
    };
    for (const auto& s : spots) {
        const Vector3 pos(s.at.x, float(_ground_height_at(s.at.x, s.at.z) + 0.2), s.at.z);
        _spawn_ground_item(s.paper, 1, pos);
    }
}
