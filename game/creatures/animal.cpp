// The creature's companion rule.
#include "game/creatures/animal.h"

void Animal3D::tame_companion() {
    if (species != "DEER" || is_tamed) return;
    is_tamed = true;
    flee_timer = 0.0;
    hp = max_hp;
    // The collar is part of the deer's look; it shows once the look exists.
    if (Node* collar = find_child("Collar")) collar->show();
}
