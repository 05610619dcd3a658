// The Node tree and the scene's deletion queue and id registry.
#include "engine/scene/node.h"
#include <algorithm>

// How many children bear each name, and for a base name the first numeric suffix that may be
// free: with thousands of siblings ("wood_wall", "wood_wall2", ...) a new name is found at once.
struct Node::ChildNames {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> count;  // looked up by view
    std::unordered_map<std::string, int> next_suffix;  // every lower suffix is taken
};

static constexpr size_t NAME_INDEX_FROM = 32;  // children before the names are indexed

FrameHook& FrameHook::operator=(Fn fn) {
    const bool had = bool(fn_);
    fn_ = std::move(fn);
    if (had != bool(fn_)) owner_->count_hooks(fn_ ? 1 : -1);
    return *this;
}

// Counts every change of any node's children, hooks or life: children versions and the frame's
// list of hooked nodes are read against it.
static uint64_t tree_changes = 0;

void Node::children_changed() { children_version_ = ++tree_changes; }

uint64_t SceneTree::changes() const { return tree_changes; }

void Node::count_hooks(int delta) {
    ++tree_changes;
    for (Node* n = this; n; n = n->parent_) n->hooks_below_ += delta;
}

void Node::count_ui(int delta) {
    for (Node* n = this; n; n = n->parent_) n->ui_below_ += delta;
}

void Node::note_child_name(const std::string& name, int delta) {
    if (!names_) return;
    names_->count[name] += delta;
    if (delta < 0) names_->next_suffix.clear();  // a freed name may be the lowest free one again
}

void Node::set_name(const std::string& n) {
    if (parent_) {
        parent_->note_child_name(name_, -1);
        parent_->note_child_name(n, 1);
    }
    name_ = n;
    ++tree_changes;  // paths through it find something else now
}

static const Variant kNoValue;

Node::Node(std::string name) : name_(std::move(name)) { SceneTree::get().register_node(this); }

Node::~Node() {
    children_.clear();  // children first, so they unregister while the parent still exists
    ++tree_changes;
    SceneTree::get().unregister_node(this);
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

void Node::add_child_node(std::unique_ptr<Node> node) {
    if (!node) return;
    if (node->name_.empty()) node->name_ = node->type_name();
    if (!names_ && children_.size() >= NAME_INDEX_FROM) {
        names_ = std::make_unique<ChildNames>();
        for (auto& c : children_) names_->count[c->name_]++;
    }
    if (find_child(node->name_)) {
        const std::string base = node->name_;
        int i = 2;
        if (names_) {
            auto hint = names_->next_suffix.find(base);
            if (hint != names_->next_suffix.end()) i = hint->second;
        }
        for (;; i++) {
            std::string candidate = base + std::to_string(i);
            if (!find_child(candidate)) {
                node->name_ = candidate;
                break;
            }
        }
        if (names_) names_->next_suffix[base] = i + 1;
    }
    note_child_name(node->name_, 1);
    node->parent_ = this;
    if (node->hooks_below_) count_hooks(node->hooks_below_);
    if (node->ui_below_) count_ui(node->ui_below_);
    children_.push_back(std::move(node));
    children_changed();
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<Node> out = std::move(*it);
            children_.erase(it);
            note_child_name(out->name_, -1);
            children_changed();
            if (out->hooks_below_) count_hooks(-out->hooks_below_);
            if (out->ui_below_) count_ui(-out->ui_below_);
            out->parent_ = nullptr;
            return out;
        }
    }
    return nullptr;
}

void Node::move_child(Node* child, int index) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    std::unique_ptr<Node> held = std::move(*it);
    children_.erase(it);
    index = std::clamp(index, 0, int(children_.size()));
    children_.insert(children_.begin() + index, std::move(held));
    children_changed();
}

void Node::free_children() {
    int hooks = 0, ui = 0;
    for (auto& c : children_) hooks += c->hooks_below_, ui += c->ui_below_;
    if (hooks) count_hooks(-hooks);
    if (ui) count_ui(-ui);
    names_.reset();
    children_.clear();
    children_changed();
}

Node* Node::find_child(std::string_view name) const {
    if (names_) {
        auto it = names_->count.find(name);
        if (it == names_->count.end() || it->second <= 0) return nullptr;
    }
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::get_node(std::string_view path) const {
    const Node* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") cur = cur->parent_;
        else if (!part.empty() && part != ".") cur = cur->find_child(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(cur);
}

std::string Node::path_from(const Node* ancestor) const {
    std::string out;
    const Node* cur = this;
    while (cur && cur != ancestor) {
        out = out.empty() ? cur->name_ : cur->name_ + "/" + out;
        cur = cur->parent_;
    }
    return cur == ancestor ? out : std::string();
}

bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

bool Node::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible) return false;
    return true;
}

void Node::queue_free() {
    if (queued_) return;
    queued_ = true;
    SceneTree& tree = SceneTree::get();
    queue_slot_ = tree.queued_.size();
    tree.queued_.push_back(this);
    tree.queued_live_++;
}

const Variant& Node::get_prop(const std::string& key) const {
    auto it = props.find(key);
    return it == props.end() ? kNoValue : it->second;
}

SceneTree& SceneTree::get() {
    static SceneTree tree;
    return tree;
}

void SceneTree::flush_queued() {
    // A node freed here may hold queued descendants; those clear their own slots on the way out.
    // Nodes queued meanwhile join the end and go in this same flush.
    for (size_t i = 0; i < queued_.size(); i++) {
        Node* n = queued_[i];
        if (!n) continue;
        queued_[i] = nullptr;
        queued_live_--;
        n->queued_ = false;  // so the destructor does not look for it again
        if (n->parent_) {
            n->parent_->remove_child(n);  // the returned owner deletes it here
        } else {
            // A queued root has no owner in the tree: its owner frees it.
        }
    }
    queued_.clear();
}

Node* SceneTree::find_by_id(uint64_t id) const {
    auto it = registry_.find(id);
    return it == registry_.end() ? nullptr : it->second;
}

void SceneTree::register_node(Node* n) {
    n->id_ = next_id_++;
    registry_[n->id_] = n;
}

void SceneTree::unregister_node(Node* n) {
    registry_.erase(n->id_);
    frees_++;
    if (n->queued_ && n->queue_slot_ < queued_.size() && queued_[n->queue_slot_] == n) {
        queued_[n->queue_slot_] = nullptr;
        queued_live_--;
    }
}

void SceneTree::collect_hooked(Node* n, const Node* keep) {
    if (n->on_frame || n == keep) hooked_.push_back(n);
    for (auto& c : n->children_)
        if (c->hooks_below_ > 0 || keep) collect_hooked(c.get(), keep);
}

void SceneTree::run_frame_hooks(Node* root, double delta) {
    frames_++;
    if (!root || root->hooks_below_ == 0) return;
    // The hooked nodes in tree order, gathered again only after the tree changed: the walk
    // then touches no node without a hook.
    if (root != hooked_root_ || hooked_seen_ != tree_changes) {
        hooked_.clear();
        collect_hooked(root, nullptr);
        hooked_root_ = root;
        hooked_seen_ = tree_changes;
    }
    for (size_t k = 0; k < hooked_.size(); k++) {
        Node* n = hooked_[k];
        if (n->on_frame && !n->queued_) n->on_frame(delta);
        if (hooked_seen_ == tree_changes) continue;
        // The hook changed the tree: go on after its node in the tree as it now stands (frees
        // are queued, so it is still there unless the hook took it out of the tree).
        hooked_.clear();
        collect_hooked(root, n);
        hooked_seen_ = tree_changes;
        auto at = std::find(hooked_.begin(), hooked_.end(), n);
        if (at == hooked_.end()) {
            hooked_seen_ = 0;  // gathered again next frame
            return;
        }
        k = size_t(at - hooked_.begin());
    }
}
