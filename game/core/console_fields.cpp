// The controller's fields as the console sees them: one table of names, each read and written as JSON.
// The one place of the game that speaks JSON to the console. The plain fields come from their groups'
// tables (game/core/field_groups.h); a subsystem that adds another kind of field adds its row here.
#include "engine/audio/audio.h"
#include "engine/base/console.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "engine/physics/physics.h"
#include "game/core/main_survival.h"
#include "game/creatures/animal.h"
#include "game/creatures/chicken.h"
#include "game/creatures/dog.h"
#include "game/creatures/dragon.h"
#include "engine/base/json_depth.h"
#include "game/items/item_db.h"
#include "game/world/world_box.h"
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using ojson = nlohmann::ordered_json;
using Getter = std::function<ojson(MainSurvival&)>;
using Setter = std::function<bool(MainSurvival&, const ojson&, std::string&)>;

// Lets the console read and write the controller's state by field name. A row pairs a name with a
// getter that yields JSON and, where writing is allowed, a setter that checks the JSON before it
// assigns. build_fields collects the rows from the group tables and the add_ functions and sorts
// them once; console_get_field, console_set_field and console_dump then work from that list. Rows
// receive the game as an argument and store no instance. A setter that refuses a value fills err
// and leaves the field as it was.
struct FieldBinding {
    std::string name;
    Getter get;
    Setter set;  // empty: read-only
};

// ---- kinds of field ----------------------------------------------------------------------------

using field_table::REAL_LIMIT;
using field_table::WHOLE_LIMIT;
// A console value nests no deeper than this; the printer and the comparer recurse on depth.
constexpr int MAX_VALUE_DEPTH = 32;

// Captures a pointer to member, not an address, so the row works for whichever game is passed in.
// The name is captured as a bare pointer and must outlive the row, as a literal does. With lo 0,
// hi 24 and hi_open set, 23.5 is accepted and 24 is refused.
static FieldBinding real_field(const char* name, double MainSurvival::*m, double lo = -REAL_LIMIT,
                               double hi = REAL_LIMIT, bool hi_open = false) {
    return {name, [m](MainSurvival& g) { return ojson(g.*m); },
            [m, lo, hi, hi_open, name](MainSurvival& g, const ojson& v, std::string& err) {
                if (!v.is_number()) {
                    err = std::string(name) + " takes a number";
                    return false;
                }
                double x = v.get<double>();
                // The finite test is not redundant: NaN compares false with both bounds and would
                // slip through the range tests alone.
                if (!std::isfinite(x) || x < lo || x > hi || (hi_open && x >= hi)) {
                    err = std::string(name) + " must lie in [" + ojson(lo).dump() + ", " + ojson(hi).dump() +
                        (hi_open ? ")" : "]");
                    return false;
                }
                g.*m = x;
                return true;
            }};
}

static FieldBinding int_field(const char* name, int MainSurvival::*m, int lo = -WHOLE_LIMIT, int hi = WHOLE_LIMIT) {
    return {name, [m](MainSurvival& g) { return ojson(g.*m); },
            [m, lo, hi, name](MainSurvival& g, const ojson& v, std::string& err) {
                // Judges the value and not its JSON type, so 3 and 3.0 are both taken while 3.5 is
                // refused.
                if (!v.is_number() || std::floor(v.get<double>()) != v.get<double>()) {
                    err = std::string(name) + " takes a whole number";
                    return false;
                }
                double x = v.get<double>();
                // The range is tested on the double, before the cast; converting a value like 1e12
                // to int first would be undefined.
                if (x < lo || x > hi) {
                    err = std::string(name) + " must lie in [" + std::to_string(lo) + ", " + std::to_string(hi) + "]";
                    return false;
                }
                g.*m = int(x);
                return true;
            }};
}

static FieldBinding bool_field(const char* name, bool MainSurvival::*m) {
    return {name, [m](MainSurvival& g) { return ojson(g.*m); },
            [m, name](MainSurvival& g, const ojson& v, std::string& err) {
                // Only JSON true and false pass; 1 and "true" are refused.
                if (!v.is_boolean()) {
                    err = std::string(name) + " takes true or false";
                    return false;
                }
                g.*m = v.get<bool>();
                return true;
            }};
}

// The empty setter is the mark that console_set_field looks for when it refuses a write.
static FieldBinding read_only(const char* name, Getter get) { return {name, std::move(get), {}}; }

static ojson vec_json(const Vector3& p) { return ojson::array({p.x, p.y, p.z}); }
// The alpha of 1 is there only because the helper takes four components.
static ojson hex_json(const glm::vec3& c) { return ojson(color_to_hex(glm::vec4(c, 1.0f))); }

// Three numbers of a point inside the world's box.
static bool read_vec(const ojson& v, Vector3& out) {
    // The size is checked first, so the loop below can index three elements.
    if (!v.is_array() || v.size() != 3) return false;
    double p[3];
    for (int i = 0; i < 3; i++) {
        if (!v[size_t(i)].is_number()) return false;
        p[i] = v[size_t(i)].get<double>();
    }
    // The box test runs on the doubles as given; narrowing to float comes only after it has
    // passed.
    if (!world_box::holds(p[0], p[1], p[2])) return false;
    out = Vector3(float(p[0]), float(p[1]), float(p[2]));
    return true;
}

// A whole number in [lo, hi], whatever JSON number type holds it (a huge one must not wrap).
static bool whole_in(const ojson& v, double lo, double hi, int& out) {
    if (!v.is_number()) return false;
    const double x = v.get<double>();
    // Written as a negated "inside" test so that NaN fails too. 1e20 is turned away by the range
    // before the cast, and 5.5 by the floor test.
    if (!(x >= lo && x <= hi) || std::floor(x) != x) return false;
    out = int(x);
    return true;
}

// A world object reads as its position and named properties; an absent one as null.
static ojson node_json(const Node* n) { return ojson::parse(Console::node_props_json(n)); }

static ojson string_list_json(const std::vector<std::string>& list) { return ojson(list); }

static bool read_string_list(const ojson& v, std::vector<std::string>& out, std::string& err) {
    if (!v.is_array()) {
        err = "takes a list of texts";
        return false;
    }
    // Collected aside, so a bad element halfway through leaves the caller's list untouched.
    std::vector<std::string> list;
    for (auto& e : v) {
        if (!e.is_string()) {
            err = "takes a list of texts";
            return false;
        }
        list.push_back(e.get<std::string>());
    }
    out = std::move(list);
    return true;
}

static FieldBinding string_list_field(const char* name, std::vector<std::string> MainSurvival::*m) {
    return {name, [m](MainSurvival& g) { return string_list_json(g.*m); },
            [m, name](MainSurvival& g, const ojson& v, std::string& err) {
                // It is fine to pass the field itself as the target, since it is assigned only on
                // success. The helper's message has no subject, so the name is put in front:
                // "titles takes a list of texts".
                if (!read_string_list(v, g.*m, err)) {
                    err = std::string(name) + " " + err;
                    return false;
                }
                return true;
            }};
}

// The bag and the chest: {"id": count, ...} in their own order; unknown ids and counts below 1 are refused.
static FieldBinding counts_field(const char* name, ItemCounts MainSurvival::*m) {
    return {name,
            [m](MainSurvival& g) {
                // ojson keeps insertion order, so the output shows the entries in the order the
                // container holds them.
                ojson o = ojson::object();
                for (auto& [id, n] : g.*m) o[id] = n;
                return o;
            },
            [m, name](MainSurvival& g, const ojson& v, std::string& err) {
                if (!v.is_object()) {
                    err = std::string(name) + " takes an object of item id -> count";
                    return false;
                }
                ItemCounts counts;
                for (auto it = v.begin(); it != v.end(); ++it) {
                    if (!ItemDB::has(it.key())) {
                        err = "unknown item id " + it.key();
                        return false;
                    }
                    int n = 0;
                    // Stricter than int_field: the integer test refuses 2.0 here, although
                    // whole_in alone would take it.
                    if (!it.value().is_number_integer() || !whole_in(it.value(), 1, ItemCounts::MAX_COUNT, n)) {
                        err = "count of " + it.key() +
                            " must be a whole number >= 1 and <= " + std::to_string(ItemCounts::MAX_COUNT);
                        return false;
                    }
                    counts.set(it.key(), n);
                }
                // The new counts replace the old ones outright, so an item the object does not
                // name is gone afterwards.
                g.*m = std::move(counts);
                return true;
            }};
}

// Differs from counts_field in two ways: zero and negative numbers are allowed, and std::map gives
// the entries back sorted by id, not in the order they were written.
static FieldBinding int_map_field(const char* name, std::map<std::string, int> MainSurvival::*m) {
    return {name, [m](MainSurvival& g) { return ojson(g.*m); },
            [m, name](MainSurvival& g, const ojson& v, std::string& err) {
                if (!v.is_object()) {
                    err = std::string(name) + " takes an object of id -> whole number";
                    return false;
                }
                std::map<std::string, int> out;
                for (auto it = v.begin(); it != v.end(); ++it) {
                    if (!ItemDB::has(it.key())) {
                        err = "unknown item id " + it.key();
                        return false;
                    }
                    int n = 0;
                    if (!it.value().is_number_integer() || !whole_in(it.value(), -WHOLE_LIMIT, WHOLE_LIMIT, n)) {
                        err = std::string(name) + ": " + it.key() + " needs a whole number in [" +
                            std::to_string(-WHOLE_LIMIT) + ", " + std::to_string(WHOLE_LIMIT) + "]";
                        return false;
                    }
                    out[it.key()] = n;
                }
                g.*m = std::move(out);
                return true;
            }};
}

static bool set_hotbar(MainSurvival& g, const ojson& v, std::string& err) {
    std::vector<std::string> list;
    // Any message from read_string_list is replaced below, so a wrong type and a wrong length give
    // the same text, which names the hotbar and its size.
    if (!read_string_list(v, list, err) || list.size() != size_t(MainSurvival::HOTBAR_SLOTS)) {
        err = "hotbar takes a list of six item ids (\"\" for empty)";
        return false;
    }
    // An empty text stands for a free slot and skips the catalogue lookup.
    for (auto& id : list)
        if (!id.empty() && !ItemDB::has(id)) {
            err = "unknown item id " + id;
            return false;
        }
    g.hotbar = list;
    return true;
}

// Equipment: the object names the slots worn; every slot not named is emptied.
static bool set_equipped(MainSurvival& g, const ojson& v, std::string& err) {
    if (!v.is_object()) {
        err = "equipped takes an object of slot -> item id";
        return false;
    }
    std::map<std::string, std::string> next;
    // The slot names come from the map the game already has, so the console can fill slots but
    // never add one. Starting each at "" is what empties those the object leaves out.
    for (auto& slot : g.equipped) next[slot.first] = "";
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (!next.count(it.key())) {
            err = "unknown equipment slot " + it.key();
            return false;
        }
        if (!it.value().is_string()) {
            err = "slot " + it.key() + " takes an item id";
            return false;
        }
        const std::string id = it.value().get<std::string>();
        // An empty text is a valid way to clear a slot; only a real id has to exist and fit.
        if (!id.empty()) {
            const ItemDef* def = ItemDB::get(id);
            if (!def) {
                err = "unknown item id " + id;
                return false;
            }
            // The item's own slot decides where it goes, so a known item under the wrong slot name
            // is refused.
            if (def->slot != it.key()) {
                err = id + " is not worn in slot " + it.key();
                return false;
            }
        }
        next[it.key()] = id;
    }
    // Reached only when every entry has passed, so an object with one bad slot changes nothing.
    g.equipped = std::move(next);
    return true;
}

static ojson note_json(const MainSurvival::ConsoleNote& note) {
    // An empty text means nothing has been noted yet, and it reads as null.
    if (note.text.empty()) return nullptr;
    // A braced list of pairs that each begin with a text becomes a JSON object in this library,
    // not an array of arrays.
    return {{"color", note.color}, {"text", note.text}};
}

static ojson buildings_json(const std::vector<BuildingRecord>& list) {
    ojson a = ojson::array();
    for (auto& b : list) a.push_back({{"rot", b.rot}, {"type", b.type}, {"x", b.x}, {"y", b.y}, {"z", b.z}});
    return a;
}

static ojson arrows_json(const std::vector<Arrow>& list) {
    ojson a = ojson::array();
    for (auto& arrow : list) a.push_back(node_json(arrow.node));
    return a;
}

// A creature as its species, place, health and companion flag.
static ojson animal_json(const Animal3D* a) {
    // An absent creature reads as null, so the getters can pass their pointer without a check.
    if (!a) return nullptr;
    return {{"species", a->species}, {"pos", vec_json(a->position)}, {"hp", a->hp}, {"is_tamed", a->is_tamed}};
}

// Every living creature of the wildlife container, in its order.
static ojson animals_json(const MainSurvival& g) {
    ojson list = ojson::array();
    // The cast skips children of other types, and is_alive skips creatures that are dead but still
    // in the container.
    for (int i = 0; i < g.animals_root->child_count(); i++)
        if (const Animal3D* a = dynamic_cast<const Animal3D*>(g.animals_root->child(i)); a && a->is_alive())
            list.push_back(animal_json(a));
    return list;
}

static ojson dragon_json(const Dragon3D* d) {
    if (!d) return nullptr;
    return {{"pos", vec_json(d->position)},
            {"hp", d->hp},
            {"alerted", d->alerted},
            {"label", d->detection_label ? d->detection_label->text : ""},
            {"breath_windup", d->breath_windup},
            {"breath_cooldown", d->breath_cooldown},
            {"facing", vec_json(d->facing_dir)}};
}

static ojson dog_json(const Dog3D* d) {
    if (!d) return nullptr;
    return {{"mode", d->mode},
            {"pos", vec_json(d->position)},
            {"last_fed_day", d->last_fed_day},
            {"lying", d->lying},
            {"bark_cooldown", d->bark_cooldown}};
}

// Every living chicken of the critter container, in its order.
static ojson chickens_json(const MainSurvival& g) {
    ojson list = ojson::array();
    // Lists wild and kept chickens alike; the "wild" value tells them apart.
    for (int i = 0; i < g.critters_root->child_count(); i++)
        if (const Chicken3D* c = dynamic_cast<const Chicken3D*>(g.critters_root->child(i)); c && c->is_alive())
            list.push_back({{"wild", c->wild}, {"pos", vec_json(c->position)}, {"hp", c->hp}});
    return list;
}

// ---- the table -----------------------------------------------------------------------------------

using G = MainSurvival;
using Fields = std::vector<FieldBinding>;

// A row of the field tables, with the range and messages of its kind.
template <class S>
static FieldBinding table_field(const field_table::Row<S>& row) {
    // The kind says which of the row's member pointers is the one to use. These point into a
    // group's struct and convert to MainSurvival pointers, which works only while MainSurvival
    // derives from that group. The row for time_of_day, at least 0 and below 24, thus becomes a
    // real_field that refuses 24.
    switch (row.kind) {
    case field_table::Kind::Real: return real_field(row.name, row.real, row.lo, row.hi, row.hi_open);
    case field_table::Kind::Whole: return int_field(row.name, row.whole, int(row.lo), int(row.hi));
    case field_table::Kind::Flag: return bool_field(row.name, row.flag);
    }
    // Reached only by a kind the switch does not list; such a field reads as null and cannot be
    // set.
    return read_only(row.name, [](G&) { return ojson(); });
}

// The game flow: its state, the player, the camera, what a step derives, what the player was told.
static void add_flow_fields(Fields& f) {
    // toast_count and popup_count are the plain numbers here that can be set, for instance back to
    // 0 before a check; doing so does not touch the journals.
    f.insert(f.end(),
             {
                 {"state", [](G& g) { return ojson(G::state_name(g.state)); }, {}},
                 {"player_pos", [](G& g) { return vec_json(g._player_pos()); },
                  [](G& g, const ojson& v, std::string& err) {
                      Vector3 p;
                      if (!read_vec(v, p)) {
                          err = "player_pos takes [x, y, z] inside the world";
                          return false;
                      }
                      // Only the position changes. Velocity and camera stay as they are, unlike
                      // with the tp command, which resets the one and moves the other.
                      g.player->position = p;
                      return true;
                  }},
                 read_only("camera_pos", [](G& g) { return vec_json(g.camera->position); }),
                 read_only("player_velocity", [](G& g) { return vec_json(g.player->velocity); }),
                 read_only("player_on_floor", [](G& g) { return ojson(g.player->is_on_floor()); }),
                 read_only("stick_id", [](G& g) { return ojson(g.stick_id); }),
                 read_only("touch_vec",
                           [](G& g) {
                               return ojson::array({g.touch_vec.x, g.touch_vec.y});
                           }),
                 read_only("smell_mult", [](G& g) { return ojson(g.smell_mult); }),
                 read_only("music",
                           [](G& g) {
                               // The night player is asked first, so "night" is the answer if both
                               // are playing.
                               if (g.night_bgm_player->is_playing()) return ojson("night");
                               return ojson(g.bgm_player->is_playing() ? "day" : "none");
                           }),
                 read_only("last_toast", [](G& g) { return note_json(g.last_toast); }),
                 read_only("last_popup", [](G& g) { return note_json(g.last_popup); }),
                 int_field("toast_count", &G::toast_count, 0),
                 int_field("popup_count", &G::popup_count, 0),
             });
}

// The bag, the chest, the hotbar, equipment, food ages, the cooking picks and the story's lists.
static void add_list_fields(Fields& f) {
    // Each row here can be written, and a write replaces the whole list or map. To add one entry,
    // a console line has to pass the existing entries along with it.
    f.insert(f.end(),
             {
                 counts_field("inventory", &G::inventory),
                 counts_field("chest_storage", &G::chest_storage),
                 {"hotbar", [](G& g) { return string_list_json(g.hotbar); }, set_hotbar},
                 {"equipped", [](G& g) { return ojson(g.equipped); }, set_equipped},
                 int_map_field("food_age", &G::food_age),
                 string_list_field("unlocked_recipes", &G::unlocked_recipes),
                 counts_field("cook_selected", &G::cook_selected),
                 string_list_field("traces_found", &G::traces_found),
                 string_list_field("titles", &G::titles),
             });
}

// The world's objects: buildings, the fixed sites, the vessel ridden, arrows, the rescue ship.
static void add_world_object_fields(Fields& f) {
    // All of these are read-only: the rows report the objects and have no means to build or free
    // them.
    f.insert(f.end(),
             {
                 read_only("placed_buildings", [](G& g) { return buildings_json(g.placed_buildings); }),
                 read_only("lighthouse_site", [](G& g) { return node_json(g.lighthouse_site); }),
                 read_only("shipwreck_node", [](G& g) { return node_json(g.shipwreck_node); }),
                 read_only("active_raft", [](G& g) { return node_json(g.active_raft); }),
                 read_only("arrows", [](G& g) { return arrows_json(g.arrows); }),
                 read_only("rescue_ship", [](G& g) { return node_json(g.rescue_ship); }),
             });
}

// Creatures may be absent, so the rows test the pointer at each read and give null instead of
// failing. dog_find_timer is the one row here that can be set.
static void add_creature_fields(Fields& f) {
    f.insert(f.end(),
             {
                 read_only("tamed_pet", [](G& g) { return animal_json(g.tamed_pet); }),
                 read_only("animals", [](G& g) { return animals_json(g); }),
                 read_only("dog", [](G& g) { return dog_json(g.dog); }),
                 {"dog_find_timer", [](G& g) { return g.dog ? ojson(g.dog->find_timer) : ojson(nullptr); },
                  [](G& g, const ojson& v, std::string& err) {
                      if (!g.dog) {
                          err = "there is no dog";
                          return false;
                      }
                      if (!v.is_number() || !(std::fabs(v.get<double>()) <= REAL_LIMIT)) {
                          // The limits are spelled out by hand in this message, so they must be
                          // kept in step with REAL_LIMIT.
                          err = "dog_find_timer takes a number in [-1e9, 1e9]";
                          return false;
                      }
                      g.dog->find_timer = v.get<double>();
                      return true;
                  }},
                 read_only("chickens", [](G& g) { return chickens_json(g); }),
                 read_only("dragon", [](G& g) { return dragon_json(g.dragon); }),
                 // the dragon's state one value at a time, for expect lines
                 read_only("dragon_alerted", [](G& g) { return g.dragon ? ojson(g.dragon->alerted) : ojson(nullptr); }),
                 read_only("dragon_label",
                           [](G& g) {
                               // Reads null both without a dragon and without a label, whereas the
                               // "label" inside the "dragon" field is an empty text when only the
                               // label is absent.
                               return g.dragon && g.dragon->detection_label ? ojson(g.dragon->detection_label->text)
                                                                            : ojson(nullptr);
                           }),
                 read_only("dragon_breath_windup",
                           [](G& g) { return g.dragon ? ojson(g.dragon->breath_windup) : ojson(nullptr); }),
                 read_only("dragon_breath_cooldown",
                           [](G& g) { return g.dragon ? ojson(g.dragon->breath_cooldown) : ojson(nullptr); }),
                 read_only("sharks",
                           [](G& g) {
                               // The list may hold null entries, so its size would count too many;
                               // only the sharks present are counted.
                               return ojson(std::count_if(g.sharks.begin(), g.sharks.end(),
                                                          [](Shark3D* s) { return s != nullptr; }));
                           }),
             });
}

// Sound and graphics settings, and what the light schedule last handed the scene (colours as "#rrggbb").
static void add_scene_fields(Fields& f) {
    // Most getters here test their node first. A missing node gives null where a number or colour
    // is expected, and false where a flag is.
    f.insert(
        f.end(),
        {
            read_only("music_volume_db",
                      [](G& g) {
                          // The day player's volume comes first, then the night player's.
                          return ojson::array({g.bgm_player->volume_db, g.night_bgm_player->volume_db});
                      }),
            read_only("sfx_volume_db",
                      [](G& g) {
                          ojson a = ojson::array();
                          // An absent player still adds a null, so a position in the output
                          // matches the same position in g.sfx.
                          for (AudioPlayer* p : g.sfx) a.push_back(p ? ojson(p->volume_db) : ojson());
                          return a;
                      }),
            read_only("gfx",
                      [](G& g) {
                          // Each flag is joined with its pointer test, so a setting whose node
                          // does not exist reads as false.
                          return ojson{{"sun_shadows", g.sun_light && g.sun_light->shadow_enabled},
                                       {"env_shadows", g.world_env && g.world_env->shadows_enabled},
                                       {"glow", g.world_env && g.world_env->glow_enabled},
                                       {"ambient_fx", g.ambient_fx && g.ambient_fx->visible}};
                      }),
            read_only("rain_amount",
                      [](G& g) { return g.rain_particles_3d ? ojson(g.rain_particles_3d->amount) : ojson(); }),
            read_only("sun_energy", [](G& g) { return g.sun_light ? ojson(g.sun_light->energy) : ojson(); }),
            read_only("sun_color", [](G& g) { return g.sun_light ? hex_json(g.sun_light->color) : ojson(); }),
            read_only("ambient_energy",
                      [](G& g) { return g.world_env ? ojson(g.world_env->ambient_energy) : ojson(); }),
            read_only("fog_color", [](G& g) { return g.world_env ? hex_json(g.world_env->fog_color) : ojson(); }),
            read_only("fog_density", [](G& g) { return g.world_env ? ojson(g.world_env->fog_density) : ojson(); }),
            read_only("sky_top", [](G& g) { return g.world_env ? hex_json(g.world_env->sky_top) : ojson(); }),
            read_only("sky_horizon", [](G& g) { return g.world_env ? hex_json(g.world_env->sky_horizon) : ojson(); }),
            read_only("stars_visible", [](G& g) { return ojson(g.stars_root && g.stars_root->visible); }),
            read_only("moon_visible", [](G& g) { return ojson(g.moon_mesh && g.moon_mesh->visible); }),
            read_only("sun_shadow_blur", [](G& g) { return g.sun_light ? ojson(g.sun_light->shadow_blur) : ojson(); }),
            read_only("ground_wetness", [](G& g) { return g.world_env ? ojson(g.world_env->wetness) : ojson(); }),
        });
}

// The plain fields come from their groups' tables; the rest are read (and a few set) here.
static Fields build_fields() {
    Fields f;
    // The lambda is generic because each group's rows have their own type; table_field turns them
    // all into the same FieldBinding.
    for_each_field([&f](const auto& row) { f.push_back(table_field(row)); });
    add_flow_fields(f);
    add_list_fields(f);
    add_world_object_fields(f);
    add_creature_fields(f);
    add_scene_fields(f);
    // Sorting makes the order of the add calls above irrelevant. Names must be unique: std::sort
    // does not keep equal names in order, and find_field returns the first it meets.
    std::sort(f.begin(), f.end(), [](const FieldBinding& a, const FieldBinding& b) { return a.name < b.name; });
    return f;
}

static const std::vector<FieldBinding>& fields() {
    // Built on the first call and not changed afterwards, so the pointers find_field hands out
    // stay valid.
    static const std::vector<FieldBinding> table = build_fields();
    return table;
}

static const FieldBinding* find_field(const std::string& name) {
    for (const FieldBinding& f : fields())
        if (f.name == name) return &f;
    return nullptr;
}

// Prints on one line. Text that is not valid UTF-8 gets replacement characters; the default
// handler would throw instead.
static std::string dump_json(const ojson& j) { return j.dump(-1, ' ', false, ojson::error_handler_t::replace); }

// The two prefixes are tried before the table and exist for reading only: console_set_field does
// not know them, so a single count cannot be written this way.
bool MainSurvival::console_get_field(const std::string& name, std::string& json, std::string& err) {
    // bag:ID and chest:ID: how many of one kind, 0 when there are none, so a check names only its kind
    for (const auto& [prefix, counts] : {std::pair{"bag:", &inventory}, std::pair{"chest:", &chest_storage}}) {
        const std::string p(prefix);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. For "bag:wood" with 3 in the bag, the answer is "3".
        if (name.rfind(p, 0) == 0) {
            json = std::to_string(counts->get(name.substr(p.size())));
            return true;
        }
    }
    const FieldBinding* f = find_field(name);
    if (!f) {
        err = "unknown field " + name;
        return false;
    }
    json = dump_json(f->get(*this));
    return true;
}

// The checks run from cheap to costly: the name, whether it can be written, the nesting depth, the
// JSON itself and last the field's own rules. The first that fails supplies the message.
bool MainSurvival::console_set_field(const std::string& name, const std::string& json, std::string& err) {
    const FieldBinding* f = find_field(name);
    if (!f) {
        err = "unknown field " + name;
        return false;
    }
    if (!f->set) {
        err = name + " is read-only";
        return false;
    }
    // Done on the raw text, so a value that is nested too deep is never built.
    if (!json_depth_within(json, MAX_VALUE_DEPTH)) {
        err = name + " takes no value nested deeper than " + std::to_string(MAX_VALUE_DEPTH);
        return false;
    }
    ojson v;
    try {
        // The parser reports bad input by throwing; the catch turns that into an ordinary error
        // for the console.
        v = ojson::parse(json);
    } catch (const std::exception&) {
        err = "not a JSON value: " + json;
        return false;
    }
    // Returning here also skips the refresh below, so a refused value causes no redraw.
    if (!f->set(*this, v, err)) return false;
    // The panels show what was set, as after any change in play.
    _mark_changed(CHANGED_HOTBAR | CHANGED_BAG);
    // Runs after every successful write, whichever field it was, so the worn items shown cannot
    // lag behind "equipped".
    _update_player_equipment_visuals();
    return true;
}

// Every field in one object, keys sorted at every level.
std::string MainSurvival::console_dump() {
    // The plain json type sorts its keys, and the conversion in the loop sorts nested objects as
    // well. The order of the bag is therefore lost in a dump; console_get_field keeps it.
    nlohmann::json all = nlohmann::json::object();
    for (const FieldBinding& f : fields()) all[f.name] = nlohmann::json(f.get(*this));
    return all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
