// Where the creatures of one container stand, in cells of the ground, for "who is near here" questions.
#pragma once
#include <glm/vec3.hpp>
#include <cstdint>
#include <initializer_list>
#include <vector>

class Animal3D;
class Node;

class CreatureGrid {
public:
    static constexpr float CELL = 8.0f;
    static constexpr float MIN_X = -104.0f, MIN_Z = -200.0f;  // past these, the edge cells hold them
    static constexpr int COLS = 32, ROWS = 38;

    // Brings the grid up to what the container holds now: built again when its children changed,
    // otherwise each creature that walked into another cell is moved there. No matrices, no casts.
    void sync(const Node* root);
    struct Circle {
        glm::vec3 at;
        float r;
    };
    // Every creature of the container whose position (x, z) may lie within r of at (of any of the
    // circles), living or not, once each, in container order; the caller keeps its own exact test.
    // out is cleared first.
    void gather(glm::vec3 at, float r, std::vector<Animal3D*>& out) { gather({{at, r}}, out); }
    void gather(std::initializer_list<Circle> circles, std::vector<Animal3D*>& out);
    // Every creature of the container as of the last sync, in container order.
    size_t size() const { return members_.size(); }
    Animal3D* at(size_t i) const { return members_[i].a; }

private:
    // Each cell's creatures are a list threaded through the members, so walking into another
    // cell allocates nothing.
    struct Member {
        Animal3D* a;
        int cell;
        int prev, next;  // in the cell's list; -1 at its ends
        float x, z;  // where its cell was worked out: one that has not moved keeps it
    };
    static int cell_of(float x, float z);
    void rebuild(const Node* root);
    void link(int i, int cell);
    void unlink(int i);

    const Node* root_ = nullptr;
    uint64_t version_ = 0;
    std::vector<Member> members_;  // container order
    std::vector<int> heads_;  // per cell, the first member or -1
    std::vector<int> found_;
};
