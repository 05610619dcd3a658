// The UI pass: lays out the Control tree and paints it, and the Label3D texts, with ImDrawList.
#include "engine/ui/ui_draw.h"
#include "engine/input/input.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/canvas_imgui.h"
#include "engine/ui/controls.h"
#include "engine/ui/fonts.h"
#include "engine/ui/text_draw.h"
#include "engine/render/gl_api.h"
#include "engine/ui/ui_focus.h"
#include <imgui.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>

// Lays out and paints the UI for one frame. UiViewport::fit turns the window size and the user's
// scale into a design space, begin_frame stores it and installs a matching text measurer, and draw
// then lays out the tree and paints it: 3D labels first, controls over them, the focus ring last.
// UiPainter carries colour modulation and a clip rect down the tree and, as it paints, records in
// targets_ the rectangles that take the pointer. Images come from a cache of GL textures, so
// drawing needs a current GL context as well as an open ImGui frame.
static float g_ui_scale = 1.0f;

// NaN would pass through clamp unchanged, so non-finite values are caught first and become 1.
void set_ui_scale(float s) { g_ui_scale = std::isfinite(s) ? std::clamp(s, UI_SCALE_MIN, UI_SCALE_MAX) : 1.0f; }
float ui_scale() { return g_ui_scale; }

UiViewport UiViewport::fit(int width, int height) {
    UiViewport vp;
    // A window reported with no size still counts as 1 by 1, because the scale derived from it is
    // a divisor below.
    vp.window = glm::vec2(float(std::max(width, 1)), float(std::max(height, 1)));
    // The tighter of the two directions decides, so the design area fits in both.
    const float fitted = std::min(vp.window.x / UiViewport::MIN_WIDTH, vp.window.y / DESIGN_HEIGHT);
    // Larger never narrows the design space past the width the layout is made for: the HUD's rows
    // would run into each other. So a window that is already that narrow keeps its size.
    vp.scale = std::min(fitted * g_ui_scale, vp.window.x / UiViewport::MIN_WIDTH);
    // The design size follows from the scale, so it covers the window exactly, whatever its
    // aspect. The cap above keeps its width from going below MIN_WIDTH.
    vp.size = vp.window / vp.scale;
    return vp;
}

UiDrawer& UiDrawer::get() {
    static UiDrawer d;
    return d;
}

bool ui_wants_pointer() { return UiDrawer::get().wants_pointer(Input::get().mouse_pos); }

void UiDrawer::begin_frame(const UiViewport& vp) {
    vp_ = vp;
    float scale = vp.scale;
    // The measurer captures the scale by value, so it has to be replaced only when the scale
    // changes.
    if (scale == measured_scale_) return;
    measured_scale_ = scale;
    set_text_measurer([scale](const std::string& text, int font_size, float wrap_width) {
        return measure_ui_text(text, font_size, false, wrap_width, scale);
    });
}

void UiDrawer::drop_text_measurer() {
    set_text_measurer({});
    // No viewport from fit has scale 0, so the next begin_frame is sure to install a measurer
    // again.
    measured_scale_ = 0.0f;
}

// ---- textures --------------------------------------------------------------------------------

// TextureRect images uploaded once; an entry goes when its texture is gone.
struct UiTexture {
    // Weak, so the cache does not keep an image alive; its expiry is the signal that the GL
    // texture can go.
    std::weak_ptr<Texture> source;
    GLuint gl = 0;
    uint32_t revision = 0;
};
static std::unordered_map<const Texture*, UiTexture> g_textures;

static GLuint ui_texture(const std::shared_ptr<Texture>& tex) {
    // A first use creates an empty entry here. Its weak pointer counts as expired, so it takes the
    // same reset path as a reused address, with no GL name to delete.
    UiTexture& t = g_textures[tex.get()];
    if (t.source.expired() || t.source.lock() != tex) {  // a new texture at a freed one's address
        if (t.gl) glDeleteTextures(1, &t.gl);
        t = UiTexture{tex, 0, 0};
    }
    // Pixels are uploaded again only when the texture's revision has moved on; the GL name is then
    // kept and its contents replaced.
    if (t.gl && t.revision == tex->revision) return t.gl;
    if (!t.gl) glGenTextures(1, &t.gl);
    glBindTexture(GL_TEXTURE_2D, t.gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->rgba.data());
    GLint filter = tex->filter ? GL_LINEAR : GL_NEAREST;
    // The mipmap filter is chosen only when mipmaps is set, the same flag that generates the
    // levels below. Without those levels a texture with this filter would be incomplete and not
    // sample its image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    tex->filter && tex->mipmaps ? GL_LINEAR_MIPMAP_LINEAR : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamping stops linear filtering from blending in the opposite edge at the image's border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (tex->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    t.revision = tex->revision;
    return t.gl;
}

static void forget_freed_textures() {
    for (auto it = g_textures.begin(); it != g_textures.end();) {
        if (it->second.source.expired()) {
            // The GL name must be deleted before the entry is erased, since the entry holds the
            // only record of it here.
            if (it->second.gl) glDeleteTextures(1, &it->second.gl);
            it = g_textures.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- painting --------------------------------------------------------------------------------

static ImU32 col32(const Color& c, const Color& mod) {
    Color m = c * mod;
    return ImGui::ColorConvertFloat4ToU32(ImVec4(m.r, m.g, m.b, std::clamp(m.a, 0.0f, 1.0f)));
}

static const Color FOCUS_RING{0.98f, 0.8f, 0.08f, 1.0f};

static Color lighten(Color c, float amount) { return Color(glm::mix(glm::vec3(c), glm::vec3(1.0f), amount), c.a); }

// Lives for one UiDrawer::draw call and holds only references and the draw list. Positions stay in
// design units until win() converts them to window pixels.
struct UiPainter {
    UiDrawer& d;
    ImDrawList* dl;
    const UiViewport& vp;

    ImVec2 win(glm::vec2 design) const {
        glm::vec2 w = vp.to_window(design);
        return ImVec2(w.x, w.y);
    }
    ImVec2 win_min(const Control* c) const { return win(c->global_pos); }
    ImVec2 win_max(const Control* c) const { return win(c->global_pos + c->global_size); }

    // Clip holds min in x, y and max in z, w, in design units. A control spanning 90 to 120 under
    // a clip ending at 100 gets a target from 90 to 100, and one wholly outside gets none.
    // Children are added after their parent, so later entries lie on top.
    void add_target(Control* c, bool swallows, const ImVec4& clip) {
        glm::vec2 mn = glm::max(c->global_pos, glm::vec2(clip.x, clip.y));
        glm::vec2 mx = glm::min(c->global_pos + c->global_size, glm::vec2(clip.z, clip.w));
        if (mx.x > mn.x && mx.y > mn.y) d.targets_.push_back({c->id(), mn, mx, swallows});
    }

    void label(Label* l, const Color& mod) {
        TextStyle st;
        st.font_size = l->font_size;
        st.bold = l->bold;
        st.color = col32(l->color, mod);
        st.outline = col32(l->outline_color, mod);
        st.outline_size = float(l->outline_size);
        st.alpha = mod.a * l->color.a;
        ImVec2 mn = win_min(l), mx = win_max(l);
        draw_text_box(dl, l->text, mn, ImVec2(mx.x - mn.x, mx.y - mn.y), l->align, l->valign, l->autowrap, st,
                      vp.scale);
    }

    void button(Button* b, const Color& mod) {
        bool hover = b->hovered && !b->disabled;
        // Needs the pointer still over the button, so dragging off a pressed button gives it back
        // its normal look.
        bool down = d.pressed_id_ == b->id() && hover;
        Color bg = b->tint;
        // Disabled wins over pressed, and pressed over hovered. Disabled moves each channel 60% of
        // the way to 0.35, so 1.0 becomes 0.61.
        if (b->disabled) bg = Color(glm::mix(glm::vec3(bg), glm::vec3(0.35f), 0.6f), bg.a * 0.6f);
        else if (down) bg = Color(glm::vec3(bg) * 0.75f, bg.a);
        else if (hover) bg = lighten(bg, 0.14f);
        float r = b->corner_radius * vp.scale;
        ImVec2 mn = win_min(b), mx = win_max(b);
        dl->AddRectFilled(mn, mx, col32(bg, mod), r);
        Color edge = hover ? Color(1, 1, 1, 0.35f) : Color(1, 1, 1, 0.10f);
        dl->AddRect(mn, mx, col32(edge, mod), r, 0, std::max(1.0f, vp.scale));
        TextStyle st;
        st.font_size = b->font_size;
        Color tc = b->disabled ? Color(glm::vec3(b->text_color) * 0.7f, b->text_color.a * 0.6f) : b->text_color;
        st.color = col32(tc, mod);
        st.alpha = mod.a * tc.a;
        ImVec2 inset(6.0f * vp.scale, 0.0f);
        draw_text_box(dl, b->text, ImVec2(mn.x + inset.x, mn.y), ImVec2(mx.x - mn.x - 2 * inset.x, mx.y - mn.y),
                      HAlign::Center, VAlign::Center, false, st, vp.scale);
    }

    void progress(ProgressBar* p, const Color& mod) {
        ImVec2 mn = win_min(p), mx = win_max(p);
        // Capped at half the height, so a thin bar gets round ends at most.
        float r = std::min(6.0f * vp.scale, (mx.y - mn.y) * 0.5f);
        dl->AddRectFilled(mn, mx, col32(p->background, mod), r);
        float fill_x = mn.x + (mx.x - mn.x) * float(p->ratio());
        if (fill_x > mn.x + 0.5f) dl->AddRectFilled(mn, ImVec2(fill_x, mx.y), col32(p->fill, mod), r);
        static std::string caption;  // reused: an idle frame allocates nothing
        caption = p->caption;
        if (p->show_percentage) {
            char pct[16];
            // The space is added only after a caption: "HP" at a ratio of 0.42 reads "HP 42%", and
            // an empty caption just "42%".
            std::snprintf(pct, sizeof pct, "%s%d%%", caption.empty() ? "" : " ", int(std::lround(p->ratio() * 100.0)));
            caption += pct;
        }
        if (!caption.empty()) {
            TextStyle st;
            // The text follows the bar's height, 14 for a bar of 24, but does not go below 10 even
            // when the bar is lower than that.
            st.font_size = std::max(10, int((p->global_size.y) * 0.6f));
            st.color = col32(Color(1.0f), mod);
            st.outline = col32(Color(0, 0, 0, 0.8f), mod);
            st.outline_size = 2.0f;
            st.alpha = mod.a;
            draw_text_box(dl, caption, mn, ImVec2(mx.x - mn.x, mx.y - mn.y), HAlign::Center, VAlign::Center, false, st,
                          vp.scale);
        }
    }

    void slider(HSlider* s, const Color& mod) {
        ImVec2 mn = win_min(s), mx = win_max(s);
        // The knob's radius is 10 design pixels or half the height, whichever is smaller, but at
        // least 6 window pixels so it can still be grabbed.
        float cy = (mn.y + mx.y) * 0.5f, knob = std::max(6.0f, std::min(10.0f * vp.scale, (mx.y - mn.y) * 0.5f));
        // The track is inset by the knob's radius, so the knob stays inside the control at both
        // ends.
        float x0 = mn.x + knob, x1 = mx.x - knob;
        double span = s->max_value - s->min_value;
        // An empty or reversed range puts the knob at the start instead of dividing by zero.
        float t = span > 0 ? float((s->value() - s->min_value) / span) : 0.0f;
        float kx = x0 + (x1 - x0) * std::clamp(t, 0.0f, 1.0f);
        float track = std::max(2.0f, 4.0f * vp.scale);
        dl->AddRectFilled(ImVec2(x0, cy - track * 0.5f), ImVec2(x1, cy + track * 0.5f),
                          col32(Color(1, 1, 1, 0.25f), mod), track);
        dl->AddRectFilled(ImVec2(x0, cy - track * 0.5f), ImVec2(kx, cy + track * 0.5f),
                          col32(Color(0.22f, 0.74f, 0.97f, 1), mod), track);
        // While dragging, the pointer may leave the control, and the knob stays lit.
        bool active = s->hovered || d.dragging_id_ == s->id();
        dl->AddCircleFilled(ImVec2(kx, cy), knob, col32(active ? Color(1.0f) : Color(0.88f, 0.9f, 0.94f, 1), mod), 24);
    }

    void panel(Panel* p, const Color& mod) {
        ImVec2 mn = win_min(p), mx = win_max(p);
        float r = p->corner_radius * vp.scale;
        dl->AddRectFilled(mn, mx, col32(p->bg_color, mod), r);
        if (p->border_width > 0.0f && p->border_color.a > 0.0f)
            dl->AddRect(mn, mx, col32(p->border_color, mod), r, 0, std::max(1.0f, p->border_width * vp.scale));
    }

    void texture_rect(TextureRect* t, const Color& mod) {
        // Besides having nothing to draw, a zero height would be a divisor in the aspect below.
        if (!t->texture || t->texture->width <= 0 || t->texture->height <= 0) return;
        ImVec2 mn = win_min(t), mx = win_max(t);
        ImVec2 uv0(0, 0), uv1(1, 1);
        if (t->keep_aspect_covered && t->global_size.x > 0 && t->global_size.y > 0) {
            // Crop the image's longer side so it covers the rect without stretching.
            float rect_aspect = t->global_size.x / t->global_size.y;
            float img_aspect = float(t->texture->width) / float(t->texture->height);
            if (img_aspect > rect_aspect) {
                // The fraction of the width that stays visible: an image of 200 by 100 in a square
                // rect keeps 0.5, so u runs from 0.25 to 0.75. The other branch does the same with
                // v for an image taller than the rect.
                float keep = rect_aspect / img_aspect;
                uv0.x = (1 - keep) * 0.5f;
                uv1.x = 1 - uv0.x;
            } else {
                float keep = img_aspect / rect_aspect;
                uv0.y = (1 - keep) * 0.5f;
                uv1.y = 1 - uv0.y;
            }
        }
        GLuint id = ui_texture(t->texture);
        dl->AddImage((ImTextureID)(intptr_t)id, mn, mx, uv0, uv1, col32(Color(1.0f), mod));
    }

    void surface(DrawSurface* s, const Color& mod) {
        if (!s->on_draw) return;
        ImGuiCanvas canvas(dl, vp.to_window(s->global_pos), vp.scale, mod);
        s->on_draw(canvas);
    }

    // Paints c and its subtree; clip is the design rect the subtree may cover.
    void control(Control* c, const Color& parent_mod, ImVec4 clip) {
        if (!c->visible) return;
        Color mod = parent_mod * c->modulate;
        // The limit is just under one step of 8-bit alpha (1/255). Returning here skips the
        // children and the targets too, so a faded-out subtree takes no pointer input.
        if (mod.a <= 0.003f) return;
        // The first matching type wins, so a class derived from another one in this chain has to
        // be tested before its base.
        if (auto l = dynamic_cast<Label*>(c)) label(l, mod);
        else if (auto b = dynamic_cast<Button*>(c)) {
            button(b, mod);
            add_target(c, true, clip);
        } else if (auto p = dynamic_cast<ProgressBar*>(c)) progress(p, mod);
        else if (auto s = dynamic_cast<HSlider*>(c)) {
            slider(s, mod);
            add_target(c, true, clip);
        } else if (auto p = dynamic_cast<Panel*>(c)) panel(p, mod);
        else if (auto r = dynamic_cast<ColorRect*>(c)) {
            if (r->color.a > 0.0f) dl->AddRectFilled(win_min(r), win_max(r), col32(r->color, mod));
        } else if (auto t = dynamic_cast<TextureRect*>(c)) texture_rect(t, mod);
        else if (auto s = dynamic_cast<DrawSurface*>(c)) surface(s, mod);
        // Buttons and sliders have added their target above whatever mouse_pass says; adding it
        // here again would duplicate it.
        if (!c->mouse_pass && !dynamic_cast<Button*>(c) && !dynamic_cast<HSlider*>(c)) add_target(c, true, clip);

        bool scrolls = scroll_offset_of(c) != nullptr;
        if (scrolls) {
            add_target(c, false, clip);  // the wheel finds it; clicks pass through to what it holds
            glm::vec2 mn = glm::max(c->global_pos, glm::vec2(clip.x, clip.y));
            glm::vec2 mx = glm::min(c->global_pos + c->global_size, glm::vec2(clip.z, clip.w));
            // The max keeps a control scrolled out of view from giving an inverted rect. Its clip
            // becomes empty instead, and nothing below it gets a target.
            clip = ImVec4(mn.x, mn.y, std::max(mn.x, mx.x), std::max(mn.y, mx.y));
            // ImGui clips the pixels while the clip variable trims the targets, so both must
            // describe the same rect. The push needs its matching pop after the children.
            dl->PushClipRect(win(mn), win(glm::max(mn, mx)), true);
        }
        for (int i = 0; i < c->child_count(); i++)
            if (auto k = as_control(c->child(i))) control(k, mod, clip);
        if (scrolls) {
            dl->PopClipRect();
            // Painted after the children and outside their clip, so the bar lies over the content.
            scrollbar(c, mod);
        }
    }

    void scrollbar(Control* s, const Color& mod) {
        // The content's height: the scrolled child's, or for a grid the span of its cells.
        float top = s->global_pos.y, bottom = top;
        bool any = false;
        for (int i = 0; i < s->child_count(); i++)
            if (auto k = as_control(s->child(i)); k && k->visible) {
                // The first visible child replaces the starting value, since scrolled content can
                // begin above or below the control's own top edge.
                top = any ? std::min(top, k->global_pos.y) : k->global_pos.y;
                bottom = std::max(bottom, k->global_pos.y + k->global_size.y);
                any = true;
            }
        float view = s->global_size.y, total = bottom - top;
        // Content that fits needs no bar, and leaving here also keeps total - view above zero for
        // the division below.
        if (!any || total <= view + 0.5f) return;
        float scroll = *scroll_offset_of(s);
        // With a view of 200, content of 800 and a scroll of 300, the bar is 50 high and sits 75
        // below the top: half of the 150 it can travel. Very long content still gets a bar of 20.
        float bar_h = std::max(20.0f, view * view / total);
        float y = s->global_pos.y + (view - bar_h) * (scroll / (total - view));
        float x = s->global_pos.x + s->global_size.x - 5.0f;
        dl->AddRectFilled(win(glm::vec2(x, y)), win(glm::vec2(x + 4.0f, y + bar_h)), col32(Color(1, 1, 1, 0.3f), mod),
                          2.0f * vp.scale);
    }

    // Label3D: the text at its projected point, sized by its distance. The 3D view fills the
    // whole window (no letterbox), so project with the window's aspect, not the design's.
    void label_3d(Label3D* l, Camera3D* cam, const glm::mat4& view_proj) {
        Vector3 p = l->global_position();
        if (cam->is_position_behind(p)) return;
        glm::vec4 clip = view_proj * glm::vec4(p, 1.0f);
        // The divide by w below has no meaningful result at or behind the camera plane.
        if (clip.w <= 0.0f) return;
        // Maps -1..1 to the window and flips y, which points up in clip space and down on screen.
        // A point at the centre of the view lands in the middle of the window.
        ImVec2 at((clip.x / clip.w * 0.5f + 0.5f) * vp.window.x, (0.5f - clip.y / clip.w * 0.5f) * vp.window.y);
        float dist = glm::length(p - cam->global_position());
        float world_h = l->font_size * l->pixel_size;
        // The view is 2 * dist * tan(fov / 2) high at the label's distance. With a 90 degree field
        // of view at distance 5 that is 10 units, so text 0.5 units high takes 50 pixels of a 1000
        // pixel window.
        float window_px =
            world_h / std::max(0.01f, 2.0f * dist * std::tan(glm::radians(cam->fov_deg) * 0.5f)) * vp.window.y;
        // Back to design pixels, because draw_text_box multiplies by the scale again. The clamp
        // keeps far labels from vanishing and near ones from filling the screen.
        int size = int(std::clamp(window_px / vp.scale, 6.0f, 96.0f));
        TextStyle st;
        st.font_size = size;
        // The size changes with each camera move, so the glyphs are scaled from a baked size
        // chosen for 3D labels rather than requested at every size on the way.
        st.baked_size = UiFonts::label_3d_size(size);
        st.bold = true;
        st.color = col32(l->color, Color(1.0f));
        st.outline = col32(l->outline_color, Color(1.0f));
        st.outline_size = std::max(2.0f, size / 4.0f);
        st.alpha = l->color.a;
        // The box only centres the text on the point. Wrapping is off, so longer text runs past
        // both sides evenly.
        float half_w = 300.0f * vp.scale, half_h = 100.0f * vp.scale;
        draw_text_box(dl, l->text, ImVec2(at.x - half_w, at.y - half_h), ImVec2(2 * half_w, 2 * half_h), HAlign::Center,
                      VAlign::Center, false, st, vp.scale);
    }

    void labels_3d(Node* n, Camera3D* cam, const glm::mat4& view_proj) {
        // The walk stops at a control, so a Label3D below one is not drawn.
        if (!n->visible || !n->ui_below() || n->draw_kind() == Node::DrawKind::Control) return;
        if (n->draw_kind() == Node::DrawKind::Label3D) {
            auto* l = static_cast<Label3D*>(n);
            if (!l->text.empty()) label_3d(l, cam, view_proj);
        }
        for (int i = 0; i < n->child_count(); i++) labels_3d(n->child(i), cam, view_proj);
    }

    // Top-level controls (their parent is not a control) in tree order, under hidden-ness of
    // the plain nodes above them.
    void top_levels(Node* n, ImVec4 clip) {
        for (int i = 0; i < n->child_count(); i++) {
            Node* k = n->child(i);
            if (!k->visible) continue;
            // control() paints the whole subtree itself, so the walk does not go on below it;
            // doing so would paint nested controls twice.
            if (auto c = as_control(k)) control(c, Color(1.0f), clip);
            else if (k->ui_below()) top_levels(k, clip);
        }
    }
};

// Depth-first search for the first camera marked current in tree order. Cameras under hidden nodes
// do not count, and with no camera found draw() paints no 3D labels.
static Camera3D* current_camera(Node* n) {
    if (!n->visible || !n->ui_below()) return nullptr;
    if (n->draw_kind() == Node::DrawKind::Camera && static_cast<Camera3D*>(n)->current)
        return static_cast<Camera3D*>(n);
    for (int i = 0; i < n->child_count(); i++)
        if (Camera3D* c = current_camera(n->child(i))) return c;
    return nullptr;
}

void UiDrawer::draw(Node* root) {
    // Cleared before the null check, so a missing root leaves no targets from the previous frame.
    targets_.clear();
    if (!root) return;
    // Must come before painting, which reads the global_pos and global_size of the controls.
    layout_scene_ui(root, vp_.size);
    // ImGui's background list is drawn behind its windows, so any ImGui window covers this UI.
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    UiPainter painter{*this, dl, vp_};
    if (Camera3D* cam = current_camera(root))
        painter.labels_3d(root, cam, cam->projection_matrix(vp_.window.x / vp_.window.y) * cam->view_matrix());
    dl->PushClipRect(ImVec2(0.0f, 0.0f), ImVec2(vp_.window.x, vp_.window.y), false);
    painter.top_levels(root, ImVec4(0, 0, vp_.size.x, vp_.size.y));
    // The focus ring of the pad and the keyboard, over the control that holds it.
    UiFocus& focus = UiFocus::get();
    // The ring is drawn only when the focus belongs to the tree being painted.
    if (focus.root && focus.root() == root)
        if (Control* f = focus.focused(); f && f->global_size.x > 0.0f) {
            const float pad = 3.0f * vp_.scale;
            ImVec2 mn = painter.win_min(f), mx = painter.win_max(f);
            auto b = dynamic_cast<Button*>(f);
            // The radius grows by the same pad as the rect, which keeps the gap even around the
            // corners: a radius of 8 at scale 1 becomes 11.
            const float r = (b ? b->corner_radius : 8.0f) * vp_.scale + pad;
            dl->AddRect(ImVec2(mn.x - pad, mn.y - pad), ImVec2(mx.x + pad, mx.y + pad), col32(FOCUS_RING, Color(1.0f)),
                        r, 0, 3.0f * vp_.scale);
        }
    dl->PopClipRect();
    static int frames = 0;
    // The sweep visits the whole cache, so it runs once in 600 frames, about ten seconds at 60
    // frames a second. Until then a freed image's GL texture stays allocated.
    if (++frames % 600 == 0) forget_freed_textures();
}
