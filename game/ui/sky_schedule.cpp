// The sun, sky, fog, clouds, stars, moon and sea tints, set from the clock and weather every step.
#include "game/ui/sky_schedule.h"
#include "engine/base/game_host.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/world/island_terrain.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979;

glm::vec3 rgb(const char* hex) { return glm::vec3(color_hex(hex)); }
glm::vec3 mix(glm::vec3 a, glm::vec3 b, double t) { return a + (b - a) * float(t); }
double lerp(double a, double b, double t) { return a + (b - a) * t; }

// The ambient light's tint is ours to choose: moonlit blue at night so the dark stays readable,
// a soft sky white by day, a rosy glow round sunrise and sunset.
const glm::vec3 NIGHT_AMBIENT{0.5f, 0.62f, 1.0f};
const glm::vec3 DAY_AMBIENT{0.72f, 0.78f, 0.86f};
const glm::vec3 DUSK_AMBIENT{1.0f, 0.62f, 0.45f};
const glm::vec3 RAIN_COLOR{0.68f, 0.88f, 1.0f};
const glm::vec3 RAIN_GLOW{0.22f, 0.74f, 0.97f};  // "#38bdf8"
constexpr double WET_SECONDS = 15.0, DRY_SECONDS = 60.0;

}  // namespace

SkyLook compute_sky_look(const SkyInputs& in) {
    SkyLook k;
    k.sun_angle = (in.time_of_day - 6.0) / 24.0 * 2.0 * PI;
    const double s = std::sin(k.sun_angle);
    k.sun_pitch = -s * 1.1 - 0.35;

    k.day_factor = std::clamp(s * 0.8 + 0.45, 0.12, 1.0);
    if (in.raining) k.day_factor *= 0.68;
    if (in.in_cave) k.day_factor = 0.06;
    k.dusk_factor = std::clamp(1.0 - std::fabs(s) * 2.2, 0.0, 1.0);
    if (in.raining) k.dusk_factor *= 0.35;
    const double day = k.day_factor, dusk = k.dusk_factor;

    k.sun_energy = day * 0.8 + dusk * 0.35 + in.lightning_flash * 1.8;
    k.warmth = std::clamp(1.0 - std::fabs(s - 0.25) * 2.0, 0.0, 1.0);
    k.sun_color = in.blood_moon
        ? rgb("#ef4444")
        : mix(mix(rgb("#fffbeb"), rgb("#fb923c"), k.warmth * 0.55), rgb("#f97316"), dusk * 0.35);

    k.ambient_energy = lerp(0.2, 0.4, day) + in.lightning_flash * 0.6;
    k.ambient_color = mix(mix(NIGHT_AMBIENT, DAY_AMBIENT, day), DUSK_AMBIENT, dusk * 0.6);
    k.night_sky = in.blood_moon ? rgb("#450a0a") : rgb("#020617");
    k.sky_col = mix(k.night_sky, in.raining ? rgb("#475569") : rgb("#38bdf8"), day * 0.65);
    k.fog_density = lerp(0.016, 0.008, day) + dusk * 0.002;
    k.sky_horizon =
        mix(mix(k.night_sky, in.raining ? rgb("#64748b") : rgb("#bae6fd"), day * 0.7), rgb("#fb923c"), dusk * 0.65);
    k.sky_top = mix(mix(k.night_sky, in.raining ? rgb("#334155") : rgb("#1d8ef1"), day), rgb("#4338ca"), dusk * 0.45);

    k.stars_visible = day < 0.4 && !in.raining;
    k.cloud_color = in.raining
        ? rgb("#64748b")
        : mix(mix(glm::vec3(1.0f), rgb("#fdba74"), dusk * 0.8), rgb("#475569"), (1.0 - day) * 0.7);
    k.moon_visible = day < 0.45 && !in.raining && !in.in_cave;
    const double moon_el = std::clamp(-s, 0.05, 1.0);
    k.moon_pos = glm::vec3(float(std::cos(0.9) * 150.0), float(30.0 + moon_el * 70.0), float(std::sin(0.9) * 150.0));
    return k;
}

void MainSurvival::_update_sky_schedule(bool is_night, bool in_cave) {
    // 1: the lantern, and the avatar's gold trim following its flag
    if (player_lantern) player_lantern->energy = is_night || in_cave ? 3.2f : 0.35f;
    if (avatar_gold_shown != premium_skin_gold) _apply_avatar_skin();

    const SkyLook k = compute_sky_look({time_of_day, is_raining, in_cave, is_blood_moon, lightning_flash});
    day_factor = k.day_factor;
    dusk_factor = k.dusk_factor;

    // 2-7: the sun. Once it has set it casts no shadow: the map would be taken from underground.
    if (sun_light) {
        sun_light->rotation.x = float(k.sun_pitch);
        sun_light->energy = float(k.sun_energy);
        sun_light->color = k.sun_color;
        sun_light->shadow_enabled = high_gfx && k.sun_pitch < -0.03;
    }

    // 8: the environment
    if (world_env) {
        world_env->ambient_energy = float(k.ambient_energy);
        world_env->ambient_color = k.ambient_color;
        world_env->fog_color = k.sky_col;
        world_env->fog_density = float(k.fog_density);
        world_env->sky_top = k.sky_top;
        world_env->sky_horizon = k.sky_horizon;
        world_env->ground_bottom = k.night_sky;
        world_env->glow_enabled = high_gfx;
        world_env->shadows_enabled = high_gfx;
        world_env->msaa_samples = high_gfx ? 4 : 0;  // smooth edges cost fill rate: high quality only
        world_env->render_scale = high_gfx ? 1.0f : 0.75f;  // the battery saver shades about half the pixels
        // The ground soaks up over a quarter of a minute of rain and dries in about a minute; the
        // cave's floor stays dry.
        if (in_cave) world_env->wetness = 0.0f;
        else if (is_raining) world_env->wetness = float(std::min(1.0, world_env->wetness + FIXED_DELTA / WET_SECONDS));
        else world_env->wetness = float(std::max(0.0, world_env->wetness - FIXED_DELTA / DRY_SECONDS));
        if (stars_root) stars_root->visible = k.stars_visible;
        if (cloud_mat) cloud_mat->albedo = glm::vec4(k.cloud_color, 1.0f);
        if (moon_mesh) {
            moon_mesh->visible = k.moon_visible;
            if (k.moon_visible) moon_mesh->position = k.moon_pos;
        }
        if (terrain && terrain->water_mat && sun_light) {
            terrain->water_mat->set_param("sky_tint", glm::vec4(k.sky_col, 1.0f));
            terrain->water_mat->set_param("sun_tint", glm::vec4(k.sun_color, 1.0f));
            terrain->water_mat->set_param("sun_dir", glm::vec4(-sun_light->forward(), 0.0f));
        }
    }
    if (ambient_fx) ambient_fx->visible = high_gfx;
    if (rain_particles_3d) {
        rain_particles_3d->amount = high_gfx ? 320 : 120;
        // Streaks are unlit: dim them with the daylight, keeping their faint blue glow.
        const glm::vec3 lit = RAIN_COLOR * float(0.25 + 0.75 * k.day_factor) + RAIN_GLOW * 0.6f * 0.3f;
        rain_particles_3d->color_ramp.assign(1, glm::vec4(lit, 0.55f));
    }
}
