// The Node tree and the scene's deletion queue and id registry.
#include "engine/scene/node.h"
#include <algorithm>

static const Variant kNoValue;

Node::Node(std::string name) : name_(std::move(name)) {
    SceneTree::get().register_node(this);
}

Node::~Node() {
    children_.clear();  // children first, so they unregister while the parent still exists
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
    if (find_child(node->name_)) {
        const std::string base = node->name_;
        for (int i = 2;; i++) {
            std::string candidate = base + std::to_string(i);
            if (!find_child(candidate)) { node->name_ = candidate; break; }
        }
    }
    node->parent_ = this;
    children_.push_back(std::move(node));
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<Node> out = std::move(*it);
            children_.erase(it);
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
}

void Node::free_children() { children_.clear(); }

Node* Node::find_child(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::get_node(const std::string& path) const {
    const Node* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") cur = cur->parent_;
        else if (!part.empty() && part != ".") cur = cur->find_child(part);
        if (slash == std::string::npos) break;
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
    SceneTree::get().queued_.push_back(this);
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
    // A node freed here may hold queued descendants; those unregister themselves from the queue.
    while (!queued_.empty()) {
        Node* n = queued_.front();
        queued_.erase(queued_.begin());
        n->queued_ = false;  // so the destructor does not look for it again
        if (n->parent_) {
            n->parent_->remove_child(n);  // the returned owner deletes it here
        } else {
            // A queued root has no owner in the tree: its owner frees it.
        }
    }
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
    if (n->queued_) {
        auto q = std::find(queued_.begin(), queued_.end(), n);
        if (q != queued_.end()) queued_.erase(q);
    }
}

void SceneTree::run_frame_hooks(Node* root, double delta) {
    if (!root) return;
    if (root->on_frame && !root->queued_) root->on_frame(delta);
    // A hook frees nodes only through queue_free, so indices stay valid while we walk.
    for (int i = 0; i < root->child_count(); i++) run_frame_hooks(root->child(i), delta);
}
