// Text layout and drawing: lines, word wrap, alignment, outline rings, emoji runs drawn in white.
#include "engine/ui/text_draw.h"
#include "engine/ui/fonts.h"
#include "engine/ui/ui_text.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

// Turns UTF-8 text into glyph draws on an ImDrawList and measures it with the same line breaking,
// so layout and painting agree. Text goes through UiText's conversion, scaled_font picks a baked
// font and a draw size, break_lines cuts the text into lines, and draw_lines places them. The
// lines sit in one static buffer and point into the converted string, so both must stay untouched
// until drawing ends. Baked size and draw size are separate: font size 20 with baked size 32 at
// scale 1.5 takes the font baked for 48 px and draws it at the line height of 30.
ScaledFont scaled_font(int font_size, bool bold, float scale, int baked_size) {
    int em = std::max(1, int(std::lround(font_size * scale)));
    int baked_em = baked_size > 0 ? std::max(1, int(std::lround(baked_size * scale))) : em;
    return {UiFonts::get().font(baked_em, bold), float(UiFonts::line_px(em))};
}

struct Line {
    const char* begin;
    const char* end;
    float width;
};

// Splits at newlines and, with wrap_px > 0, at word boundaries. Reuses one buffer: no allocation
// once it has grown.
static const std::vector<Line>& break_lines(const ScaledFont& sf, const std::string& text, float wrap_px) {
    static std::vector<Line> lines;
    lines.clear();
    const char* p = text.c_str();
    const char* end = p + text.size();
    // Word wrapping takes a factor relative to the font's own size, where CalcTextSizeA takes the
    // draw size itself: a 64 px font drawn at 32 gives 0.5.
    float font_scale = sf.draw_px / sf.font->FontSize;
    while (true) {
        const char* nl = std::find(p, end, '\n');
        const char* b = p;
        // Runs at least once for each newline-separated piece, so an empty piece still yields a
        // line: "a\n\nb" gives three lines, "a\n" two.
        while (true) {
            const char* e = nl;
            if (wrap_px > 0.0f) {
                e = sf.font->CalcWordWrapPositionA(font_scale, b, nl, wrap_px);
                if (e == b && b < nl) e = b + 1;  // a word wider than the box still advances
                e = std::min(e, nl);
            }
            // Trailing blanks are left out of the width, or centred and right-aligned lines would
            // sit too far left. The scan still goes on from e, not from here.
            const char* trimmed = e;
            while (trimmed > b && (trimmed[-1] == ' ' || trimmed[-1] == '\r')) trimmed--;
            float w = sf.font->CalcTextSizeA(sf.draw_px, FLT_MAX, 0.0f, b, trimmed).x;
            lines.push_back({b, trimmed, w});
            b = e;
            while (b < nl && *b == ' ') b++;  // the space at a wrap is not drawn at the next line start
            if (b >= nl) break;
        }
        if (nl >= end) break;
        p = nl + 1;
    }
    return lines;
}

glm::vec2 measure_ui_text(const std::string& utf8, int font_size, bool bold, float wrap_width, float scale) {
    const std::string& text = UiText::get().convert(utf8);
    ScaledFont sf = scaled_font(font_size, bold, scale);
    // A rough size from the byte count, without wrapping: 10 bytes at size 20 give 110 by 27.2.
    if (!sf.font) return glm::vec2(text.size() * font_size * 0.55f, font_size * 1.36f);  // no atlas yet
    float widest = 0.0f;
    const auto& lines = break_lines(sf, text, wrap_width > 0.0f ? wrap_width * scale : 0.0f);
    for (auto& l : lines) widest = std::max(widest, l.width);
    return glm::vec2(std::ceil(widest / scale), std::ceil(lines.size() * sf.draw_px / scale));
}

// An emoji alias is three UTF-8 bytes EE 80 80 .. EF A3 BF.
static bool alias_at(const char* p, const char* end) {
    if (end - p < 3) return false;
    unsigned c0 = (unsigned char)p[0], c1 = (unsigned char)p[1], c2 = (unsigned char)p[2];
    uint32_t cp = ((c0 & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (c2 & 0x3F);
    // The masks above accept any three bytes, so the lead byte has to be checked too. EE 80 80
    // decodes to U+E000.
    return (c0 & 0xF0) == 0xE0 && UiFonts::is_emoji_glyph(cp);
}

// One line: text runs in their colour, emoji runs in white so their own colours show.
static void draw_line(ImDrawList* dl, const ScaledFont& sf, ImVec2 pos, const char* b, const char* e, ImU32 text_col,
                      ImU32 emoji_col) {
    if (text_col == emoji_col) {
        dl->AddText(sf.font, sf.draw_px, pos, text_col, b, e);
        return;
    }
    const char* run = b;
    while (run < e) {
        bool emoji = alias_at(run, e);
        // The first test matches by definition, so each run advances. Text steps byte by byte,
        // which is fine because UTF-8 continuation bytes fail the lead-byte test.
        const char* stop = run;
        while (stop < e && alias_at(stop, e) == emoji) stop += emoji ? 3 : 1;
        dl->AddText(sf.font, sf.draw_px, pos, emoji ? emoji_col : text_col, run, stop);
        pos.x += sf.font->CalcTextSizeA(sf.draw_px, FLT_MAX, 0.0f, run, stop).x;
        run = stop;
    }
}

static void draw_lines(ImDrawList* dl, const ScaledFont& sf, const std::vector<Line>& lines, ImVec2 box_min,
                       ImVec2 box_size, HAlign h, float top, const TextStyle& style, float scale) {
    ImU32 emoji_col = IM_COL32(255, 255, 255, int(std::clamp(style.alpha, 0.0f, 1.0f) * 255.0f));
    // The outline is the text drawn around itself on rings out to half the outline size; the
    // sub-pixel offsets keep its edge smooth.
    float radius = style.outline_size * 0.5f * scale;
    bool outlined = radius >= 0.5f && (style.outline >> IM_COL32_A_SHIFT) != 0;
    // All outlines come before all fills, so the outline of one line cannot cover the letters of
    // the line above.
    for (int pass = outlined ? 0 : 1; pass < 2; pass++) {
        float y = top;
        for (auto& l : lines) {
            float x = box_min.x;
            if (h == HAlign::Center) x += (box_size.x - l.width) * 0.5f;
            else if (h == HAlign::Right) x += box_size.x - l.width;
            ImVec2 p(std::round(x), std::round(y));
            if (pass == 0) {
                // A radius of 2 gives rings at 2 and 0.75, with 10 and 8 copies: about one per 1.2
                // pixels of circumference, but at least 8.
                for (float r = radius; r > 0.4f; r -= 1.25f) {
                    int n = std::max(8, int(std::lround(6.2832f * r / 1.2f)));
                    for (int k = 0; k < n; k++) {
                        float a = 6.2832f * k / n;
                        dl->AddText(sf.font, sf.draw_px, ImVec2(p.x + std::cos(a) * r, p.y + std::sin(a) * r),
                                    style.outline, l.begin, l.end);
                    }
                }
            } else {
                draw_line(dl, sf, p, l.begin, l.end, style.color, emoji_col);
            }
            y += sf.draw_px;
        }
    }
}

void draw_text_box(ImDrawList* dl, const std::string& utf8, ImVec2 box_min, ImVec2 box_size, HAlign h, VAlign v,
                   bool wrap, const TextStyle& style, float scale) {
    if (utf8.empty()) return;
    const std::string& text = UiText::get().convert(utf8);
    ScaledFont sf = scaled_font(style.font_size, style.bold, scale, style.baked_size);
    if (!sf.font) return;
    // Zero means no wrapping to break_lines, so a box without width is passed as 1 pixel to keep
    // wrapping on.
    const auto& lines = break_lines(sf, text, wrap ? std::max(1.0f, box_size.x) : 0.0f);
    float height = lines.size() * sf.draw_px;
    float top = box_min.y;
    if (v == VAlign::Center) top += (box_size.y - height) * 0.5f;
    else if (v == VAlign::Bottom) top += box_size.y - height;
    draw_lines(dl, sf, lines, box_min, box_size, h, top, style, scale);
}

void draw_text_at(ImDrawList* dl, const std::string& utf8, ImVec2 pos, const TextStyle& style, float scale) {
    draw_text_box(dl, utf8, pos, ImVec2(0, 0), HAlign::Left, VAlign::Top, false, style, scale);
}
