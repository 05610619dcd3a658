// The creature grid: built from the container, kept up as creatures walk, asked in container order.
#include "game/creatures/creature_grid.h"
#include "game/creatures/animal.h"
#include <algorithm>
#include <cmath>

int CreatureGrid::cell_of(float x, float z) {
    // Clamped, so a creature far outside lands in an edge cell that a query reaching there also reads.
    const float fx = std::floor((x - MIN_X) / CELL), fz = std::floor((z - MIN_Z) / CELL);
    const int cx = std::isnan(fx) ? 0 : int(std::clamp(fx, 0.0f, float(COLS - 1)));
    const int cz = std::isnan(fz) ? 0 : int(std::clamp(fz, 0.0f, float(ROWS - 1)));
    return cz * COLS + cx;
}

void CreatureGrid::link(int i, int cell) {
    Member& m = members_[size_t(i)];
    m.cell = cell;
    m.prev = -1;
    m.next = heads_[size_t(cell)];
    if (m.next >= 0) members_[size_t(m.next)].prev = i;
    heads_[size_t(cell)] = i;
}

void CreatureGrid::unlink(int i) {
    Member& m = members_[size_t(i)];
    if (m.prev >= 0) members_[size_t(m.prev)].next = m.next;
    else heads_[size_t(m.cell)] = m.next;
    if (m.next >= 0) members_[size_t(m.next)].prev = m.prev;
}

void CreatureGrid::rebuild(const Node* root) {
    root_ = root;
    version_ = root ? root->children_version() : 0;
    members_.clear();
    heads_.assign(size_t(COLS * ROWS), -1);
    if (!root) return;
    for (int i = 0; i < root->child_count(); i++) {
        if (auto* a = dynamic_cast<Animal3D*>(root->child(i))) {
            members_.push_back({a, 0, -1, -1, a->position.x, a->position.z});
            link(int(members_.size()) - 1, cell_of(a->position.x, a->position.z));
        }
    }
}

void CreatureGrid::sync(const Node* root) {
    if (root != root_ || !root || root->children_version() != version_) return rebuild(root);
    for (size_t i = 0; i < members_.size(); i++) {
        Member& m = members_[i];
        const Animal3D* a = m.a;
        // the grid is brought up to date several times a step: most have not moved since
        if (a->position.x == m.x && a->position.z == m.z) continue;
        m.x = a->position.x;
        m.z = a->position.z;
        const int cell = cell_of(m.x, m.z);
        if (cell == members_[i].cell) continue;
        unlink(int(i));
        link(int(i), cell);
    }
}

void CreatureGrid::gather(std::initializer_list<Circle> circles, std::vector<Animal3D*>& out) {
    out.clear();
    if (members_.empty()) return;
    found_.clear();
    // room for every creature at once: how many are near may change every step, the population seldom
    if (out.capacity() < members_.size()) out.reserve(members_.size());
    if (found_.capacity() < members_.size() * circles.size()) found_.reserve(members_.size() * circles.size());
    for (const Circle& c : circles) {
        if (!(c.r >= 0.0f)) continue;
        const int lo = cell_of(c.at.x - c.r, c.at.z - c.r), hi = cell_of(c.at.x + c.r, c.at.z + c.r);
        for (int cz = lo / COLS; cz <= hi / COLS; cz++)
            for (int cx = lo % COLS; cx <= hi % COLS; cx++)
                for (int i = heads_[size_t(cz * COLS + cx)]; i >= 0; i = members_[size_t(i)].next) found_.push_back(i);
    }
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    for (int i : found_) out.push_back(members_[size_t(i)].a);
}
