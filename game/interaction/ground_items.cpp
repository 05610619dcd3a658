// Items lying in the world: making one with its look, finding the nearest, picking it up, clearing them.
#include "engine/base/rng.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/interaction/context_tables.h"
#include "game/items/item_db.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <memory>

namespace {

// Spawns items as child nodes of the game object, finds the nearest one, picks it up and clears
// them all. Spawning writes a ground_item flag, the item id and the quantity as properties on the
// node; searching and clearing recognise an item by that flag, and pickup reads the id and
// quantity back and passes them to _add_item. The nodes are the only record kept here, so an item
// lasts as long as its node does.
bool is_ground_item(const Node* n) { return n && variant_bool(n->get_prop("ground_item")); }

std::string model_path_for(const std::string& item_id) {
    using namespace ContextTables;
    // Fish are tested first, so a fish id gets a random catch model and its own row in GROUND_GLB
    // is not consulted.
    if (is_fish_item(item_id))
        return std::string(FISH_CATCH_GLB[size_t(Rng::global().randi_range(0, int(FISH_CATCH_GLB.size()) - 1))]);
    return std::string(ground_model_for(item_id));
}

}  // namespace

Node3D* MainSurvival::_spawn_ground_item(const std::string& item_id, int qty, const Vector3& pos) {
    auto owned = std::make_unique<Node3D>("GroundItem");
    Node3D* item = owned.get();
    item->position = pos;
    item->set_prop("ground_item", true);
    item->set_prop("item_id", item_id);
    item->set_prop("qty", qty);

    const std::string path = model_path_for(item_id);
    // An unlisted id gives an empty path and skips the load; that and a null result both end in
    // the fallback sphere.
    std::unique_ptr<Node3D> model = path.empty() ? nullptr : MLoader::load_glb(path);
    if (model) {
        model->position = Vector3(0.0f, 0.15f, 0.0f);
        // Only the three animatedfish models have a row here, Fish2 at 0.2 for one; a clownfish or
        // a food model keeps its loaded scale and stays upright.
        for (const auto& [file, scale] : ContextTables::CAUGHT_FISH_SCALE)
            if (path == file) {
                model->scale = Vector3(scale);
                model->rotation.z = float(M_PI / 2.0);  // a landed fish lies on its side
            }
        item->add_child(std::move(model));
    } else {
        // rfind with start 0 can match only at the beginning, so this is a prefix test.
        const bool paper = item_id.rfind("kertas_resep_", 0) == 0;
        MeshInstance3D* ball = item->make_child<MeshInstance3D>("Fallback");
        ball->mesh = mesh_sphere(0.22f, 0.44f);
        ball->material = paper ? MeshFactory3D::get_plain_material("ground_item_paper", color_hex("#fef3c7"), 0.8f)
                               : MeshFactory3D::get_plain_material("ground_item_default", color_hex("#78350f"), 0.8f);
        ball->position = Vector3(0.0f, 0.2f, 0.0f);
    }
    // The tree takes ownership here; the returned pointer is borrowed and valid only while the
    // node lives.
    add_child(std::move(owned));
    return item;
}

// Each closer item lowers the limit for the rest. With max_dist 3 and items at 2.5 and 1.8, the
// second wins; one at exactly 3 is not found, and null means nothing is in reach.
Node3D* MainSurvival::_get_nearest_ground_item(double max_dist) {
    const Vector3 p = _player_pos();
    Node3D* best = nullptr;
    double best_dist = max_dist;
    for (int i = 0; i < child_count(); i++) {
        if (!child(i)->is_3d()) continue;
        Node3D* n = static_cast<Node3D*>(child(i));
        // A picked-up item stays a child until the frame ends, so without the deletion test it
        // could be taken twice.
        if (!is_ground_item(n) || n->is_queued_for_deletion()) continue;
        const double d = glm::distance(n->position, p);
        if (d < best_dist) {
            best = n;
            best_dist = d;
        }
    }
    return best;
}

// Branch 7: the item goes into the bag or, when the bag refuses it, stays where it lies.
void MainSurvival::_pick_up_ground_item(Node3D* item) {
    const std::string id = variant_string(item->get_prop("item_id"));
    const int qty = variant_int(item->get_prop("qty"), 1);
    if (!_add_item(id, qty)) return;
    _play_sfx(SFX_PICKUP);
    const std::string name = ItemDB::name_of(id);
    char buf[160];
    std::snprintf(buf, sizeof buf, "Mengambil +%d %s dari tanah.", qty, name.c_str());
    _spawn_toast(buf, "#34d399");
    // Freed at the end of the frame, so that whoever still points at it this frame stays safe.
    item->queue_free();
}

void MainSurvival::_remove_ground_items() {
    for (Node* n : children())
        if (is_ground_item(n)) remove_child(n);
}
