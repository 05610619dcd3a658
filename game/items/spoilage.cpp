// Food going bad in the bag, and the salting barrel and smokehouse that make meat and fish keep.
#include "game/cooking/v2_cooking.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include <array>
#include <cstdio>

namespace {

// Meat first, then fish, taken from the bag in this order: the player does not choose what goes in.
constexpr const auto& PRESERVABLES = V2Cooking::PROTEINS;

// What sets one preserving building apart from another: its texts and its two products. What it
// burns is not kept here but decided by kind in _interact_preserver, so a new kind needs a row and
// a branch there.
struct Preserver {
    const char* kind;
    const char* label;
    const char* meat_product;
    const char* fish_product;
    const char* refill_hint;  // what the prompt asks for while empty
    const char* done_word;  // "asin" or "asap", for the morning notice
};
constexpr Preserver PRESERVERS[] = {
    {"salt_curing", "Pengasin", "daging_asin", "ikan_asin", "daging/ikan + garam", "asin"},
    {"smokehouse", "Pengasap", "daging_asap", "ikan_asap", "daging/ikan + 2 kayu", "asap"},
};

// Null doubles as the test for "not a preserver": callers pass the type of any building and skip
// those without a row.
const Preserver* preserver_of(const std::string& kind) {
    for (const Preserver& p : PRESERVERS)
        if (kind == p.kind) return &p;
    return nullptr;
}

// Whatever is not meat counts as fish, which holds because the input comes from PRESERVABLES.
const char* product_of(const Preserver& p, const std::string& input) {
    return V2Cooking::is_meat(input) ? p.meat_product : p.fish_product;
}

// The building's state lives in two node properties. An empty "input" means nothing is loaded, and
// it is the default when the property is not set.
std::string input_of(const Node3D* node) { return variant_string(node->get_prop("input"), ""); }
int ready_day_of(const Node3D* node) { return variant_int(node->get_prop("ready_day"), 0); }

}  // namespace

// Compares each food's age in days with its shelf life and swaps what is too old for the same
// number of makanan_basi. food_age keeps one day per item id, so the whole stack spoils together.
void MainSurvival::_check_spoilage() {
    const int today = day_count;
    // Gathered first and applied after the scan, because removing and adding items changes the bag
    // that the loop is walking.
    std::vector<ItemCounts::Entry> spoiling;
    for (const auto& [id, qty] : inventory) {
        const int shelf = V2Cooking::shelf_days_for(id);
        if (shelf < 0) continue;
        auto age = food_age.find(id);
        // Food with no recorded day counts as fresh today, so its age is 0.
        const int started = age == food_age.end() ? today : age->second;
        // The last day is exclusive: food from day 5 with a shelf life of 3 is kept on day 7 and
        // spoils on day 8.
        if (today - started >= shelf) spoiling.emplace_back(id, qty);
    }
    for (const auto& [id, qty] : spoiling) {
        _remove_item(id, qty);
        _add_item("makanan_basi", qty, true);
        char buf[200];
        std::snprintf(buf, sizeof buf, "%s basi! +%d Makanan Basi (HP -10 kalau dimakan — buang saja).",
                      ItemDB::name_of(id).c_str(), qty);
        _spawn_toast(buf, "#f87171");
    }
}

// Only reads the buildings and marks nothing as announced, so a finished product is reported again
// on each call until it is collected.
void MainSurvival::_announce_ready_preservers() {
    // With no buildings_root the loop runs over an empty vector.
    for (Node* child : buildings_root ? buildings_root->children() : std::vector<Node*>{}) {
        const Preserver* p = preserver_of(_build_type_of(child));
        Node3D* node = dynamic_cast<Node3D*>(child);
        if (!p || !node || child->is_queued_for_deletion()) continue;
        const std::string input = input_of(node);
        if (input.empty() || day_count < ready_day_of(node)) continue;
        char buf[200];
        std::snprintf(buf, sizeof buf, "%s siap diambil! (%s sudah jadi %s.)", p->label, ItemDB::name_of(input).c_str(),
                      p->done_word);
        _spawn_toast(buf, "#34d399");
    }
}

// Returns the first id in PRESERVABLES order that the bag holds, or an empty string when it holds
// none.
std::string MainSurvival::_first_preservable_in_inventory() const {
    for (std::string_view id : PRESERVABLES)
        if (inventory.get(std::string(id)) > 0) return std::string(id);
    return "";
}

// One action with three outcomes, chosen by the node's state: collect a finished product, say when
// it will be ready, or load an empty preserver. Each holds a single piece at a time.
void MainSurvival::_interact_preserver(Node3D* node, const std::string& kind) {
    const Preserver* p = preserver_of(kind);
    if (!node || !p) return;
    char buf[240];
    const std::string held = input_of(node);
    if (!held.empty()) {
        const int ready_day = ready_day_of(node);
        if (day_count >= ready_day) {
            const std::string product = product_of(*p, held);
            // Clearing "input" makes the preserver empty again; otherwise the next press would
            // hand out the product a second time.
            node->set_prop("input", std::string());
            node->set_prop("ready_day", 0);
            _add_item(product, 1, true);
            _play_sfx(SFX_PICKUP);
            std::snprintf(buf, sizeof buf, "Ambil dari %s: +1 %s (tahan %d hari)!", p->label,
                          ItemDB::name_of(product).c_str(), V2Cooking::shelf_days_for(product));
            _spawn_toast(buf, "#34d399");
        } else {
            std::snprintf(buf, sizeof buf, "%s: %s sedang diawetkan — siap besok pagi (hari %d).", p->label,
                          ItemDB::name_of(held).c_str(), ready_day);
            _spawn_toast(buf, "#fef08a");
        }
        return;
    }

    const std::string input = _first_preservable_in_inventory();
    if (input.empty()) {
        std::snprintf(buf, sizeof buf, "%s kosong — bawa daging/ikan mentah dulu (berburu/mancing).", p->label);
        _spawn_toast(buf, "#fef08a");
        return;
    }
    // The fuel is tested before anything is removed, so a refusal costs neither fuel nor food. The
    // else branch can only be the smokehouse, as preserver_of has turned away other kinds.
    if (kind == "salt_curing") {
        if (inventory.get("garam") < 1) {
            _spawn_toast("Pengasin butuh 1 Garam! Masak 1 air laut di api unggun sampai kering.", "#f87171");
            return;
        }
        _remove_item("garam", 1);
    } else {
        if (inventory.get("wood") < 2) {
            _spawn_toast("Pengasap butuh 2 Kayu sebagai bahan bakar.", "#f87171");
            return;
        }
        _remove_item("wood", 2);
    }
    _remove_item(input, 1);
    node->set_prop("input", input);
    // Ready when the day number goes up by one, whatever the hour of loading: filled on day 4, it
    // can be emptied from day 5.
    node->set_prop("ready_day", day_count + 1);
    _play_sfx(SFX_CRAFT);
    std::snprintf(buf, sizeof buf, "%s dimasukkan ke %s — jadi %s besok pagi (hari %d)!",
                  ItemDB::name_of(input).c_str(), p->label, ItemDB::name_of(product_of(*p, input)).c_str(),
                  day_count + 1);
    _spawn_toast(buf, "#34d399");
}

// Builds the prompt from the same tests as _interact_preserver, in the same order, so it foretells
// what the key will do. Keep the two in step.
std::string MainSurvival::_preserver_status_text(Node3D* node, const std::string& kind) const {
    const Preserver* p = preserver_of(kind);
    if (!node || !p) return "";
    char buf[240];
    const std::string held = input_of(node);
    if (held.empty()) {
        std::snprintf(buf, sizeof buf, "[AKSI / E] %s (kosong — isi %s)", p->label, p->refill_hint);
    } else if (day_count >= ready_day_of(node)) {
        std::snprintf(buf, sizeof buf, "[AKSI / E] %s: %s SIAP diambil!", p->label,
                      ItemDB::name_of(product_of(*p, held)).c_str());
    } else {
        std::snprintf(buf, sizeof buf, "[AKSI / E] %s: %s sedang diawetkan — siap besok pagi (hari %d)", p->label,
                      ItemDB::name_of(held).c_str(), ready_day_of(node));
    }
    return buf;
}
