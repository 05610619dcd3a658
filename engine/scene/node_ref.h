// NodeRef: a weak reference to a node that reads as null once the node is freed, by whatever path.
#pragma once
#include "engine/scene/node.h"
#include <cstddef>
#include <cstdint>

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
