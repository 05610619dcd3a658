// The font atlas over damaged font files: the built-in font takes over with one line, and frames run;
// emoji drawn in over frames end as they would have been at once, without a second build.
#include "engine/ui/fonts.h"
#include "engine/ui/ui_text.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <imgui.h>
#include <iterator>
#include <sstream>

namespace {

std::vector<char> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(UiFontFallback, ADamagedTextFontGivesTheBuiltInFont) {
    const std::vector<char> real = read_bytes("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
    if (real.size() < 100000) GTEST_SKIP() << "NotoSans-Regular.ttf is not installed";
    std::vector<char> noise(20000);
    uint32_t x = 12345;
    for (char& c : noise) c = char((x = x * 1664525u + 1013904223u) >> 24);

    struct Case {
        const char* what;
        std::vector<char> bytes;
    };
    const Case cases[] = {
        {"truncated to 4 KB", std::vector<char>(real.begin(), real.begin() + 4096)},
        {"only its header", std::vector<char>(real.begin(), real.begin() + 12)},
        {"random bytes", noise},
    };
    const std::string dir = (std::filesystem::temp_directory_path() / "pulau_broken_font").string();
    if (!ImGui::GetCurrentContext()) ImGui::CreateContext();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/NotoSans-Regular.ttf", std::ios::binary)
            .write(c.bytes.data(), std::streamsize(c.bytes.size()));
        UiFonts::get().use_font_dir(dir);

        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(UiFonts::get().prepare(1.0f));
        std::istringstream err(::testing::internal::GetCapturedStderr());
        int fallback_lines = 0;
        for (std::string line; std::getline(err, line);)
            if (line.find("built-in font") != std::string::npos) fallback_lines++;
        EXPECT_EQ(fallback_lines, 1);

        ImFontAtlas* atlas = ImGui::GetIO().Fonts;
        ASSERT_TRUE(atlas->IsBuilt()) << "an unbuilt atlas stops the next frame";
        ImFont* f = UiFonts::get().font(18, false);
        ASSERT_NE(f, nullptr);
        EXPECT_NE(f->FindGlyphNoFallback('A'), nullptr) << "the built-in font draws the text";
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(640, 360);
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::PushFont(f);
        ImGui::Text("Kayu");
        ImGui::PopFont();
        ImGui::EndFrame();
    }
    UiFonts::get().use_font_dir("");
    std::filesystem::remove_all(dir);
}

// The pixels of one glyph at 18 px.
std::vector<unsigned char> glyph_pixels(ImWchar c) {
    ImFont* f = UiFonts::get().font(18, false);
    const ImFontGlyph* g = f ? f->FindGlyphNoFallback(c) : nullptr;
    if (!g) return {};
    unsigned char* pixels = nullptr;
    int tw = 0, th = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &tw, &th);
    std::vector<unsigned char> out;
    for (int y = int(g->V0 * th); y < int(g->V1 * th); y++)
        for (int x = int(g->U0 * tw); x < int(g->U1 * tw); x++)
            out.insert(out.end(), pixels + (y * tw + x) * 4, pixels + (y * tw + x) * 4 + 4);
    return out;
}

// The pixels of the glyph that stands for the text's first emoji, at 18 px.
std::vector<unsigned char> first_emoji_pixels() { return glyph_pixels(ImWchar(EMOJI_ALIAS_FIRST)); }

// The splash shows no emoji: a build made then leaves them blank and draws them in a few at a time
// over the next frames, or all at once when the screen may show them; either way they end as a
// build that drew them at once would, the texture is handed back once, and the atlas is built once.
TEST(UiFontAtlas, EmojiDrawnInOverFramesEndAsDrawnAtOnce) {
    if (read_bytes("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf").size() < 100000)
        GTEST_SKIP() << "NotoColorEmoji.ttf is not installed";
    if (!ImGui::GetCurrentContext()) ImGui::CreateContext();
    UiFonts& fonts = UiFonts::get();
    fonts.use_font_dir("");
    const std::string text = "Api \xF0\x9F\x94\xA5 kayu \xF0\x9F\xAA\xB5 tenda \xE2\x9B\xBA";
    fonts.prebuild(text, {{18, false}, {24, true}});
    ASSERT_TRUE(fonts.prepare(1.0f, false));
    EXPECT_EQ(fonts.emoji_waiting(), 0);
    const std::vector<unsigned char> at_once = first_emoji_pixels();
    ASSERT_FALSE(at_once.empty());
    bool coloured = false;
    for (size_t i = 0; i + 3 < at_once.size(); i += 4) coloured |= at_once[i + 3] > 128 && at_once[i] != at_once[i + 2];
    EXPECT_TRUE(coloured) << "the reference glyph holds the emoji";

    for (bool screen_shows_them_later : {true, false}) {
        SCOPED_TRACE(screen_shows_them_later ? "drawn in over frames" : "the screen shows them next frame");
        fonts.prebuild(text, {{18, false}, {24, true}});
        const int builds = fonts.builds();
        ASSERT_TRUE(fonts.prepare(1.0f, true)) << "the build itself hands the texture over";
        EXPECT_EQ(fonts.builds(), builds + 1);
        EXPECT_GT(fonts.emoji_waiting(), 0);
        EXPECT_NE(first_emoji_pixels(), at_once) << "the glyphs wait blank";
        int frames = 0, handed_over = 0;
        while (fonts.emoji_waiting() > 0 && frames < 1000) {
            handed_over += fonts.prepare(1.0f, screen_shows_them_later) ? 1 : 0;
            frames++;
        }
        EXPECT_EQ(fonts.emoji_waiting(), 0);
        EXPECT_EQ(handed_over, 1) << "the texture goes up again once, when the last is in";
        if (!screen_shows_them_later) { EXPECT_EQ(frames, 1); }
        EXPECT_FALSE(fonts.prepare(1.0f, true)) << "nothing left to do";
        EXPECT_EQ(fonts.builds(), builds + 1) << "drawing them in is no rebuild";
        EXPECT_EQ(first_emoji_pixels(), at_once);
    }
}

// Once the texture holds the atlas, its pixels, the emoji face and the decoded emoji go; a later
// build (a new window scale, then back) makes them again and bakes the same glyphs.
TEST(UiFontAtlas, ARebuildAfterTheCopiesWentBakesTheSame) {
    if (read_bytes("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf").size() < 100000 ||
        read_bytes("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf").size() < 100000)
        GTEST_SKIP() << "the Noto fonts are not installed";
    if (!ImGui::GetCurrentContext()) ImGui::CreateContext();
    UiFonts& fonts = UiFonts::get();
    fonts.use_font_dir("");
    const std::string text = "Api \xF0\x9F\x94\xA5 kayu \xE2\x86\x92 tenda";
    fonts.prebuild(text, {{18, false}, {24, true}});
    ASSERT_TRUE(fonts.prepare(1.0f, false));
    const std::vector<unsigned char> emoji = first_emoji_pixels(), letter = glyph_pixels('K'),
                                     arrow = glyph_pixels(0x2192);
    ASSERT_FALSE(emoji.empty());
    ASSERT_FALSE(letter.empty());
    ASSERT_FALSE(arrow.empty()) << "the arrow comes from the merged symbol font";
    fonts.release_built_copies();

    ASSERT_TRUE(fonts.prepare(2.0f, false));
    fonts.release_built_copies();
    ASSERT_TRUE(fonts.prepare(1.0f, false));
    EXPECT_EQ(first_emoji_pixels(), emoji);
    EXPECT_EQ(glyph_pixels('K'), letter);
    EXPECT_EQ(glyph_pixels(0x2192), arrow);

    // ImGui builds an atlas without pixels again by itself (its backend does when it makes its
    // texture anew): its inputs must still be there.
    fonts.release_built_copies();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(glyph_pixels('K'), letter);
}

// A rebuild after the release (a new window scale) bakes from the font files read the first time:
// they are not read again, so one gone from the folder since changes nothing.
TEST(UiFontAtlas, ARebuildReadsNoFontFileAgain) {
    namespace fs = std::filesystem;
    const fs::path noto = "/usr/share/fonts/truetype/noto";
    if (read_bytes((noto / "NotoSans-Regular.ttf").string()).size() < 100000)
        GTEST_SKIP() << "the Noto fonts are not installed";
    const fs::path dir = fs::path(testing::TempDir()) / "fonts_read_once";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* f : {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"}) fs::copy_file(noto / f, dir / f);
    if (!ImGui::GetCurrentContext()) ImGui::CreateContext();
    UiFonts& fonts = UiFonts::get();
    fonts.use_font_dir(dir.string());
    fonts.prebuild("Kayu", {{18, false}});
    ASSERT_TRUE(fonts.prepare(1.0f, false));
    const std::vector<unsigned char> letter = glyph_pixels('K');
    ASSERT_FALSE(letter.empty());
    fonts.release_built_copies();
    fs::remove_all(dir);
    ASSERT_TRUE(fonts.prepare(2.0f, false));
    fonts.release_built_copies();
    ASSERT_TRUE(fonts.prepare(1.0f, false));
    EXPECT_EQ(glyph_pixels('K'), letter) << "baked from the built-in font: the file was read again";
    fonts.use_font_dir("");
}

}  // namespace
