// Text at the UI boundary: UTF-8 to what this Dear ImGui can draw (16-bit characters), emoji as aliases.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Each emoji the UI meets gets a Private Use Area code point from here on; the font atlas draws
// the colour glyph under that alias.
constexpr uint32_t EMOJI_ALIAS_FIRST = 0xE000;
constexpr uint32_t EMOJI_ALIAS_LAST = 0xF8FF;

// True for the code points the colour emoji font draws better than the text font does.
bool is_emoji_code_point(uint32_t cp);
// Decodes one UTF-8 character at s[i], advancing i; malformed bytes give U+FFFD.
uint32_t utf8_decode(const std::string& s, size_t& i);
void utf8_append(std::string& out, uint32_t cp);

class UiText {
public:
    static UiText& get();

    // Emoji become their aliases, U+FE0F and skin tones are dropped, a ZWJ sequence keeps its first
    // code point, anything else past U+FFFF becomes U+FFFD. Plain ASCII comes back as is.
    const std::string& convert(const std::string& utf8);

    // Alias i stands for emoji()[i].
    const std::vector<uint32_t>& emoji() const { return emoji_; }
    // Characters past Latin-1 met so far (the atlas loads only what the game uses).
    const std::vector<uint32_t>& extra_chars() const { return extra_; }
    // Grows whenever emoji() or extra_chars() grow: the atlas rebuilds when it changes.
    uint32_t revision() const { return revision_; }
    uint32_t alias_of(uint32_t emoji_cp);  // registers a new emoji
    void clear();

private:
    std::unordered_map<uint32_t, uint32_t> alias_;
    std::unordered_map<uint32_t, bool> extra_seen_;
    std::vector<uint32_t> emoji_;
    std::vector<uint32_t> extra_;
    std::unordered_map<std::string, std::string> cache_;
    uint32_t revision_ = 0;
    std::string convert_uncached(const std::string& utf8);
};
