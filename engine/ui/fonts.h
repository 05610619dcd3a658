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

    // Call before ImGui::NewFrame (the atlas is locked inside a frame), with the window's scale.
    // Rebuilds the atlas, at most once a frame, when it lacks something: before prebuild() any
    // size, character or emoji asked for; after it only a new scale or a character that the
    // inventory missed. True when it did: the caller uploads the atlas texture again.
    // emoji_can_wait: the screen shows no emoji yet (a splash). A build then leaves their glyphs
    // blank and draws them in over the next frames, a few milliseconds a frame, which takes the
    // larger part of the build off the first frame; once the screen may show emoji, the rest at once.
    // Drawing them in is no rebuild: true is returned once, when they are all in the texture.
    bool prepare(float scale, bool emoji_can_wait = false);
    int emoji_waiting() const { return int(pending_emoji_.size() - next_pending_); }  // glyphs not drawn in yet
    // Once the texture holds the whole atlas: drops the atlas's pixels, the emoji face and the decoded
    // emoji (megabytes), which only a rebuild needs, and a rebuild makes them again. The font files
    // stay for the atlas to read. Call outside an ImGui frame, after the upload.
    void release_built_copies();
    // Everything the game can show: the characters of text (and so its emoji) at each of sizes,
    // design font sizes with bold or not. The next prepare() bakes all of it, and the 3D labels'
    // sizes, at the window's scale; after that a size not listed draws with the nearest baked one
    // instead of rebuilding the atlas (a hitch of a large part of a second and a flash of boxes).
    void prebuild(const std::string& text, const std::vector<std::pair<int, bool>>& sizes);
    int builds() const { return builds_; }  // atlas builds so far
    int size_misses() const { return int(missed_.size()); }  // sizes asked for after prebuild() that it lacked
    // The baked size a 3D label of this design size draws from (scaled to its own size).
    static int label_3d_size(int font_size);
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
    struct Baked {
        int px;
        bool bold;
        ImFont* font;
        int64_t last_used;
    };
    struct Want {
        int px;
        bool bold;
        bool emoji;
    };
    std::vector<Baked> baked_;
    std::vector<std::pair<int, bool>> wanted_;  // sizes asked for and not baked yet
    std::vector<std::pair<int, bool>> prebuilt_;  // design sizes of prebuild(); empty before it
    std::vector<std::pair<int, bool>> missed_;
    float built_scale_ = 0.0f;
    int builds_ = 0;
    uint32_t built_text_revision_ = ~0u;
    int64_t frame_ = 0;
    const void* built_atlas_ = nullptr;  // a new ImGui context brings a new atlas

    std::string font_dir_;
    std::vector<uint8_t> regular_ttf_, bold_ttf_, math_ttf_, symbols_ttf_;
    bool files_read_ = false;  // from font_dir_: read once, kept while the atlas reads them
    std::vector<uint16_t> ranges_, extra_ranges_;
    struct EmojiFont;
    std::unique_ptr<EmojiFont> emoji_font_;
    std::map<std::pair<uint32_t, int>, std::pair<int, std::vector<uint8_t>>> emoji_cache_;

    struct PendingEmoji {
        int rect;
        uint32_t code_point;
        int height;
    };
    std::vector<PendingEmoji> pending_emoji_;
    size_t next_pending_ = 0;

    void rebuild(const std::vector<Want>& sizes, bool emoji_later);
    int emoji_width(int height);
    bool draw_in_emoji(bool can_wait);
    void open_fonts();
};
