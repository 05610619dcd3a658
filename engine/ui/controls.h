// The Control tree: labels, buttons, bars, sliders, panels, containers, rects and drawing surfaces.
// Positions and sizes are design pixels (1280 x 720); the drawer scales them to the window.
#pragma once
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <functional>
#include <memory>
#include <string>

using Color = glm::vec4;
Color color_hex(const std::string& hex);  // "#rrggbb" or "#rrggbbaa"; bad text gives white
std::string color_to_hex(const Color& c);  // "#rrggbb"

class Control : public Node {
public:
    explicit Control(std::string name = "") : Node(std::move(name)) { ui_below_ = 1; }
    const char* type_name() const override { return "Control"; }
    DrawKind draw_kind() const override { return DrawKind::Control; }

    glm::vec2 position{0.0f};  // relative to the parent control (set by containers for their children)
    glm::vec2 size{0.0f};  // 0 = the minimum size
    glm::vec2 min_size{0.0f};
    bool fill_parent = false;  // covers the parent's whole rect (full-screen layers and overlays)
    bool expand = false;  // in a box container, shares the spare room along the box's axis
    bool anchor_right = false;  // outside containers: position.x is the gap to the parent's right edge
    // Outside containers: the point of the parent, as fractions of its size, that position counts
    // from ((1, 1): position is the top-left corner's offset from the bottom-right corner).
    glm::vec2 anchor{0.0f};
    bool centred_x = false;  // outside containers: position.x is an offset from the centred place
    bool centred_y = false;  //   and position.y the same upright
    // Its free children stand at 1280 x 720 design coordinates spread over its real size, so a
    // point given for the design screen keeps its place on a screen of another shape.
    bool design_frame = false;
    Color modulate{1.0f};  // tint and alpha, inherited by children
    bool mouse_pass = true;  // false: swallows the pointer over its rect (panels)

    // The size the layout gives it: max(size, min_size, content minimum).
    virtual glm::vec2 content_min_size() const { return glm::vec2(0.0f); }
    glm::vec2 layout_size() const;
    // Absolute design-pixel rect after layout (valid after layout_ui ran this frame).
    glm::vec2 global_pos{0.0f};
    glm::vec2 global_size{0.0f};
    float global_alpha() const;  // product of modulate.a up the tree
    bool hovered = false;

    // A menu or panel the pad and the keyboard can walk: the topmost one shown holds the focus
    // ring (ui_focus.h). B (and Esc, unless escape_backs is off) calls on_back.
    bool focus_scope = false;
    std::function<void()> on_back;
    bool escape_backs = true;  // off where the game keeps Esc for itself (the panels of play)
    bool arrows_navigate = false;  // the arrow keys move the ring (menus, where they walk nobody)
};

// The node as a control, or null: the UI's walks ask this of every node of the scene each frame,
// most of them 3D, where a cast would search the whole class tree.
inline Control* as_control(Node* n) {
    return n && n->draw_kind() == Node::DrawKind::Control ? static_cast<Control*>(n) : nullptr;
}
inline const Control* as_control(const Node* n) {
    return n && n->draw_kind() == Node::DrawKind::Control ? static_cast<const Control*>(n) : nullptr;
}

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

class Label : public Control {
public:
    explicit Label(std::string name = "", std::string text = "") : Control(std::move(name)), text(std::move(text)) {}
    const char* type_name() const override { return "Label"; }
    std::string text;
    int font_size = 18;
    Color color{1.0f};
    Color outline_color{0, 0, 0, 1};
    int outline_size = 0;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool autowrap = false;  // wraps at the label's width
    bool bold = false;
    glm::vec2 content_min_size() const override;
};

class Button : public Control {
public:
    explicit Button(std::string name = "", std::string text = "") : Control(std::move(name)), text(std::move(text)) {}
    const char* type_name() const override { return "Button"; }
    std::string text;
    int font_size = 18;
    bool disabled = false;
    Color tint{0.16f, 0.2f, 0.26f, 0.92f};  // background
    Color text_color{1.0f};
    float corner_radius = 8.0f;
    std::function<void()> on_pressed;
    std::function<void()> on_hover;  // the pointer entered
    // Runs on_pressed unless disabled or hidden; false when refused.
    bool press();
    glm::vec2 content_min_size() const override;
};

class ProgressBar : public Control {
public:
    using Control::Control;
    const char* type_name() const override { return "ProgressBar"; }
    double min_value = 0.0, max_value = 100.0, value = 0.0;
    Color fill{0.2f, 0.8f, 0.4f, 1.0f};
    Color background{0.05f, 0.07f, 0.1f, 0.75f};
    bool show_percentage = false;
    std::string caption;  // drawn inside the bar
    double ratio() const;
};

class HSlider : public Control {
public:
    using Control::Control;
    const char* type_name() const override { return "HSlider"; }
    double min_value = 0.0, max_value = 100.0, step = 1.0;
    double value() const { return value_; }
    void set_value(double v);  // fires on_changed when it changes
    void set_value_no_signal(double v);  // does not
    std::function<void(double)> on_changed;

private:
    double value_ = 0.0;
    double clamp_step(double v) const;
};

class Panel : public Control {
public:
    using Control::Control;
    const char* type_name() const override { return "Panel"; }
    Color bg_color{0.06f, 0.09f, 0.13f, 0.9f};
    Color border_color{1, 1, 1, 0.12f};
    float border_width = 1.0f;
    float corner_radius = 12.0f;
    float margin = 12.0f;  // the first child fills the panel inside this margin
    glm::vec2 content_min_size() const override;
};

class BoxContainer : public Control {
public:
    explicit BoxContainer(std::string name = "", bool vertical = true) : Control(std::move(name)), vertical(vertical) {}
    const char* type_name() const override { return vertical ? "VBoxContainer" : "HBoxContainer"; }
    bool vertical;
    float separation = 6.0f;
    HAlign align = HAlign::Left;  // cross-axis placement of children narrower than the box (vertical)
    glm::vec2 content_min_size() const override;
};
class VBox : public BoxContainer {
public:
    explicit VBox(std::string n = "") : BoxContainer(std::move(n), true) {}
};
class HBox : public BoxContainer {
public:
    explicit HBox(std::string n = "") : BoxContainer(std::move(n), false) {}
};

class GridContainer : public Control {
public:
    using Control::Control;
    const char* type_name() const override { return "GridContainer"; }
    int columns = 4;
    float h_separation = 6.0f, v_separation = 6.0f;
    // With a view height, the grid shows that much and scrolls the rest (the bag past its rows).
    float view_height = 0.0f;
    float scroll_y = 0.0f;  // clamped by the layout
    glm::vec2 content_min_size() const override;
};

// A control that clips its children and scrolls them with the wheel: a ScrollContainer, or a grid
// with a view height. Null when c is neither.
float* scroll_offset_of(Control* c);

class ScrollContainer : public Control {
public:
    using Control::Control;
    const char* type_name() const override { return "ScrollContainer"; }
    float scroll_y = 0.0f;  // the drawer clamps it to the content
    // Its one child is laid out at its minimum height and scrolled inside the container's rect.
};

class ColorRect : public Control {
public:
    using Control::Control;
    const char* type_name() const override { return "ColorRect"; }
    Color color{0, 0, 0, 1};
};

class TextureRect : public Control {
public:
    using Control::Control;
    const char* type_name() const override { return "TextureRect"; }
    std::shared_ptr<Texture> texture;
    bool keep_aspect_covered = true;  // fills its rect, cropping
};

// What a drawing surface draws with. Coordinates are design pixels relative to the surface.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void draw_rect(glm::vec2 pos, glm::vec2 size, Color col, bool filled = true, float width = 1.0f) = 0;
    virtual void draw_circle(glm::vec2 center, float radius, Color col) = 0;
    virtual void draw_arc(glm::vec2 center, float radius, float start_angle, float end_angle, int segments, Color col,
                          float width = 1.0f) = 0;
    virtual void draw_line(glm::vec2 a, glm::vec2 b, Color col, float width = 1.0f) = 0;
    virtual void draw_text(glm::vec2 pos, const std::string& text, int font_size, Color col) = 0;
    virtual void draw_polygon(const std::vector<glm::vec2>& points, Color col) = 0;
};

class DrawSurface : public Control {
public:
    using Control::Control;
    const char* type_name() const override { return "DrawSurface"; }
    std::function<void(Canvas&)> on_draw;
    void queue_redraw() { redraw_requests++; }
    int redraw_requests = 0;
};

// Lays out the tree under root at the design size (containers place their children).
void layout_ui(Control* root, glm::vec2 screen_size = glm::vec2(1280.0f, 720.0f));

// Tweens on frame time, following the node by id so a freed node just ends its tween.
void tween_position(Control* c, glm::vec2 to, double seconds, std::function<void()> done = {});
void tween_alpha(Control* c, float to, double seconds, std::function<void()> done = {});
void tween_color_alpha(ColorRect* c, float to, double seconds, std::function<void()> done = {});

// Text size in design pixels. The drawer installs a measurer that uses the real fonts; headless a
// simple estimate keeps the layout deterministic.
using TextMeasurer = std::function<glm::vec2(const std::string& text, int font_size, float wrap_width)>;
void set_text_measurer(TextMeasurer m);
glm::vec2 measure_text(const std::string& text, int font_size, float wrap_width = 0.0f);
// Adds the font size (and boldness) of every label, button and bar caption under root, each once.
void ui_text_sizes(const Node* root, std::vector<std::pair<int, bool>>& sizes);
// Lays out every top-level control found under a scene root (a control whose parent is not one).
// Kept until something it reads changes: the shown controls, their order and every field that
// sizes or places them (a kind of control that sizes itself by new fields adds them to the key in
// controls.cpp), the text measurer, the screen, and the rects it wrote.
void layout_scene_ui(Node* root, glm::vec2 screen_size = glm::vec2(1280.0f, 720.0f));
// Text now measures differently (the font atlas was built again): the next layout is redone.
void text_measures_changed();
// The next layout_scene_ui is redone whatever it finds.
void forget_ui_layout();
// How many times layout_scene_ui has laid the tree out rather than kept the last layout.
uint64_t ui_layout_runs();
// The screen size in design pixels that the last layout_scene_ui used (1280 x 720 before any, and
// headless); at least 720 high, wider or taller than 1280 x 720 in a window of another shape.
glm::vec2 ui_screen_size();
