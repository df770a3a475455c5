/*
 * Chooses a label's font in two stages. The first looks only at the key and the characters and
 * settles on a family key and a size; the second turns that pair into a font id and checks that
 * the context has the family. Without a covering family, or with one that is not installed, the
 * result is the kit's heading font.
 */
#include "app/views/common/styled_label_font.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/views/common/label_coverage.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/text/utf8.h"
#include "ui_kit/fonts/heading_font.h"

namespace veltrane {

namespace {

struct Fallback {
    std::string_view key;
    float compact;
    float normal;
};
constexpr Fallback kFallbacks[] = {{"brush", 17.5f, 27.0f}, {"stamp", 17.0f, 26.0f}, {"engraved", 15.0f, 21.0f},
                                   {"block", 14.0f, 19.0f}};

// Every chain ends in "block", and an unknown key gets that alone. Each key returned here needs a
// row in kFallbacks, since choose passes over a candidate that has no sizes.
std::vector<std::string_view> fallback_chain(std::string_view key) {
    if (key == "serif") return {"engraved", "block"};
    if (key == "script") return {"brush", "engraved", "block"};
    if (key == "barlow") return {"stamp", "block"};
    return {"block"};
}

bool below_armenian(std::string_view text) {
    for (const char32_t c : toolkit::to_utf32(text)) {
        if (c >= 0x530) return false;
    }
    return true;
}

struct Choice {
    std::string key;
    float size;
};

Choice choose(std::string_view key, std::string_view text, float size, bool compact) {
    if (plain_label_text(text)) return {std::string(key), size};
    // Script text below U+0530, such as Cyrillic, keeps the script family and the caller's size
    // without a look at the coverage list.
    if (key == "script" && below_armenian(text)) return {"script", size};
    for (const std::string_view candidate : fallback_chain(key)) {
        if (!label_family_covers(candidate, text)) continue;
        for (const Fallback& f : kFallbacks) {
            if (f.key == candidate) return {std::string(candidate), compact ? f.compact : f.normal};
        }
    }
    return {"ui", size};
}

}  // namespace

bool plain_label_text(std::string_view text) {
    for (const char32_t c : toolkit::to_utf32(text)) {
        if (c >= 0x250 && c != 0x2011 && c != 0x2013 && c != 0x2019) return false;
    }
    return true;
}

bool label_family_covers(std::string_view key, std::string_view text) {
    const std::u32string_view list = label_coverage(key);
    for (const char32_t c : toolkit::to_utf32(text)) {
        // ASCII passes without a lookup, so a family with an empty list still covers it.
        if (c >= 0x80 && list.find(c) == std::u32string_view::npos) return false;
    }
    return true;
}

toolkit::FontId styled_label_font(toolkit::Context& ctx, std::string_view key, std::string_view text, float size,
                                  bool compact) {
    const Choice choice = choose(key, text, size, compact);
    if (choice.key == "mono") return {choice.size, toolkit::monospace_family()};
    const toolkit::FontFamily family = toolkit::named_family(choice.key);
    if (choice.key == "ui" || !ctx.fonts().definitions().has_family(family)) {
        return ui_kit::heading_font(*ctx.style(), std::fmin(choice.size, compact ? 14.0f : 18.0f));
    }
    return {choice.size, family};
}

}  // namespace veltrane
