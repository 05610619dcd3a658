// Creatures the camera cannot see wait to be posed: those it sees stand exactly as if every frame posed them.
#include "engine/assets/model.h"
#include "engine/render/view_cull.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"
#include "game/creatures/animal.h"
#include "game/world/mloader.h"
#include "spine_fixture.h"
#include <cstring>
#include <sstream>

namespace {

// Every node's transform under a model, as bits, depth first.
void pose_bits(const Node* n, std::string& out) {
    if (n->is_3d()) {
        const auto& m = static_cast<const Node3D&>(*n);
        for (const glm::vec3& v : {m.position, m.rotation, m.scale})
            out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    for (int i = 0; i < n->child_count(); i++) pose_bits(n->child(i), out);
}

// Whether the box of any mesh under n, as posed, reaches into the view.
bool shows(const Node* n, const Frustum& view) {
    if (const auto* mi = dynamic_cast<const MeshInstance3D*>(n); mi && mi->mesh) {
        const glm::mat4 world = mi->global_transform();
        const glm::vec3 mid = (mi->mesh->aabb_min + mi->mesh->aabb_max) * 0.5f;
        const glm::vec3 half = (mi->mesh->aabb_max - mi->mesh->aabb_min) * 0.5f;
        const glm::vec3 ext = carried_extent(world, half);
        if (view.sees(glm::vec3(world * glm::vec4(mid, 1.0f)), glm::length(ext), ext)) return true;
    }
    for (int i = 0; i < n->child_count(); i++)
        if (shows(n->child(i), view)) return true;
    return false;
}

struct Seen {
    std::vector<std::string> poses;  // per creature, in the animals' order
    std::vector<bool> waiting, shown;
};

}  // namespace

class CreaturePoses : public SpineTest {
protected:
    void SetUp() override {
        MLoader::set_base_dir(std::string(PULAU_SOURCE_DIR) + "/assets/mokuva/");
        SpineTest::SetUp();
    }
    void TearDown() override {
        SpineTest::TearDown();
        MLoader::set_base_dir(MLoader::BASE);
    }
    Seen run(bool cull) {
        Rng::global().seed(1);
        game = std::make_unique<MainSurvival>();
        game->start_fresh_world();
        if (!cull) AnimationPlayer::set_view_camera(nullptr);
        game->_spawn_wildlife(80);
        step(420);
        Seen s;
        Frustum view;
        view.from(game->camera->projection_matrix(Camera3D::view_aspect) *
                  glm::inverse(game->camera->global_transform()));
        for (int i = 0; i < game->animals_root->child_count(); i++) {
            auto* a = dynamic_cast<Animal3D*>(game->animals_root->child(i));
            if (!a || !a->anim_player || !a->model) continue;
            std::string bits;
            pose_bits(a->model, bits);
            s.poses.push_back(bits);
            s.waiting.push_back(a->anim_player->pose_waiting());
            s.shown.push_back(shows(a->model, view));
        }
        game.reset();
        return s;
    }
};

// The same world twice, posed every frame and posed in view only: every creature whose meshes reach
// into the camera's view stands the same, bit for bit.
TEST_F(CreaturePoses, ThoseInViewStandAsIfPosedEveryFrame) {
    const Seen posed = run(false), culled = run(true);
    ASSERT_EQ(posed.poses.size(), culled.poses.size());
    int shown = 0, waiting = 0;
    for (size_t i = 0; i < posed.poses.size(); i++) {
        EXPECT_FALSE(posed.waiting[i]);
        waiting += culled.waiting[i];
        if (!posed.shown[i]) continue;
        shown++;
        EXPECT_FALSE(culled.waiting[i]) << "creature " << i << " shows but waits";
        EXPECT_TRUE(culled.poses[i] == posed.poses[i]) << "creature " << i;
    }
    EXPECT_GT(shown, 5);
    EXPECT_GT(waiting, 5);
}
