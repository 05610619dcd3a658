// Bodies stay on the island: one fallen through the ground stands on it again.
#include "spine_fixture.h"
#include "game/creatures/animal.h"
#include "game/creatures/chicken.h"
#include "game/creatures/dog.h"
#include "game/world/world_box.h"
#include <cmath>
#include <functional>

class WorldBoxTest : public SpineTest {};

namespace {

struct Body {
    const char* name;
    std::function<CharacterBody3D*(MainSurvival&)> get;
};

const Body BODIES[] = {
    {"the player", [](MainSurvival& g) -> CharacterBody3D* { return g.player; }},
    {"the dog", [](MainSurvival& g) -> CharacterBody3D* { return g.dog.get(); }},
    {"a boar",
     [](MainSurvival& g) -> CharacterBody3D* {
         return g._spawn_v2_animal("BOAR", Vector3(10.0f, float(g._ground_height_at(10.0, -5.0)), -5.0f));
     }},
    {"a chicken",
     [](MainSurvival& g) -> CharacterBody3D* {
         return g._add_chicken(Vector3(12.0f, float(g._ground_height_at(12.0, 8.0)), 8.0f), true);
     }},
};

}  // namespace

// A hand-made save once put the dog half a metre under the terrain: it fell to y -14,719 in 35 s.
TEST_F(WorldBoxTest, ABodyUnderTheGroundIsPutBackOnIt) {
    for (const Body& b : BODIES) {
        SCOPED_TRACE(b.name);
        game->start_fresh_world();
        CharacterBody3D* body = b.get(*game);
        ASSERT_NE(body, nullptr);
        const uint64_t id = body->id();
        const Vector3 at = body->position;
        body->position.y = float(game->_ground_height_at(at.x, at.z)) - 0.5f;
        body->velocity = Vector3(0.0f);
        step(60 * 35);
        // the creature may have walked; it is still itself and stands on the ground where it is
        Node* still = SceneTree::get().find_by_id(id);
        if (!still) continue;  // a creature may die of the night; the player and the dog never go
        const Vector3 p = body->position;
        const double ground = game->_ground_height_at(p.x, p.z);
        EXPECT_GE(p.y, ground - world_box::FALL_LIMIT - 0.5) << "fell to " << p.y;
        EXPECT_LE(p.y, ground + 3.0);
    }
}
