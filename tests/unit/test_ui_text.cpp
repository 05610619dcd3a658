// UI text at the boundary: emoji to aliases, sequences folded, the rest untouched; emoji bitmaps.
#include "engine/ui/fonts.h"
#include "engine/ui/ui_text.h"
#include <gtest/gtest.h>

namespace {

std::string u8(uint32_t cp) {
    std::string s;
    utf8_append(s, cp);
    return s;
}

// The code points of a UTF-8 string, for readable comparisons.
std::vector<uint32_t> code_points(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) out.push_back(utf8_decode(s, i));
    return out;
}

class UiTextTest : public ::testing::Test {
protected:
    void SetUp() override { UiText::get().clear(); }
    UiText& text = UiText::get();
};

TEST_F(UiTextTest, PlainTextComesBackUnchanged) {
    const char* cases[] = {"", "Kayu Gelondong (x5)", "Suhu 37°C — “aman” × 2", "é ñ ü", "line\nnext"};
    for (const char* c : cases) EXPECT_EQ(text.convert(c), c) << c;
    EXPECT_TRUE(text.emoji().empty());
}

TEST_F(UiTextTest, EmojiBecomeAliasesInOrderOfFirstUse) {
    // Four-byte emoji (past U+FFFF), a three-byte one (U+26F5), and one seen twice.
    std::string in = "Tas: " + u8(0x1FAB5) + " Kayu " + u8(0x26F5) + u8(0x1FAB5);
    std::vector<uint32_t> want = {'T', 'a', 's', ':', ' ', EMOJI_ALIAS_FIRST,     ' ',
                                  'K', 'a', 'y', 'u', ' ', EMOJI_ALIAS_FIRST + 1, EMOJI_ALIAS_FIRST};
    EXPECT_EQ(code_points(text.convert(in)), want);
    ASSERT_EQ(text.emoji().size(), 2u);
    EXPECT_EQ(text.emoji()[0], 0x1FAB5u);
    EXPECT_EQ(text.emoji()[1], 0x26F5u);
    // Nothing past U+FFFF reaches the 16-bit UI.
    for (uint32_t cp : code_points(text.convert(in))) EXPECT_LE(cp, 0xFFFFu);
}

TEST_F(UiTextTest, SequencesFoldToTheirFirstCodePoint) {
    struct Case {
        const char* what;
        std::string in;
        uint32_t emoji;
    };
    const Case cases[] = {
        {"variation selector", u8(0x2694) + u8(0xFE0F), 0x2694},
        {"text selector", u8(0x26FA) + u8(0xFE0E), 0x26FA},
        {"skin tone", u8(0x1F44B) + u8(0x1F3FD), 0x1F44B},
        {"ZWJ family", u8(0x1F468) + u8(0x200D) + u8(0x1F469) + u8(0x200D) + u8(0x1F467), 0x1F468},
        {"ZWJ with selectors", u8(0x1F3F3) + u8(0xFE0F) + u8(0x200D) + u8(0x1F308), 0x1F3F3},
        {"ZWJ with a tone inside", u8(0x1F9D1) + u8(0x1F3FB) + u8(0x200D) + u8(0x1F33E), 0x1F9D1},
    };
    for (const Case& c : cases) {
        text.clear();
        std::vector<uint32_t> got = code_points(text.convert("a" + c.in + "b"));
        std::vector<uint32_t> want = {'a', EMOJI_ALIAS_FIRST, 'b'};
        EXPECT_EQ(got, want) << c.what;
        ASSERT_EQ(text.emoji().size(), 1u) << c.what;
        EXPECT_EQ(text.emoji()[0], c.emoji) << c.what;
    }
    // A keycap keeps its digit.
    EXPECT_EQ(code_points(text.convert("1" + u8(0xFE0F) + u8(0x20E3))), std::vector<uint32_t>{'1'});
}

TEST_F(UiTextTest, WhatCannotBeShownBecomesReplacementCharacter) {
    struct Case {
        const char* what;
        std::string in;
    };
    const Case cases[] = {
        {"stray continuation byte", "\x80"},      {"truncated sequence", "\xF0\x9F\xAA"},
        {"overlong encoding", "\xC0\xAF"},        {"a PUA character that would pose as an emoji", u8(0xE000)},
        {"a non-emoji past U+FFFF", u8(0x1D11E)},  // musical symbol G clef
    };
    for (const Case& c : cases) EXPECT_EQ(code_points(text.convert(c.in)), std::vector<uint32_t>{0xFFFD}) << c.what;
    EXPECT_TRUE(text.emoji().empty());
}

TEST_F(UiTextTest, CharactersPastLatin1AreCollectedForTheAtlas) {
    uint32_t before = text.revision();
    text.convert("a → b − c");
    EXPECT_EQ(text.extra_chars(), (std::vector<uint32_t>{0x2192, 0x2212}));
    EXPECT_GT(text.revision(), before);
    uint32_t after = text.revision();
    text.convert("→ again");  // nothing new: no rebuild
    EXPECT_EQ(text.revision(), after);
}

TEST(UiEmojiRanges, TextSymbolsStayText) {
    // Arrows, operators and Latin symbols are drawn by the text fonts; emoji by the emoji font.
    for (uint32_t cp : {0x2192u, 0x2212u, 0x2264u, 0x00D7u, 0x2014u, 0x25CFu})
        EXPECT_FALSE(is_emoji_code_point(cp)) << std::hex << cp;
    for (uint32_t cp : {0x2618u, 0x26CFu, 0x2728u, 0x1F525u, 0x1FAB5u, 0x1F1EEu})
        EXPECT_TRUE(is_emoji_code_point(cp)) << std::hex << cp;
}

TEST(UiEmojiBitmap, FireIsColouredAndScaledToTheAskedHeight) {
    int w = 0;
    const std::vector<uint8_t>& fire = UiFonts::get().emoji_bitmap(0x1F525, 24, w);
    if (fire.empty()) GTEST_SKIP() << "NotoColorEmoji.ttf is not installed";
    ASSERT_EQ(fire.size(), size_t(w) * 24 * 4);
    EXPECT_NEAR(w, 24, 3);  // the font's glyphs are nearly square
    // Straight alpha: corners are clear, and the opaque part is mostly warm (red over blue).
    EXPECT_EQ(fire[3], 0);
    long red = 0, blue = 0, opaque = 0;
    for (size_t i = 0; i < fire.size(); i += 4)
        if (fire[i + 3] > 200) {
            red += fire[i];
            blue += fire[i + 2];
            opaque++;
        }
    EXPECT_GT(opaque, 24 * 24 / 5);
    EXPECT_GT(red, 2 * blue);
    // A code point the emoji font lacks gives an empty bitmap, not a crash.
    EXPECT_TRUE(UiFonts::get().emoji_bitmap(0x41, 24, w).empty());
}

}  // namespace
