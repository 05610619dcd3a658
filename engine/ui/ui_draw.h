// Draws the Control tree (and the Label3D texts) through Dear ImGui, and routes the pointer to it.
#pragma once
#include <glm/vec2.hpp>
#include <cstdint>
#include <functional>
#include <vector>

class Node;
class Control;
struct InputEvent;

// The design space over a whole window of any shape. It is 720 design pixels high and at least
// 960 wide (so text keeps a readable size in a small 4:3 window): a 16:9 window shows exactly
// 1280 x 720, a wider one more width, a narrower or taller one more height. The UI anchors to its
// edges; nothing is letterboxed.
struct UiViewport {
    static constexpr float MIN_WIDTH = 960.0f;
    float scale = 1.0f;  // window pixels per design pixel
    glm::vec2 size{1280.0f, 720.0f};  // the whole window in design pixels
    glm::vec2 window{1280.0f, 720.0f};
    static UiViewport fit(int width, int height);
    glm::vec2 to_design(glm::vec2 window_px) const { return window_px / scale; }
    glm::vec2 to_window(glm::vec2 design) const { return design * scale; }
};

// The player's size for the whole interface, for this run only (never saved): every fit() scales
// by it, so above 1 everything grows as it would in a smaller window (never narrower than
// MIN_WIDTH design pixels, so a narrow window grows less or not at all), below 1 it shrinks.
constexpr float UI_SCALE_MIN = 0.8f, UI_SCALE_MAX = 1.25f;
void set_ui_scale(float s);  // clamped to [UI_SCALE_MIN, UI_SCALE_MAX]
float ui_scale();

class UiDrawer {
public:
    static UiDrawer& get();

    // Installs the text measurer that uses the real fonts at this viewport's scale.
    void begin_frame(const UiViewport& vp);
    // Back to the headless estimate (the window closed).
    void drop_text_measurer();
    // Lays out and draws everything under root into ImGui's background draw list. Call between
    // ImGui::NewFrame and ImGui::Render.
    void draw(Node* root);

    // Pointer events in design pixels (mouse buttons and motion, wheel, touch), against the
    // rects of the last drawn frame. True when the UI took the event, so the game must not.
    bool pointer_event(const InputEvent& ev);
    // A control that swallows the pointer lies under this design point.
    bool wants_pointer(glm::vec2 design_pos) const;
    // The viewport of the last drawn frame (window pixels per design pixel and the offset).
    const UiViewport& viewport() const { return vp_; }

    // What the pointer did to the UI, for the input recorder: "click", "hover", "slide".
    std::function<void(Control* c, const char* what, double value)> on_ui_input;

private:
    struct Target {
        uint64_t id;
        glm::vec2 min, max;
        bool swallows;
    };
    UiViewport vp_;
    float measured_scale_ = 0.0f;  // the scale the installed text measurer uses (0: none)
    std::vector<Target> targets_;  // in drawing order: the last one under the pointer is on top
    uint64_t hovered_id_ = 0;
    uint64_t pressed_id_ = 0;  // a button held down, pressed on release over it
    uint64_t dragging_id_ = 0;  // a slider being dragged
    int pointer_touch_ = -1;  // the finger that holds pressed_id_ or dragging_id_ (-1 the mouse)

    Control* target_at(glm::vec2 p, bool* swallows = nullptr) const;
    void set_hovered(Control* c);
    void drag_slider(Control* c, float x);
    friend struct UiPainter;
};

// The pointer is over a control that swallows it (a button, slider, or a panel with
// mouse_pass off): the game's own pointer handling should leave it alone.
bool ui_wants_pointer();
