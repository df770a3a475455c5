#include "toolkit/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "toolkit/text/utf8.h"

namespace veltrane::toolkit {
namespace {

bool is_white_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0'; }

struct Shaper {
    FontFaces& faces;
    float pixels_per_point;

    // The glyph of `c` in the section's family; false when the family is unknown.
    bool place(char32_t c, const TextFormat& format, uint32_t section, PlacedGlyph& out, FontFaces::Metrics& metrics) {
        const auto* choice = faces.choose_glyph(format.font_id.family, c, format.font_id.size * pixels_per_point);
        if (!choice) return false;
        out = PlacedGlyph{c, 0.0f, choice->advance / pixels_per_point, choice->font, choice->glyph, choice->pixels, section};
        metrics = faces.metrics(choice->font, choice->pixels);
        return true;
    }
};

// Rows being built: glyphs, and where the current row may break.
struct RowBuilder {
    std::vector<PlacedGlyph> glyphs;
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
    float row_height = 0.0f;
};

}  // namespace

LayoutJob LayoutJob::simple(std::string text, FontId font, Color32 color, float wrap_width) {
    LayoutJob job;
    job.sections.push_back({0, text.size(), {std::move(font), color}});
    job.text = std::move(text);
    job.wrap.max_width = wrap_width;
    return job;
}

void LayoutJob::append(std::string_view more, TextFormat format) {
    sections.push_back({text.size(), text.size() + more.size(), std::move(format)});
    text.append(more);
}

bool is_cjk_break_character(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x20000 && c <= 0x3FFFF);
}

Galley layout_text(FontFaces& faces, LayoutJob job, float pixels_per_point) {
    Galley galley;
    galley.pixels_per_point = pixels_per_point;
    galley.faces_serial = faces.serial();
    Shaper shaper{faces, pixels_per_point};
    const TextWrapping& wrap = job.wrap;

    // Every character in order, with its line metrics; newlines are kept as markers.
    struct Item {
        PlacedGlyph glyph;
        FontFaces::Metrics metrics;
        bool newline = false;
    };
    std::vector<Item> items;
    items.reserve(job.text.size());  // at least one byte per character
    FontFaces::Metrics first_metrics{};
    bool have_metrics = false;
    for (uint32_t s = 0; s < job.sections.size(); ++s) {
        const LayoutSection& section = job.sections[s];
        const size_t end = std::min(section.byte_end, job.text.size());
        for (size_t at = section.byte_begin; at < end;) {
            const DecodedChar decoded = decode_utf8(job.text, at);
            at += decoded.length;
            Item item;
            if (decoded.c == U'\n') {
                item.newline = true;
                item.glyph.section = s;
                if (shaper.place(U' ', section.format, s, item.glyph, item.metrics)) item.glyph.advance = 0.0f;
            } else if (!shaper.place(decoded.c, section.format, s, item.glyph, item.metrics)) {
                continue;
            }
            if (!have_metrics) first_metrics = item.metrics, have_metrics = true;
            items.push_back(item);
        }
    }
    if (!have_metrics && !job.sections.empty()) {
        if (const auto font = faces.font_for(job.sections[0].format.font_id.family, U' ')) {
            first_metrics = faces.metrics(*font, job.sections[0].format.font_id.size * pixels_per_point);
        }
    }

    // Splits the items into rows of items.
    std::vector<std::vector<Item>> rows(1);
    rows[0].reserve(items.size());
    std::vector<bool> ends_with_newline(1, false);
    float x = 0.0f;
    size_t break_at = 0;  // index in the current row where a new row may start; 0: none
    for (const Item& item : items) {
        auto& row = rows.back();
        if (item.newline) {
            row.push_back(item);
            ends_with_newline.back() = true;
            rows.emplace_back();
            ends_with_newline.push_back(false);
            x = 0.0f;
            break_at = 0;
            continue;
        }
        const char32_t c = item.glyph.c;
        const bool space = is_white_space(c);
        if (!row.empty() && !space && x + item.glyph.advance > wrap.max_width) {
            // Break at the last opportunity; a word wider than the row breaks right here.
            const size_t split = break_at > 0 ? break_at : row.size();
            std::vector<Item> carried(row.begin() + static_cast<ptrdiff_t>(split), row.end());
            row.resize(split);
            rows.push_back(std::move(carried));
            ends_with_newline.push_back(false);
            x = 0.0f;
            for (const Item& moved : rows.back()) x += moved.glyph.advance;
            break_at = 0;
        }
        auto& current = rows.back();
        if (!current.empty() && (wrap.break_anywhere || is_cjk_break_character(c))) break_at = current.size();
        current.push_back(item);
        x += item.glyph.advance;
        if (space || wrap.break_anywhere || is_cjk_break_character(c)) break_at = current.size();
    }

    // The row limit: cut, and end the last kept row with the overflow character where it fits.
    if (rows.size() > wrap.max_rows && wrap.max_rows > 0) {
        rows.resize(wrap.max_rows);
        ends_with_newline.resize(wrap.max_rows);
        galley.elided = true;
        auto& last = rows.back();
        if (!last.empty() && last.back().newline) last.pop_back();
        ends_with_newline.back() = false;
        const uint32_t section = last.empty() ? 0 : last.back().glyph.section;
        const TextFormat& format = job.sections[std::min<size_t>(section, job.sections.size() - 1)].format;
        std::vector<Item> overflow;
        for (size_t at = 0; at < wrap.overflow_character.size();) {
            const DecodedChar decoded = decode_utf8(wrap.overflow_character, at);
            at += decoded.length;
            Item item;
            if (shaper.place(decoded.c, format, section, item.glyph, item.metrics)) overflow.push_back(item);
        }
        float overflow_width = 0.0f;
        for (const Item& item : overflow) overflow_width += item.glyph.advance;
        const auto row_width = [&] {
            float w = 0.0f;
            for (const Item& item : last) w += item.glyph.advance;
            return w;
        };
        while (!last.empty() && (row_width() + overflow_width > wrap.max_width || is_white_space(last.back().glyph.c))) {
            last.pop_back();
        }
        last.insert(last.end(), overflow.begin(), overflow.end());
    }

    // Places the rows one under another.
    galley.rows.reserve(rows.size());
    float top = 0.0f;
    float left = std::numeric_limits<float>::infinity();
    float right = -std::numeric_limits<float>::infinity();
    for (size_t r = 0; r < rows.size(); ++r) {
        Row row;
        row.glyphs.reserve(rows[r].size());
        row.ends_with_newline = ends_with_newline[r];
        FontFaces::Metrics metrics = rows[r].empty() ? first_metrics : FontFaces::Metrics{};
        float pen = 0.0f;
        for (const Item& item : rows[r]) {
            metrics.ascent = std::max(metrics.ascent, item.metrics.ascent);
            metrics.descent = std::max(metrics.descent, item.metrics.descent);
            metrics.row_height = std::max(metrics.row_height, item.metrics.row_height);
            if (item.newline) continue;
            PlacedGlyph glyph = item.glyph;
            glyph.x = pen;
            pen += glyph.advance;
            row.glyphs.push_back(glyph);
        }
        const float height = metrics.row_height / pixels_per_point;
        const float ascent = metrics.ascent / pixels_per_point;
        const float descent = metrics.descent / pixels_per_point;
        row.rect = Rect{{0.0f, top}, {pen, top + height}};
        row.baseline = top + (height - ascent - descent) / 2.0f + ascent;
        top += height;
        left = std::min(left, row.rect.min.x);
        right = std::max(right, row.rect.max.x);
        galley.rows.push_back(std::move(row));
    }
    galley.rect = Rect{{left, 0.0f}, {right, top}};
    galley.job = std::move(job);
    return galley;
}

}  // namespace veltrane::toolkit
