// How a killed creature leaves the world: at once, so that no other hit, trap or step of the same
// frame finds it again (nor drops, counts or replaces it twice); its node goes at the frame's end.
#pragma once
#include "engine/physics/physics.h"

template <class Creature, class KilledEvent>
void leave_world_killed(Creature* creature, const KilledEvent& killed) {
    creature->velocity = Vector3(0.0f);
    creature->hide();
    if (killed) killed(creature, creature->position);
    creature->queue_free();
}
