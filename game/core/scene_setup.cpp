// The controller's scene: world groups, player, camera, sun, environment, sound players, UI tree.
#include "engine/assets/model.h"
#include "engine/audio/audio.h"
#include "engine/mesh/mesh.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"
#include "game/core/main_survival.h"
#include "game/world/island_terrain.h"

// Builds the node tree that the rest of the controller works on and keeps pointers to its parts in
// members. The cue table ties each SoundCue to a node name and a stream name. _build_scene turns
// its rows into the players in sfx, which _play_sfx later indexes by the same cue. The small
// queries at the end answer ground, water and player position for the other controller code.
struct CueSpec {
    const char* node;
    const char* stream;
};
// Rows are found by position, so their order must match the SoundCue values; a swapped pair would
// play the wrong sound without any error.
static const CueSpec CUES[SFX_COUNT] = {
    {"SfxChop", "chop"},   {"SfxMine", "mine"},       {"SfxBow", "bow"},         {"SfxSplash", "splash"},
    {"SfxCraft", "craft"}, {"SfxEat", "eat"},         {"SfxHit", "hit"},         {"SfxPickup", "pickup"},
    {"SfxNight", "night"}, {"SfxThunder", "thunder"}, {"SfxFanfare", "fanfare"},
};

const char* MainSurvival::sound_cue_name(SoundCue cue) { return CUES[cue].node; }

// Order matters here: the camera is aimed from the player's position, and the animation culling
// needs both camera and sun to exist.
void MainSurvival::_build_scene() {
    terrain = make_child<IslandTerrain>();
    resources_root = make_child<Node3D>("Resources");
    animals_root = make_child<Node3D>("Animals");
    buildings_root = make_child<Node3D>("Buildings");

    player = make_child<CharacterBody3D>("PlayerBody");
    player->position = Vector3(20.0f, 1.0f, 22.0f);
    camera = make_child<Camera3D>("Camera3D");
    // With the player at (20, 1, 22) the eye is at (20, 12.5, 32.2), looking at (20, 1.9, 22).
    // _place_player_at_start repeats these offsets once the real ground height is known, so change
    // both together.
    camera->look_at_from(player->position + Vector3(0.0f, 11.5f, 10.2f), player->position + Vector3(0.0f, 0.9f, 0.0f));

    sun_light = make_child<Light3D>("SunLight", Light3D::Kind::Directional);
    sun_light->rotation = Vector3(-1.0f, 0.6f, 0.0f);
    sun_light->shadow_enabled = true;
    sun_light->color = glm::vec3(1.0f, 0.98f, 0.92f);
    // what this camera cannot see, nor the shadow of, is not posed until it can
    AnimationPlayer::set_view_camera(camera, sun_light);
    world_env = make_child<WorldEnvironment>("WorldEnvironment");

    for (int i = 0; i < SFX_COUNT; i++) sfx[i] = make_child<AudioPlayer>(CUES[i].node, CUES[i].stream, false);
    bgm_player = make_child<AudioPlayer>("BgmPlayer", "bgm_day", true);
    night_bgm_player = make_child<AudioPlayer>("NightBgmPlayer", "bgm_night", true);

    _build_ui_tree();
}

double MainSurvival::_ground_height_at(double x, double z) const {
    return IslandTerrain::get_height_at(float(x), float(z));
}

bool MainSurvival::_is_water_at(double x, double z) const { return IslandTerrain::is_water(float(x), float(z)); }

// Gives the origin while no player has been built, so callers need no null test.
Vector3 MainSurvival::_player_pos() const { return player ? player->position : Vector3(0.0f); }
