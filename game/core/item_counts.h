// An insertion-ordered map from item id to count: the bag and the camp chest.
#pragma once
#include <string>
#include <utility>
#include <vector>

class ItemCounts {
public:
    using Entry = std::pair<std::string, int>;

    int get(const std::string& id) const {
        const Entry* e = find(id);
        return e ? e->second : 0;
    }
    bool has(const std::string& id) const { return find(id) != nullptr; }
    // Keeps the entry's place when it exists, else appends it.
    void set(const std::string& id, int count) {
        for (Entry& e : entries_) if (e.first == id) { e.second = count; return; }
        entries_.emplace_back(id, count);
    }
    void erase(const std::string& id) {
        for (size_t i = 0; i < entries_.size(); i++)
            if (entries_[i].first == id) { entries_.erase(entries_.begin() + long(i)); return; }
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
        for (const Entry& e : entries_) if (e.first == id) return &e;
        return nullptr;
    }
};
