// Control logic: containers, anchors, buttons, sliders, colours, and the design space over a window.
#include "engine/ui/controls.h"
#include "engine/ui/ui_draw.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Builds small control trees, lays them out and checks the rectangles, scroll offsets and viewport
// sizes that come out, together with the press, value and colour rules of single controls. Fields
// such as min_size, separation or scroll_y are set first; layout_ui or layout_scene_ui then writes
// global_pos and global_size, so a later change shows only after another layout call. The
// interface scale and the text measurer outlive a single test, so the tests that set them put them
// back. The last test records the written rectangles and offsets of a whole tree to compare a kept
// layout with a fresh one.
TEST(UiLayout, VBoxStacksAndExpands) {
    Control root("UI");
    root.fill_parent = true;
    VBox* box = root.make_child<VBox>("VBox");
    box->min_size = glm::vec2(200, 300);
    box->separation = 10;
    Button* a = box->make_child<Button>("A", "Satu");
    a->min_size = glm::vec2(0, 40);
    Control* gap = box->make_child<Control>("Gap");
    gap->expand = true;
    Button* b = box->make_child<Button>("B", "Dua");
    b->min_size = glm::vec2(0, 40);
    layout_ui(&root);
    EXPECT_FLOAT_EQ(a->global_pos.y, 0.0f);
    EXPECT_FLOAT_EQ(a->global_size.x, 200.0f);  // children fill the cross axis
    // Heights: 300 less two buttons of 40 and two separations of 10 leaves 200 for the gap, so B
    // starts at 250 + 10 and ends exactly at the bottom of the box.
    EXPECT_FLOAT_EQ(b->global_pos.y + b->global_size.y, 300.0f);  // the expander took the rest
    b->hide();
    layout_ui(&root);
    // A hidden child gives up its height and its separation too: one button and one separation
    // remain, so the gap grows from 200 to 250. Counting B's separation still would give 240.
    EXPECT_FLOAT_EQ(gap->global_size.y, 300.0f - 40.0f - 10.0f);
}

TEST(UiLayout, GridWrapsIntoRows) {
    Control root("UI");
    GridContainer* grid = root.make_child<GridContainer>("Grid");
    grid->columns = 4;
    grid->h_separation = grid->v_separation = 4;
    std::vector<Button*> cells;
    for (int i = 0; i < 6; i++) {
        Button* b = grid->make_child<Button>("B" + std::to_string(i), "");
        b->min_size = glm::vec2(60, 60);
        cells.push_back(b);
    }
    layout_ui(&root);
    // The column pitch is 60 + 4 = 64, so index 3, the last of the first row, starts at 192. Index
    // 4 wraps to x 0, one row pitch down.
    EXPECT_FLOAT_EQ(cells[3]->global_pos.x, 3 * 64.0f);
    EXPECT_FLOAT_EQ(cells[4]->global_pos.x, 0.0f);
    EXPECT_FLOAT_EQ(cells[4]->global_pos.y, 64.0f);
    // Two rows of 60 and the one separation between them: 124. No separation follows the last row,
    // and the half-empty second row counts at full height.
    EXPECT_FLOAT_EQ(grid->layout_size().y, 124.0f);
}

TEST(UiLayout, ScrollClampsToContent) {
    Control root("UI");
    ScrollContainer* scroll = root.make_child<ScrollContainer>("Scroll");
    scroll->min_size = glm::vec2(100, 100);
    VBox* list = scroll->make_child<VBox>("List");
    list->separation = 0;
    for (int i = 0; i < 10; i++) list->make_child<ColorRect>("R" + std::to_string(i))->min_size = glm::vec2(0, 30);
    // Deliberately past the end. The layout writes the clamped offset back into scroll_y itself,
    // so callers may add to it freely and let the next pass bring it into range.
    scroll->scroll_y = 1000;
    layout_ui(&root);
    EXPECT_FLOAT_EQ(scroll->scroll_y, 200.0f);  // 300 of content in a 100 view
    EXPECT_FLOAT_EQ(list->global_pos.y, -200.0f);
}

TEST(UiButton, PressRefusedWhenDisabledOrHidden) {
    Control root("UI");
    Control* panel = root.make_child<Control>("Panel");
    Button* b = panel->make_child<Button>("Btn", "OK");
    int presses = 0;
    b->on_pressed = [&] { presses++; };
    EXPECT_TRUE(b->press());
    b->disabled = true;
    EXPECT_FALSE(b->press());
    b->disabled = false;
    // Only the parent is hidden; the button's own flag stays untouched. press() must therefore
    // take the ancestors into account.
    panel->hide();
    EXPECT_FALSE(b->press());
    // Refused presses must not reach the handler either, so only the first of the three calls is
    // counted.
    EXPECT_EQ(presses, 1);
}

TEST(UiSlider, SignalOnlyWhenAsked) {
    HSlider s("SliderBgm");
    s.min_value = -40;
    s.max_value = 0;
    s.step = 1;
    int calls = 0;
    s.on_changed = [&](double) { calls++; };
    // Sets the value silently, for showing a stored setting without triggering what listens to the
    // slider.
    s.set_value_no_signal(-10);
    EXPECT_EQ(calls, 0);
    EXPECT_DOUBLE_EQ(s.value(), -10);
    // With a step of 1 the value snaps to the nearest step, -12. The next call compares against
    // this snapped value, which is why -12 counts as unchanged.
    s.set_value(-12.4);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(s.value(), -12);
    s.set_value(-12);  // unchanged: no signal
    EXPECT_EQ(calls, 1);
    // Values outside the range are held to its ends: 50 becomes max_value, 0.
    s.set_value(50);
    EXPECT_DOUBLE_EQ(s.value(), 0);
}

TEST(UiColor, HexRoundTripAndBadText) {
    Color c = color_hex("#34d399");
    EXPECT_NEAR(c.r, 0x34 / 255.0f, 1e-6);
    // An opaque colour is written with six digits; the alpha pair is left out.
    EXPECT_EQ(color_to_hex(c), "#34d399");
    // Eight digits carry alpha in the last pair: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(color_hex("#00000080").a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(color_hex("nonsense"), Color(1.0f));
    // The length and the leading # are right here, so only checking the digits themselves can
    // reject it. Both kinds of bad text fall back to the same colour.
    EXPECT_EQ(color_hex("#zzzzzz"), Color(1.0f));
}

TEST(UiLayout, GridWithViewHeightScrollsItsRows) {
    Control root("UI");
    GridContainer* grid = root.make_child<GridContainer>("BagGrid");
    grid->columns = 4;
    grid->h_separation = grid->v_separation = 0;
    grid->view_height = 100;
    for (int i = 0; i < 20; i++) grid->make_child<ColorRect>("C" + std::to_string(i))->min_size = glm::vec2(50, 50);
    // A set view_height alone makes the grid scrollable, before any layout has run.
    EXPECT_NE(scroll_offset_of(grid), nullptr);
    grid->scroll_y = 500;
    layout_ui(&root);
    EXPECT_FLOAT_EQ(grid->global_size.y, 100.0f);  // five rows of 50 in a view of 100
    // 20 cells in 4 columns make 5 rows, 250 high; less the view of 100 that leaves 150 to scroll.
    // The first cell moves up by the same amount.
    EXPECT_FLOAT_EQ(grid->scroll_y, 150.0f);
    EXPECT_FLOAT_EQ(grid->get_node_as<Control>("C0")->global_pos.y, -150.0f);
    grid->view_height = 0;  // a plain grid shows everything and does not scroll
    layout_ui(&root);
    // A null offset is how callers learn that a control does not scroll, so the pointer has to be
    // checked before use.
    EXPECT_EQ(scroll_offset_of(grid), nullptr);
    EXPECT_FLOAT_EQ(grid->global_size.y, 250.0f);
}

TEST(UiLayout, RightAnchoredControlGrowsToTheLeft) {
    Control root("UI");
    root.fill_parent = true;
    HBox* row = root.make_child<HBox>("TopBtns");
    row->anchor_right = true;
    row->position = glm::vec2(14, 14);
    row->separation = 0;
    row->make_child<ColorRect>("A")->min_size = glm::vec2(100, 30);
    layout_scene_ui(&root);
    // With anchor_right, position.x is the inset from the right edge, not a left coordinate: 1280
    // - 14 - 100 puts the left edge at 1166. The second child widens the row to 160, and the left
    // edge moves to 1106.
    EXPECT_FLOAT_EQ(row->global_pos.x, 1280.0f - 14.0f - 100.0f);
    row->make_child<ColorRect>("B")->min_size = glm::vec2(60, 30);
    layout_scene_ui(&root);
    EXPECT_FLOAT_EQ(row->global_pos.x + row->global_size.x, 1280.0f - 14.0f);  // the right edge stays
}

// A scrolling grid given more height than its view shows as many whole rows as fit (and never
// less than its view), scrolling only what is left.
TEST(UiLayout, ExpandedScrollingGridShowsWholeRows) {
    // Twelve cells in two columns make six rows: 6 * 30 + 5 * 4 = 200 of content. n rows take 34n
    // - 4, giving 64, 98 and 132 for two, three and four. In a box of 130, (130 + 4) / 34 is 3.9,
    // so three rows show. The height follows this row pitch even past the content: in a box of 400
    // eleven rows would fit, 11 * 34 - 4 = 370, though only six exist.
    const struct {
        float box_height;
        float shown;
        float max_scroll;
    } cases[] = {
        {60.0f, 64.0f, 200.0f - 64.0f},  // too little room: its own view of two rows
        {130.0f, 98.0f, 200.0f - 98.0f},  // three rows and part of a fourth: three
        {132.0f, 132.0f, 200.0f - 132.0f},  // exactly four
        {400.0f, 370.0f, 0.0f},  // all six fit: nothing to scroll
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box_height);
        Control root;
        VBox* box = root.make_child<VBox>("Box");
        box->min_size = glm::vec2(200.0f, c.box_height);
        GridContainer* grid = box->make_child<GridContainer>("Grid");
        grid->columns = 2;
        grid->h_separation = grid->v_separation = 4.0f;
        grid->view_height = 2 * 30.0f + 4.0f;
        grid->expand = true;
        for (int i = 0; i < 12; i++) grid->make_child<ColorRect>("C" + std::to_string(i))->min_size = glm::vec2(40, 30);
        // Far beyond any case's range, so the offset read back after layout is the largest one
        // allowed.
        grid->scroll_y = 10000.0f;
        layout_ui(&root);
        EXPECT_FLOAT_EQ(grid->global_size.y, c.shown);
        EXPECT_FLOAT_EQ(grid->scroll_y, std::max(0.0f, c.max_scroll));
    }
}

// Free controls anchored to a point of the screen, centred on it, or spread over it in the design
// frame keep their place on screens of other shapes; at 1280 x 720 every rule gives the design spot.
TEST(UiLayout, AnchorsCentringAndTheDesignFrameFollowTheScreen) {
    Node root;
    Control* corner = root.make_child<Control>("Corner");  // 412 from the right, 168 from the bottom
    // The anchor picks a point as a fraction of the screen and position is added to it: at 960 x
    // 720 the corner lands at (548, 552).
    corner->anchor = glm::vec2(1.0f, 1.0f);
    corner->position = glm::vec2(-412.0f, -168.0f);
    corner->min_size = glm::vec2(300.0f, 40.0f);
    Control* centred = root.make_child<Control>("Centred");
    centred->centred_x = centred->centred_y = true;
    centred->min_size = glm::vec2(640.0f, 300.0f);
    Control* frame = root.make_child<Control>("Frame");
    frame->fill_parent = true;
    // Children of a design frame have their positions scaled per axis from 1280 x 720 to the
    // screen. At 960 x 720 the toast's x goes from 390 to 292.5 while its y stays 515.
    frame->design_frame = true;
    Control* toast = frame->make_child<Control>("Toast");
    toast->position = glm::vec2(390.0f, 515.0f);
    const glm::vec2 screens[] = {{1280, 720}, {960, 720}, {1706, 720}, {960, 1280}};
    for (glm::vec2 s : screens) {
        SCOPED_TRACE(testing::Message() << s.x << "x" << s.y);
        layout_scene_ui(&root, s);
        EXPECT_EQ(ui_screen_size(), s);
        EXPECT_EQ(corner->global_pos, s - glm::vec2(412.0f, 168.0f));
        EXPECT_EQ(centred->global_pos + centred->global_size * 0.5f, s * 0.5f);
        EXPECT_EQ(frame->global_size, s);
        EXPECT_EQ(toast->global_pos, glm::vec2(390.0f, 515.0f) * s / glm::vec2(1280.0f, 720.0f));
    }
    // Without a size the scene is laid out at 1280 x 720, and the reported screen size returns to
    // that as well, whatever the last call used.
    layout_scene_ui(&root);
    EXPECT_EQ(corner->global_pos, glm::vec2(868.0f, 552.0f));
    EXPECT_EQ(centred->global_pos, glm::vec2(320.0f, 210.0f));
    EXPECT_EQ(ui_screen_size(), glm::vec2(1280.0f, 720.0f));
}

TEST(UiViewport, ThePlayersSizeScalesTheWholeInterface) {
    // The design size is the window divided by its fitted scale times the player's scale. At 2560
    // x 1440 the fit is 2, and the lowest player scale of 0.8 makes it 1.6, hence 1600 x 900.
    // Enlarging stops once the design is 960 wide: 1000 x 720 at 1.25 would leave 800, so the
    // scale ends at 1000 / 960 and the height becomes 691.2.
    const struct {
        float asked, kept;
        int w, h;
        glm::vec2 size;
    } cases[] = {
        {1.0f, 1.0f, 1280, 720, {1280, 720}},
        {1.25f, 1.25f, 1280, 720, {1024, 576}},  // larger: less design room, as a smaller window
        {0.8f, 0.8f, 1280, 720, {1600, 900}},
        {2.0f, UI_SCALE_MAX, 1280, 720, {1024, 576}},  // held to the slider's range
        {0.1f, UI_SCALE_MIN, 2560, 1440, {1600, 900}},
        {std::nanf(""), 1.0f, 800, 600, {960, 720}},
        {1.25f, 1.25f, 800, 600, {960, 720}},  // already as narrow as the layout goes: no larger
        {1.25f, 1.25f, 1000, 720, {960, 691.2f}},  // larger only until the design is that narrow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked << " at " << c.w << "x" << c.h);
        // Must come before fit(), which reads the scale. The setting itself stays at 1.25 even
        // where the window is too narrow to use it; only the viewport holds it back.
        set_ui_scale(c.asked);
        EXPECT_FLOAT_EQ(ui_scale(), c.kept);
        UiViewport vp = UiViewport::fit(c.w, c.h);
        EXPECT_NEAR(vp.size.x, c.size.x, 1e-2);
        EXPECT_NEAR(vp.size.y, c.size.y, 1e-2);
        // the pointer maps back to the same design point the drawer used
        glm::vec2 p = vp.to_design(glm::vec2(float(c.w) * 0.5f, float(c.h)));
        EXPECT_NEAR(p.x, c.size.x * 0.5f, 1e-2);
        EXPECT_NEAR(p.y, c.size.y, 1e-2);
    }
    // The scale is shared, and the next viewport test expects sizes at a scale of 1.
    set_ui_scale(1.0f);
}

// A window of any shape is covered whole: 720 design pixels high, at least 960 wide, no bars.
TEST(UiViewport, FillsWindowsOfEveryShape) {
    // The scale is the smaller of height / 720 and width / 960. For 2560 x 1080 that is min(1.5,
    // 2.67) = 1.5; for 600 x 800 it is min(1.11, 0.625) = 0.625, which leaves 800 / 0.625 = 1280
    // of height.
    const struct {
        int w, h;
        float scale;
        glm::vec2 size;
    } cases[] = {
        {1280, 720, 1.0f, {1280, 720}},
        {2560, 1440, 2.0f, {1280, 720}},
        {800, 600, 600.0f / 720.0f, {960, 720}},  // 4:3: text scaled by 0.83, not 0.63
        {2560, 1080, 1.5f, {2560.0f / 1.5f, 720}},  // ultra-wide: more width
        {600, 800, 0.625f, {960, 1280}},  // upright: more height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        UiViewport vp = UiViewport::fit(c.w, c.h);
        EXPECT_FLOAT_EQ(vp.scale, c.scale);
        EXPECT_NEAR(vp.size.x, c.size.x, 1e-3);
        EXPECT_NEAR(vp.size.y, c.size.y, 1e-3);
        // Origin on origin and far corner on far corner together show that no bars are left on any
        // side.
        EXPECT_EQ(vp.to_window(glm::vec2(0.0f)), glm::vec2(0.0f));
        EXPECT_NEAR(vp.to_window(vp.size).x, float(c.w), 1e-2);
        EXPECT_NEAR(vp.to_window(vp.size).y, float(c.h), 1e-2);
    }
}

namespace {

// Every rect and scroll the layout writes, in tree order.
struct Written {
    // Two entries per control, position then size; put_back reads them in the same order.
    std::vector<glm::vec2> rects;
    std::vector<float> scrolls;
    // Exact float comparison is intended: the same pass from the same state has to give identical
    // numbers.
    bool operator==(const Written&) const = default;
};

// One walk both records and restores, so the two orders cannot drift apart. The indices are
// references because they must run on through the recursion. Restoring needs the tree that was
// recorded, with the same children and the same controls scrolling, or the entries shift to other
// controls. The root itself is not recorded, and plain nodes add nothing but are still walked
// through.
void gather_written(Node* n, Written& w, bool restore, size_t& ri, size_t& si) {
    for (int i = 0; i < n->child_count(); i++) {
        Node* k = n->child(i);
        if (auto c = dynamic_cast<Control*>(k)) {
            if (restore) {
                c->global_pos = w.rects[ri++];
                c->global_size = w.rects[ri++];
            } else {
                w.rects.push_back(c->global_pos);
                w.rects.push_back(c->global_size);
            }
            if (float* s = scroll_offset_of(c)) {
                if (restore) *s = w.scrolls[si++];
                else w.scrolls.push_back(*s);
            } else if (auto g = dynamic_cast<GridContainer*>(c)) {
                // A grid without a view height reports no scroll offset, yet its scroll_y is
                // recorded too, so a layout that changes it does not go unnoticed.
                if (restore) g->scroll_y = w.scrolls[si++];
                else w.scrolls.push_back(g->scroll_y);
            }
        }
        gather_written(k, w, restore, ri, si);
    }
}

Written written(Node* root) {
    Written w;
    size_t ri = 0, si = 0;
    gather_written(root, w, false, ri, si);
    return w;
}

void put_back(Node* root, const Written& w) {
    // The shared walk takes a non-const record, so a copy is handed over; restoring only reads
    // from it.
    Written copy = w;
    size_t ri = 0, si = 0;
    gather_written(root, copy, true, ri, si);
}

}  // namespace

// The scene's layout is kept while nothing it reads changes. After each change below the kept
// layout must be redone and give what one fresh pass over the same tree gives; with nothing
// changed it must not be redone. A field left out of what the layout watches shows as a stale rect.
TEST(UiLayout, AKeptLayoutIsRedoneWhenAnythingItReadsChanges) {
    Node root("Main");
    Node* layer = root.make_child<Node>("Layer");
    Panel* panel = layer->make_child<Panel>("Panel");
    panel->position = glm::vec2(40.0f, 30.0f);
    VBox* box = panel->make_child<VBox>("Box");
    Label* title = box->make_child<Label>("Title", "Hari 1");
    Button* button = box->make_child<Button>("Button", "Ambil");
    Label* wrapped = box->make_child<Label>("Wrapped", "kata demi kata sampai baris penuh dan turun ke bawah");
    wrapped->autowrap = true;
    Control* spacer = box->make_child<Control>("Spacer");
    spacer->min_size = glm::vec2(0.0f, 10.0f);
    GridContainer* grid = box->make_child<GridContainer>("Grid");
    grid->columns = 3;
    grid->view_height = 90.0f;
    for (int i = 0; i < 9; i++) grid->make_child<Button>("Slot" + std::to_string(i), "x")->min_size = glm::vec2(40.0f);
    ScrollContainer* scroll = box->make_child<ScrollContainer>("Scroll");
    scroll->min_size = glm::vec2(200.0f, 60.0f);
    VBox* list = scroll->make_child<VBox>("List");
    for (int i = 0; i < 6; i++)
        list->make_child<ColorRect>("Row" + std::to_string(i))->min_size = glm::vec2(0.0f, 30.0f);
    Control* corner = root.make_child<Control>("Corner");
    corner->anchor_right = true;
    corner->position = glm::vec2(20.0f, 10.0f);
    corner->min_size = glm::vec2(100.0f, 40.0f);
    Label* free_label = corner->make_child<Label>("Free", "bebas");

    glm::vec2 screen(1280.0f, 720.0f);
    // Rectangles and offsets written by one pass can matter to the next, so several passes let the
    // tree come to rest before a case starts.
    auto settle = [&] {
        for (int i = 0; i < 4; i++) layout_scene_ui(&root, screen);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        // Redoing is the rule; only the cases that change nothing say false.
        bool redone = true;
    };
    // The changes add up: no case is undone before the next, and some need an earlier one. Showing
    // again follows hiding, and the child "Added" is added, moved and taken out by three cases in
    // a row, so keep the order when inserting new ones.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a label's text", [&] { title->text = "Hari 12 — malam yang panjang"; }},
        {"a label's font size", [&] { title->font_size = 30; }},
        {"a button's text", [&] { button->text = "Ambil semua"; }},
        {"a button's font size", [&] { button->font_size = 12; }},
        {"a control hidden", [&] { spacer->hide(); }},
        {"and shown again", [&] { spacer->show(); }},
        {"a minimum size", [&] { spacer->min_size.y = 50.0f; }},
        {"a size", [&] { corner->size = glm::vec2(300.0f, 10.0f); }},
        {"a position", [&] { panel->position.x = 90.0f; }},
        {"an anchor", [&] { corner->anchor = glm::vec2(0.0f, 1.0f); }},
        {"anchored right no more", [&] { corner->anchor_right = false; }},
        {"centred across", [&] { corner->centred_x = true; }},
        {"centred upright", [&] { corner->centred_y = true; }},
        {"filling its parent", [&] { free_label->fill_parent = true; }},
        {"spread over the design frame", [&] { corner->design_frame = true; }},
        {"an expanding child", [&] { spacer->expand = true; }},
        {"a box's separation", [&] { box->separation = 20.0f; }},
        {"a box turned across", [&] { list->vertical = false; }},
        {"a panel's margin", [&] { panel->margin = 30.0f; }},
        {"a grid's columns", [&] { grid->columns = 2; }},
        {"a grid's separations",
         [&] {
             grid->h_separation = 11.0f;
             grid->v_separation = 13.0f;
         }},
        {"a grid scrolled", [&] { grid->scroll_y = 25.0f; }},
        {"a grid's view height", [&] { grid->view_height = 140.0f; }},
        {"a scroll container scrolled", [&] { scroll->scroll_y = 45.0f; }},
        {"a wrapping label's width, through its box", [&] { box->min_size.x = 420.0f; }},
        {"a label wraps no more", [&] { wrapped->autowrap = false; }},
        {"a child added", [&] { box->make_child<Label>("Added", "baru di bawah"); }},
        {"a child moved to the front", [&] { box->move_child(box->find_child("Added"), 0); }},
        {"a child taken out", [&] { box->remove_child(box->find_child("Added")); }},
        {"a list's last row moved out beside it", [&] { scroll->add_child_node(list->remove_child(list->child(5))); }},
        {"the plain node above hidden", [&] { layer->hide(); }},
        {"and shown again", [&] { layer->show(); }},
        {"another screen", [&] { screen = glm::vec2(1706.0f, 720.0f); }},
        {"another text measurer",
         [] {
             // Counts bytes, so "x" at size 12 measures 12 x 24 and a dash of three bytes counts
             // as three letters. It stays in force until the case that takes the measurer away.
             set_text_measurer([](const std::string& t, int size, float) {
                 return glm::vec2(float(t.size() * size), float(size * 2));
             });
         }},
        {"the fonts built again", [] { text_measures_changed(); }},
        {"the measurer taken away", [] { set_text_measurer({}); }},
        {"a rect written by someone else", [&] { title->global_size = glm::vec2(1.0f); }},
        {"nothing, at the end", [] {}, false},
    };
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Uses up the work left by the previous case, so that a rise in the run count below comes
        // from this change alone.
        settle();
        c.change();
        // Taken after the change but before the layout, so that scroll offsets and rectangles
        // written by the change itself are part of the starting state for both passes.
        const Written before = written(&root);
        const uint64_t runs = ui_layout_runs();
        layout_scene_ui(&root, screen);
        EXPECT_EQ(ui_layout_runs() > runs, c.redone);
        const Written kept = written(&root);
        // one fresh pass from the very same state
        put_back(&root, before);
        // Without this the second call could reuse the kept layout, and the comparison would say
        // nothing about a fresh pass.
        forget_ui_layout();
        layout_scene_ui(&root, screen);
        EXPECT_TRUE(kept == written(&root));
    }
    // what it keeps is its own: another root is laid out anew
    Node other("Other");
    // The screen is the same as in the last call, so only the different root can make the layout
    // run; a label never laid out would keep a width of zero.
    Label* solo = other.make_child<Label>("Solo", "sendiri");
    layout_scene_ui(&other, screen);
    EXPECT_GT(solo->global_size.x, 0.0f);
}
