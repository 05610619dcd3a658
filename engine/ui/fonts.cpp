// Font atlas baking: text fonts per pixel size, colour emoji rasterised into custom glyph rects.
#include "engine/ui/fonts.h"
#include "engine/base/log.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_text.h"
#include <imgui.h>
#include <imgui_freetype.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <fstream>
#include <iterator>

static const char* DEFAULT_FONT_DIR = "/usr/share/fonts/truetype/noto/";
static const int MIN_PX = 6, MAX_PX = 160;
static const double NOTO_LINE_PER_EM = 1.362;  // (ascender + descender) / em of NotoSans
static const int64_t KEEP_UNUSED_FRAMES = 600;  // a size unused this long is dropped at the next rebuild

struct UiFonts::EmojiFont {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    uint32_t loaded = 0;  // the code point in the glyph slot
    ~EmojiFont() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

UiFonts& UiFonts::get() {
    static UiFonts f;
    return f;
}

UiFonts::~UiFonts() = default;

bool UiFonts::is_emoji_glyph(uint32_t c) { return c >= EMOJI_ALIAS_FIRST && c <= EMOJI_ALIAS_LAST; }

static std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void UiFonts::use_font_dir(const std::string& dir) {
    font_dir_ = dir;
    files_read_ = false;
    emoji_font_.reset();
    emoji_cache_.clear();
    built_text_revision_ = ~0u;
}

// The font files once for their folder; the emoji face again after a release let it go.
void UiFonts::open_fonts() {
    std::string dir = font_dir_;
    if (dir.empty()) {
        const char* env = std::getenv("PULAU_FONT_DIR");
        dir = env && *env ? env : DEFAULT_FONT_DIR;
    }
    if (dir.back() != '/') dir += '/';
    if (!files_read_) {
        files_read_ = true;
        regular_ttf_ = read_file(dir + "NotoSans-Regular.ttf");
        bold_ttf_ = read_file(dir + "NotoSans-Bold.ttf");
        math_ttf_ = read_file(dir + "NotoSansMath-Regular.ttf");  // arrows, operators
        symbols_ttf_ = read_file(dir + "NotoSansSymbols2-Regular.ttf");  // shapes, dingbats
        if (regular_ttf_.empty()) log_line("UI", "NotoSans-Regular.ttf not found; using the built-in font");
        if (bold_ttf_.empty()) bold_ttf_ = regular_ttf_;
    }
    if (emoji_font_) return;
    emoji_font_ = std::make_unique<EmojiFont>();
    std::string emoji_path = dir + "NotoColorEmoji.ttf";
    if (FT_Init_FreeType(&emoji_font_->lib) != 0 ||
        FT_New_Face(emoji_font_->lib, emoji_path.c_str(), 0, &emoji_font_->face) != 0) {
        log_line("UI", "NotoColorEmoji.ttf not found; emoji stay blank");
        emoji_font_->face = nullptr;
        return;
    }
    if (emoji_font_->face->num_fixed_sizes > 0) FT_Select_Size(emoji_font_->face, 0);  // one bitmap strike
    else FT_Set_Pixel_Sizes(emoji_font_->face, 0, 128);
}

int UiFonts::line_px(int em_px) { return std::max(1, int(std::lround(em_px * NOTO_LINE_PER_EM))); }

// A few sizes serve every 3D label (the dragon's "?" and "!" only): distance changes their size
// every frame, and each new size would cost a rebuild.
static const int LABEL_3D_SIZES[] = {10, 14, 20, 28, 40, 56};

int UiFonts::label_3d_size(int font_size) {
    int best = LABEL_3D_SIZES[0];
    for (int s : LABEL_3D_SIZES)
        if (std::abs(s - font_size) < std::abs(best - font_size)) best = s;
    return best;
}

void UiFonts::prebuild(const std::string& text, const std::vector<std::pair<int, bool>>& sizes) {
    UiText::get().convert(text);  // registers its characters and emoji
    prebuilt_ = sizes;
    built_scale_ = 0.0f;  // the next prepare() builds
}

ImFont* UiFonts::font(int pixel_size, bool bold) {
    pixel_size = std::clamp(pixel_size, MIN_PX, MAX_PX);
    Baked* nearest = nullptr;
    int nearest_cost = 0;
    for (auto& b : baked_) {
        if (b.px == pixel_size && b.bold == bold) {
            b.last_used = frame_;
            return b.font;
        }
        int cost = std::abs(b.px - pixel_size) + (b.bold != bold ? 1000 : 0);
        if (!nearest || cost < nearest_cost) nearest = &b, nearest_cost = cost;
    }
    auto want = std::make_pair(pixel_size, bold);
    std::vector<std::pair<int, bool>>& list = prebuilt_.empty() ? wanted_ : missed_;
    if (std::find(list.begin(), list.end(), want) == list.end()) list.push_back(want);
    if (nearest) return nearest->font;
    ImFontAtlas* atlas = ImGui::GetCurrentContext() ? ImGui::GetIO().Fonts : nullptr;
    return atlas && atlas->Fonts.Size > 0 ? atlas->Fonts[0] : nullptr;  // null before the first prepare()
}

// Area-weighted downscale of a premultiplied BGRA bitmap into straight-alpha RGBA.
static void resample_bgra(const uint8_t* src, int sw, int sh, int pitch, uint8_t* dst, int dw, int dh) {
    float fx = float(sw) / dw, fy = float(sh) / dh;
    for (int y = 0; y < dh; y++)
        for (int x = 0; x < dw; x++) {
            float x0 = x * fx, x1 = (x + 1) * fx, y0 = y * fy, y1 = (y + 1) * fy;
            float acc[4] = {0, 0, 0, 0}, weight = 0;
            for (int sy = int(y0); sy < int(std::ceil(y1)) && sy < sh; sy++) {
                float wy = std::min(y1, float(sy + 1)) - std::max(y0, float(sy));
                for (int sx = int(x0); sx < int(std::ceil(x1)) && sx < sw; sx++) {
                    float w = wy * (std::min(x1, float(sx + 1)) - std::max(x0, float(sx)));
                    const uint8_t* p = src + sy * pitch + sx * 4;
                    acc[0] += p[2] * w;
                    acc[1] += p[1] * w;
                    acc[2] += p[0] * w;
                    acc[3] += p[3] * w;
                    weight += w;
                }
            }
            uint8_t* o = dst + (y * dw + x) * 4;
            float a = weight > 0 ? acc[3] / weight : 0;
            for (int k = 0; k < 3; k++) o[k] = a > 0.5f ? (uint8_t)std::min(255.0f, acc[k] / acc[3] * 255.0f) : 0;
            o[3] = (uint8_t)std::lround(a);
        }
}

const std::vector<uint8_t>& UiFonts::emoji_bitmap(uint32_t code_point, int height, int& width) {
    auto key = std::make_pair(code_point, height);
    auto it = emoji_cache_.find(key);
    if (it == emoji_cache_.end()) {
        open_fonts();
        std::pair<int, std::vector<uint8_t>> entry{height, {}};
        FT_Face face = emoji_font_->face;
        // The glyph slot keeps the last loaded emoji: its other sizes need no second decode.
        bool loaded = face &&
            (emoji_font_->loaded == code_point ||
             (emoji_font_->loaded = 0, FT_Load_Char(face, code_point, FT_LOAD_COLOR) == 0));
        if (loaded) emoji_font_->loaded = code_point;
        if (loaded && face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA && face->glyph->bitmap.rows > 0) {
            const FT_Bitmap& b = face->glyph->bitmap;
            entry.first = std::max(1, int(std::lround(double(height) * b.width / b.rows)));
            entry.second.resize(size_t(entry.first) * height * 4);
            resample_bgra(b.buffer, int(b.width), int(b.rows), b.pitch, entry.second.data(), entry.first, height);
        }
        it = emoji_cache_.emplace(key, std::move(entry)).first;
    }
    width = it->second.first;
    return it->second.second;
}

bool UiFonts::prepare(float scale, bool emoji_can_wait) {
    frame_++;
    if (built_atlas_ != ImGui::GetIO().Fonts) {  // their rects went with it
        pending_emoji_.clear();
        next_pending_ = 0;
    }
    const bool emoji_done = draw_in_emoji(emoji_can_wait);
    auto started = std::chrono::steady_clock::now();
    const bool new_atlas = built_atlas_ != ImGui::GetIO().Fonts;
    if (new_atlas) baked_.clear();
    const bool text_known = built_text_revision_ == UiText::get().revision();
    std::vector<Want> sizes;
    auto add = [&sizes](int px, bool bold, bool emoji) {
        px = std::clamp(px, MIN_PX, MAX_PX);
        for (Want& w : sizes)
            if (w.px == px && w.bold == bold) {
                w.emoji |= emoji;
                return;
            }
        sizes.push_back({px, bold, emoji});
    };
    if (!prebuilt_.empty()) {
        if (!new_atlas && text_known && scale == built_scale_) return emoji_done;
        // Emoji go into the regular fonts; the bold ones (the splash's title, the 3D labels) carry
        // none, which keeps the atlas small when the window is large.
        for (auto& [size, bold] : prebuilt_) add(int(std::lround(size * scale)), bold, !bold);
        for (int s : LABEL_3D_SIZES) add(int(std::lround(s * scale)), true, false);
    } else {
        if (!new_atlas && text_known && wanted_.empty()) return emoji_done;
        // Sizes used lately, the new requests, and a sensible default on the first build.
        for (auto& b : baked_)
            if (frame_ - b.last_used < KEEP_UNUSED_FRAMES) add(b.px, b.bold, true);
        for (auto& w : wanted_) add(w.first, w.second, true);
        if (sizes.empty()) add(18, false, true);
    }
    wanted_.clear();
    rebuild(sizes, emoji_can_wait && !prebuilt_.empty());
    built_scale_ = scale;
    builds_++;
    text_measures_changed();  // the layout measured with the fonts it had
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    char line[128];
    std::snprintf(line, sizeof line, "font atlas rebuilt: %zu fonts, %zu emoji, %dx%d, %.0f ms", baked_.size(),
                  UiText::get().emoji().size(), ImGui::GetIO().Fonts->TexWidth, ImGui::GetIO().Fonts->TexHeight, ms);
    log_line("UI", line);
    return true;
}

// The width an emoji's glyph takes at this height before its bitmap is decoded: the emoji font's
// one bitmap strike gives the shape of them all.
int UiFonts::emoji_width(int height) {
    FT_Face face = emoji_font_ ? emoji_font_->face : nullptr;
    if (!face || face->num_fixed_sizes <= 0 || face->available_sizes[0].height <= 0) return height;
    return std::max(
        1, int(std::lround(double(height) * face->available_sizes[0].width / face->available_sizes[0].height)));
}

// Copies decoded emoji into the built atlas's pixels: with can_wait a few milliseconds' worth, else
// all that wait. True when the last one went in (the texture is then uploaded again).
bool UiFonts::draw_in_emoji(bool can_wait) {
    if (next_pending_ >= pending_emoji_.size()) return false;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int tw = 0, th = 0;
    atlas->GetTexDataAsRGBA32(&pixels, &tw, &th);
    const auto started = std::chrono::steady_clock::now();
    while (next_pending_ < pending_emoji_.size()) {
        if (can_wait && std::chrono::steady_clock::now() - started > std::chrono::milliseconds(4)) return false;
        const PendingEmoji& e = pending_emoji_[next_pending_++];
        const ImFontAtlasCustomRect* cr = atlas->GetCustomRectByIndex(e.rect);
        int w = 0;
        const std::vector<uint8_t>& bmp = emoji_bitmap(e.code_point, e.height, w);
        if (bmp.empty() || !cr) continue;
        // a glyph laid out before its bitmap was decoded may be a pixel wider or narrower
        const int cols = std::min(int(cr->Width), w), rows = std::min(int(cr->Height), e.height);
        for (int y = 0; y < rows; y++)
            std::copy_n(&bmp[size_t(y) * w * 4], size_t(cols) * 4, pixels + ((cr->Y + y) * tw + cr->X) * 4);
    }
    pending_emoji_.clear();
    next_pending_ = 0;
    return true;
}

void UiFonts::release_built_copies() {
    if (emoji_waiting() > 0 || built_atlas_ != ImGui::GetIO().Fonts) return;  // the pixels are still drawn into
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    // ImGui copied a font file for every size added (megabytes each time): the copies go, and each
    // entry reads our one kept copy of its file instead, so that an atlas ImGui builds again by
    // itself (its backend does when it makes its texture anew) still finds its font.
    for (ImFontConfig& cfg : atlas->ConfigData) {
        std::vector<uint8_t>* same = nullptr;
        for (auto* file : {&regular_ttf_, &bold_ttf_, &math_ttf_, &symbols_ttf_})
            if (!same && cfg.FontData && int(file->size()) == cfg.FontDataSize &&
                std::memcmp(file->data(), cfg.FontData, file->size()) == 0)
                same = file;
        if (cfg.FontData && cfg.FontDataOwnedByAtlas) IM_FREE(cfg.FontData);
        cfg.FontData = same ? same->data() : nullptr;
        cfg.FontDataSize = same ? int(same->size()) : 0;
        cfg.FontDataOwnedByAtlas = false;
    }
    // The pixels go too.
    atlas->ClearTexData();
    // The open emoji face and the decoded emoji go too: a rebuild opens and decodes them again,
    // and one at a new scale would decode new sizes anyway.
    emoji_font_.reset();
    emoji_cache_.clear();
}

void UiFonts::rebuild(const std::vector<Want>& sizes, bool emoji_later) {
    open_fonts();
    UiText& text = UiText::get();
    pending_emoji_.clear();
    next_pending_ = 0;

    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* atlas = io.Fonts;
    atlas->Clear();
    io.FontDefault = nullptr;
    atlas->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    // Only as tall as its glyphs: rounded up to a power of two it was up to half empty.
    atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;

    // Latin-1 always, plus every other character the UI has met (the atlas keeps only what is used).
    // The symbol fonts are merged in for those others only.
    auto build_ranges = [](ImFontGlyphRangesBuilder& b, std::vector<uint16_t>& out) {
        ImVector<ImWchar> built;
        b.BuildRanges(&built);
        out.assign(built.begin(), built.end());
    };
    ImFontGlyphRangesBuilder ranges, extra_ranges;
    static const ImWchar base[] = {0x0020, 0x00FF, 0xFFFD, 0xFFFD, 0};
    ranges.AddRanges(base);
    for (uint32_t c : text.extra_chars()) {
        ranges.AddChar(ImWchar(c));
        extra_ranges.AddChar(ImWchar(c));
    }
    build_ranges(ranges, ranges_);
    build_ranges(extra_ranges, extra_ranges_);

    // Emoji first, each decoded once and scaled to every size baked.
    auto emoji_height = [](int px) { return std::max(4, int(std::lround(line_px(px) * 0.85f))); };
    for (uint32_t cp : emoji_later ? std::vector<uint32_t>() : text.emoji())
        for (auto& sz : sizes) {
            int w = 0;
            if (sz.emoji) emoji_bitmap(cp, emoji_height(sz.px), w);
        }

    struct Rect {
        int id;
        uint32_t emoji;
        int height;
    };
    std::vector<Rect> rects;
    baked_.clear();
    for (auto& [px, bold, with_emoji] : sizes) {
        ImFontConfig cfg;
        cfg.FontDataOwnedByAtlas = false;
        float line = float(line_px(px));
        cfg.SizePixels = line;
        cfg.OversampleH = cfg.OversampleV = 1;
        cfg.PixelSnapH = true;
        cfg.GlyphRanges = ranges_.data();
        std::vector<uint8_t>& main = bold ? bold_ttf_ : regular_ttf_;
        ImFont* f = nullptr;
        if (!main.empty()) f = atlas->AddFontFromMemoryTTF(main.data(), int(main.size()), line, &cfg);
        else f = atlas->AddFontDefault(&cfg);
        cfg.MergeMode = true;
        cfg.GlyphRanges = extra_ranges_.data();
        for (auto* extra : {&math_ttf_, &symbols_ttf_})
            if (!extra->empty() && !main.empty() && !text.extra_chars().empty())
                atlas->AddFontFromMemoryTTF(extra->data(), int(extra->size()), line, &cfg);

        // An emoji is about 1.15 em tall and sits centred on the line.
        int h = emoji_height(px);
        for (size_t i = 0; with_emoji && i < text.emoji().size(); i++) {
            int w = h;
            if (emoji_later) w = emoji_width(h);
            else emoji_bitmap(text.emoji()[i], h, w);
            float gap = std::round(px * 0.06f);
            int id = atlas->AddCustomRectFontGlyph(f, ImWchar(EMOJI_ALIAS_FIRST + i), w, h, w + 2 * gap,
                                                   ImVec2(gap, std::round((line - h) * 0.5f)));
            rects.push_back({id, text.emoji()[i], h});
        }
        baked_.push_back({px, bold, f, frame_});
    }
    if (!atlas->Build()) {
        // A damaged font file: an unbuilt atlas would stop ImGui's next frame, so bake the built-in font.
        if (regular_ttf_.empty() && bold_ttf_.empty()) return;  // nothing left to drop; cannot happen
        log_line("UI", "the UI font files cannot be read as fonts; using the built-in font");
        regular_ttf_.clear();
        bold_ttf_.clear();
        rebuild(sizes, emoji_later);
        return;
    }

    for (auto& r : rects) pending_emoji_.push_back({r.id, r.emoji, r.height});
    built_text_revision_ = text.revision();
    built_atlas_ = atlas;
    if (!emoji_later) draw_in_emoji(false);
}
