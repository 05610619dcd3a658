// NodeRef: a weak reference to a node that reads as null once the node is freed, by whatever path.
#pragma once
#include "engine/scene/node.h"
#include <cstddef>
#include <cstdint>
#include <string_view>

// Holds the node's id beside the pointer and checks the id in the scene's registry at every read.
// Ids are never reused, so a registered id means this very node still lives. Use it for every
// reference kept across steps into a part of the tree that something else may free.
template <class T>
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(std::nullptr_t) {}
    NodeRef(T* node) : ptr_(node), id_(node ? node->id() : 0) {}
    NodeRef& operator=(T* node) {
        ptr_ = node;
        id_ = node ? node->id() : 0;
        return *this;
    }
    NodeRef& operator=(std::nullptr_t) {
        ptr_ = nullptr;
        id_ = 0;
        return *this;
    }

    T* get() const { return id_ && SceneTree::get().find_by_id(id_) ? ptr_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    uint64_t id() const { return id_; }

private:
    T* ptr_ = nullptr;
    uint64_t id_ = 0;
};

// The node at a path below a base, looked up again only when the tree has changed since the last
// look (SceneTree::changes): a path read every step costs a compare. Null while nothing of type T
// is there.
template <class T = Node>
class NodeAtPath {
public:
    NodeAtPath() = default;
    explicit NodeAtPath(std::string_view path) : path_(path) {}
    T* from(const Node* base) {
        const uint64_t now = SceneTree::get().changes();
        if (base != base_ || now != seen_ || !found_once_) {
            node_ = base ? dynamic_cast<T*>(base->get_node(path_)) : nullptr;
            base_ = base;
            seen_ = now;
            found_once_ = true;
        }
        return node_;
    }

private:
    std::string_view path_;  // a literal: outlives every look
    const Node* base_ = nullptr;
    T* node_ = nullptr;
    uint64_t seen_ = 0;
    bool found_once_ = false;
};
