// The node tree: paths, unique names, deletion at the end of the frame, properties, transforms.
#include "engine/base/timers.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/node_ref.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include <glm/gtc/constants.hpp>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

TEST(NodeTree, PathsFindNodesAndClimb) {
    Node root("Main");
    Node* ui = root.make_child<Node>("UI");
    Node* hud = ui->make_child<Node>("HUD");
    Label* prompt = hud->make_child<Label>("LblPrompt");
    struct Case {
        const char* path;
        Node* from;
        Node* want;
    };
    const Case cases[] = {
        {"UI/HUD/LblPrompt", &root, prompt},
        {"UI/HUD", &root, hud},
        {"..", hud, ui},
        {"../HUD/LblPrompt", hud, prompt},
        {"./HUD", ui, hud},
        {"UI/Missing/LblPrompt", &root, nullptr},
        {"", &root, &root},
    };
    for (const Case& c : cases) EXPECT_EQ(c.from->get_node(c.path), c.want) << c.path;
    EXPECT_EQ(root.get_node_as<Label>("UI/HUD/LblPrompt"), prompt);
    EXPECT_EQ(root.get_node_as<Button>("UI/HUD/LblPrompt"), nullptr);
    EXPECT_EQ(prompt->path_from(&root), "UI/HUD/LblPrompt");
}

TEST(NodeTree, SiblingNamesStayUnique) {
    Node root("R");
    Node* a = root.make_child<Node>("Tree");
    Node* b = root.make_child<Node>("Tree");
    EXPECT_NE(a->name(), b->name());
    EXPECT_EQ(root.get_node(b->name()), b);
}

TEST(NodeTree, QueueFreeWaitsForTheEndOfTheFrame) {
    Node root("R");
    Node* child = root.make_child<Node>("Doomed");
    Node* grandchild = child->make_child<Node>("Inner");
    uint64_t id = child->id(), gid = grandchild->id();
    child->queue_free();
    child->queue_free();  // twice is harmless
    grandchild->queue_free();  // freed with its parent; must not be freed again
    EXPECT_EQ(root.get_node("Doomed"), child);
    EXPECT_TRUE(child->is_queued_for_deletion());
    SceneTree::get().flush_queued();
    EXPECT_EQ(root.get_node("Doomed"), nullptr);
    EXPECT_EQ(SceneTree::get().find_by_id(id), nullptr);
    EXPECT_EQ(SceneTree::get().find_by_id(gid), nullptr);
    EXPECT_EQ(SceneTree::get().queued_count(), 0u);
}

TEST(NodeTree, QueuedNodeDeletedEarlierLeavesTheQueue) {
    auto owner = std::make_unique<Node>("Owner");
    owner->make_child<Node>("Kid")->queue_free();
    owner.reset();  // its parent goes first, taking the kid along
    SceneTree::get().flush_queued();  // must not touch the freed kid
    EXPECT_EQ(SceneTree::get().queued_count(), 0u);
}

// Nodes made and freed over and over, of many sizes (some sharing a size class, some past the
// classes), in shuffled order: a live node's memory is never handed to another, and every node
// keeps what was written into it.
namespace {
template <size_t N>
struct Padded : Node {
    Padded() : Node("P") {}
    unsigned char pad[N];
};
}  // namespace

TEST(NodeMemory, ALiveNodeNeverSharesItsMemory) {
    struct Made {
        std::unique_ptr<Node> node;
        size_t size;
        unsigned char mark;
        const unsigned char* pad;
        size_t pad_len;
    };
    using Maker = std::function<Made(unsigned char)>;
    auto maker = [](auto tag) {
        using T = typename decltype(tag)::type;
        return Maker([](unsigned char mark) {
            auto n = std::make_unique<T>();
            std::memset(n->pad, mark, sizeof n->pad);
            const unsigned char* pad = n->pad;
            return Made{std::move(n), sizeof(T), mark, pad, sizeof n->pad};
        });
    };
    const Maker makers[] = {maker(std::type_identity<Padded<1>>{}),    maker(std::type_identity<Padded<8>>{}),
                            maker(std::type_identity<Padded<9>>{}),    maker(std::type_identity<Padded<24>>{}),
                            maker(std::type_identity<Padded<200>>{}),  maker(std::type_identity<Padded<4000>>{}),
                            maker(std::type_identity<Padded<5000>>{}), maker(std::type_identity<Padded<20000>>{})};
    auto intact = [](const Made& m) {
        for (size_t i = 0; i < m.pad_len; i++)
            if (m.pad[i] != m.mark) return false;
        return SceneTree::get().find_by_id(m.node->id()) == m.node.get();
    };
    std::vector<Made> live;
    uint32_t rng = 12345;
    auto next = [&] { return rng = rng * 1664525u + 1013904223u; };
    for (int round = 0; round < 400; round++) {
        // free a few at random, then make a few of random sizes
        for (int k = int(next() % 4); k > 0 && !live.empty(); k--)
            live.erase(live.begin() + long(next() % live.size()));
        for (int k = int(next() % 5); k > 0; k--) live.push_back(makers[next() % std::size(makers)](uint8_t(next())));
        if (round % 100 == 50) {
            // a crowd of one size made and freed at once, more than any free list keeps
            std::vector<Made> crowd;
            for (int k = 0; k < 300; k++) crowd.push_back(makers[3](uint8_t(k)));
            for (const Made& m : crowd) ASSERT_TRUE(intact(m)) << "round " << round << ", the crowd";
        }
        std::vector<std::pair<uintptr_t, uintptr_t>> spans;
        for (const Made& m : live) {
            ASSERT_TRUE(intact(m)) << "round " << round << ", a node of " << m.size << " bytes";
            const auto at = reinterpret_cast<uintptr_t>(m.node.get());
            spans.push_back({at, at + m.size});
        }
        std::sort(spans.begin(), spans.end());
        for (size_t i = 1; i < spans.size(); i++) ASSERT_LE(spans[i - 1].second, spans[i].first) << "round " << round;
    }
}

// Frame hooks run in tree order; the walk sees what hooks change in the tree during the same frame:
// a hooked node added after the running one runs, a hook cleared before its turn does not, a node
// moved or taken out between frames runs where it now is.
TEST(NodeTree, FrameHooksRunInTreeOrderAsTheTreeChanges) {
    Node root("R");
    std::string log;
    auto hook = [&log](Node* n) { n->on_frame = [&log, n](double) { log += n->name() + " "; }; };
    Node* a = root.make_child<Node>("A");
    Node* a1 = a->make_child<Node>("A1");
    Node* b = root.make_child<Node>("B");
    Node* c = root.make_child<Node>("C");
    root.make_child<Node>("Bare")->make_child<Node>("Deep");  // no hooks below: never visited
    for (Node* n : {a, a1, b, c}) hook(n);
    auto frame = [&] {
        log.clear();
        SceneTree::get().run_frame_hooks(&root, 1.0 / 60);
        return log;
    };
    EXPECT_EQ(frame(), "A A1 B C ");
    EXPECT_EQ(frame(), "A A1 B C ");

    // A adds a hooked child under B and clears C's hook: the new one runs this frame, C does not
    a->on_frame = [&](double) {
        log += "A ";
        hook(b->make_child<Node>("B1"));
        c->on_frame = nullptr;
        a->on_frame = nullptr;
    };
    EXPECT_EQ(frame(), "A A1 B B1 ");
    EXPECT_EQ(frame(), "A1 B B1 ");

    // moved to the front, taken out, put back elsewhere: each frame runs the tree as it is
    root.move_child(b, 0);
    EXPECT_EQ(frame(), "B B1 A1 ");
    std::unique_ptr<Node> held = a->remove_child(a1);
    EXPECT_EQ(frame(), "B B1 ");
    c->add_child(std::move(held));
    hook(c);
    EXPECT_EQ(frame(), "B B1 C A1 ");
    // a queued node is skipped until it goes (its children are not queued themselves)
    b->queue_free();
    EXPECT_EQ(frame(), "B1 C A1 ");
    SceneTree::get().flush_queued();
    EXPECT_EQ(frame(), "C A1 ");
}

// The UI's walks skip subtrees that hold no control, 3D label or camera, so the count each node
// keeps of them must follow every way the tree changes.
TEST(NodeTree, UiCountsFollowEveryChangeOfTheTree) {
    std::function<int(const Node*)> recount = [&](const Node* n) {
        const Node::DrawKind k = n->draw_kind();
        int c = k == Node::DrawKind::Control || k == Node::DrawKind::Label3D || k == Node::DrawKind::Camera;
        for (int i = 0; i < n->child_count(); i++) c += recount(n->child(i));
        return c;
    };
    std::function<void(Node*, std::vector<Node*>&)> all = [&](Node* n, std::vector<Node*>& out) {
        out.push_back(n);
        for (int i = 0; i < n->child_count(); i++) all(n->child(i), out);
    };
    Node root("R");
    uint32_t seed = 12345u;
    auto rnd = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto make = [&](Node* parent) -> Node* {
        switch (rnd(5)) {
        case 0: return parent->make_child<Node>("N");
        case 1: return parent->make_child<Node3D>("S");
        case 2: return parent->make_child<Label>("L");
        case 3: return parent->make_child<Label3D>("T");
        default: return parent->make_child<Camera3D>("C");
        }
    };
    for (int round = 0; round < 600; round++) {
        std::vector<Node*> nodes;
        all(&root, nodes);
        Node* n = nodes[rnd(uint32_t(nodes.size()))];
        switch (rnd(6)) {
        case 0:
        case 1: make(n); break;
        case 2:  // a subtree built apart, then attached
            if (n != &root) {
                auto apart = std::make_unique<Node3D>("Apart");
                make(make(apart.get()));
                n->add_child(std::move(apart));
            }
            break;
        case 3:  // moved elsewhere, never under itself
            if (n != &root) {
                std::unique_ptr<Node> held = n->parent()->remove_child(n);
                std::vector<Node*> rest;
                all(&root, rest);
                rest[rnd(uint32_t(rest.size()))]->add_child(std::move(held));
            }
            break;
        case 4:
            if (rnd(4) == 0) n->free_children();
            else if (n->parent()) n->parent()->move_child(n, 0);
            break;
        default:
            if (n != &root) n->queue_free();
            SceneTree::get().flush_queued();
        }
        std::vector<Node*> now;
        all(&root, now);
        for (const Node* m : now) ASSERT_EQ(m->ui_below(), recount(m)) << "round " << round << " at " << m->name();
    }

    // A label deep in the world, attached after the first layout, is laid out all the same.
    Node world("World");
    world.make_child<Node3D>("A")->make_child<Node3D>("B");
    layout_scene_ui(&world, {1280.0f, 720.0f});
    auto branch = std::make_unique<Node3D>("Late");
    Label* late = branch->make_child<Label>("Tag");
    late->position = {40.0f, 30.0f};
    world.child(0)->child(0)->add_child(std::move(branch));
    layout_scene_ui(&world, {1280.0f, 720.0f});
    EXPECT_EQ(late->global_pos, glm::vec2(40.0f, 30.0f));
}

// Every way a node can leave the tree frees it the same for a weak reference: it reads null at once,
// while a reference to a node that was only moved, or to its sibling, still reads the node.
TEST(NodeRef, ReadsNullOnceItsNodeIsFreedByAnyPath) {
    struct Case {
        const char* path;
        std::function<void(Node& root, Node* group, Node3D* target)> remove;
    };
    const Case cases[] = {
        {"its group frees every child", [](Node&, Node* group, Node3D*) { group->free_children(); }},
        {"its parent removes it", [](Node&, Node* group, Node3D* target) { group->remove_child(target); }},
        {"queued, then the frame ends",
         [](Node&, Node*, Node3D* target) {
             target->queue_free();
             SceneTree::get().flush_queued();
         }},
        {"its grandparent frees the group", [](Node& root, Node*, Node3D*) { root.free_children(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Node root("Root");
        Node* group = root.make_child<Node>("Animals");
        Node3D* target = group->make_child<Node3D>("Dragon");
        Node elsewhere("Critters");
        Node3D* other = elsewhere.make_child<Node3D>("Dog");
        NodeRef<Node3D> ref = target, kept = other;
        ASSERT_EQ(ref.get(), target);
        c.remove(root, group, target);
        EXPECT_EQ(ref.get(), nullptr);
        EXPECT_FALSE(ref);
        EXPECT_EQ(kept.get(), other);
    }

    // Moving a node between parents does not free it; clearing the reference forgets it.
    Node root("Root");
    Node3D* wreck = root.make_child<Node3D>("Wreck");
    NodeRef<Node3D> ref = wreck;
    Node* other = root.make_child<Node>("Other");
    other->add_child_node(root.remove_child(wreck));
    EXPECT_EQ(ref.get(), wreck);
    ref = nullptr;
    EXPECT_EQ(ref.get(), nullptr);
}

// A kept path finds what a fresh get_node finds after every change of the tree that can move its
// answer (and the same node while nothing changes): renamed on the way or at the end, removed,
// replaced, freed, moved elsewhere, of another type, another base.
TEST(NodeAtPath, FindsWhatAFreshLookFindsAsTheTreeChanges) {
    Node root("Main");
    Node* hud = root.make_child<Node>("UI")->make_child<Node>("HUD");
    Label* clock = hud->make_child<Label>("LblTime");
    Node other_base("Other");
    other_base.make_child<Node>("UI")->make_child<Node>("HUD")->make_child<Label>("LblTime");
    NodeAtPath<Label> at("UI/HUD/LblTime");
    NodeAtPath<Node> any("UI/HUD/LblTime");
    const Node* base = &root;
    auto same_as_fresh = [&](const char* what) {
        EXPECT_EQ(at.from(base), dynamic_cast<Label*>(base->get_node("UI/HUD/LblTime"))) << what;
        EXPECT_EQ(any.from(base), base->get_node("UI/HUD/LblTime")) << what;
    };
    same_as_fresh("first look");
    EXPECT_EQ(at.from(&root), clock);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"its label renamed", [&] { clock->set_name("LblClock"); }},
        {"a label renamed to its name", [&] { hud->make_child<Label>("Spare")->set_name("LblTime"); }},
        {"a folder on the way renamed", [&] { hud->set_name("HUD2"); }},
        {"the folder named back", [&] { root.get_node("UI/HUD2")->set_name("HUD"); }},
        {"taken out", [&] { hud->remove_child(hud->find_child("LblTime")); }},
        {"a node of another type there", [&] { hud->make_child<Node>("LblTime"); }},
        {"that one freed", [&] { hud->free_children(); }},
        {"a new label there", [&] { hud->make_child<Label>("LblTime"); }},
        {"moved under another parent",
         [&] { root.make_child<Node>("Box")->add_child_node(hud->remove_child(hud->find_child("LblTime"))); }},
        {"queued and freed at the frame's end",
         [&] {
             hud->make_child<Label>("LblTime")->queue_free();
             SceneTree::get().flush_queued();
         }},
        {"asked from another base", [&] { base = &other_base; }},
        {"back to the first base", [&] { base = &root; }},
    };
    for (const Case& c : cases) {
        c.change();
        same_as_fresh(c.what);
        same_as_fresh(c.what);  // and again with nothing changed in between
    }
}

TEST(NodeTree, VisibilityFollowsParents) {
    Node root("R");
    Node* panel = root.make_child<Node>("Panel");
    Node* btn = panel->make_child<Node>("Btn");
    EXPECT_TRUE(btn->is_visible_in_tree());
    panel->hide();
    EXPECT_TRUE(btn->visible);
    EXPECT_FALSE(btn->is_visible_in_tree());
}

TEST(NodeProperties, TypedReadersAreLenient) {
    Node n("Fire");
    n.set_prop("build_type", std::string("campfire"));
    n.set_prop("fuel", 12.5);
    n.set_prop("count", 3);
    n.set_prop("lit", true);
    n.set_prop("anchor", Vector3(1, 2, 3));
    n.set_prop("crops", StringList{"kentang", "wortel"});
    EXPECT_EQ(variant_string(n.get_prop("build_type")), "campfire");
    EXPECT_DOUBLE_EQ(variant_real(n.get_prop("fuel")), 12.5);
    EXPECT_DOUBLE_EQ(variant_real(n.get_prop("count")), 3.0);  // an int reads as a real
    EXPECT_EQ(variant_int(n.get_prop("fuel")), 12);
    EXPECT_TRUE(variant_bool(n.get_prop("lit")));
    EXPECT_EQ(variant_vector3(n.get_prop("anchor")), Vector3(1, 2, 3));
    EXPECT_EQ(variant_string_list(n.get_prop("crops")).size(), 2u);
    EXPECT_FALSE(n.has_prop("missing"));
    EXPECT_EQ(variant_int(n.get_prop("missing"), 7), 7);
    EXPECT_EQ(variant_string(n.get_prop("fuel"), "x"), "x");  // wrong type gives the fallback
}

TEST(Node3DTransform, GlobalPositionComposesParents) {
    Node3D root("R");
    Node3D* arm = root.make_child<Node3D>("Arm");
    arm->position = Vector3(10, 0, 0);
    arm->rotation.y = glm::half_pi<float>();  // turned a quarter to the left
    Node3D* hand = arm->make_child<Node3D>("Hand");
    hand->position = Vector3(0, 0, -2);  // 2 m ahead of the arm
    Vector3 p = hand->global_position();
    EXPECT_NEAR(p.x, 8.0f, 1e-5);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    hand->set_global_position(Vector3(10, 5, 0));
    EXPECT_NEAR(hand->global_position().y, 5.0f, 1e-5);
    EXPECT_NEAR(hand->position.y, 5.0f, 1e-5);
}

TEST(Camera, ProjectsToDesignPixelsAndKnowsBehind) {
    Node3D root("R");
    Camera3D* cam = root.make_child<Camera3D>("Camera");
    cam->look_at_from(Vector3(0, 0, 10), Vector3(0, 0, 0));
    glm::vec2 centre = cam->unproject_position(Vector3(0, 0, 0));
    EXPECT_NEAR(centre.x, 640.0f, 0.01f);
    EXPECT_NEAR(centre.y, 360.0f, 0.01f);
    glm::vec2 up = cam->unproject_position(Vector3(0, 1, 0));
    EXPECT_LT(up.y, 360.0f);  // screen y grows downward
    glm::vec2 right = cam->unproject_position(Vector3(1, 0, 0));
    EXPECT_GT(right.x, 640.0f);
    EXPECT_FALSE(cam->is_position_behind(Vector3(0, 0, 0)));
    EXPECT_TRUE(cam->is_position_behind(Vector3(0, 0, 20)));
    EXPECT_FALSE(cam->is_position_behind(Vector3(50, 0, 9.9f)));  // beside, slightly ahead
}

TEST(Timers, FireOnceOnFrameTime) {
    Timers& t = Timers::get();
    t.clear();
    int fired = 0;
    t.after(0.5, [&] { fired++; });
    for (int i = 0; i < 29; i++) t.update(1.0 / 60.0);
    EXPECT_EQ(fired, 0);
    t.update(1.0 / 60.0);
    EXPECT_EQ(fired, 1);
    for (int i = 0; i < 60; i++) t.update(1.0 / 60.0);
    EXPECT_EQ(fired, 1);
    int id = t.after(0.1, [&] { fired += 10; });
    t.cancel(id);
    t.update(1.0);
    EXPECT_EQ(fired, 1);
}

TEST(Timers, CallbackMayStartAnotherTimer) {
    Timers& t = Timers::get();
    t.clear();
    int chain = 0;
    t.after(0.1, [&] {
        chain = 1;
        t.after(0.1, [&] { chain = 2; });
    });
    t.update(0.15);
    EXPECT_EQ(chain, 1);
    t.update(0.15);
    EXPECT_EQ(chain, 2);
}

TEST(Tweens, AlphaAndPositionReachTargetsThenCallBack) {
    Tweens::get().clear();
    Control root("UI");
    ColorRect* fade = root.make_child<ColorRect>("FadeRect");
    fade->color.a = 0.0f;
    bool done = false;
    tween_color_alpha(fade, 1.0f, 0.22, [&] { done = true; });
    Tweens::get().update(0.11);
    EXPECT_NEAR(fade->color.a, 0.5f, 0.01f);
    EXPECT_FALSE(done);
    Tweens::get().update(0.12);
    EXPECT_FLOAT_EQ(fade->color.a, 1.0f);
    EXPECT_TRUE(done);

    Label* toast = root.make_child<Label>("Toast");
    toast->position = glm::vec2(0, 515);
    tween_position(toast, glm::vec2(0, 415), 1.0);
    Tweens::get().update(0.5);
    EXPECT_NEAR(toast->position.y, 465.0f, 0.01f);
}

TEST(Tweens, FreedNodeEndsItsTweenWithoutCallback) {
    Tweens::get().clear();
    Control root("UI");
    Label* toast = root.make_child<Label>("Toast");
    bool done = false;
    tween_alpha(toast, 0.0f, 0.2, [&] { done = true; });
    toast->queue_free();
    SceneTree::get().flush_queued();
    Tweens::get().update(0.5);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tweens::get().active(), 0u);
}
