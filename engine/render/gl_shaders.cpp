// The renderer's GLSL programs. Sources are GLSL 3.30 core and ES 3.00 alike: only the #version
// line differs, picked from the running context.
#include "engine/render/gl_internal.h"
#include "engine/base/log.h"
#include <string>

namespace {

// link() looks these up by index, so the order must follow the U_ enumerators exactly: a swapped
// pair compiles and then feeds each uniform the other's value. The array is sized by U_COUNT, so a
// name too few leaves a null pointer at the end instead of failing to build. The spelling must
// match the GLSL below, not the enumerator; U_PARTS_TEX, for one, finds "u_parts".
const char* const UNIFORM_NAMES[U_COUNT] = {
    "u_view_proj", "u_base",          "u_time",       "u_wind",          "u_uv_scale",    "u_camera_pos",
    "u_albedo",    "u_emission",      "u_pbr",        "u_flags",         "u_albedo_tex",  "u_normal_tex",
    "u_sun_dir",   "u_sun_color",     "u_ambient",    "u_sky_top",       "u_sky_horizon", "u_ground",
    "u_fog",       "u_light_count",   "u_light_pos",  "u_light_color",   "u_light_dir",   "u_shadow_matrix",
    "u_shadow",    "u_shadow_centre", "u_shadow_map", "u_param0",        "u_param1",      "u_param2",
    "u_depth_tex", "u_near_far",      "u_viewport",   "u_inv_view_proj", "u_model",       "u_cam_right",
    "u_cam_up",    "u_additive",      "u_stretch",    "u_source",        "u_texel",       "u_threshold",
    "u_glow_tex",  "u_glow",          "u_exposure",   "u_fade",          "u_fade_on",     "u_wetness",
    "u_parts",     "u_part_base",     "u_thin",
};

// GLSL ES gives fragment shaders no default precision for floats or for shadow samplers, so
// without these lines the ES build would refuse them; desktop GLSL accepts them and they change
// nothing. It goes in after the #version line and the defines, and ahead of the first declaration
// that needs a precision.
const char* PRELUDE = R"(
precision highp float;
precision highp int;
precision highp sampler2DShadow;
)";

// ---- meshes ---------------------------------------------------------------------------------

const char* MESH_VS = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_tangent;
layout(location = 5) in vec4 i_model0;
layout(location = 6) in vec4 i_model1;
layout(location = 7) in vec4 i_model2;
layout(location = 8) in vec4 i_model3;
layout(location = 9) in vec4 i_color;

uniform mat4 u_view_proj;
uniform mat4 u_base;
uniform float u_time;
uniform vec4 u_wind;
uniform vec2 u_uv_scale;
uniform vec3 u_camera_pos;
uniform vec4 u_thin;  // far copies thin out: band start, end, unused, on
#ifdef PARTS
uniform highp sampler2D u_parts;  // four texels a part: the columns of its transform
uniform int u_part_base;
#endif

out vec3 v_world;
out vec3 v_normal;
out vec4 v_tangent;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_instance;

#ifdef SEA
// Long swells move the vertices (the sea plane is coarse); the fragment adds the short chop.
float sea_swell(vec2 p, float t) {
    return 0.10 * sin(dot(p, vec2(0.060, 0.028)) + t * 0.9)
         + 0.07 * sin(dot(p, vec2(-0.035, 0.070)) + t * 1.1)
         + 0.04 * sin(dot(p, vec2(0.090, -0.050)) + t * 1.5);
}
#endif

void main() {
#ifdef PARTS
    // The part's slot rides in the tangent's w beside the unshaded flag: w = unshaded + 2 * slot.
    int slot = u_part_base + int(a_tangent.w * 0.5);
    ivec2 at = ivec2((slot % 256) * 4, slot / 256);
    mat4 model = u_base * mat4(texelFetch(u_parts, at, 0), texelFetch(u_parts, at + ivec2(1, 0), 0),
                               texelFetch(u_parts, at + ivec2(2, 0), 0), texelFetch(u_parts, at + ivec2(3, 0), 0));
    float thin = 1.0;
#elif defined(BAKED)
    // Merged still geometry is in world space already: no transform to pay for at every vertex.
    const mat4 model = mat4(1.0);
    const float thin = 1.0;
#else
    // A copy's rank in its chunk rides in the w of the first column (0 in any affine transform).
    mat4 model = u_base * mat4(vec4(i_model0.xyz, 0.0), i_model1, i_model2, i_model3);
    float thin = 1.0;
    if (u_thin.w > 0.0) {  // the sums of engine/render/thinning.h: keep share, then this copy's rank
        float t = clamp((distance(model[3].xyz, u_camera_pos) - u_thin.x) / max(u_thin.y - u_thin.x, 1e-3), 0.0, 1.0);
        float keep = 1.0 - 0.7 * t * t * (3.0 - 2.0 * t);
        thin = clamp((keep * 1.1 - i_model0.w) / 0.1, 0.0, 1.0);
    }
#endif
    vec4 world = model * vec4(a_position * thin, 1.0);
    mat3 m3 = mat3(model);
    // The cofactor matrix turns normals right under non-uniform scale.
    mat3 cof = mat3(cross(m3[1], m3[2]), cross(m3[2], m3[0]), cross(m3[0], m3[1]));
    float det_sign = dot(m3[0], cof[0]) < 0.0 ? -1.0 : 1.0;
#ifdef FOLIAGE
#ifdef BAKED
    // Merged leaves: where each one stands, and how high on it the vertex sits, ride in the tangent.
    float h = a_tangent.w;
    vec3 origin = a_tangent.xyz;
    float wind = a_uv.y;
#else
    float h = max(a_position.y, 0.0) * thin;
    vec3 origin = model[3].xyz;
    float wind = u_wind.x;
#endif
    float phase = u_time * 1.8 + origin.x * 0.35 + origin.z * 0.27;
    world.xyz += vec3(sin(phase), 0.0, cos(phase * 0.83 + 1.3) * 0.6) * (wind * h);
#endif
#ifdef SEA
    world.y += sea_swell(world.xz, u_time);
#endif
    vec3 n = cof * a_normal;
    v_world = world.xyz;
    v_normal = n * (det_sign / max(length(n), 1e-8));
#ifdef BAKED
    v_tangent = a_tangent;
#ifdef PARTS
    v_tangent.w = mod(a_tangent.w, 2.0);
#endif
    v_uv = a_uv;
#else
    vec3 t = m3 * a_tangent.xyz;
    v_tangent = vec4(t / max(length(t), 1e-8), a_tangent.w * det_sign);
    v_uv = a_uv * u_uv_scale;
#endif
    v_color = a_color;
    v_instance = i_color;
    gl_Position = u_view_proj * world;
}
)";

// Sky gradient, fog and lights, shared by the lit surfaces, the sea and the sky itself.
const char* COMMON_FS = R"(
uniform vec3 u_camera_pos;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_ground;
uniform vec4 u_fog;  // rgb colour, a density (0: no fog)
uniform float u_time;

const float PI = 3.14159265;

vec3 sky_color(vec3 dir) {
    float y = dir.y;
    vec3 c = y > 0.0 ? mix(u_sky_horizon, u_sky_top, pow(clamp(y, 0.0, 1.0), 0.55))
                     : mix(u_sky_horizon, u_ground, pow(clamp(-y * 2.5, 0.0, 1.0), 0.6));
    // At the horizon the sky melts into the fog, so far ground and sky meet without a seam.
    float fog_weight = clamp(u_fog.a * 250.0, 0.0, 1.0);
    return mix(c, u_fog.rgb, exp(-abs(y) * 9.0) * fog_weight);
}

vec3 apply_fog(vec3 col, vec3 world) {
    float d = length(world - u_camera_pos);
    return mix(col, u_fog.rgb, 1.0 - exp(-u_fog.a * d));
}
)";

// Must follow COMMON_FS, whose PI, sky_color and sun uniforms it uses. shade() is the entry: sun,
// then lamps, then ambient and sky mirror. The specular term is multiplied by PI because the
// diffuse one is not divided by it. The shadow lookup point is pushed along the normal and toward
// the sun, in shadow texels, so a surface does not shadow itself; outside the map it counts as
// lit. With a fade radius of 50, shadows are whole to 40 and gone at 50. A lamp with exponent 2
// gives a quarter at half its range. u_light_count must stay within the eight array slots.
const char* LIGHTS_FS = R"(
uniform int u_light_count;
uniform vec4 u_light_pos[8];    // xyz, w range
uniform vec4 u_light_color[8];  // rgb times energy, w attenuation exponent
uniform vec4 u_light_dir[8];    // spot axis, w cosine of the cone (-2: omni)
uniform mat4 u_shadow_matrix;
uniform vec4 u_shadow;          // on, texel in uv times the light's blur, texel in metres, fade radius
uniform vec3 u_shadow_centre;
uniform sampler2DShadow u_shadow_map;

float sun_shadow(vec3 world, vec3 n) {
#ifndef SHADOW
    return 1.0;
#else
    if (u_shadow.x < 0.5) return 1.0;
    vec3 p = world + n * (u_shadow.z * 1.5) + u_sun_dir * (u_shadow.z * 0.5);
    vec3 s = (u_shadow_matrix * vec4(p, 1.0)).xyz;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    // Four filtered taps round a centre one, a texel and a half apart at blur 1 (wider with more
    // blur): each compares 2x2 texels, so the edge is soft.
    vec2 o = vec2(u_shadow.y * 1.5);
    float lit = texture(u_shadow_map, vec3(s.xy + vec2(-o.x, -o.y), s.z)) + texture(u_shadow_map, vec3(s.xy + vec2(o.x, -o.y), s.z))
              + texture(u_shadow_map, vec3(s.xy + vec2(-o.x, o.y), s.z)) + texture(u_shadow_map, vec3(s.xy + vec2(o.x, o.y), s.z))
              + texture(u_shadow_map, vec3(s.xy, s.z));
    lit *= 0.2;

    float edge = length(world.xz - u_shadow_centre.xz) / u_shadow.w;
    return mix(lit, 1.0, smoothstep(0.8, 1.0, edge));
#endif
}

// Lambert diffuse plus GGX specular, scaled so that energy 1 lights white to its albedo.
vec3 light_brdf(vec3 N, vec3 V, vec3 L, vec3 radiance, vec3 diffuse, vec3 f0, float rough) {
    float nl = dot(N, L);
    if (nl <= 0.0) return vec3(0.0);
    vec3 H = normalize(L + V);
    float nh = max(dot(N, H), 0.0);
    float nv = max(dot(N, V), 1e-3);
    float lh = max(dot(L, H), 0.0);
    float a = rough * rough;
    float a2 = a * a;
    float d = nh * nh * (a2 - 1.0) + 1.0;
    float D = a2 / (PI * d * d);
    float k = (rough + 1.0) * (rough + 1.0) / 8.0;
    float G = (nv / (nv * (1.0 - k) + k)) * (nl / (nl * (1.0 - k) + k));
    vec3 F = f0 + (1.0 - f0) * pow(1.0 - lh, 5.0);
    vec3 spec = D * G * F / (4.0 * nv * nl + 1e-4) * PI;
    return (diffuse + spec) * radiance * nl;
}

vec3 shade(vec3 world, vec3 N, vec3 V, vec3 albedo, float rough, float metal) {
    rough = clamp(rough, 0.05, 1.0);
    vec3 diffuse = albedo * (1.0 - metal);
    vec3 f0 = mix(vec3(0.04), albedo, metal);
    vec3 col = vec3(0.0);
    if (dot(N, u_sun_dir) > 0.0)
        col += light_brdf(N, V, u_sun_dir, u_sun_color, diffuse, f0, rough) * sun_shadow(world, N);
#ifdef LIGHTS
    // Bounded by the count, not by 8: a loop of known length is unrolled, and a software rasteriser
    // would then run all eight lamps under a mask however few reach the pixel.
    for (int i = 0; i < u_light_count; i++) {
        vec3 to_light = u_light_pos[i].xyz - world;
        float dist = length(to_light);
        float range = u_light_pos[i].w;
        if (dist >= range) continue;
        vec3 L = to_light / max(dist, 1e-4);
        float att = pow(1.0 - dist / range, u_light_color[i].w);
        if (u_light_dir[i].w > -1.5)
            att *= smoothstep(u_light_dir[i].w, mix(u_light_dir[i].w, 1.0, 0.2), dot(-L, u_light_dir[i].xyz));
        col += light_brdf(N, V, L, u_light_color[i].rgb * att, diffuse, f0, rough);
    }
#endif
    // Ambient: brighter from above; the sky is the mirror for smooth and metallic surfaces.
    float nv = max(dot(N, V), 0.0);
    // Under the dim fill of night or the cave a very dark surface would sink to black and read as a
    // hole: the fill sees it at least this bright, in its own hue. By day the sun shows it as it is.
    const vec3 luma = vec3(0.2126, 0.7152, 0.0722);
    float night_fill = 1.0 - smoothstep(0.1, 0.18, dot(u_ambient, luma));
    float lift = mix(1.0, clamp(0.08 / max(dot(diffuse, luma), 1e-4), 1.0, 4.0), night_fill);
    col += diffuse * lift * u_ambient * mix(0.55, 1.05, N.y * 0.5 + 0.5);
    vec3 fr = f0 + (max(vec3(1.0 - rough), f0) - f0) * pow(1.0 - nv, 5.0);
    col += sky_color(reflect(-V, N)) * fr * (1.0 - rough * 0.8) * min(1.0, 0.3 + dot(u_ambient, vec3(0.6)));
    return col;
}
)";

// Drops faded pixels first, then gathers the material from vertices (BAKED) or uniforms, wets it,
// shades it, and adds emission and fog. Textures, instance colours and unbaked vertex colours are
// raised to 2.2 to become linear; u_albedo and baked colours already are, so converting them too
// would darken them. A full fade compares 0.85 with thresholds from 0.5/16 to 15.5/16, so 14
// pixels of every 16 go and two stay. Full wetness on level vertex-coloured ground scales albedo
// by 0.62 and caps roughness at 0.32. STREAM returns early and skips both wetness and the unshaded
// path.
const char* LIT_FS = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_tangent;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_instance;
out vec4 frag_color;

uniform vec4 u_albedo;   // linear rgb, alpha
uniform vec3 u_emission; // linear, times energy
uniform vec4 u_pbr;      // roughness, metallic, normal scale, unshaded
uniform vec4 u_flags;    // albedo texture, normal texture, vertex colour, double sided
uniform sampler2D u_albedo_tex;
uniform sampler2D u_normal_tex;
uniform float u_wetness;
uniform vec4 u_fade;     // what the camera follows (xyz) and the radius kept clear round the sight line
uniform float u_fade_on; // this material may fade

// How much of a surface to drop where it stands between the camera and what the camera follows:
// a soft-edged tube round the line of sight that ends a little short of the target.
float in_the_way(vec3 p) {
    if (u_fade.w <= 0.0 || u_fade_on < 0.5) return 0.0;
    vec3 ray = u_fade.xyz - u_camera_pos;
    float len = length(ray);
    if (len < 1e-3) return 0.0;
    vec3 dir = ray / len;
    float along = dot(p - u_camera_pos, dir);
    float before = len - along;  // metres in front of the target
    if (along <= 0.0 || before < 0.35) return 0.0;
    float off = length(p - (u_camera_pos + dir * along));
    // the tube widens a little toward the camera, where a tree fills more of the view
    float r = u_fade.w * mix(1.0, 1.6, clamp(before / len, 0.0, 1.0));
    return (1.0 - smoothstep(r * 0.55, r, off)) * smoothstep(0.35, 1.2, before);
}

// An ordered 4x4 threshold: dropping pixels against it reads as see-through without sorting.
float dither4(vec2 frag) {
    ivec2 c = ivec2(mod(frag, 4.0));
    int i = c.x + c.y * 4;
    const float m[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
    return (m[i] + 0.5) / 16.0;
}

void main() {
#ifdef FADE
    if (in_the_way(v_world) * 0.85 > dither4(gl_FragCoord.xy)) discard;
#endif
#ifdef BAKED
    // Merged still geometry carries its material in each vertex: linear albedo in the colour,
    // roughness and metallic in the uv, linear emission and the unshaded flag in the tangent.
    vec4 base = v_color;
#ifdef FOLIAGE
    vec4 pbr = vec4(v_uv.x, 0.0, 0.0, 0.0);  // leaves keep their sway where the others keep metal and glow
    vec3 emission = vec3(0.0);
#else
    vec4 pbr = vec4(v_uv, 0.0, v_tangent.w);
    vec3 emission = v_tangent.xyz;
#endif
    vec3 N = normalize(v_normal);
    if (!gl_FrontFacing) N = -N;
    float soak = 0.6;
#else
    vec4 pbr = u_pbr;
    vec3 emission = u_emission;
    vec4 base = u_albedo * vec4(pow(max(v_instance.rgb, vec3(0.0)), vec3(2.2)), v_instance.a);
    // A program with a feature may still draw a material without it (the whole program stands in
    // for a variant not built yet), so the material's flags still decide.
#ifdef ALBEDO_TEX
    if (u_flags.x > 0.5) {
        vec4 t = texture(u_albedo_tex, v_uv);
        base *= vec4(pow(t.rgb, vec3(2.2)), t.a);
    }
#endif
#ifdef VERTEX_COLOR
    if (u_flags.z > 0.5) base *= vec4(pow(max(v_color.rgb, vec3(0.0)), vec3(2.2)), v_color.a);
#endif
    vec3 N = normalize(v_normal);
    if (!gl_FrontFacing) N = -N;
#ifdef NORMAL_TEX
    if (u_flags.y > 0.5) {
        vec3 T = v_tangent.xyz - N * dot(N, v_tangent.xyz);
        T = T / max(length(T), 1e-6);
        vec3 B = cross(N, T) * v_tangent.w;
        vec3 tn = texture(u_normal_tex, v_uv).xyz * 2.0 - 1.0;
        // Far off, the mipmaps average the bumps into shorter normals: flatten as much, so fine relief
        // fades with distance instead of beating against the pixels.
        float kept = clamp(length(tn), 0.0, 1.0);
        tn.xy *= u_pbr.z * kept * kept;
        // Green points up the image, which is toward decreasing v.
        N = normalize(T * tn.x - B * tn.y + N * max(tn.z, 0.05));
    }
#endif
#ifdef VERTEX_COLOR
    float soak = u_flags.z > 0.5 ? 1.0 : 0.6;  // the vertex-coloured ground soaks most
#else
    float soak = 0.6;
#endif
#endif
#ifndef STREAM
    // Rain soaks what faces the open sky: darker, and glossy enough to catch the grey sky.
    float wet = u_wetness * smoothstep(0.55, 0.9, N.y) * soak;
    base.rgb *= 1.0 - 0.38 * wet;
    pbr.x = mix(pbr.x, min(pbr.x, 0.32), wet);
#endif
    vec3 col;
#ifdef STREAM
    // Ripples running down the ribbon (v counts along it) and a slower cross-wobble; the water's own
    // colour shows mostly where it faces the viewer, the sky where it is seen at a slant.
    float t = u_time;
    float ripple = sin(v_uv.y * 9.0 - t * 4.2 + sin(v_uv.x * 6.2831 + t) * 0.8) * 0.05
                 + sin(v_uv.y * 17.0 + v_uv.x * 5.0 - t * 6.1) * 0.025 + cos(v_uv.x * 12.566 + t * 2.0) * 0.015;
    // Bump from the ripple field through screen derivatives: the ribbon carries no tangents.
    vec3 dpx = dFdx(v_world), dpy = dFdy(v_world);
    vec3 r1 = cross(dpy, N), r2 = cross(N, dpx);
    float det = dot(dpx, r1);
    if (abs(det) > 1e-8) N = normalize(N - (r1 * dFdx(ripple) + r2 * dFdy(ripple)) / det);
    vec3 V = normalize(u_camera_pos - v_world);
    float nv = max(dot(N, V), 0.0);
    float fresnel = 0.04 + 0.96 * pow(1.0 - nv, 5.0);
    vec3 body = shade(v_world, N, V, base.rgb * 0.35, 0.6, 0.0);
    vec3 sky = sky_color(reflect(-V, N)) * min(1.0, 0.3 + dot(u_ambient, vec3(0.6)));
    col = mix(body, sky, fresnel);
    vec3 H = normalize(u_sun_dir + V);
    col += u_sun_color * pow(max(dot(N, H), 0.0), 160.0) * 1.5 * step(0.0, u_sun_dir.y);
    // the edges are shallow: they let the bed through
    float edge = smoothstep(0.0, 0.22, min(v_uv.x, 1.0 - v_uv.x));
    col += u_emission * edge;
    frag_color = vec4(apply_fog(col, v_world), base.a * mix(0.55, 1.0, edge) * (1.0 - fresnel * 0.2) + fresnel * 0.2);
    return;
#endif
    if (pbr.w > 0.5) {
        col = base.rgb;
    } else {
        vec3 V = normalize(u_camera_pos - v_world);
        col = shade(v_world, N, V, base.rgb, pbr.x, pbr.y);
#ifdef FOLIAGE
        // Thin leaves let some sun through from behind.
        col += base.rgb * u_sun_color * (0.35 * max(dot(-N, u_sun_dir), 0.0));
#endif
    }
    col += emission;
    frag_color = vec4(apply_fog(col, v_world), base.a);
}
)";

// The first three terms of sea_normal are the slopes of sea_swell in MESH_VS: change a number in
// one and the other must follow, or the shading no longer fits the moved surface. eye_depth undoes
// the perspective depth: 0 gives the near distance, 1 the far one. The difference to the bed is
// measured along the camera's forward axis, then turned into a vertical depth: a difference of 2
// straight ahead with V.y at 0.5 is 1 deep. Foam ends at 0.16, the body is fully deep in colour at
// 0.75. It reads scene depth from a texture, so the opaque scene must be drawn first.
const char* SEA_FS = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_tangent;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_instance;
out vec4 frag_color;

uniform vec4 u_param0;  // sky tint (linear)
uniform vec4 u_param1;  // sun tint (linear)
uniform vec4 u_param2;  // toward the sun
uniform sampler2D u_depth_tex;  // the opaque scene's depth
uniform vec2 u_near_far;
uniform vec4 u_viewport;  // 1 / width, 1 / height in zw
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;

float eye_depth(float d) {
    float z = d * 2.0 - 1.0;
    return 2.0 * u_near_far.x * u_near_far.y / (u_near_far.y + u_near_far.x - z * (u_near_far.y - u_near_far.x));
}

// Slope of the swells of the vertex shader plus a finer chop, as a normal.
vec3 sea_normal(vec2 p, float t) {
    vec2 g = vec2(0.0);
    g += 0.10 * cos(dot(p, vec2(0.060, 0.028)) + t * 0.9) * vec2(0.060, 0.028);
    g += 0.07 * cos(dot(p, vec2(-0.035, 0.070)) + t * 1.1) * vec2(-0.035, 0.070);
    g += 0.04 * cos(dot(p, vec2(0.090, -0.050)) + t * 1.5) * vec2(0.090, -0.050);
    g += 0.030 * cos(dot(p, vec2(0.55, 0.31)) + t * 2.3) * vec2(0.55, 0.31);
    g += 0.022 * cos(dot(p, vec2(-0.38, 0.62)) + t * 2.9) * vec2(-0.38, 0.62);
    g += 0.012 * cos(dot(p, vec2(1.30, -0.90)) + t * 3.7) * vec2(1.30, -0.90);
    g += 0.008 * cos(dot(p, vec2(-1.70, -1.20)) + t * 4.3) * vec2(-1.70, -1.20);
    return normalize(vec3(-g.x, 1.0, -g.y));
}

void main() {
    vec3 N = sea_normal(v_world.xz, u_time);
    vec3 V = normalize(u_camera_pos - v_world);
    vec3 sun = normalize(u_param2.xyz);
    float nv = max(dot(N, V), 0.0);
    float fresnel = 0.02 + 0.98 * pow(1.0 - nv, 5.0);

    float scene = eye_depth(texture(u_depth_tex, gl_FragCoord.xy * u_viewport.zw).r);
    float water = max(scene - eye_depth(gl_FragCoord.z), 0.0);
    // How far the bed lies below this point of the surface, straight down: the same for every view,
    // and past the end of the terrain (nothing behind) as deep as the deepest sea floor or more.
    vec3 fwd = cross(u_cam_up, u_cam_right);
    float depth = water / max(dot(-V, fwd), 0.05) * max(V.y, 0.0);

    float day = clamp(sun.y * 3.0 + 0.3, 0.0, 1.0);
    vec3 light = u_ambient * 1.6 + u_param1.rgb * day * max(sun.y, 0.0) * 0.9;
    vec3 deep = vec3(0.005, 0.05, 0.09) + u_param0.rgb * 0.05;
    vec3 shallow = vec3(0.04, 0.30, 0.30);
    // The island's sea floor is shallow everywhere and ends with the terrain: past a few hand-breadths
    // the sea takes its deep colour and hides the floor, so neither its humps nor its end show.
    vec3 body = mix(shallow, deep, smoothstep(0.0, 0.75, depth)) * light;
    vec3 refl = mix(u_param0.rgb, sky_color(reflect(-V, N)), 0.5);
    vec3 col = mix(body, refl, fresnel);

    vec3 H = normalize(sun + V);
    col += u_param1.rgb * (pow(max(dot(N, H), 0.0), 400.0) * 5.0 + pow(max(dot(N, H), 0.0), 60.0) * 0.15) * day;

    // Foam only at the water's very edge, in broken lines that run up the shore.
    float shore = 1.0 - smoothstep(0.0, 0.16, depth);
    float breakup = sin(v_world.x * 1.7 + u_time * 0.8) * sin(v_world.z * 1.9 - u_time * 0.6)
                  + 0.5 * sin((v_world.x - v_world.z) * 0.9 + u_time * 1.3);
    float lines = 0.5 + 0.5 * sin(depth * 42.0 - u_time * 2.1 + breakup * 1.6);
    float foam = shore * smoothstep(0.35, 0.95, lines * 0.7 + shore * 0.45);
    col = mix(col, light * 0.9, clamp(foam, 0.0, 1.0) * 0.65);

    float alpha = clamp(mix(0.45, 1.0, smoothstep(0.0, 0.6, depth)) + fresnel * 0.4 + foam * 0.3, 0.0, 1.0);
    frag_color = vec4(apply_fog(col, v_world), alpha);
}
)";

// Three rings run a third of a cycle apart, so one is always young while another dies out. At
// phase 0.5 a ring stands at 0.46 of the radius, 0.08 wide and at half strength. With speed 1 a
// cycle lasts 1/0.45, about 2.2 seconds, and a new ring starts about every 0.74. The last
// smoothstep cuts everything beyond radius 1, so the corners of the uv square stay clear.
const char* RIPPLE_FS = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_tangent;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_instance;
out vec4 frag_color;

uniform vec4 u_param0;  // colour (linear rgb, alpha)
uniform vec4 u_param1;  // x speed

void main() {
    float r = length(v_uv - vec2(0.5)) * 2.0;
    float a = 0.0;
    for (int k = 0; k < 3; k++) {
        float ph = fract(u_time * u_param1.x * 0.45 + float(k) / 3.0);
        float width = 0.05 + 0.06 * ph;
        a += (1.0 - smoothstep(0.0, width, abs(r - ph * 0.92))) * (1.0 - ph);
    }
    a *= 1.0 - smoothstep(0.9, 1.0, r);
    frag_color = vec4(apply_fog(u_param0.rgb * 1.2, v_world), clamp(a, 0.0, 1.0) * u_param0.a);
}
)";

// The rasteriser writes depth by itself, so there is nothing to compute, but ES will not link a
// program without a fragment stage. There is no discard here either: a surface that the FADE
// variants thin out by dithering still goes into a depth pass whole.
const char* DEPTH_FS = R"(
void main() {}
)";

// ---- full-screen passes ---------------------------------------------------------------------

const char* FULLSCREEN_VS = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Needs COMMON_FS in front for sky_color and the camera and sun uniforms. The full-screen triangle
// has corners at (0,0), (2,0) and (0,2) in uv and lies at depth 1.0, so a depth test of "less"
// against a buffer cleared to 1.0 would reject it, while "less or equal" lets it through. Each
// pixel is unprojected to the far plane to get its view direction. The sun's disc is full within
// about 1.4 degrees of u_sun_dir and gone by 2.1, with a wide faint halo round it.
const char* SKY_FS = R"(
in vec2 v_uv;
out vec4 frag_color;
uniform mat4 u_inv_view_proj;
void main() {
    vec4 far_point = u_inv_view_proj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far_point.xyz / far_point.w - u_camera_pos);
    vec3 col = sky_color(dir);
    float sd = dot(dir, u_sun_dir);
    col += u_sun_color * (smoothstep(0.9993, 0.9997, sd) * 6.0 + pow(max(sd, 0.0), 200.0) * 0.5);
    frag_color = vec4(col, 1.0);
}
)";

// Each tap is cut by the threshold before averaging, so a small highlight is not first diluted
// below it by dark neighbours. The cut scales the whole colour by its brightest channel, which
// keeps the hue: with threshold 1, (2, 1, 0.5) becomes (1, 0.5, 0.25). The floor of 1e-4 avoids
// dividing by zero on black, and the cap of 64 bounds what one extreme pixel can spread through
// the blur.
const char* BRIGHT_FS = R"(
in vec2 v_uv;
out vec4 frag_color;
uniform sampler2D u_source;
uniform vec2 u_texel;
uniform vec4 u_threshold;  // x threshold
vec3 bright(vec2 uv) {
    vec3 c = texture(u_source, uv).rgb;
    float l = max(c.r, max(c.g, c.b));
    return c * (max(l - u_threshold.x, 0.0) / max(l, 1e-4));
}
void main() {
    vec3 c = bright(v_uv + vec2(-u_texel.x, -u_texel.y)) + bright(v_uv + vec2(u_texel.x, -u_texel.y))
           + bright(v_uv + vec2(-u_texel.x, u_texel.y)) + bright(v_uv + vec2(u_texel.x, u_texel.y));
    frag_color = vec4(min(c * 0.25, vec3(64.0)), 1.0);
}
)";

// The centre counts four and the diagonals one each; dividing by their sum of 8 keeps a flat
// colour unchanged, so repeated halvings neither brighten nor dim the glow. u_texel must be set
// again for each source size, or the taps land at the wrong distance.
const char* DOWN_FS = R"(
in vec2 v_uv;
out vec4 frag_color;
uniform sampler2D u_source;
uniform vec2 u_texel;  // of the source
void main() {
    vec3 c = texture(u_source, v_uv).rgb * 4.0;
    c += texture(u_source, v_uv + vec2(-u_texel.x, -u_texel.y)).rgb;
    c += texture(u_source, v_uv + vec2(u_texel.x, -u_texel.y)).rgb;
    c += texture(u_source, v_uv + vec2(-u_texel.x, u_texel.y)).rgb;
    c += texture(u_source, v_uv + vec2(u_texel.x, u_texel.y)).rgb;
    frag_color = vec4(c / 8.0, 1.0);
}
)";

// A 3x3 tent: weight 4 in the middle, 2 on the sides, 1 at the corners, 16 in all, so a flat
// colour passes through unchanged and the enlarged level shows no blocks. It outputs only the
// blurred source; adding that to what the target already holds is a matter for the blend state.
const char* UP_FS = R"(
in vec2 v_uv;
out vec4 frag_color;
uniform sampler2D u_source;
uniform vec2 u_texel;  // of the source
void main() {
    vec2 t = u_texel;
    vec3 c = texture(u_source, v_uv).rgb * 4.0;
    c += (texture(u_source, v_uv + vec2(-t.x, 0.0)).rgb + texture(u_source, v_uv + vec2(t.x, 0.0)).rgb
        + texture(u_source, v_uv + vec2(0.0, -t.y)).rgb + texture(u_source, v_uv + vec2(0.0, t.y)).rgb) * 2.0;
    c += texture(u_source, v_uv + vec2(-t.x, -t.y)).rgb + texture(u_source, v_uv + vec2(t.x, -t.y)).rgb
       + texture(u_source, v_uv + vec2(-t.x, t.y)).rgb + texture(u_source, v_uv + vec2(t.x, t.y)).rgb;
    frag_color = vec4(c / 16.0, 1.0);
}
)";

// The order matters: edges are smoothed on the scene alone, glow is added, then exposure, tonemap
// and gamma follow. Values to 0.8 pass the tonemap untouched, 1.0 becomes about 0.926, and
// brighter ones approach 1. The result is already gamma encoded, so a target that converts to sRGB
// itself would encode it twice. In smooth_edges a contrast under 0.05, or under an eighth of the
// brightest neighbour, is left alone. The far taps reach a quarter texel along a diagonal edge and
// up to four along a level one. The noise stays within half an 8-bit step.
const char* COMPOSITE_FS = R"(
in vec2 v_uv;
out vec4 frag_color;
uniform sampler2D u_source;
uniform sampler2D u_glow_tex;
uniform vec4 u_glow;  // intensity, on
uniform float u_exposure;
// Linear up to a knee, then a soft shoulder: authored colours stay as chosen, highlights roll off.
vec3 tonemap(vec3 x) {
    const float knee = 0.8;
    vec3 over = max(x - knee, 0.0);
    return min(x, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}
#ifdef EDGE_AA
// No multisampling smoothed the edges, so this pass does. Its own program: a software rasteriser
// would pay for the filter on every pixel behind a switch that is off.

// Brightness as the eye compares it, bounded so that a highlight does not swamp the edge test.
float luma(vec3 c) {
    float l = dot(c, vec3(0.299, 0.587, 0.114)) * u_exposure;
    return sqrt(l / (1.0 + l));
}
// Where the four neighbours disagree, blend along the edge they show, a little way for a
// steep edge and further for a nearly flat one (the long stairs).
vec3 smooth_edges(vec3 m) {
    // The four neighbours read whole texels (no filtering: half the cost on a software rasteriser).
    ivec2 last = textureSize(u_source, 0) - 1, p = ivec2(v_uv * vec2(last + 1));  // the scene may be smaller
    float n = luma(texelFetch(u_source, min(p + ivec2(0, 1), last), 0).rgb);
    float s = luma(texelFetch(u_source, max(p - ivec2(0, 1), ivec2(0)), 0).rgb);
    float e = luma(texelFetch(u_source, min(p + ivec2(1, 0), last), 0).rgb);
    float w = luma(texelFetch(u_source, max(p - ivec2(1, 0), ivec2(0)), 0).rgb);
    float lm = luma(m);
    float lo = min(lm, min(min(n, s), min(e, w)));
    float hi = max(lm, max(max(n, s), max(e, w)));
    if (hi - lo < max(0.05, hi * 0.125)) return m;
    // across the edge is the brightness gradient; along it, that turned a quarter
    vec2 dir = vec2(s - n, e - w);
    dir /= max(length(dir), 1e-4);
    vec2 t = 1.0 / vec2(last + 1);
    vec2 d1 = dir * t * 0.5;
    vec3 a = 0.5 * (texture(u_source, v_uv - d1).rgb + texture(u_source, v_uv + d1).rgb);
    vec2 d2 = clamp(dir / max(min(abs(dir.x), abs(dir.y)) * 8.0, 1e-4), -2.0, 2.0) * t * 2.0;
    vec3 b = 0.5 * a + 0.25 * (texture(u_source, v_uv - d2).rgb + texture(u_source, v_uv + d2).rgb);
    // the far taps crossed another edge: keep the near blend
    float lb = luma(b);
    return lb < lo || lb > hi ? a : b;
}
#endif
void main() {
    vec3 c = texture(u_source, v_uv).rgb;
#ifdef EDGE_AA
    c = smooth_edges(c);
#endif
    if (u_glow.y > 0.5) c += texture(u_glow_tex, v_uv).rgb * u_glow.x;
    c = pow(tonemap(c * u_exposure), vec3(1.0 / 2.2));
    // A little noise keeps the sky's gradient from banding.
    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    frag_color = vec4(c + (n - 0.5) / 255.0, 1.0);
}
)";

// ---- particles ------------------------------------------------------------------------------

const char* PARTICLE_VS = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_pos_size;
layout(location = 2) in vec4 i_color;
layout(location = 3) in vec4 i_velocity;
uniform mat4 u_view_proj;
uniform mat4 u_model;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
uniform vec3 u_camera_pos;
uniform float u_stretch;
uniform vec4 u_viewport;  // width, height
out vec2 v_corner;
out vec4 v_color;
out vec3 v_world;
void main() {
    vec3 centre = (u_model * vec4(i_pos_size.xyz, 1.0)).xyz;
    float size = i_pos_size.w;
    vec3 world;
    if (u_stretch > 0.5) {
        vec3 vel = mat3(u_model) * i_velocity.xyz;
        float speed = length(vel);
        vec3 axis = speed > 1e-4 ? vel / speed : u_cam_up;
        vec3 side = cross(axis, normalize(u_camera_pos - centre));
        side = side / max(length(side), 1e-4);
        float len = size + speed * 0.03;
        // A streak thinner than a pixel is drawn a pixel and a half wide and fainter by as much, so
        // rain keeps its weight on screen instead of flickering away (the game's camera sees 70 degrees).
        float pixel = 2.0 * 0.7 * length(u_camera_pos - centre) / max(u_viewport.y, 1.0);
        float width = max(size, pixel * 1.5);
        v_color = vec4(i_color.rgb, i_color.a * size / width);
        world = centre + side * (a_corner.x * width * 0.5) + axis * (a_corner.y * len * 0.5);
    } else {
        world = centre + (u_cam_right * a_corner.x + u_cam_up * a_corner.y) * (size * 0.5);
    }
    v_corner = a_corner;
    if (u_stretch < 0.5) v_color = i_color;
    v_world = world;
    gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

// The output is premultiplied, so it expects the blend ONE, ONE_MINUS_SRC_ALPHA; one blend state
// then serves both kinds. At a = 0.5 an ordinary particle keeps half of what is behind it, an
// additive one keeps all of it and adds its light. The radial falloff reaches zero at distance 1,
// which makes the square quad look round. For streaks the corner's y runs along the velocity, so
// +1 is the leading end. Fog is applied before the multiplication so that it fades with the
// particle.
const char* PARTICLE_FS = R"(
in vec2 v_corner;
in vec4 v_color;
in vec3 v_world;
out vec4 frag_color;
uniform float u_additive;
uniform float u_stretch;
void main() {
    float d = length(v_corner);
    float soft = 1.0 - smoothstep(0.35, 1.0, d);
    // A streak is brightest at its leading end and thins to nothing behind it, across its width soft.
    if (u_stretch > 0.5) soft = (1.0 - smoothstep(0.2, 1.0, abs(v_corner.x))) * smoothstep(-1.0, 0.6, v_corner.y);
    float a = v_color.a * soft;
    vec3 col = apply_fog(pow(max(v_color.rgb, vec3(0.0)), vec3(2.2)), v_world);
    // Premultiplied: additive particles leave the alpha at zero, so what is behind stays.
    frag_color = vec4(col * a, u_additive > 0.5 ? 0.0 : a);
}
)";

// Returns a shader the caller must delete, or 0 after writing the driver's log; 0 is never a valid
// shader name, so link() can test for it. The name serves only to tell the programs apart in the
// log.
GLuint compile(GLenum type, const std::string& source, const char* name) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    // One null-terminated string, hence the null length array. GL copies the text during this
    // call, so the source only has to live until it returns.
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // GL cuts the message to this size and terminates it, so a long log loses its tail rather
        // than overrunning the buffer.
        char log[4096];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        log_line("Render",
                 std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log);
        // The failed shader is freed here, so link() has only the stage that did compile to clean
        // up.
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles and links both stages, then fills p with the program's id and uniform locations. p
// should not own a live program on entry, since its id is overwritten without being deleted. If a
// stage does not compile p is left as it was; if linking fails its id is set to 0. Needs the GL
// context current.
bool link(Program& p, const std::string& vs, const std::string& fs, const char* name) {
    // Both stages are compiled before either result is checked, so one run logs the errors of
    // both.
    GLuint v = compile(GL_VERTEX_SHADER, vs, name);
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // An attached shader is only marked for deletion here: it lives on until the program goes, so
    // later code has just the program to delete.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        log_line("Render", std::string("program ") + name + ": " + log);
        glDeleteProgram(p.id);
        p.id = 0;
        return false;
    }
    // A uniform that this variant does not declare, or that the GLSL compiler dropped as unused,
    // gets -1. GL ignores uploads to -1, so the same upload code can serve every variant.
    // Locations belong to one linked program and must not be carried over to another.
    for (int u = 0; u < U_COUNT; u++) p.loc[u] = glGetUniformLocation(p.id, UNIFORM_NAMES[u]);
    // Fixed texture units: albedo 0, normal 1, shadow 2, depth 3, post sources 0 and 1.
    glUseProgram(p.id);
    // Sampler units are part of the program's state, so setting them once after linking lasts for
    // its lifetime; glUniform1i acts on the current program, hence the glUseProgram before. The
    // renderer has to bind its textures to these same units.
    if (p.loc[U_ALBEDO_TEX] >= 0) glUniform1i(p.loc[U_ALBEDO_TEX], 0);
    if (p.loc[U_NORMAL_TEX] >= 0) glUniform1i(p.loc[U_NORMAL_TEX], 1);
    // The shadow map needs a unit of its own: samplers start out at unit 0, and a draw fails with
    // an invalid operation when a sampler2DShadow and a sampler2D point at the same unit.
    if (p.loc[U_SHADOW_MAP] >= 0) glUniform1i(p.loc[U_SHADOW_MAP], 2);
    if (p.loc[U_DEPTH_TEX] >= 0) glUniform1i(p.loc[U_DEPTH_TEX], 3);
    // Units 0 and 1 can be shared with albedo and normal because no program here declares both
    // pairs.
    if (p.loc[U_SOURCE] >= 0) glUniform1i(p.loc[U_SOURCE], 0);
    if (p.loc[U_GLOW_TEX] >= 0) glUniform1i(p.loc[U_GLOW_TEX], 1);
    // Unit 4 holds the part transforms, read in the vertex stage at 256 parts a row, four texels
    // each. For example, a tangent w of 7 means slot 3 and unshaded; with u_part_base 300 the slot
    // is 303, which is texel 188 of row 1.
    if (p.loc[U_PARTS_TEX] >= 0) glUniform1i(p.loc[U_PARTS_TEX], 4);
    // No program is current after a build. Code that builds a variant in the middle of drawing
    // must bind its program again before the next draw.
    glUseProgram(0);
    return true;
}

// How each program is put together: defines and source pieces of its two stages, and the lit
// features its fragment stage can leave out.
struct Recipe {
    // The key that recipe_of searches for; the table's order carries no meaning.
    Prog prog;
    const char* name;
    // Spliced in straight after the #version line, so each define must end with a newline. These
    // are fixed for the program, unlike the optional features.
    const char* vs_defines;
    const char* vs;
    // Kept apart from the vertex defines because the stages do not always need the same ones:
    // PARTS and SEA only change the vertex shader.
    const char* fs_defines;
    // Order counts, since GLSL needs a function declared before its use: COMMON_FS comes before
    // LIGHTS_FS, and LIGHTS_FS before LIT_FS. Slots left out of an initialiser are null, and
    // gl_build_program skips them.
    const char* fs[3];  // pieces in order, unused ones null
    // LIT_ bits that a caller may ask for; 0 means the program has a single form.
    uint32_t features;
};

constexpr uint32_t ALL_LIT = LIT_SHADOW | LIT_LIGHTS | LIT_FADE | LIT_ALBEDO_TEX | LIT_NORMAL_TEX | LIT_VERTEX_COLOR;
// The BAKED branch of LIT_FS reads no texture and ignores the vertex colour switch, so variants
// with those bits would only be copies of the same program.
constexpr uint32_t BAKED_LIT = LIT_SHADOW | LIT_LIGHTS | LIT_FADE;  // the rest rides in the vertices

// BAKED has to be set in both stages of a lit program: the vertex shader then passes uv and
// tangent through raw, and the fragment shader reads them as roughness, metallic, emission and
// flag. With it in one stage only, material data would be taken for texture coordinates or the
// other way round. The depth programs repeat the vertex defines of their lit partners so that both
// put each vertex in the same place; a new way of moving vertices needs its depth row too.
const Recipe RECIPES[] = {
    {Prog::Standard, "standard", "", MESH_VS, "", {COMMON_FS, LIGHTS_FS, LIT_FS}, ALL_LIT},
    {Prog::Baked, "baked", "#define BAKED\n", MESH_VS, "#define BAKED\n", {COMMON_FS, LIGHTS_FS, LIT_FS}, BAKED_LIT},
    {Prog::Foliage,
     "foliage",
     "#define FOLIAGE\n",
     MESH_VS,
     "#define FOLIAGE\n",
     {COMMON_FS, LIGHTS_FS, LIT_FS},
     ALL_LIT},
    {Prog::BakedFoliage,
     "baked_foliage",
     "#define BAKED\n#define FOLIAGE\n",
     MESH_VS,
     "#define BAKED\n#define FOLIAGE\n",
     {COMMON_FS, LIGHTS_FS, LIT_FS},
     BAKED_LIT},
    {Prog::Stream, "stream", "", MESH_VS, "#define STREAM\n", {COMMON_FS, LIGHTS_FS, LIT_FS}, ALL_LIT},
    {Prog::Sea, "sea", "#define SEA\n", MESH_VS, "", {COMMON_FS, SEA_FS}, 0},
    {Prog::Ripple, "ripple", "", MESH_VS, "", {COMMON_FS, RIPPLE_FS}, 0},
    {Prog::Depth, "depth", "", MESH_VS, "", {DEPTH_FS}, 0},
    {Prog::DepthFoliage, "depth_foliage", "#define FOLIAGE\n", MESH_VS, "", {DEPTH_FS}, 0},
    {Prog::DepthFoliageBaked, "depth_foliage_baked", "#define BAKED\n#define FOLIAGE\n", MESH_VS, "", {DEPTH_FS}, 0},
    {Prog::DepthBaked, "depth_baked", "#define BAKED\n", MESH_VS, "", {DEPTH_FS}, 0},
    {Prog::Sky, "sky", "", FULLSCREEN_VS, "", {COMMON_FS, SKY_FS}, 0},
    {Prog::Particles, "particles", "", PARTICLE_VS, "", {COMMON_FS, PARTICLE_FS}, 0},
    {Prog::Bright, "bright", "", FULLSCREEN_VS, "", {BRIGHT_FS}, 0},
    {Prog::Down, "down", "", FULLSCREEN_VS, "", {DOWN_FS}, 0},
    {Prog::Up, "up", "", FULLSCREEN_VS, "", {UP_FS}, 0},
    {Prog::Composite, "composite", "", FULLSCREEN_VS, "", {COMPOSITE_FS}, 0},
    {Prog::CompositeEdges, "composite_edges", "", FULLSCREEN_VS, "#define EDGE_AA\n", {COMPOSITE_FS}, 0},
    {Prog::Parts,
     "parts",
     "#define BAKED\n#define PARTS\n",
     MESH_VS,
     "#define BAKED\n",
     {COMMON_FS, LIGHTS_FS, LIT_FS},
     BAKED_LIT},
    {Prog::DepthParts, "depth_parts", "#define BAKED\n#define PARTS\n", MESH_VS, "", {DEPTH_FS}, 0},
};

// Entry i belongs to feature bit 1 << i, so this order must match the values of the LIT_
// constants. A new feature needs its bit, its define at the same position here, and a place in the
// recipes' masks.
const char* const FEATURE_DEFINES[] = {"#define SHADOW\n",     "#define LIGHTS\n",     "#define FADE\n",
                                       "#define ALBEDO_TEX\n", "#define NORMAL_TEX\n", "#define VERTEX_COLOR\n"};

// A plain scan, which is cheap enough for a short table. The returned pointer refers to static
// data and needs no freeing.
const Recipe* recipe_of(Prog prog) {
    for (const Recipe& r : RECIPES)
        if (r.prog == prog) return &r;
    // Reached for Prog::Count or for a program that has no row in the table; both callers check
    // for it.
    return nullptr;
}

}  // namespace

// Lets a caller reduce a material's wishes to the bits that make a difference, so that requests
// differing only in ignored bits can share one program. A result of 0 covers both a program
// without options and one without a recipe.
uint32_t gl_lit_features(Prog prog) {
    const Recipe* r = recipe_of(prog);
    return r ? r->features : 0;
}

// Joins version, defines, prelude and source pieces for each stage and hands them to link().
// Feature bits that the recipe lacks are dropped silently and the build still succeeds: Baked
// asked for shadow and albedo texture gets SHADOW alone. Returns false if there is no recipe or if
// a stage fails to compile or link.
bool gl_build_program(Prog prog, uint32_t features, Program& out) {
    const Recipe* r = recipe_of(prog);
    if (!r) return false;
    // This has to open the source: ES 3.00 wants #version on the very first line, and the shader
    // literals above all begin with a line break, so the version cannot be put in after them.
    const std::string version = gl_is_desktop() ? "#version 330 core\n" : "#version 300 es\n";
    // The vertex stage gets no feature defines, so its outputs are the same for every variant of a
    // program, and a variant cannot differ from another in where its vertices land.
    std::string vs = version + r->vs_defines + PRELUDE, fs = version + r->fs_defines;
    for (int i = 0; i < int(sizeof FEATURE_DEFINES / sizeof *FEATURE_DEFINES); i++)
        if (features & r->features & (1u << i)) fs += FEATURE_DEFINES[i];
    // Comes after the feature defines and before the first source piece, whose float uniforms
    // already need the default precision in ES.
    fs += PRELUDE;
    vs += r->vs;
    for (const char* part : r->fs)
        if (part) fs += part;
    return link(out, vs, fs, r->name);
}

// Taking the array by reference with its size makes the compiler reject one of any other length.
// Needs the context that made the programs to be current.
void gl_delete_programs(Program (&programs)[int(Prog::Count)]) {
    for (Program& p : programs) {
        if (p.id) glDeleteProgram(p.id);
        // Clearing the id makes a second call do nothing and marks the slot as empty. The uniform
        // locations stay behind, but they mean nothing until link() fills them again.
        p.id = 0;
    }
}
