// Pak Darma's six traces: placing them in a new world, finding the nearest, and reading one.
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/creatures/dragon.h"
#include "game/story/v2_story.h"
#include <algorithm>

namespace {

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The light goes out along with its parent, while the object itself stays visible and readable.
void hide_beacon(Node* trace) {
    if (Node* b = trace->find_child("Beacon")) b->hide();
}

}  // namespace

void MainSurvival::_spawn_m4_world() {
    if (!m4_root) return;
    // The old nodes go first, and the references to the ship and sharks are dropped with them,
    // before the spawners fill the world again.
    m4_root->free_children();
    rescue_ship = nullptr;
    sharks.clear();
    _spawn_darma_traces();
    _spawn_dragon();
    _spawn_sharks();
    _spawn_sea_life();
}

void MainSurvival::_spawn_darma_traces() {
    for (const StoryTrace& t : V2Story::TRACES) {
        Node3D* node = _make_trace_visual(t);
        // Needed when the world is built with traces already found: they stand there without a
        // beacon.
        if (contains(traces_found, std::string(t.id))) hide_beacon(node);
    }
}

// Gives the closest visible trace strictly nearer than max_dist, or null if there is none. On a
// tie the earlier child wins.
Node3D* MainSurvival::_get_nearest_trace(double max_dist) {
    if (!m4_root) return nullptr;
    const Vector3 p = _player_pos();
    Node3D* best = nullptr;
    float best_d = float(max_dist);
    for (int i = 0; i < m4_root->child_count(); i++) {
        Node* c = m4_root->child(i);
        // The is_3d test must come before the cast below. Hidden nodes are passed over, which
        // drops an opened chest, as are children that are no trace.
        if (!c->is_3d() || !c->visible || !c->has_prop("trace_id")) continue;
        Node3D* n = static_cast<Node3D*>(c);
        const float d = glm::distance(p, n->global_position());
        if (d < best_d) {
            best = n;
            best_d = d;
        }
    }
    return best;
}

void MainSurvival::_show_story_panel(const std::string& title, const std::string& body) {
    if (!story_panel) return;
    if (story_title_lbl) story_title_lbl->text = title;
    if (story_body_lbl) story_body_lbl->text = body;
    story_panel->show();
}

void MainSurvival::_interact_trace(Node3D* trace) {
    if (!trace) return;
    const std::string id = variant_string(trace->get_prop("trace_id"));
    const StoryTrace* rec = V2Story::find_trace(id);
    if (!rec) return;
    const bool found_before = contains(traces_found, id);

    // the phone needs power once; after that it reads like any other trace
    if (rec->need_battery && !found_before) {
        // The check comes before anything changes, so without a battery the phone stays unread and
        // can be tried again.
        if (inventory.get("baterai") < 1) {
            _spawn_toast("HP Darma mati — butuh 1 Baterai (loot kapal karam) untuk menyalakannya.", "#f87171");
            return;
        }
        _remove_item("baterai", 1);
        _spawn_toast("Baterai dipasang — HP Darma menyala!", "#38bdf8");
    }

    if (id == "peti_emas") {
        gold_claimed = true;
        _add_item("emas", 5, true);
        _play_sfx(SFX_FANFARE);
        _spawn_toast("PETI EMAS DIBUKA! +5 Emas! (1 emas = reflektor mercusuar, sisanya alat emas.)", "#facc15");
        // Taking the gold rouses the dragon only if there is one and it still lives.
        if (dragon && !dragon_dead && dragon->is_alive()) {
            dragon->alert_dragon();
            _spawn_toast("Naga itu melihatmu mengambil emasnya — DIA MENYERANG!", "#ef4444");
        }
        trace->hide();  // opened: never found or read again
    }

    _show_story_panel(std::string(rec->name), std::string(rec->text));
    _play_sfx(SFX_PICKUP);

    if (!found_before) {
        // Recorded before the toast, the codex and the title check, as all three read this list:
        // the last trace must be in it to complete the set. An ordinary trace read again stops at
        // the panel and sound above.
        traces_found.push_back(id);
        _spawn_toast("Jejak Darma ditemukan (" + std::to_string(traces_found.size()) + "/6): " + std::string(rec->name),
                     "#facc15");
        hide_beacon(trace);
        _refresh_codex_m4();
        _check_all_traces();
    }
}
