// UTF-8 to UI text: emoji to Private Use Area aliases, sequences folded to one glyph.
#include "engine/ui/ui_text.h"
#include <algorithm>

// The code points NotoColorEmoji draws, past the ranges our text fonts cover well.
static const uint32_t EMOJI_RANGES[][2] = {
    {0x231A, 0x231B},   {0x2328, 0x2328},   {0x23CF, 0x23CF},   {0x23E9, 0x23F3},   {0x23F8, 0x23FA},
    {0x2600, 0x2604},   {0x260E, 0x260E},   {0x2611, 0x2611},   {0x2614, 0x2615},   {0x2618, 0x2618},
    {0x261D, 0x261D},   {0x2620, 0x2620},   {0x2622, 0x2623},   {0x2626, 0x2626},   {0x262A, 0x262A},
    {0x262E, 0x262F},   {0x2638, 0x263A},   {0x2640, 0x2640},   {0x2642, 0x2642},   {0x2648, 0x2653},
    {0x265F, 0x2660},   {0x2663, 0x2663},   {0x2665, 0x2666},   {0x2668, 0x2668},   {0x267B, 0x267B},
    {0x267E, 0x267F},   {0x2692, 0x2697},   {0x2699, 0x2699},   {0x269B, 0x269C},   {0x26A0, 0x26A1},
    {0x26A7, 0x26A7},   {0x26AA, 0x26AB},   {0x26B0, 0x26B1},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26C8, 0x26C8},   {0x26CE, 0x26CF},   {0x26D1, 0x26D1},   {0x26D3, 0x26D4},   {0x26E9, 0x26EA},
    {0x26F0, 0x26F5},   {0x26F7, 0x26FA},   {0x26FD, 0x26FD},   {0x2702, 0x2702},   {0x2705, 0x2705},
    {0x2708, 0x270D},   {0x270F, 0x270F},   {0x2712, 0x2712},   {0x2714, 0x2714},   {0x2716, 0x2716},
    {0x271D, 0x271D},   {0x2721, 0x2721},   {0x2728, 0x2728},   {0x2733, 0x2734},   {0x2744, 0x2744},
    {0x2747, 0x2747},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},
    {0x2763, 0x2764},   {0x2795, 0x2797},   {0x27A1, 0x27A1},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2934, 0x2935},   {0x2B05, 0x2B07},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x3030, 0x3030},   {0x303D, 0x303D},   {0x3297, 0x3297},   {0x3299, 0x3299},   {0x1F004, 0x1F004},
    {0x1F0CF, 0x1F0CF}, {0x1F170, 0x1F171}, {0x1F17E, 0x1F17F}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F202}, {0x1F21A, 0x1F21A}, {0x1F22F, 0x1F22F}, {0x1F232, 0x1F23A},
    {0x1F250, 0x1F251}, {0x1F300, 0x1F321}, {0x1F324, 0x1F393}, {0x1F396, 0x1F397}, {0x1F399, 0x1F39B},
    {0x1F39E, 0x1F3F0}, {0x1F3F3, 0x1F3F5}, {0x1F3F7, 0x1F4FD}, {0x1F4FF, 0x1F53D}, {0x1F549, 0x1F54E},
    {0x1F550, 0x1F567}, {0x1F56F, 0x1F570}, {0x1F573, 0x1F57A}, {0x1F587, 0x1F587}, {0x1F58A, 0x1F58D},
    {0x1F590, 0x1F590}, {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A5}, {0x1F5A8, 0x1F5A8}, {0x1F5B1, 0x1F5B2},
    {0x1F5BC, 0x1F5BC}, {0x1F5C2, 0x1F5C4}, {0x1F5D1, 0x1F5D3}, {0x1F5DC, 0x1F5DE}, {0x1F5E1, 0x1F5E1},
    {0x1F5E3, 0x1F5E3}, {0x1F5E8, 0x1F5E8}, {0x1F5EF, 0x1F5EF}, {0x1F5F3, 0x1F5F3}, {0x1F5FA, 0x1F64F},
    {0x1F680, 0x1F6C5}, {0x1F6CB, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6E5}, {0x1F6E9, 0x1F6E9},
    {0x1F6EB, 0x1F6EC}, {0x1F6F0, 0x1F6F0}, {0x1F6F3, 0x1F6FC}, {0x1F7E0, 0x1F7EB}, {0x1F7F0, 0x1F7F0},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FA7C}, {0x1FA80, 0x1FA88},
    {0x1FA90, 0x1FABD}, {0x1FABF, 0x1FAC5}, {0x1FACE, 0x1FADB}, {0x1FAE0, 0x1FAE8}, {0x1FAF0, 0x1FAF8},
};

// Linear scan of the table; both ends of a range are included. The early exit is the table's
// lowest entry, so ordinary Latin text skips the scan, and adding a lower range means lowering it
// too.
bool is_emoji_code_point(uint32_t cp) {
    if (cp < 0x231A) return false;
    for (auto& r : EMOJI_RANGES)
        if (cp >= r[0] && cp <= r[1]) return true;
    return false;
}

// Parts of an emoji sequence that have no glyph of their own.
static bool is_sequence_mark(uint32_t cp) {
    return cp == 0xFE0F || cp == 0xFE0E || cp == 0x20E3 ||  // presentation selectors, keycap
        (cp >= 0x1F3FB && cp <= 0x1F3FF) ||  // skin tones
        (cp >= 0xE0020 && cp <= 0xE007F);  // tag characters of subdivision flags
}

// Reads one code point at i and moves i past it. The caller must ensure i < s.size(). At least one
// byte is consumed even on bad input, so a loop over the string always ends; malformed input
// yields U+FFFD.
uint32_t utf8_decode(const std::string& s, size_t& i) {
    unsigned char c = (unsigned char)s[i++];
    if (c < 0x80) return c;
    int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 extra bytes. E2 82
    // AC starts as 2, becomes 0x82, then 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; k++) {
        // The byte that breaks the sequence is not consumed, so it is decoded on its own next: C3
        // 41 gives U+FFFD and then "A".
        if (i >= s.size() || ((unsigned char)s[i] & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | ((unsigned char)s[i++] & 0x3F);
    }
    static const uint32_t min_for_length[4] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms (C0 80 would decode to 0, below the 0x80 minimum for two bytes),
    // values past the Unicode limit and UTF-16 surrogates.
    if (cp < min_for_length[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

// The inverse of utf8_decode, with no validity check: the caller passes a code point that is fit
// to encode. U+20AC takes the three-byte branch and gives E2 82 AC.
void utf8_append(std::string& out, uint32_t cp) {
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 63));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | ((cp >> 6) & 63));
        out += char(0x80 | (cp & 63));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | ((cp >> 12) & 63));
        out += char(0x80 | ((cp >> 6) & 63));
        out += char(0x80 | (cp & 63));
    }
}

UiText& UiText::get() {
    static UiText t;
    return t;
}

// The cached strings contain aliases, so cache_ has to be emptied together with alias_ and emoji_;
// a kept string would point at aliases since given to other emoji.
void UiText::clear() {
    alias_.clear();
    extra_seen_.clear();
    emoji_.clear();
    extra_.clear();
    cache_.clear();
    revision_++;
}

// Hands out aliases in order of first use, so emoji_[alias - EMOJI_ALIAS_FIRST] is the emoji
// behind an alias. That holds only while emoji_ is appended to and never reordered.
uint32_t UiText::alias_of(uint32_t emoji_cp) {
    auto it = alias_.find(emoji_cp);
    if (it != alias_.end()) return it->second;
    uint32_t alias = EMOJI_ALIAS_FIRST + uint32_t(emoji_.size());
    // With the alias range used up, a new emoji becomes U+FFFD and nothing is recorded; those
    // already known keep their alias.
    if (alias > EMOJI_ALIAS_LAST) return 0xFFFD;
    alias_[emoji_cp] = alias;
    emoji_.push_back(emoji_cp);
    // revision_ goes up whenever the set of emoji or extra characters changes, not on repeated
    // use.
    revision_++;
    return alias;
}

const std::string& UiText::convert(const std::string& utf8) {
    bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (unsigned char)c < 0x80; });
    // Pure ASCII comes back as the argument itself, so the result lives no longer than the
    // caller's string. Other results refer into cache_ and last until it is emptied, which a later
    // convert may do.
    if (ascii) return utf8;
    auto it = cache_.find(utf8);
    if (it != cache_.end()) return it->second;
    if (cache_.size() > 4096) cache_.clear();  // texts with changing numbers would grow it forever
    return cache_.emplace(utf8, convert_uncached(utf8)).first->second;
}

// Folds each joined sequence to its first emoji: U+1F468 U+200D U+1F469 comes out as the single
// alias of U+1F468. Newly met characters are recorded on the way, so a conversion can raise
// revision_.
std::string UiText::convert_uncached(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = utf8_decode(utf8, i);
        if (cp == 0x200D) {
            // Zero-width joiner: the joined emoji (and its own marks) are folded into the first.
            if (i < utf8.size()) utf8_decode(utf8, i);
            while (i < utf8.size()) {
                // Decodes on a copy of the index, so the first code point that is not a mark is
                // left for the main loop.
                size_t peek = i;
                if (!is_sequence_mark(utf8_decode(utf8, peek))) break;
                i = peek;
            }
            continue;
        }
        // Must come before the emoji test: the skin tones also lie inside EMOJI_RANGES and would
        // otherwise get aliases of their own. A keycap sequence such as 1 U+FE0F U+20E3 is left as
        // a plain "1".
        if (is_sequence_mark(cp)) continue;
        if (is_emoji_code_point(cp)) cp = alias_of(cp);
        else if (cp >= EMOJI_ALIAS_FIRST && cp <= EMOJI_ALIAS_LAST) cp = 0xFFFD;  // would pose as an emoji
        else if (cp > 0xFFFF) cp = 0xFFFD;
        else if (cp > 0xFF && !extra_seen_[cp]) {
            // Each character from U+0100 to U+FFFF outside the alias range is listed in extra_
            // once, at first sight; Latin-1 passes through unrecorded.
            extra_seen_[cp] = true;
            extra_.push_back(cp);
            revision_++;
        }
        utf8_append(out, cp);
    }
    return out;
}
