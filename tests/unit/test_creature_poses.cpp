// Creatures the camera cannot see wait to be posed: those it sees stand exactly as if every frame posed them.
#include "engine/assets/model.h"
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

struct Seen {
    std::vector<std::string> poses;  // per creature, in the animals' order
    std::vector<bool> waiting;
};

}  // namespace

class CreaturePoses : public SpineTest {
protected:
    Seen run(bool cull) {
        Rng::global().seed(1);
        game = std::make_unique<MainSurvival>();
        game->start_fresh_world();
        if (!cull) AnimationPlayer::set_view_camera(nullptr);
        game->_spawn_wildlife(80);
        step(420);
        Seen s;
        for (int i = 0; i < game->animals_root->child_count(); i++) {
            auto* a = dynamic_cast<Animal3D*>(game->animals_root->child(i));
            if (!a || !a->anim_player || !a->model) continue;
            std::string bits;
            pose_bits(a->model, bits);
            s.poses.push_back(bits);
            s.waiting.push_back(a->anim_player->pose_waiting());
        }
        game.reset();
        return s;
    }
};

TEST_F(CreaturePoses, ThoseInViewStandAsIfPosedEveryFrame) {
    const Seen posed = run(false), culled = run(true);
    ASSERT_EQ(posed.poses.size(), culled.poses.size());
    int seen = 0, waiting = 0;
    for (size_t i = 0; i < posed.poses.size(); i++) {
        EXPECT_FALSE(posed.waiting[i]);
        if (culled.waiting[i]) {
            waiting++;
            continue;
        }
        seen++;
        EXPECT_TRUE(culled.poses[i] == posed.poses[i]) << "creature " << i;
    }
    EXPECT_GT(seen, 5);
    EXPECT_GT(waiting, 5);
}
