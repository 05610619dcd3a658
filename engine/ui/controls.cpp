// Control logic without drawing: sizes, layout of containers, buttons, sliders, tweens.
#include "engine/base/timers.h"
#include "engine/ui/controls.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/common.hpp>

// Sizes flow up and rectangles flow down: layout_size asks content_min_size, which in containers
// asks the shown children in turn, and place then writes global_pos and global_size before
// layout_children gives each child its share. layout_scene_ui does this for the whole tree, but
// first compares a byte key of the layout's inputs and results with the last run and skips the
// work when both match. Text measuring feeds the sizes, so a change to it must move g_measures or
// old rectangles stay. Tweens only change fields such as position, which the next layout picks up.
static TextMeasurer g_measurer;
static uint64_t g_measures = 0;  // moves whenever text may measure differently

// An empty measurer brings back the built-in estimate. The count moves so that layout_scene_ui
// lays out again even when no control changed.
void set_text_measurer(TextMeasurer m) {
    g_measurer = std::move(m);
    g_measures++;
}

void text_measures_changed() { g_measures++; }

static int utf8_length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) n++;
    return n;
}

// Without a measurer, "hello" at size 20 is 5 * 20 * 0.55 = 55 wide and 26 high; wrapped at 40 it
// becomes 40 wide and two lines, 52 high. Empty text still counts as one line, and so does the
// piece after a final newline.
glm::vec2 measure_text(const std::string& text, int font_size, float wrap_width) {
    if (g_measurer) return g_measurer(text, font_size, wrap_width);
    // Estimate: an average glyph is about 0.55 em wide.
    float line_h = std::round(font_size * 1.3f);
    float widest = 0.0f, lines = 0.0f;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view line =
            std::string_view(text).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        float w = utf8_length(line) * font_size * 0.55f;
        if (wrap_width > 0.0f && w > wrap_width) {
            lines += std::ceil(w / wrap_width);
            w = wrap_width;
        } else {
            lines += 1.0f;
        }
        widest = std::max(widest, w);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return glm::vec2(std::ceil(widest), lines * line_h);
}

static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Called for every material and label a world builds, so it parses by hand.
Color color_hex(const std::string& hex) {
    size_t start = (!hex.empty() && hex[0] == '#') ? 1 : 0;
    size_t n = hex.size() - start;
    if (n != 6 && n != 8) return Color(1.0f);
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < n / 2; i++) {
        int hi = hex_digit(hex[start + i * 2]), lo = hex_digit(hex[start + i * 2 + 1]);
        if (hi < 0 || lo < 0) return Color(1.0f);
        // "#ff8000" gives 1, 128 / 255 and 0; alpha stays 1 unless a fourth pair is present.
        v[i] = float(hi * 16 + lo) / 255.0f;
    }
    return Color(v[0], v[1], v[2], v[3]);
}

std::string color_to_hex(const Color& c) {
    char buf[8];
    // Clamping keeps each channel to two digits, so the text and its terminator exactly fill the 8
    // bytes; 0.5 becomes 80. Alpha is dropped.
    auto b = [](float f) { return int(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
    return buf;
}

// Takes the largest of the three on each axis, so size cannot shrink a control below its content.
// For containers this measures the shown children anew on each call.
glm::vec2 Control::layout_size() const { return glm::max(glm::max(size, min_size), content_min_size()); }

float Control::global_alpha() const {
    float a = 1.0f;
    for (const Node* n = this; n; n = n->parent())
        if (auto c = as_control(n)) a *= c->modulate.a;
    return a;
}

glm::vec2 Label::content_min_size() const {
    if (autowrap) {
        // A wrapping label takes the width it is given; its height follows the text.
        float w = std::max(size.x, min_size.x);
        // With no width of its own it uses the one from the last layout. Before that a single line
        // is assumed, and the next layout_scene_ui notices the changed width and corrects the
        // height.
        if (w <= 0.0f) w = global_size.x;
        return glm::vec2(0.0f, w > 0.0f ? measure_text(text, font_size, w).y : float(font_size) * 1.3f);
    }
    return measure_text(text, font_size);
}

glm::vec2 Button::content_min_size() const {
    glm::vec2 t = measure_text(text, font_size);
    return t + glm::vec2(24.0f, 14.0f);
}

bool Button::press() {
    if (disabled || !is_visible_in_tree()) return false;
    if (on_pressed) on_pressed();
    return true;
}

double ProgressBar::ratio() const {
    double span = max_value - min_value;
    if (span <= 0.0) return 0.0;
    return std::clamp((value - min_value) / span, 0.0, 1.0);
}

// Steps count from min_value, not from zero. The second clamp is needed because rounding can pass
// the end: with a range of 0 to 10 and step 4, 10 rounds to 12 and comes back to 10.
double HSlider::clamp_step(double v) const {
    v = std::clamp(v, min_value, max_value);
    if (step > 0.0) v = min_value + std::round((v - min_value) / step) * step;
    return std::clamp(v, min_value, max_value);
}

// Calls on_changed only when the stepped value differs, and after storing it, so a handler that
// sets the same value again does not loop.
void HSlider::set_value(double v) {
    v = clamp_step(v);
    if (v == value_) return;
    value_ = v;
    if (on_changed) on_changed(value_);
}

void HSlider::set_value_no_signal(double v) { value_ = clamp_step(v); }

// The shown control children of a node. Sizes are asked for every frame, nested as deep as the
// tree: each nesting depth keeps its own buffer, so asking allocates nothing once they have grown.
class VisibleKids {
public:
    // Takes the next depth until destroyed, so these objects must end in the reverse order of
    // their creation, as scoped locals do.
    explicit VisibleKids(const Node* n) : depth_(depth()++) {
        auto& pool = buffers();
        if (pool.size() <= depth_) pool.resize(depth_ + 1);
        std::vector<Control*>& v = pool[depth_];
        v.clear();
        for (int i = 0; i < n->child_count(); i++)
            if (auto c = as_control(n->child(i)); c && c->visible) v.push_back(c);
    }
    ~VisibleKids() { depth()--; }
    VisibleKids(const VisibleKids&) = delete;
    VisibleKids& operator=(const VisibleKids&) = delete;
    // Read through the pool each time: a deeper level may grow it and move the inner vectors.
    Control* const* begin() const { return buffers()[depth_].data(); }
    // A range loop holds these pointers while deeper levels grow the pool; moving an inner vector
    // keeps its storage in place, so they stay valid.
    Control* const* end() const { return begin() + size(); }
    size_t size() const { return buffers()[depth_].size(); }
    bool empty() const { return size() == 0; }
    Control* operator[](size_t i) const { return buffers()[depth_][i]; }

private:
    size_t depth_;
    static size_t& depth() {
        static thread_local size_t d = 0;
        return d;
    }
    static std::vector<std::vector<Control*>>& buffers() {
        static thread_local std::vector<std::vector<Control*>> pool;
        return pool;
    }
};

// Copying is deleted, so the returned object is built directly in the caller's variable and its
// depth is counted once.
static VisibleKids visible_controls(const Node* n) { return VisibleKids(n); }

glm::vec2 Panel::content_min_size() const {
    glm::vec2 m(0.0f);
    for (Control* c : visible_controls(this)) m = glm::max(m, c->position + c->layout_size());
    return m + glm::vec2(margin * 2.0f);
}

glm::vec2 BoxContainer::content_min_size() const {
    glm::vec2 m(0.0f);
    auto kids = visible_controls(this);
    for (Control* c : kids) {
        glm::vec2 s = c->layout_size();
        if (vertical) {
            m.y += s.y;
            m.x = std::max(m.x, s.x);
        } else {
            m.x += s.x;
            m.y = std::max(m.y, s.y);
        }
    }
    // The empty case is kept apart because size() - 1 would wrap around.
    float gaps = kids.empty() ? 0.0f : separation * float(kids.size() - 1);
    if (vertical) m.y += gaps;
    else m.x += gaps;
    return m;
}

// Each column is as wide as its widest child and each row as high as its highest. Five children in
// two columns give (5 + 2 - 1) / 2 = 3 rows; columns below 1 count as 1, which keeps the divisions
// valid.
static void grid_metrics(const GridContainer* g, std::vector<float>& cols, std::vector<float>& rows) {
    const VisibleKids kids(g);
    int n = std::max(1, g->columns);
    cols.assign(size_t(n), 0.0f);
    rows.assign((kids.size() + size_t(n) - 1) / size_t(n), 0.0f);
    for (size_t i = 0; i < kids.size(); i++) {
        glm::vec2 s = kids[i]->layout_size();
        cols[i % size_t(n)] = std::max(cols[i % size_t(n)], s.x);
        rows[i / size_t(n)] = std::max(rows[i / size_t(n)], s.y);
    }
}

static glm::vec2 grid_full_size(const GridContainer* g) {
    // The outermost grid reuses its buffers; a grid sized inside another's sizing takes its own.
    static thread_local std::vector<float> kept_cols, kept_rows;
    static thread_local int nesting = 0;
    std::vector<float> own_cols, own_rows;
    std::vector<float>& cols = nesting == 0 ? kept_cols : own_cols;
    std::vector<float>& rows = nesting == 0 ? kept_rows : own_rows;
    // Raised while children are measured, since a grid among them would otherwise overwrite the
    // buffers being filled here.
    nesting++;
    grid_metrics(g, cols, rows);
    nesting--;
    glm::vec2 m(0.0f);
    for (float c : cols) m.x += c;
    for (float r : rows) m.y += r;
    if (cols.size() > 1) m.x += g->h_separation * float(cols.size() - 1);
    if (rows.size() > 1) m.y += g->v_separation * float(rows.size() - 1);
    return m;
}

glm::vec2 GridContainer::content_min_size() const {
    glm::vec2 m = grid_full_size(this);
    if (view_height > 0.0f) m.y = view_height;
    return m;
}

// Points into the control itself, so it is valid only while the control lives. A value written
// through it is clamped when the control is next laid out; null means that it does not scroll.
float* scroll_offset_of(Control* c) {
    if (auto s = dynamic_cast<ScrollContainer*>(c)) return &s->scroll_y;
    if (auto g = dynamic_cast<GridContainer*>(c); g && g->view_height > 0.0f) return &g->scroll_y;
    return nullptr;
}

static void place(Control* c, glm::vec2 origin, glm::vec2 sz);

// Where a freely placed control stands inside a parent of size parent_size.
static glm::vec2 free_offset(const Control* k, glm::vec2 parent_size, bool design_frame = false) {
    if (k->fill_parent) return k->position;
    // Only the position scales with the parent here; anchors and centring are ignored. In a parent
    // 1920 wide, an x of 100 becomes 150.
    if (design_frame) return k->position * parent_size / glm::vec2(1280.0f, 720.0f);
    glm::vec2 p = k->position + k->anchor * parent_size;
    if (!k->anchor_right && !k->centred_x && !k->centred_y) return p;
    glm::vec2 own = k->layout_size();
    // position.x is an inset from the right edge: parent 1280, width 200 and position 20 give
    // 1060.
    if (k->anchor_right) p.x = parent_size.x - own.x - k->position.x;
    else if (k->centred_x) p.x = std::floor((parent_size.x - own.x) * 0.5f) + k->position.x;
    if (k->centred_y) p.y = std::floor((parent_size.y - own.y) * 0.5f) + k->position.y;
    return p;
}

static void layout_children(Control* c) {
    auto kids = visible_controls(c);
    const glm::vec2 o = c->global_pos, s = c->global_size;
    if (auto panel = dynamic_cast<Panel*>(c)) {
        // Anchors and centring are not read inside a panel. Boxes, scrollers and filling children
        // take the whole inner area, and the others keep their own size.
        glm::vec2 inner_o = o + glm::vec2(panel->margin),
                  inner_s = glm::max(s - glm::vec2(panel->margin * 2.0f), glm::vec2(0.0f));
        for (Control* k : kids)
            place(k, inner_o + k->position,
                  k->fill_parent || dynamic_cast<BoxContainer*>(k) || dynamic_cast<ScrollContainer*>(k)
                      ? inner_s
                      : k->layout_size());
    } else if (auto box = dynamic_cast<BoxContainer*>(c)) {
        float used = 0.0f;
        int expanders = 0;
        for (Control* k : kids) {
            glm::vec2 ks = k->layout_size();
            used += box->vertical ? ks.y : ks.x;
            if (k->expand) expanders++;
        }
        if (!kids.empty()) used += box->separation * float(kids.size() - 1);
        // With 300 pixels, children of 50 and 70 and a gap of 10, spare is 170 and goes in equal
        // parts to the expanding ones. When the children need more than there is, spare is 0 and
        // they run past the edge.
        float spare = std::max(0.0f, (box->vertical ? s.y : s.x) - used);
        float cursor = 0.0f;
        for (Control* k : kids) {
            glm::vec2 ks = k->layout_size();
            float extra = (k->expand && expanders) ? spare / float(expanders) : 0.0f;
            if (box->vertical) {
                place(k, o + glm::vec2(0.0f, cursor), glm::vec2(s.x, ks.y + extra));
                cursor += ks.y + extra + box->separation;
            } else {
                place(k, o + glm::vec2(cursor, 0.0f), glm::vec2(ks.x + extra, s.y));
                cursor += ks.x + extra + box->separation;
            }
        }
    } else if (auto grid = dynamic_cast<GridContainer*>(c)) {
        std::vector<float> cols, rows;
        grid_metrics(grid, cols, rows);
        int n = std::max(1, grid->columns);
        float y = 0.0f;
        if (grid->view_height > 0.0f) {
            // Given more height than its view, it shows as many whole rows as fit: no row is cut
            // at the bottom edge while nothing scrolls.
            if (!rows.empty() && s.y > grid->view_height) {
                // The first row's height stands for all: with rows of 40, gaps of 10 and 175
                // pixels given, (175 + 10) / 50 gives 3 whole rows and a height of 140.
                float pitch = rows[0] + grid->v_separation;
                float whole = std::max(1.0f, std::floor((s.y + grid->v_separation) / pitch));
                grid->global_size.y = std::max(grid->view_height, whole * pitch - grid->v_separation);
            }
            float max_scroll = std::max(0.0f, grid_full_size(grid).y - grid->global_size.y);
            grid->scroll_y = std::clamp(grid->scroll_y, 0.0f, max_scroll);
            y = -grid->scroll_y;
        } else {
            grid->scroll_y = 0.0f;
        }
        for (size_t r = 0; r < rows.size(); r++) {
            float x = 0.0f;
            for (size_t col = 0; col < size_t(n); col++) {
                size_t i = r * size_t(n) + col;
                if (i >= kids.size()) break;
                place(kids[i], o + glm::vec2(x, y), glm::vec2(cols[col], rows[r]));
                x += cols[col] + grid->h_separation;
            }
            y += rows[r] + grid->v_separation;
        }
    } else if (auto scroll = dynamic_cast<ScrollContainer*>(c)) {
        for (Control* k : kids) {
            glm::vec2 ks = k->layout_size();
            // A child 500 high in a view of 300 scrolls up to 200; a shorter one is stretched to
            // the view and cannot scroll.
            float max_scroll = std::max(0.0f, ks.y - s.y);
            scroll->scroll_y = std::clamp(scroll->scroll_y, 0.0f, max_scroll);
            place(k, o + glm::vec2(0.0f, -scroll->scroll_y), glm::vec2(s.x, std::max(ks.y, s.y)));
        }
    } else {
        for (Control* k : kids) place(k, o + free_offset(k, s, c->design_frame), k->fill_parent ? s : k->layout_size());
    }
}

static void place(Control* c, glm::vec2 origin, glm::vec2 sz) {
    c->global_pos = origin;
    c->global_size = sz;
    layout_children(c);
}

// Goes down through plain nodes until it meets a control, which place then handles with its
// children; the screen acts as the parent rectangle. Hidden nodes are skipped with all below them
// and keep their old rectangles.
static void layout_tree(Node* n, glm::vec2 screen) {
    for (int i = 0; i < n->child_count(); i++) {
        Node* k = n->child(i);
        if (!k->visible) continue;
        if (auto c = as_control(k)) place(c, free_offset(c, screen), c->fill_parent ? screen : c->layout_size());
        else if (k->ui_below()) layout_tree(k, screen);
    }
}

// A root inside another control keeps the rectangle it has, and only its children are laid out
// again. The scene's memo is not updated here; layout_scene_ui notices rectangles that this
// changed.
void layout_ui(Control* root, glm::vec2 screen_size) {
    if (!root) return;
    if (root->parent() && dynamic_cast<Control*>(root->parent())) {
        layout_children(root);
        return;
    }
    place(root, root->position, root->fill_parent ? screen_size : root->layout_size());
}

// root must not be null. Hidden nodes are included, so the sizes of text not yet shown are listed
// too.
void ui_text_sizes(const Node* root, std::vector<std::pair<int, bool>>& sizes) {
    auto add = [&sizes](int size, bool bold) {
        if (std::find(sizes.begin(), sizes.end(), std::make_pair(size, bold)) == sizes.end())
            sizes.push_back({size, bold});
    };
    if (auto l = dynamic_cast<const Label*>(root)) add(l->font_size, l->bold);
    else if (auto b = dynamic_cast<const Button*>(root)) add(b->font_size, false);
    else if (auto p = dynamic_cast<const ProgressBar*>(root))
        add(std::max(10, int(p->layout_size().y * 0.6f)), false);  // as the drawer sizes it
    for (int i = 0; i < root->child_count(); i++) ui_text_sizes(root->child(i), sizes);
}

static glm::vec2 g_screen_size(1280.0f, 720.0f);

namespace {

// What the scene's layout reads, field by field, as bytes, in the order it reads them: every shown
// control (by id: ids are never reused, so the id stands for the node and its type) with the
// fields of its kind that size or place it, its shown children, and an end mark. Beside it, what
// the layout wrote: the rects and the clamped scrolls, so that a rect set by anyone else is noticed.
struct LayoutKey {
    std::vector<unsigned char> reads, writes;
    template <class T>
    static void put(std::vector<unsigned char>& v, const T& x) {
        // Comparing raw bytes is strict: 0.0 and -0.0 differ, which costs at most a needless
        // layout.
        const auto* p = reinterpret_cast<const unsigned char*>(&x);
        v.insert(v.end(), p, p + sizeof x);
    }
    void text(const std::string& s) {
        put(reads, s.size());
        reads.insert(reads.end(), s.begin(), s.end());
    }
    void clear() {
        reads.clear();
        writes.clear();
    }
};

// A field that sizes or places a control must be put here, or a change to it leaves the old layout
// standing. Colours are left out because the layout does not read them.
void key_of_control(const Control* c, LayoutKey& k) {
    auto& r = k.reads;
    LayoutKey::put(r, c->id());
    LayoutKey::put(r, c->position);
    LayoutKey::put(r, c->size);
    LayoutKey::put(r, c->min_size);
    LayoutKey::put(r, c->anchor);
    const unsigned char flags = (c->fill_parent ? 1 : 0) | (c->expand ? 2 : 0) | (c->anchor_right ? 4 : 0) |
        (c->centred_x ? 8 : 0) | (c->centred_y ? 16 : 0) | (c->design_frame ? 32 : 0);
    LayoutKey::put(r, flags);
    LayoutKey::put(k.writes, c->global_pos);
    LayoutKey::put(k.writes, c->global_size);
    if (auto l = dynamic_cast<const Label*>(c)) {
        k.text(l->text);
        LayoutKey::put(r, l->font_size);
        LayoutKey::put(r, l->autowrap);
        // a wrapping label without a width of its own wraps at the width the last layout gave it
        if (l->autowrap) LayoutKey::put(r, l->global_size.x);
    } else if (auto b = dynamic_cast<const Button*>(c)) {
        k.text(b->text);
        LayoutKey::put(r, b->font_size);
    } else if (auto p = dynamic_cast<const Panel*>(c)) {
        LayoutKey::put(r, p->margin);
    } else if (auto box = dynamic_cast<const BoxContainer*>(c)) {
        LayoutKey::put(r, box->vertical);
        LayoutKey::put(r, box->separation);
    } else if (auto g = dynamic_cast<const GridContainer*>(c)) {
        LayoutKey::put(r, g->columns);
        LayoutKey::put(r, g->h_separation);
        LayoutKey::put(r, g->v_separation);
        LayoutKey::put(r, g->view_height);
        LayoutKey::put(r, g->scroll_y);
        LayoutKey::put(k.writes, g->scroll_y);
    } else if (auto s = dynamic_cast<const ScrollContainer*>(c)) {
        LayoutKey::put(r, s->scroll_y);
        LayoutKey::put(k.writes, s->scroll_y);
    }
    for (int i = 0; i < c->child_count(); i++)
        if (auto kid = as_control(c->child(i)); kid && kid->visible) key_of_control(kid, k);
    // Closes the list of children: by ids alone, 5, 6, 0, 0 is node 6 inside 5, while 5, 0, 6, 0
    // is two siblings.
    LayoutKey::put(r, uint64_t(0));
}

// The plain nodes above the top-level controls, as layout_tree walks them.
void key_of_tree(const Node* n, LayoutKey& k) {
    for (int i = 0; i < n->child_count(); i++) {
        const Node* kid = n->child(i);
        if (!kid->visible) continue;
        if (auto c = as_control(kid)) {
            key_of_control(c, k);
        } else if (kid->ui_below()) {
            LayoutKey::put(k.reads, kid->id());
            key_of_tree(kid, k);
            LayoutKey::put(k.reads, uint64_t(0));
        }
    }
}

struct LayoutMemo {
    const Node* root = nullptr;
    glm::vec2 screen{0.0f};
    uint64_t measures = 0;
    LayoutKey last, now;  // what the last layout read and wrote; the same asked of the tree now
    bool valid = false;
    uint64_t runs = 0;
};

LayoutMemo& layout_memo() {
    static LayoutMemo memo;
    return memo;
}

}  // namespace

void layout_scene_ui(Node* root, glm::vec2 screen_size) {
    g_screen_size = screen_size;
    if (!root) return;
    LayoutMemo& m = layout_memo();
    m.now.clear();
    key_of_tree(root, m.now);
    // The same reads give the same layout; with its rects still in place there is nothing to do.
    if (m.valid && m.root == root && m.screen == screen_size && m.measures == g_measures &&
        m.now.reads == m.last.reads && m.now.writes == m.last.writes)
        return;
    layout_tree(root, screen_size);
    m.runs++;
    // Kept from before the run, so a scroll it clamped or a wrapping label's width it changed
    // differs next time and leads to another pass, which lets wrapped heights settle.
    std::swap(m.last.reads, m.now.reads);  // what it read, before it wrote
    m.now.clear();
    key_of_tree(root, m.now);
    std::swap(m.last.writes, m.now.writes);  // what it wrote
    m.root = root;
    m.screen = screen_size;
    m.measures = g_measures;
    m.valid = true;
}

// The next layout_scene_ui with a root then runs even if nothing changed; the run count is kept.
void forget_ui_layout() { layout_memo().valid = false; }

uint64_t ui_layout_runs() { return layout_memo().runs; }

glm::vec2 ui_screen_size() { return g_screen_size; }

// The start is read once, here, so other changes to position during the tween are overwritten by
// its next step. A null control returns without calling done.
void tween_position(Control* c, glm::vec2 to, double seconds, std::function<void()> done) {
    if (!c) return;
    glm::vec2 from = c->position;
    Tweens::get().start(
        c, 0, seconds,
        [from, to](Node* n, double t) { static_cast<Control*>(n)->position = from + (to - from) * float(t); },
        std::move(done));
}

// Also lowers or raises what global_alpha gives for the controls below, since it multiplies
// modulate along the parents.
void tween_alpha(Control* c, float to, double seconds, std::function<void()> done) {
    if (!c) return;
    float from = c->modulate.a;
    Tweens::get().start(
        c, 1, seconds,
        [from, to](Node* n, double t) { static_cast<Control*>(n)->modulate.a = from + (to - from) * float(t); },
        std::move(done));
}

// Changes the rectangle's own colour only, so global_alpha stays the same for it and its children.
void tween_color_alpha(ColorRect* c, float to, double seconds, std::function<void()> done) {
    if (!c) return;
    float from = c->color.a;
    Tweens::get().start(
        c, 2, seconds,
        [from, to](Node* n, double t) { static_cast<ColorRect*>(n)->color.a = from + (to - from) * float(t); },
        std::move(done));
}
