// The creature's numbers by species, its setup, hits, death and the companion rule.
#include "game/creatures/animal.h"
#include "engine/assets/model.h"
#include "game/creatures/creature_death.h"
#include <cmath>
#include <iterator>

namespace {

// Holds the per-species numbers and the creature behaviour that depends on them. setup looks its
// species up here to set health before building the mesh; take_hit then lowers that health, turns
// survivors to flight and hands the dead to leave_world_killed. Taming takes a deer out of this
// cycle, since tamed creatures ignore hits. play_anim_state works apart from this, matching
// requested states to whatever clip names the model has.
const Animal3D::SpeciesInfo SPECIES[] = {
    {"DEER", Animal3D::Kind::DEER, 45.0, "animals/Deer.glb", "Walk", 0.42f, 1.2f, 0.6f, true},
    {"BOAR", Animal3D::Kind::BOAR, 65.0, "animals/Boar.glb", "Walk", 0.42f, 1.2f, 0.6f, true},
    {"TIGER", Animal3D::Kind::TIGER, 110.0, "", "", 0.42f * 1.24f, 1.2f * 1.24f, 0.6f * 1.24f, false},
    {"WOLF", Animal3D::Kind::WOLF, 50.0, "poly-pizza/Wolf.glb", "Gallop", 0.42f, 1.2f, 0.6f, true},
    {"FOX", Animal3D::Kind::FOX, 30.0, "poly-pizza/Fox.glb", "Walk", 0.42f, 1.2f, 0.6f, true},
    {"SNAKE", Animal3D::Kind::SNAKE, 20.0, "easyenemy/Snake.glb", "Walk", 0.25f, 0.6f, 0.3f, false},
    {"WASP", Animal3D::Kind::WASP, 15.0, "easyenemy/Wasp.glb", "Flying", 0.25f, 0.6f, 0.3f, false},
    {"FROG", Animal3D::Kind::FROG, 10.0, "easyenemy/Frog.glb", "Jump", 0.25f, 0.6f, 0.3f, false},
    {"RAT", Animal3D::Kind::RAT, 12.0, "easyenemy/Rat.glb", "Walk", 0.25f, 0.6f, 0.3f, false},
    {"PIRATE_SKELETON", Animal3D::Kind::PIRATE_SKELETON, 40.0, "pirate/Skeleton.glb", "Running", 0.35f, 1.1f, 0.55f,
     false},
    {"SKELETON", Animal3D::Kind::SKELETON, 30.0, "", "", 0.35f, 1.1f, 0.55f, false},
    {"SLIME", Animal3D::Kind::SLIME, 25.0, "", "", 0.35f, 1.1f, 0.55f, false},
    {"BAT", Animal3D::Kind::BAT, 20.0, "", "", 0.35f, 1.1f, 0.55f, false},
    {"SPIDER", Animal3D::Kind::SPIDER, 35.0, "easyenemy/Spider.glb", "Walk", 0.25f, 0.6f, 0.3f, false},
    {"DRAGON", Animal3D::Kind::DRAGON, 600.0, "", "", 0.42f, 1.2f, 0.6f, false},
};
// Returned for any name or kind without a row, so lookups always yield a valid reference and an
// unknown creature still gets 110 health.
const Animal3D::SpeciesInfo UNKNOWN_SPECIES = {"", Animal3D::Kind::OTHER, 110.0, "", "", 0.42f, 1.2f, 0.6f, false};

bool one_of(const std::string& s, std::initializer_list<const char*> ids) {
    for (const char* id : ids)
        if (s == id) return true;
    return false;
}

// Animations that run on and on rather than once.
bool loops(const std::string& name) {
    // Matches part of the name, case-sensitively, so "Run" also covers "Running".
    for (const char* k : {"Walk", "Run", "Gallop", "Idle", "Flying", "Jump"})
        if (name.find(k) != std::string::npos) return true;
    return false;
}

}  // namespace

const Animal3D::SpeciesInfo& Animal3D::species_info(const std::string& species) {
    for (const SpeciesInfo& info : SPECIES)
        if (species == info.id) return info;
    return UNKNOWN_SPECIES;
}

const Animal3D::SpeciesInfo& Animal3D::species_info(Kind kind) {
    // The table lists the species in the order of Kind.
    const size_t i = size_t(kind);
    // Rows must stay in Kind order, or this lookup returns another species' numbers while the
    // lookup by name still works. A kind past the end gets the fallback row.
    return i < std::size(SPECIES) ? SPECIES[i] : UNKNOWN_SPECIES;
}

bool Animal3D::is_cave_monster(const std::string& s) { return one_of(s, {"SKELETON", "SLIME", "BAT", "SPIDER"}); }
bool Animal3D::is_hunter(const std::string& s) { return one_of(s, {"TIGER", "WOLF"}); }

// The species is stored first because the health lookup reads it, and the mesh is built last, when
// the other fields are set. Health starts full.
void Animal3D::setup(const std::string& p_species, Vector3 pos, IslandTerrain* p_terrain) {
    species = p_species;
    position = pos;
    terrain = p_terrain;
    max_hp = species_info(species).max_hp;
    hp = max_hp;
    _build_mesh();
}

void Animal3D::take_hit(double dmg, Vector3 from_pos) {
    // The alive test keeps further hits on a dead creature from running the death handling again.
    if (is_tamed || !is_alive()) return;
    hp -= dmg;
    // Tigers take the damage but keep their course; every other species turns and flees for 4.5
    // seconds.
    if (species != "TIGER") {
        Vector3 away(position.x - from_pos.x, 0.0f, position.z - from_pos.z);
        const float len = std::sqrt(away.x * away.x + away.z * away.z);
        // Flight is level and of unit length: hit from the origin while at (3, 0, 4), the creature
        // heads for (0.6, 0, 0.8). Within 0.1 of the source there is no usable direction, so a
        // fixed one avoids dividing by almost zero.
        move_dir = len > 0.1f ? away / len : Vector3(0.0f, 0.0f, -1.0f);
        flee_timer = 4.5;
    }
    if (hp <= 0.0) leave_world_killed(this, animal_killed);
}

void Animal3D::tame_companion() {
    // Only an untamed deer passes, so a second call cannot refill its health.
    if (species != "DEER" || is_tamed) return;
    is_tamed = true;
    flee_timer = 0.0;
    hp = max_hp;
    if (collar_mesh) collar_mesh->show();
}

void Animal3D::play_anim_state(std::string_view state) {
    // Asking for the state already recorded does nothing, so a caller may repeat it every step
    // without restarting the clip.
    if (!anim_player || same_name(state, last_anim)) return;
    auto find = [&](std::string_view part) -> const AnimationPlayer::Animation* {
        // The first clip containing the text wins, so a prefixed clip name still matches and the
        // order of the model's clips matters.
        for (const AnimationPlayer::Animation& a : anim_player->animations)
            if (a.name.find(part) != std::string::npos) return &a;
        return nullptr;
    };
    if (const AnimationPlayer::Animation* a = find(state)) {
        anim_player->play(a->name, loops(a->name));
    } else if (state == "Gallop" || state == "Running") {
        // Models without a running clip walk instead. Recording "Walk" rather than the requested
        // state lets a following request for "Walk" carry on without a restart.
        if (const AnimationPlayer::Animation* walk = find("Walk")) {
            anim_player->play(walk->name, true);
            last_anim = "Walk";
            return;
        }
    }
    // Recorded even when no clip matched, so a missing state is not searched for again until
    // another one is requested.
    last_anim = state;
}
