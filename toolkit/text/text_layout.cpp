#include "toolkit/text/text_layout.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "toolkit/text/line_breaks.h"
#include "toolkit/text/utf8.h"

namespace veltrane::toolkit {
namespace {

bool is_white_space(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0'; }

// Most labels are ASCII: a byte below 0x80 is its own character.
DecodedChar next_char(std::string_view text, size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    return byte < 0x80 ? DecodedChar{byte, 1} : decode_utf8(text, at);
}

// A character on its way into a row.
struct Item {
    PlacedGlyph glyph;
    const FontFaces::GlyphChoice* choice = nullptr;  // its font's metrics and its script

    bool newline() const { return glyph.c == U'\n'; }
};

// The characters of a job, each with the font that draws it, then shaped run by run. The lists are the
// layout's scratch (see Scratch), emptied here.
class Items {
public:
    Items(FontFaces& faces, float pixels_per_point, std::vector<Item>& list, std::u32string& chars)
        : list(list), faces_(faces), pixels_per_point_(pixels_per_point), chars_(chars) {
        list.clear();
        chars_.clear();
    }

    std::vector<Item>& list;

    // Appends the characters of `text` in the format; none when its family is unknown. A newline becomes
    // a marker that draws nothing but gives its row the font's metrics.
    void append(std::string_view text, const TextFormat& format, uint32_t section) {
        const float em_pixels = format.font_id.size * pixels_per_point_;
        const FontFaces::ResolvedFamily* family = faces_.resolved(format.font_id.family);
        for (size_t at = 0; at < text.size();) {
            const DecodedChar decoded = next_char(text, at);
            at += decoded.length;
            const bool newline = decoded.c == U'\n';
            const auto* choice = faces_.choose_glyph(family, newline ? U' ' : decoded.c, em_pixels);
            if (!choice) return;
            Item item;
            item.glyph.c = decoded.c;
            item.glyph.font = choice->font;
            item.glyph.glyph_index = choice->glyph;
            item.glyph.pixels = choice->pixels;
            item.glyph.section = section;
            item.choice = choice;
            list.push_back(item);
            chars_.push_back(decoded.c);
        }
    }

    // Shapes the items from `first` on: runs of one section, font and script between newlines.
    void shape_from(size_t first) {
        for (size_t begin = first; begin < list.size();) {
            if (list[begin].newline()) {
                ++begin;
                continue;
            }
            const PlacedGlyph& head = list[begin].glyph;
            uint32_t script = list[begin].choice->script;
            size_t end = begin + 1;
            for (; end < list.size(); ++end) {
                const Item& item = list[end];
                if (item.newline() || item.glyph.section != head.section || item.glyph.font != head.font) break;
                const uint32_t item_script = item.choice->script;
                if (item_script != 0 && script != 0 && item_script != script) break;
                if (script == 0) script = item_script;
            }
            const auto shaped = faces_.shape_run(head.font, head.pixels, script,
                                                 std::u32string_view(chars_).substr(begin, end - begin));
            // Multiplying, not dividing, per character: the same at 1x and 2x, within a bit otherwise.
            const float points_per_pixel = 1.0f / pixels_per_point_;
            if (shaped.empty()) {
                // Not shaped: each character keeps its own glyph (`append` chose it) and unshaped advance.
                for (size_t i = begin; i < end; ++i) list[i].glyph.advance = list[i].choice->advance * points_per_pixel;
                begin = end;
                continue;
            }
            for (size_t i = begin; i < end; ++i) {
                const ShapedChar& s = shaped[i - begin];
                PlacedGlyph& glyph = list[i].glyph;
                glyph.glyph_index = s.glyph;
                glyph.advance = s.advance * points_per_pixel;
                glyph.offset = {s.x_offset * points_per_pixel, -s.y_offset * points_per_pixel};
                glyph.ink = s.ink;
            }
            begin = end;
        }
    }

private:
    FontFaces& faces_;
    float pixels_per_point_;
    std::u32string& chars_;  // parallel to `list`, the text that is shaped
};

// The items of one row: [begin, end) in the item list.
struct RowRange {
    size_t begin = 0;
    size_t end = 0;
    bool ends_with_newline = false;
};

// Splits the items into `rows`: at newlines, and where the next character would pass the width, at the last
// break opportunity of the row (after white space, around CJK, never before closing or after opening
// punctuation: see line_breaks.h); a word wider than the row breaks right there.
void break_rows(const std::vector<Item>& items, const TextWrapping& wrap, std::vector<RowRange>& rows) {
    rows.assign(1, RowRange{});
    const auto end_row_at_newline = [&rows](size_t newline) {
        rows.back().end = newline + 1;
        rows.back().ends_with_newline = true;
        rows.push_back({newline + 1, newline + 1, false});
    };
    // Without a width the rows end at newlines only: no widths to add up, no break opportunities to track.
    if (!(wrap.max_width < std::numeric_limits<float>::infinity())) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].newline()) end_row_at_newline(i);
        }
        rows.back().end = items.size();
        return;
    }
    float x = 0.0f;
    size_t break_at = 0;  // item where a new row may start; none while not past the row's first item
    char32_t previous = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.newline()) {
            end_row_at_newline(i);
            x = 0.0f;
            continue;
        }
        const char32_t c = item.glyph.c;
        const bool space = is_white_space(c);
        if (rows.back().end > rows.back().begin && !space && may_break_between(previous, c, wrap)) break_at = i;
        previous = c;
        if (rows.back().end > rows.back().begin && !space && x + item.glyph.advance > wrap.max_width) {
            // A ligature moves whole: the row breaks before the character that draws it.
            size_t split = break_at > rows.back().begin ? break_at : i;
            while (split > rows.back().begin && !items[split].glyph.ink) --split;
            if (split > rows.back().begin) {
                rows.back().end = split;
                rows.push_back({split, i, false});
                x = 0.0f;
                for (size_t moved = split; moved < i; ++moved) x += items[moved].glyph.advance;
            }
        }
        rows.back().end = i + 1;
        x += item.glyph.advance;
    }
}

// Cuts the rows to the row limit and ends the last kept row with the overflow character, dropping whole
// characters and trailing white space until it fits. The new last row's items go to the end of the list.
// Kept out of layout_text's body: few labels are cut, and the hot loop stays small in the instruction cache.
[[gnu::cold, gnu::noinline]] void elide(Items& items, std::vector<RowRange>& rows, const LayoutJob& job) {
    const TextWrapping& wrap = job.wrap;
    rows.resize(wrap.max_rows);
    RowRange& row = rows.back();
    std::vector<Item> last(items.list.begin() + static_cast<ptrdiff_t>(row.begin),
                           items.list.begin() + static_cast<ptrdiff_t>(row.end));
    if (!last.empty() && last.back().newline()) last.pop_back();
    row.ends_with_newline = false;

    const uint32_t section = last.empty() ? 0 : last.back().glyph.section;
    const size_t overflow_begin = items.list.size();
    items.append(wrap.overflow_character, job.sections[section].format, section);
    items.shape_from(overflow_begin);
    float overflow_width = 0.0f;
    for (size_t i = overflow_begin; i < items.list.size(); ++i) overflow_width += items.list[i].glyph.advance;

    float width = 0.0f;
    for (const Item& item : last) width += item.glyph.advance;
    while (!last.empty() && (width + overflow_width > wrap.max_width || is_white_space(last.back().glyph.c))) {
        // Drops a whole cluster: a ligature's later characters, then the one that draws it.
        bool ink = false;
        while (!ink && !last.empty()) {
            ink = last.back().glyph.ink;
            width -= last.back().glyph.advance;
            last.pop_back();
        }
    }
    items.list.insert(items.list.begin() + static_cast<ptrdiff_t>(overflow_begin), last.begin(), last.end());
    row.begin = overflow_begin;
    row.end = items.list.size();
}

// Lists a layout works in.
struct Scratch {
    std::vector<Item> items;
    std::u32string chars;
    std::vector<RowRange> rows;
};

// One Scratch kept between layouts, so laying a label out again allocates only its galley; a layout on a
// second thread at the same time works in lists of its own. (Lists kept per thread would be destroyed at
// each thread's exit, and a library whose objects wait for the exit of a thread that outlives it cannot be
// unloaded: the plug-in's editor lays text out on the host's own thread.)
class SpareScratch {
public:
    constexpr SpareScratch() = default;
    SpareScratch(const SpareScratch&) = delete;
    SpareScratch& operator=(const SpareScratch&) = delete;
    ~SpareScratch() { delete spare_.load(std::memory_order_acquire); }

    std::unique_ptr<Scratch> take() {
        if (Scratch* kept = spare_.exchange(nullptr, std::memory_order_acquire)) return std::unique_ptr<Scratch>(kept);
        return std::make_unique<Scratch>();
    }
    void give_back(std::unique_ptr<Scratch> scratch) {
        Scratch* none = nullptr;
        if (spare_.compare_exchange_strong(none, scratch.get(), std::memory_order_release)) scratch.release();
    }

private:
    std::atomic<Scratch*> spare_{nullptr};
};

constinit SpareScratch spare_scratch;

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

    std::unique_ptr<Scratch> scratch = spare_scratch.take();
    Items items(faces, pixels_per_point, scratch->items, scratch->chars);
    for (uint32_t s = 0; s < job.sections.size(); ++s) {
        const LayoutSection& section = job.sections[s];
        const size_t end = std::min(section.byte_end, job.text.size());
        if (section.byte_begin >= end) continue;
        items.append(std::string_view(job.text).substr(section.byte_begin, end - section.byte_begin), section.format,
                     s);
    }
    items.shape_from(0);
    // An empty row takes the metrics of the first character, or of the first section's font.
    FontFaces::Metrics first_metrics{};
    if (!items.list.empty()) {
        first_metrics = items.list.front().choice->metrics;
    } else if (!job.sections.empty()) {
        if (const auto font = faces.font_for(job.sections[0].format.font_id.family, U' ')) {
            first_metrics = faces.metrics(*font, job.sections[0].format.font_id.size * pixels_per_point);
        }
    }

    std::vector<RowRange>& rows = scratch->rows;
    break_rows(items.list, job.wrap, rows);
    if (rows.size() > job.wrap.max_rows && job.wrap.max_rows > 0) {
        elide(items, rows, job);
        galley.elided = true;
    }

    // Places the rows one under another.
    galley.rows.reserve(rows.size());
    float top = 0.0f;
    float left = std::numeric_limits<float>::infinity();
    float right = -std::numeric_limits<float>::infinity();
    for (const RowRange& range : rows) {
        Row row;
        row.glyphs.reserve(range.end - range.begin);
        row.ends_with_newline = range.ends_with_newline;
        FontFaces::Metrics metrics = range.end == range.begin ? first_metrics : FontFaces::Metrics{};
        float pen = 0.0f;
        for (size_t i = range.begin; i < range.end; ++i) {
            const Item& item = items.list[i];
            metrics.ascent = std::max(metrics.ascent, item.choice->metrics.ascent);
            metrics.descent = std::max(metrics.descent, item.choice->metrics.descent);
            metrics.row_height = std::max(metrics.row_height, item.choice->metrics.row_height);
            if (item.newline()) continue;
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
    spare_scratch.give_back(std::move(scratch));
    return galley;
}

}  // namespace veltrane::toolkit
