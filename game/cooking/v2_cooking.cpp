// The shelf-life rule and the group tests over the cooking tables.
#include "game/cooking/v2_cooking.h"
#include <algorithm>

template <size_t N> static bool in_list(const std::array<std::string_view, N>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool V2Cooking::is_meat(std::string_view item_id) { return in_list(MEATS, item_id); }
bool V2Cooking::is_raw_risk(std::string_view item_id) { return in_list(RAW_RISK, item_id); }

// The first rule that applies wins: preserved foods keep longest, raw protein shortest.
int V2Cooking::shelf_days_for(std::string_view id) {
    if (id == "daging_asin" || id == "ikan_asin") return 7;
    if (id == "dendeng") return 10;
    if (id == "daging_asap" || id == "ikan_asap") return 14;
    if (id == "makanan_kaleng") return 30;
    if (in_list(MEATS, id) || in_list(FISHES, id)) return 2;
    if (in_list(VEGS, id) || id == "berry" || id == "tuber" || id == "telur" || id == "kelapa") return 3;
    if (in_list(COOKED_OUTS, id) || id == "masakan_gosong") return 4;
    return -1;
}
