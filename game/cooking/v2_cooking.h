// The cooking rules the bag and spoilage lean on: the ingredient groups, the raw-food risk and shelf life.
#pragma once
#include <array>
#include <string_view>

namespace V2Cooking {

inline constexpr std::array<std::string_view, 2> MEATS = {"raw_meat", "daging_ayam"};
inline constexpr std::array<std::string_view, 3> FISHES = {"raw_fish", "ikan_makerel", "ikan_tuna"};
inline constexpr std::array<std::string_view, 10> VEGS = {
    "kentang", "wortel", "tomat", "labu", "selada", "terong", "brokoli", "paprika", "lobak", "alpukat",
};
// Foods that may give a stomach ache when eaten raw.
inline constexpr std::array<std::string_view, 5> RAW_RISK = {"raw_meat", "daging_ayam", "raw_fish", "ikan_makerel", "ikan_tuna"};
// The ids that count as cooked dishes for shelf life.
inline constexpr std::array<std::string_view, 26> COOKED_OUTS = {
    "daging_panggang", "daging_goreng", "sate", "dendeng", "daging_asin", "ikan_asin", "daging_asap",
    "ikan_asap", "sushi", "ikan_bakar", "ikan_goreng", "sup_ikan", "sop_sayur", "sop_daging",
    "sup_labu_kentang", "capcay", "salad", "salad_campur", "terong_balado", "sayur_lodeh", "perkedel",
    "tumis_sayur", "sayur_rebus", "sayur_panggang", "telur_ceplok", "sup_campur",
};

bool is_meat(std::string_view item_id);
bool is_raw_risk(std::string_view item_id);
// Days the item keeps, or -1 when it never spoils.
int shelf_days_for(std::string_view item_id);

}  // namespace V2Cooking
