// The splash screen: its fade timeline, the skip, the studio card drawn when no art ships, and the handover.
#include "game/shell/splash.h"
#include "engine/assets/image.h"
#include "engine/base/console.h"
#include "engine/base/log.h"
#include "engine/ui/controls.h"
#include <algorithm>
#include <cmath>

static const glm::vec2 kScreen(1280.0f, 720.0f);

SplashScreen::SplashScreen(const std::string& art_path, std::function<void()> finish)
    : Node("Splash"), on_finish(std::move(finish)) {
    ColorRect* bg = make_child<ColorRect>("Background");
    bg->fill_parent = true;
    bg->color = Color(0.02f, 0.08f, 0.25f, 1.0f);

    _root = make_child<Control>("Root");
    _root->fill_parent = true;
    _root->modulate.a = 0.0f;

    _art = _root->make_child<TextureRect>("Art");
    _art->keep_aspect_covered = false;
    _art->texture = art_path.empty() ? nullptr : load_image(art_path);
    art_loaded_ = _art->texture && _art->texture->width > 0 && _art->texture->height > 0;
    if (!art_loaded_) {
        if (!art_path.empty()) log_line("Splash", art_path + " tidak ada atau rusak; kartu studio digambar.");
        build_studio_card();
    }
    place_art(kScreen);
}

// Centred at its own aspect ratio. Its parent is no container, so the layout keeps this rect.
void SplashScreen::place_art(glm::vec2 screen) {
    glm::vec2 tex(float(_art->texture->width), float(_art->texture->height));
    float s = std::min(screen.x / tex.x, screen.y / tex.y);
    _art->size = tex * s;
    _art->position = (screen - _art->size) * 0.5f;
}

float SplashScreen::opacity() const { return _root->modulate.a; }

void SplashScreen::update(double delta) {
    if (_done) return;
    place_art(ui_screen_size());  // the window's shape is known once the first layout ran
    _t += delta;
    float a;
    if (_t <= FADE_IN) a = float(_t / FADE_IN);
    else if (_t <= FADE_IN + HOLD) a = 1.0f;
    else if (_t <= TOTAL) a = float(1.0 - (_t - FADE_IN - HOLD) / FADE_OUT);
    else {
        _finish();
        return;
    }
    _root->modulate.a = a;
}

void SplashScreen::on_input(const InputEvent& ev) {
    using T = InputEvent::Type;
    bool press =
        ((ev.type == T::Key || ev.type == T::MouseButton || ev.type == T::PadButton) && ev.pressed && !ev.echo) ||
        ev.type == T::TouchPress;
    if (press) _finish();
}

void SplashScreen::_finish() {
    if (_done) return;
    _done = true;
    if (on_finish) on_finish();
}

// --- the studio card: a tropical dusk over the sea, the island and the game's name --------------

static float smooth(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

static glm::vec3 mix3(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

static std::shared_ptr<Texture> paint_dusk(int w, int h) {
    const float horizon = 0.72f;
    const glm::vec3 zenith(0.03f, 0.07f, 0.22f), mid(0.22f, 0.16f, 0.42f), glow(0.98f, 0.52f, 0.34f);
    const glm::vec3 sea_near(0.01f, 0.10f, 0.20f), sea_far(0.06f, 0.30f, 0.42f), sun(1.0f, 0.86f, 0.55f);
    const glm::vec2 sun_c(0.5f, horizon);
    const float sun_r = 0.085f;
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; y++) {
        float v = (y + 0.5f) / float(h);
        for (int x = 0; x < w; x++) {
            float u = (x + 0.5f) / float(w);
            float du = (u - sun_c.x) * float(w) / float(h);  // round sun on a wide image
            glm::vec3 c;
            if (v < horizon) {
                float t = v / horizon;
                c = mix3(zenith, mid, smooth(0.0f, 0.7f, t));
                c = mix3(c, glow, smooth(0.55f, 1.0f, t));
                float d = std::sqrt(du * du + (v - sun_c.y) * (v - sun_c.y));
                c = mix3(c, sun, 0.35f * std::exp(-d * 9.0f));  // halo
                if (d < sun_r) c = mix3(c, sun, smooth(sun_r, sun_r - 0.004f, d));
            } else {
                float t = (v - horizon) / (1.0f - horizon);
                c = mix3(sea_far, sea_near, smooth(0.0f, 1.0f, t));
                // The sun's road: broken streaks that widen towards the viewer.
                float width = 0.05f + 0.22f * t;
                float streak = 0.5f + 0.5f * std::sin(v * 420.0f + std::sin(u * 37.0f) * 2.0f);
                float road = smooth(width, 0.0f, std::fabs(du)) * streak * (1.0f - 0.6f * t);
                c = mix3(c, glow, road * 0.75f);
            }
            // A soft vignette keeps the eye on the title.
            float vx = u - 0.5f, vy = v - 0.5f;
            c *= 1.0f - 0.55f * smooth(0.25f, 0.75f, vx * vx + vy * vy * 1.6f);
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
            p[1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
            p[2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
            p[3] = 255;
        }
    }
    auto tex = Texture::from_rgba(w, h, std::move(px));
    tex->mipmaps = false;
    tex->repeat = false;
    return tex;
}

static Label* centred_line(Control* parent, const char* name, const char* text, float y, int font_size, Color color) {
    Label* l = parent->make_child<Label>(name, text);
    l->position = glm::vec2(0.0f, y);
    l->size = glm::vec2(kScreen.x, float(font_size) * 1.4f);
    l->align = HAlign::Center;
    l->valign = VAlign::Center;
    l->font_size = font_size;
    l->color = color;
    return l;
}

void SplashScreen::build_studio_card() {
    _art->texture = paint_dusk(640, 360);
    Control* card = _root->make_child<Control>("StudioCard");
    card->fill_parent = true;
    centred_line(card, "Studio", "N O R S A   S T U D I O", 150.0f, 20, color_hex("#fde68a"));
    centred_line(card, "Island", "🏝️", 205.0f, 104, Color(1.0f));
    Label* title = centred_line(card, "Title", "Pulau Kirau", 360.0f, 72, Color(1.0f));
    title->bold = true;
    title->outline_size = 4;
    title->outline_color = Color(0.05f, 0.05f, 0.18f, 0.85f);
    Label* tag = centred_line(card, "Tagline", "Bertahan hidup di pulau tropis", 462.0f, 22, color_hex("#bae6fd"));
    tag->outline_size = 2;
    tag->outline_color = Color(0.0f, 0.0f, 0.1f, 0.6f);
}

// --- the host ------------------------------------------------------------------------------------

SplashHost::SplashHost(std::unique_ptr<GameHost> game, bool show_splash, const std::string& art_path)
    : game_(std::move(game)), shown_(show_splash) {
    if (show_splash) splash_ = std::make_unique<SplashScreen>(art_path);
}

Node* SplashHost::root() { return splash_ ? static_cast<Node*>(splash_.get()) : game_->root(); }

// The main scene stands still behind the splash: it is not entered yet.
void SplashHost::fixed_update(double delta) {
    if (!splash_) game_->fixed_update(delta);
}

void SplashHost::frame_update(double delta) {
    if (!splash_) {
        game_->frame_update(delta);
        return;
    }
    splash_->update(delta);
    // The switch is honoured at the end of the frame: the splash scene goes with everything in it.
    if (splash_->_done) splash_.reset();
}

void SplashHost::input(const InputEvent& ev) {
    if (splash_) {
        splash_->on_input(ev);  // a press skips; nothing reaches the game behind it
        return;
    }
    game_->input(ev);
}

// The splash's own texts join the game's: the atlas is built once, before the splash's first frame.
void SplashHost::ui_text_inventory(std::string& text, std::vector<std::pair<int, bool>>& sizes) {
    game_->ui_text_inventory(text, sizes);
    if (splash_) ui_text_sizes(splash_.get(), sizes);
}

const char* SplashHost::splash_state() const {
    if (!shown_) return "skipped";
    return splash_ ? "running" : "done";
}

void SplashHost::register_console(Console& console) {
    game_->register_console(console);
    auto game_get = console.get_field;
    console.get_field = [this, game_get](const std::string& name, std::string& json, std::string& err) {
        if (name == "splash") {
            json = Console::json_quote(splash_state());
            return true;
        }
        return game_get ? game_get(name, json, err) : false;
    };
}
