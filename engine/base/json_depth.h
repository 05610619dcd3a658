// How deeply a JSON text nests, found by one flat scan before any parser or printer recurses on it.
#pragma once
#include <string_view>

// True when no list or object in the text lies more than max_depth levels deep (the outermost is
// level 1). Brackets inside strings do not count; a stray closing bracket is left to the parser.
inline bool json_depth_within(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            depth--;
        }
    }
    return true;
}
