// The row type of the controller's field tables: one row per plain field says where it starts, what a
// fresh world makes of it, which save key holds it and what a save and the console may put in it.
// Each group of fields (vitals, clock, camp, ...) keeps its struct and its table in its own header.
#pragma once

namespace field_table {

enum class Kind { Real, Whole, Flag };

// What a fresh world does with the field: sets it with the world's other fields before the island is
// peopled, sets it with the story once it is, or leaves it (it runs down by itself or lasts the run).
enum class Fresh { World, Story, Kept };

// Which step of loading reads the key: the world's scalars, the story and its counters, or the dog
// and the shipwreck once the saved buildings stand again.
enum class Load { Scalars, Story, Companions };

// Far beyond any value of play, and far from where sums of two overflow or lose their meaning.
inline constexpr double REAL_LIMIT = 1e9;
inline constexpr int WHOLE_LIMIT = 1000000000;

template <class S>
struct Row {
    const char* name = "";  // the field's own name, as the console calls it
    Kind kind = Kind::Real;
    double S::*real = nullptr;
    int S::*whole = nullptr;
    bool S::*flag = nullptr;
    double value = 0;  // at start-up, and in every fresh world unless Kept
    Fresh fresh = Fresh::World;
    const char* save_key = nullptr;  // null: not saved
    Load load = Load::Scalars;
    double load_default = 0;  // when the save lacks the key or holds no usable value
    // What the console may set (lo <= x <= hi, or x < hi when open)...
    double lo = -REAL_LIMIT, hi = REAL_LIMIT;
    bool hi_open = false;
    // ...and what a loaded value is clamped into.
    double load_lo = -REAL_LIMIT, load_hi = REAL_LIMIT;

    constexpr Row within(double l, double h) const {
        Row r = *this;
        r.lo = r.load_lo = l;
        r.hi = r.load_hi = h;
        return r;
    }
    constexpr Row at_least(double l) const { return within(l, hi); }
    constexpr Row below(double h) const {
        Row r = within(lo, h);
        r.hi_open = true;
        return r;
    }
    constexpr Row loads_within(double l, double h) const {
        Row r = *this;
        r.load_lo = l;
        r.load_hi = h;
        return r;
    }
    constexpr Row saved(const char* key, Load at = Load::Scalars) const {
        Row r = *this;
        r.save_key = key;
        r.load = at;
        r.load_default = value;
        return r;
    }
    constexpr Row kept() const {
        Row r = *this;
        r.fresh = Fresh::Kept;
        return r;
    }
    constexpr Row with_story() const {
        Row r = *this;
        r.fresh = Fresh::Story;
        return r;
    }
};

template <class S>
constexpr Row<S> named(const char* name, Kind kind, double value) {
    Row<S> r;
    r.name = name;
    r.kind = kind;
    r.value = value;
    return r;
}

template <class S>
constexpr Row<S> real(const char* name, double S::*m, double value) {
    Row<S> r = named<S>(name, Kind::Real, value);
    r.real = m;
    return r;
}

template <class S>
constexpr Row<S> whole(const char* name, int S::*m, int value) {
    Row<S> r = named<S>(name, Kind::Whole, value).within(-WHOLE_LIMIT, WHOLE_LIMIT);
    r.whole = m;
    return r;
}

template <class S>
constexpr Row<S> flag(const char* name, bool S::*m, bool value) {
    Row<S> r = named<S>(name, Kind::Flag, value ? 1 : 0);
    r.flag = m;
    return r;
}

// The field of a row, read and written on anything that holds the group (the controller does).
template <class S, class T>
double get(const T& g, const Row<S>& r) {
    const S& s = g;
    switch (r.kind) {
    case Kind::Real: return s.*r.real;
    case Kind::Whole: return s.*r.whole;
    case Kind::Flag: return s.*r.flag ? 1 : 0;
    }
    return 0;
}

template <class S, class T>
void set(T& g, const Row<S>& r, double v) {
    S& s = g;
    switch (r.kind) {
    case Kind::Real: s.*r.real = v; break;
    case Kind::Whole: s.*r.whole = int(v); break;
    case Kind::Flag: s.*r.flag = v != 0; break;
    }
}

}  // namespace field_table
