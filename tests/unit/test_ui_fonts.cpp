// The font atlas over damaged font files: the built-in font takes over with one line, and frames run.
#include "engine/ui/fonts.h"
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
        std::ofstream(dir + "/NotoSans-Regular.ttf", std::ios::binary).write(c.bytes.data(), std::streamsize(c.bytes.size()));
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

}  // namespace
