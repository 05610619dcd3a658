// The start menu's settings and how-to panels, the music and sound volumes, and the graphics toggle.
#include "engine/audio/audio.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

static void set_shown(Node* from, const char* path, bool shown) {
    if (Node* n = from->get_node(path)) n->visible = shown;
}

// ---- start-menu panels --------------------------------------------------------------------------

void MainSurvival::_on_btn_settings_pressed() {
    _sync_volume_sliders();
    set_shown(this, "UI/SettingsPanel", true);
    set_shown(this, "UI/StartPanel", false);
}

void MainSurvival::_on_btn_close_settings_pressed() {
    set_shown(this, "UI/SettingsPanel", false);
    set_shown(this, "UI/StartPanel", true);
}

void MainSurvival::_on_btn_howto_pressed() {
    set_shown(this, "UI/HowToPanel", true);
    set_shown(this, "UI/StartPanel", false);
}

void MainSurvival::_on_btn_close_howto_pressed() {
    set_shown(this, "UI/HowToPanel", false);
    set_shown(this, "UI/StartPanel", true);
}

// ---- volumes ------------------------------------------------------------------------------------
// Sliders hold linear gains, the players decibels. The floor of 0.001 keeps the lowest setting at
// -60 dB rather than a log of zero.

static float gain_to_db(double gain) { return float(20.0 * std::log10(std::max(0.001, gain))); }
static double db_to_gain(float db) { return std::pow(10.0, double(db) / 20.0); }

// The captions over the sliders of both panels name the levels in percent.
static void show_volume_levels(MainSurvival& g) {
    const double music = g.bgm_player ? db_to_gain(g.bgm_player->volume_db) : 1.0;
    const double sound = g.sfx[SFX_CHOP] ? db_to_gain(g.sfx[SFX_CHOP]->volume_db) : 1.0;
    char music_text[48], sound_text[48];
    std::snprintf(music_text, sizeof music_text, "🎵 Musik: %d%%", int(std::lround(music * 100.0)));
    std::snprintf(sound_text, sizeof sound_text, "🔊 Efek Suara: %d%%", int(std::lround(sound * 100.0)));
    for (const char* panel : {"UI/SettingsPanel/VBox/", "UI/HUD/PausePanel/VBox/"}) {
        if (Label* l = g.get_node_as<Label>(std::string(panel) + "LblBgm")) l->text = music_text;
        if (Label* l = g.get_node_as<Label>(std::string(panel) + "LblSfx")) l->text = sound_text;
    }
}

void MainSurvival::_on_slider_bgm_changed(double val) {
    const float db = gain_to_db(val);
    for (AudioPlayer* p : {bgm_player, night_bgm_player})
        if (p) p->set_volume_db(db);
    show_volume_levels(*this);
}

void MainSurvival::_on_slider_sfx_changed(double val) {
    const float db = gain_to_db(val);
    for (AudioPlayer* p : sfx)
        if (p) p->set_volume_db(db);
    show_volume_levels(*this);
}

// Both pairs of sliders show the volumes as they are now, whichever pair changed them last.
void MainSurvival::_sync_volume_sliders() {
    const double music = bgm_player ? db_to_gain(bgm_player->volume_db) : 1.0;
    const double sound = sfx[SFX_CHOP] ? db_to_gain(sfx[SFX_CHOP]->volume_db) : 1.0;
    static const struct {
        const char* path;
        bool is_music;
    } SLIDERS[] = {
        {"UI/SettingsPanel/VBox/SliderBgmMenu", true},
        {"UI/SettingsPanel/VBox/SliderSfxMenu", false},
        {"UI/HUD/PausePanel/VBox/SliderBgm", true},
        {"UI/HUD/PausePanel/VBox/SliderSfx", false},
    };
    for (const auto& s : SLIDERS)
        if (HSlider* slider = get_node_as<HSlider>(s.path)) slider->set_value_no_signal(s.is_music ? music : sound);
    show_volume_levels(*this);
}

// ---- graphics quality ---------------------------------------------------------------------------

static const char* GFX_LABEL_HIGH = "Kualitas Grafis: TINGGI (Shadows, Bloom & 3D Rain)";
static const char* GFX_LABEL_LOW = "Kualitas Grafis: HEMAT BATERAI (Low)";
static const int RAIN_AMOUNT_HIGH = 320, RAIN_AMOUNT_LOW = 120;

// Kept for the run only: a new world does not reset it and no save holds it.
void MainSurvival::_on_btn_gfx_pressed() {
    high_gfx = !high_gfx;
    if (sun_light) sun_light->shadow_enabled = high_gfx;
    if (world_env) {
        world_env->shadows_enabled = high_gfx;
        world_env->glow_enabled = high_gfx;
    }
    if (rain_particles_3d) rain_particles_3d->amount = high_gfx ? RAIN_AMOUNT_HIGH : RAIN_AMOUNT_LOW;
    if (ambient_fx) ambient_fx->visible = high_gfx;
    if (Button* btn = get_node_as<Button>("UI/HUD/PausePanel/VBox/BtnGfx"))
        btn->text = high_gfx ? GFX_LABEL_HIGH : GFX_LABEL_LOW;
}
