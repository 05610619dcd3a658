// Sound cues and the day/night music switch.
#include "engine/audio/audio.h"
#include "game/core/main_survival.h"

void MainSurvival::_play_sfx(SoundCue cue) {
    if (cue >= 0 && cue < SFX_COUNT && sfx[cue]) sfx[cue]->play();
}

// Night and the cave are tense; each player starts only when it is not already playing, so the
// tracks run on across steps instead of restarting.
void MainSurvival::_update_music(bool tense) {
    if (tense) {
        if (!night_bgm_player->is_playing()) {
            bgm_player->stop();
            night_bgm_player->play();
        }
    } else if (!bgm_player->is_playing()) {
        night_bgm_player->stop();
        bgm_player->play();
    }
}
