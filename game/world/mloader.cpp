// Model loading with the per-file scale table, animation look-up and props.
#include "game/world/mloader.h"
#include "engine/assets/model.h"
#include "engine/base/log.h"
#include <filesystem>
#include <set>

// clang-format off
const std::map<std::string, float> MLoader::SCALES = {
    {"easyenemy/Frog.glb", 0.071f}, {"easyenemy/Rat.glb", 0.043f}, {"easyenemy/Snake.glb", 0.125f},
    {"easyenemy/Snake_angry.glb", 0.123f}, {"easyenemy/Spider.glb", 0.067f}, {"easyenemy/Wasp.glb", 0.034f},

    {"poly-pizza/Wolf.glb", 0.209f}, {"poly-pizza/Fox.glb", 0.125f},

    {"animals/Stag.glb", 0.493f}, {"animals/Deer.glb", 0.495f}, {"animals/ShibaInu.glb", 0.23f},
    {"animals/Boar.glb", 0.22f},

    {"fish/Clownfish.glb", 0.077f}, {"fish/Puffer.glb", 0.101f}, {"fish/Lionfish.glb", 0.065f},
    {"fish/Anglerfish.glb", 0.073f},

    {"survival/Tent.glb", 0.101f}, {"survival/Raft.glb", 0.106f}, {"survival/Bonfire.glb", 0.433f},
    {"survival/Axe.glb", 0.246f}, {"survival/Knife.glb", 0.256f}, {"survival/Compass.glb", 0.165f},
    {"survival/Backpack.glb", 0.18f}, {"survival/BearTrap.glb", 0.141f}, {"survival/Torch.glb", 0.239f},
    {"survival/Pan.glb", 0.177f}, {"survival/GasCan.glb", 0.162f}, {"survival/FirstAidKit.glb", 0.186f},
    {"survival/FlareGun.glb", 0.12f}, {"survival/Radio.glb", 0.143f}, {"survival/Phone.glb", 0.165f},

    {"food/Banana.glb", 0.178f}, {"food/Bread.glb", 0.208f}, {"food/BreadSlice.glb", 0.236f},
    {"food/Broccoli.glb", 0.222f}, {"food/Carrot.glb", 0.108f}, {"food/ChickenLeg.glb", 0.179f},
    {"food/CookingPot.glb", 0.165f}, {"food/CookingPot2.glb", 0.175f}, {"food/Egg.glb", 0.172f},
    {"food/EggFried.glb", 0.21f}, {"food/Eggplant.glb", 0.171f}, {"food/FryingPan.glb", 0.161f},
    {"food/Lettuce.glb", 0.181f}, {"food/MushroomSliced.glb", 0.36f}, {"food/PepperGreen.glb", 0.179f},
    {"food/PlateSquare.glb", 0.183f}, {"food/Pumpkin.glb", 0.265f}, {"food/Steak.glb", 0.157f},
    {"food/Tomato.glb", 0.16f}, {"food/TomatoSlice.glb", 0.149f},

    {"pirate/Tentacle.glb", 0.187f}, {"pirate/ChestGold.glb", 0.44f}, {"pirate/Coins.glb", 0.472f},
    {"pirate/ShipLarge.glb", 0.518f}, {"pirate/ShipSmall.glb", 0.777f}, {"pirate/Dock.glb", 1.328f},
    {"pirate/Barrel.glb", 1.259f}, {"pirate/Skull.glb", 0.056f}, {"pirate/Skeleton.glb", 0.278f},
    {"pirate/Shark.glb", 0.126f}, {"pirate/Rock.glb", 0.432f},

    {"nature/CommonTree_1.gltf", 0.75f}, {"nature/CommonTree_2.gltf", 0.75f}, {"nature/CommonTree_3.gltf", 0.75f},
    {"nature/CommonTree_4.gltf", 0.75f}, {"nature/CommonTree_5.gltf", 0.75f},
    {"nature/DeadTree_1.gltf", 0.42f}, {"nature/DeadTree_2.gltf", 0.42f}, {"nature/DeadTree_3.gltf", 0.42f},
    {"nature/Rock_Medium_1.gltf", 0.6f}, {"nature/Rock_Medium_2.gltf", 0.6f}, {"nature/Rock_Medium_3.gltf", 0.6f},
};
// clang-format on

namespace {

// A local static is built on first use, so the folder is ready even if another file's static
// initialiser asks for it early. The reference is writable, and set_base_dir assigns through it.
std::string& base_dir_value() {
    static std::string dir = MLoader::BASE;
    return dir;
}

// Paths that failed once: the game ships without model files, so every tree of every new world
// would otherwise hit the disk and the console again.
std::set<std::string>& failed_paths() {
    // Holds full paths, base folder included, because load_glb looks a path up after joining the
    // two.
    static std::set<std::string> failed;
    return failed;
}

}  // namespace

void MLoader::set_base_dir(const std::string& dir) {
    // load_glb joins by plain concatenation, so a missing slash is added here: "tmp/models"
    // becomes "tmp/models/". An empty name stays empty, which keeps paths relative to the working
    // directory instead of turning them into "/...". The empty test must come first, since back()
    // on an empty string is undefined.
    base_dir_value() = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    // Forgetting the failures lets files that have appeared since be tried again, even when the
    // same folder is set twice.
    failed_paths().clear();
}

const std::string& MLoader::base_dir() { return base_dir_value(); }

float MLoader::scale_for(const std::string& rel_path) {
    // The match is exact, including case and subfolder: "survival/Axe.glb" gives 0.246, while
    // "Axe.glb" alone gives 1.0.
    auto it = SCALES.find(rel_path);
    return it == SCALES.end() ? 1.0f : it->second;
}

std::unique_ptr<Node3D> MLoader::load_glb(const std::string& rel_path) {
    const std::string full = base_dir() + rel_path;
    if (failed_paths().count(full)) return nullptr;
    std::error_code ec;
    std::unique_ptr<Node3D> model;
    // The error_code overload makes a file system error count as "no such file" instead of
    // throwing, and a missing file never reaches load_model.
    if (std::filesystem::is_regular_file(full, ec)) model = load_model(full);
    // A missing file and a failed load both end here, so either is logged once and then answered
    // by the early return above.
    if (!model) {
        failed_paths().insert(full);
        log_line("MLoader", "MLoader: gagal load " + full);
        return nullptr;
    }
    // Replaces whatever scale the root node came with. The look-up takes the relative path, so the
    // table still applies after the base folder changes.
    model->scale = Vector3(scale_for(rel_path));
    return model;
}

AnimationPlayer* MLoader::find_anim_player(Node* node) {
    if (!node) return nullptr;
    if (auto* p = dynamic_cast<AnimationPlayer*>(node)) return p;
    // The first hit ends the search, so with several players in the tree the earliest in child
    // order wins. The pointer still belongs to the tree.
    for (int i = 0; i < node->child_count(); i++)
        if (AnimationPlayer* p = find_anim_player(node->child(i))) return p;
    return nullptr;
}

static const AnimationPlayer::Animation* find_anim(AnimationPlayer* player, const std::string& substr) {
    if (!player) return nullptr;
    // List order decides between several matches: with "Idle_2" before "Idle", asking for "Idle"
    // returns "Idle_2". Case counts, and an empty substr matches the first animation. The result
    // points into the player's own list, so it must not outlive a change to that list.
    for (const auto& a : player->animations)
        if (a.name.find(substr) != std::string::npos) return &a;
    return nullptr;
}

bool MLoader::play_anim(Node* node, const std::string& substr) {
    AnimationPlayer* player = find_anim_player(node);
    const AnimationPlayer::Animation* anim = find_anim(player, substr);
    // Also covers a missing player, because find_anim returns null for one; past this line player
    // is not null.
    if (!anim) return false;
    // Callers may repeat the request every frame, since play is not called again while the same
    // animation is running. The result is true in both cases.
    if (!(player->is_playing() && player->current_animation() == anim->name)) player->play(anim->name);
    return true;
}

bool MLoader::has_anim(Node* node, const std::string& substr) {
    return find_anim(find_anim_player(node), substr) != nullptr;
}

Node3D* MLoader::_add_qprop(Node* parent, const std::string& rel_path, Vector3 pos, float rot_y, float scale_override) {
    // Checked before loading, so no model is read that would have nowhere to go.
    if (!parent) return nullptr;
    std::unique_ptr<Node3D> prop = load_glb(rel_path);
    if (!prop) return nullptr;
    // A positive override replaces the table scale and is not multiplied with it: 0.5 for
    // "survival/Axe.glb" gives 0.5, not 0.123. Zero or less keeps the table scale.
    if (scale_override > 0.0f) prop->scale = Vector3(scale_override);
    prop->position = pos;
    prop->rotation.y = rot_y;
    // Ownership moves to the parent; the returned pointer is only for further changes while the
    // prop stays in the tree.
    return parent->add_child(std::move(prop));
}
