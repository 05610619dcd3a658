// The light schedule for one moment of the day: sun, sky colours, fog, and which sky pieces show.
#pragma once
#include <glm/vec3.hpp>

struct SkyInputs {
    double time_of_day = 12.0;
    bool raining = false, in_cave = false, blood_moon = false;
    double lightning_flash = 0.0;
};

// Colours are sRGB, as the environment and materials take them.
struct SkyLook {
    double sun_angle = 0.0;  // 0 at 06:00, pi/2 at noon
    double sun_pitch = 0.0;  // radians about the sun's own x axis
    double day_factor = 0.0, dusk_factor = 0.0, warmth = 0.0;
    double sun_energy = 0.0;
    glm::vec3 sun_color{1.0f};
    double ambient_energy = 0.0;
    glm::vec3 ambient_color{1.0f};
    glm::vec3 night_sky{0.0f}, sky_col{0.0f};  // sky_col also colours the fog and the sea's sky tint
    glm::vec3 sky_top{0.0f}, sky_horizon{0.0f};
    double fog_density = 0.0;
    glm::vec3 cloud_color{1.0f};
    bool stars_visible = false, moon_visible = false;
    glm::vec3 moon_pos{0.0f};
};

SkyLook compute_sky_look(const SkyInputs& in);
