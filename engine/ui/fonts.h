// The UI's font atlas: NotoSans baked at each pixel size the UI draws, with colour emoji glyphs.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ImFont;

class UiFonts {
public:
    static UiFonts& get();
    ~UiFonts();

    // Call before ImGui::NewFrame (the atlas is locked inside a frame). Rebuilds the atlas, at most
    // once a frame, when a size, a character or an emoji was asked for that it lacks. True when it
    // did: the caller uploads the atlas texture again.
    bool prepare();
    // The regular or bold font baked for this em size in pixels (the game's font size times the
    // window scale); until the next prepare() bakes it, the nearest baked one. Draw it at
    // line_px(em_px): ImGui sizes a font by its line height.
    ImFont* font(int em_px, bool bold);
    static int line_px(int em_px);
    // Emoji glyphs are their own colours: text drawing leaves them untinted.
    static bool is_emoji_glyph(uint32_t c);

    // Where the .ttf files are read from: PULAU_FONT_DIR when set, else Debian's Noto folder. A new
    // folder (tests; "" for the default) drops the loaded files and rebuilds at the next prepare().
    void use_font_dir(const std::string& dir);

    // The downscaled colour bitmap of one emoji (RGBA, straight alpha), cached; empty when the
    // emoji font lacks it or is missing. Exposed for tests of the rasteriser.
    const std::vector<uint8_t>& emoji_bitmap(uint32_t code_point, int height, int& width);

private:
    struct Baked { int px; bool bold; ImFont* font; int64_t last_used; };
    std::vector<Baked> baked_;
    std::vector<std::pair<int, bool>> wanted_;  // sizes asked for and not baked yet
    uint32_t built_text_revision_ = ~0u;
    int64_t frame_ = 0;
    const void* built_atlas_ = nullptr;  // a new ImGui context brings a new atlas

    std::string font_dir_;
    std::vector<uint8_t> regular_ttf_, bold_ttf_, math_ttf_, symbols_ttf_;
    std::vector<uint16_t> ranges_, extra_ranges_;
    struct EmojiFont;
    std::unique_ptr<EmojiFont> emoji_font_;
    std::map<std::pair<uint32_t, int>, std::pair<int, std::vector<uint8_t>>> emoji_cache_;

    void rebuild();
    void load_font_files();
};
