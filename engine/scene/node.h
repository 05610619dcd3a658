// The Node tree: names, ordered children, parent, visibility, named properties, queue_free.
#pragma once
#include "engine/base/variant.h"
#include "engine/scene/node_memory.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

class Node;

// The per-frame hook of a node. Setting or clearing one is counted in the node and its ancestors,
// so the frame walks only the branches that hold hooks, in tree order.
class FrameHook {
public:
    using Fn = std::function<void(double)>;
    explicit FrameHook(Node* owner) : owner_(owner) {}
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;
    FrameHook& operator=(Fn fn);
    explicit operator bool() const { return bool(fn_); }
    void operator()(double delta) const { fn_(delta); }

private:
    Node* owner_;
    Fn fn_;
};

class Node {
public:
    explicit Node(std::string name = "");
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    // Nodes come and go all game long: their memory is kept for the next of the same size.
    static void* operator new(std::size_t n) { return node_memory::take(n); }
    static void operator delete(void* p, std::size_t n) noexcept { node_memory::give(p, n); }

    virtual const char* type_name() const { return "Node"; }
    // What the renderer draws a node as: one call in its walk of every node each frame, not a cast
    // to each drawable class in turn.
    enum class DrawKind : uint8_t { None, Mesh, MultiMesh, Light, Particles, Environment, Camera, Label3D, Control };
    virtual DrawKind draw_kind() const { return DrawKind::None; }
    // A Node3D or anything made from one: the transform walks ask this instead of a cast.
    bool is_3d() const { return is_3d_; }
    // Controls, 3D labels and cameras in this subtree, itself included: the UI's walks skip the
    // thousands of world nodes that hold none.
    int ui_below() const { return ui_below_; }

    // --- identity and tree -------------------------------------------------
    const std::string& name() const { return name_; }
    void set_name(const std::string& n);
    uint64_t id() const { return id_; }
    Node* parent() const { return parent_; }
    int child_count() const { return int(children_.size()); }
    Node* child(int i) const { return children_[size_t(i)].get(); }
    std::vector<Node*> children() const;  // a snapshot, safe to iterate while the tree changes
    // Changes whenever a child is added, removed or moved; never the same for two states.
    uint64_t children_version() const { return children_version_; }

    // Takes ownership. Returns the raw pointer for convenience. A name already used by a
    // sibling gets a numeric suffix, as paths must stay unique.
    template <class T>
    T* add_child(std::unique_ptr<T> node) {
        T* raw = node.get();
        add_child_node(std::unique_ptr<Node>(std::move(node)));
        return raw;
    }
    template <class T, class... Args>
    T* make_child(Args&&... args) {
        return add_child(std::make_unique<T>(std::forward<Args>(args)...));
    }
    void add_child_node(std::unique_ptr<Node> node);
    std::unique_ptr<Node> remove_child(Node* child);  // detaches and hands it back
    void move_child(Node* child, int index);
    void free_children();  // deletes every child at once

    // "A/B/C" relative to this node; ".." climbs. Null when missing.
    // Views, so that a path written in the code costs no string on every lookup.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    Node* find_child(std::string_view name) const;
    std::string path_from(const Node* ancestor) const;  // "" when not below it
    bool is_ancestor_of(const Node* other) const;

    // --- visibility ----------------------------------------------------------
    bool visible = true;
    bool is_visible_in_tree() const;  // shown itself and through every parent
    void show() { visible = true; }
    void hide() { visible = false; }

    // --- deletion at the end of the frame -----------------------------------
    void queue_free();
    bool is_queued_for_deletion() const { return queued_; }

    // --- named properties --------------------------------------------------
    PropertyMap props;
    void set_prop(const std::string& key, Variant v) { props[key] = std::move(v); }
    bool has_prop(const std::string& key) const { return props.count(key) != 0; }
    const Variant& get_prop(const std::string& key) const;  // monostate when absent
    void remove_prop(const std::string& key) { props.erase(key); }

    // Optional per-frame hook (harvest-node shaking, sea-life circling...), called in every state.
    FrameHook on_frame{this};

protected:
    bool is_3d_ = false;
    int ui_below_ = 0;  // set to 1 by the constructors of the kinds the UI looks for

private:
    struct ChildNames;
    std::string name_;
    uint64_t id_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    bool queued_ = false;
    size_t queue_slot_ = 0;
    int hooks_below_ = 0;  // hooked nodes in this subtree, itself included
    uint64_t children_version_ = 0;
    void children_changed();
    std::unique_ptr<ChildNames> names_;  // kept once a node has many children
    void count_hooks(int delta);
    void count_ui(int delta);
    void note_child_name(const std::string& name, int delta);
    friend class SceneTree;
    friend class FrameHook;
};

// Owns the frame-end deletion queue and the id registry that tweens and timers use to notice
// freed nodes. One per process.
class SceneTree {
public:
    static SceneTree& get();
    void flush_queued();  // frees every node queued this frame
    Node* find_by_id(uint64_t id) const;  // null once freed
    void run_frame_hooks(Node* root, double delta);  // calls on_frame depth-first
    size_t queued_count() const { return queued_live_; }
    // How many nodes were ever freed: while it stands still, every node still lives.
    uint64_t frees() const { return frees_; }
    // Moves with every change of the tree's shape: a child added, removed or moved, a node renamed,
    // freed, or its hook set or cleared. While it stands still, every path finds what it found.
    uint64_t changes() const;
    // How many times the frame hooks were run: the frame that work done once a frame belongs to.
    uint64_t frames() const { return frames_; }

private:
    friend class Node;
    std::vector<Node*> queued_;  // in queueing order; a slot is cleared when its node goes early
    size_t queued_live_ = 0;
    std::unordered_map<uint64_t, Node*, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       node_memory::Recycling<std::pair<const uint64_t, Node*>>>
        registry_;
    uint64_t next_id_ = 1;
    uint64_t frees_ = 0;
    uint64_t frames_ = 0;
    void register_node(Node* n);
    void unregister_node(Node* n);
    // The frame's hooked nodes under hooked_root_ in tree order, as of tree change hooked_seen_.
    std::vector<Node*> hooked_;
    const Node* hooked_root_ = nullptr;
    uint64_t hooked_seen_ = 0;
    void collect_hooked(Node* n, const Node* keep);
};
