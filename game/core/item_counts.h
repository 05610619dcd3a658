// An insertion-ordered map from item id to count: the bag and the camp chest.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class ItemCounts {
public:
    using Entry = std::pair<std::string, int>;
    // The most of one kind a bag or a chest holds; more saturates here, so no count overflows.
    static constexpr int MAX_COUNT = 1000000000;

    int get(const std::string& id) const {
        const Entry* e = find(id);
        return e ? e->second : 0;
    }
    bool has(const std::string& id) const { return find(id) != nullptr; }
    // Keeps the entry's place when it exists, else appends it. Counts above MAX_COUNT keep MAX_COUNT.
    void set(const std::string& id, int count) {
        count = std::min(count, MAX_COUNT);
        for (Entry& e : entries_)
            if (e.first == id) {
                e.second = count;
                return;
            }
        entries_.emplace_back(id, count);
    }
    // Adds up to n (n >= 1) without passing MAX_COUNT; returns how many went in (0 when full).
    int add(const std::string& id, int n) {
        const int have = get(id);
        const int room = MAX_COUNT - std::min(have, MAX_COUNT);
        const int taken = std::clamp(n, 0, room);
        if (taken > 0) set(id, have + taken);
        return taken;
    }
    void erase(const std::string& id) {
        for (size_t i = 0; i < entries_.size(); i++)
            if (entries_[i].first == id) {
                entries_.erase(entries_.begin() + long(i));
                return;
            }
    }
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    const Entry* find(const std::string& id) const {
        for (const Entry& e : entries_)
            if (e.first == id) return &e;
        return nullptr;
    }
};
