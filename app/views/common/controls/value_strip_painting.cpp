/*
 * Paints a value strip from a filled-in StripPainting and keeps no state between calls.
 * paint_value_strip draws the label in the band at the top, then the face callback or the built-in
 * knob under it, then the value text near the bottom edge. The label goes through fit_label, which
 * shrinks, wraps or cuts it to its column. row_label_size_cap runs the same fitting over a row of
 * strips; its result has to reach each strip as label_size_cap before painting. Knob parts share
 * knob_angle, so ticks, arc, pointer and marker line up.
 */
#include "app/views/common/controls/value_strip_painting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "base/unicode_text.h"
#include "toolkit/text/font_definitions.h"
#include "toolkit/text/text_layout.h"
#include "toolkit/text/utf8.h"
#include "ui_kit/theme/colour_mix.h"

namespace veltrane {
namespace {

using toolkit::Color32;
using toolkit::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;
// Knobs below this size are small: fewer ticks, a thinner ring.
constexpr float kSmallKnob = 58.0f;
// Angles closer than this count as the same.
constexpr float kAngleSlack = 0.02f;
// How far past its band a label may draw: a row's line box is a little taller than its glyphs.
constexpr float kLabelBleed = 1.0f;

// With y pointing down, a growing angle runs clockwise on screen: 0 is right of the centre, −π/2
// straight above it.
Vec2 on_circle(Vec2 centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// The runs of characters between White_Space characters.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    size_t begin = 0;
    // The loop runs one step past the end, where a made-up space closes a last word that has no
    // white space after it. For "Low Cut" that step is at 7 and pushes "Cut"; runs of several
    // spaces push nothing, since `begin` has then caught up with `at`.
    for (size_t at = 0; at <= text.size();) {
        const toolkit::DecodedChar decoded = at < text.size() ? toolkit::decode_utf8(text, at) : toolkit::DecodedChar{U' ', 1};
        if (has_white_space_property(decoded.c)) {
            if (at > begin) words.push_back(text.substr(begin, at - begin));
            begin = at + decoded.length;
        }
        at += decoded.length;
    }
    return words;
}

bool has_cjk_characters(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const toolkit::DecodedChar decoded = toolkit::decode_utf8(text, at);
        if (toolkit::is_cjk_break_character(decoded.c)) return true;
        at += decoded.length;
    }
    return false;
}

// The label on one line, cut after whole characters and ended with "…", at most `width` wide.
std::shared_ptr<const toolkit::Galley> elided_label(const toolkit::Painter& painter, std::string_view label,
                                                    const toolkit::FontId& font, float width, Color32 colour) {
    // Cuts are made only at these offsets, so a character of several bytes is never split.
    std::vector<size_t> ends;  // the byte after each character
    for (size_t at = 0; at < label.size();) {
        at += toolkit::decode_utf8(label, at).length;
        ends.push_back(at);
    }
    // Longest cut first, so the first line that fits keeps the most text. Spaces before the cut
    // are dropped to keep the mark against the last letter. Each try is a layout of its own.
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
        std::string_view kept = label.substr(0, *end);
        while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
        auto line = painter.layout_no_wrap(std::string(kept) + "\u2026", font, colour);
        if (line->size().x <= width + 0.25f) return line;
    }
    // Not even one character fits beside the mark; the mark is returned alone, without a check
    // against the width.
    return painter.layout_no_wrap("\u2026", font, colour);
}

// The built-in knob's measures for a face of size e.
struct KnobGeometry {
    bool small;
    float ring_radius;  // Ra
    float ring_width;   // wa
    float body_radius;  // Rb
};

// The ring lies inside the ticks and the body inside the ring, with 2.25 points between the ring's
// centre line less its width and the body. For e = 40 (small) the radius is 20 − 2 − 2 = 16, the
// width 1.8 is raised to 2.2 and the body is 11.55; for e = 80 they are 32, 3.6 and 26.15. The
// lower bounds of 8 and 4 keep both radii positive at tiny sizes.
KnobGeometry knob_geometry(float e) {
    const bool small = e < kSmallKnob;
    const float ring_radius = std::max(e / 2.0f - 2.0f - (small ? 2.0f : 6.0f), 8.0f);
    const float ring_width = std::clamp(0.045f * e, 2.2f, 4.2f);
    return {small, ring_radius, ring_width, std::max(ring_radius - ring_width - 2.25f, 4.0f)};
}

// The arc of the value (from the reference with a marker, else from 0), or none when too short to show.
std::optional<std::pair<float, float>> value_arc(const StripPainting& s) {
    // The ends are sorted, so the first angle is the smaller one whichever side of the reference
    // the value lies on; paint_ticks compares against them in that order.
    if (s.marker) {
        const float from = knob_angle(std::min(s.reference, s.position));
        const float to = knob_angle(std::max(s.reference, s.position));
        if (to - from > kAngleSlack) return std::pair{from, to};
        return std::nullopt;
    }
    // 0.003 of the range is about 0.014 radians, still above the 0.01 under which
    // arc_segment_count gives no segments, so an arc returned here does get drawn.
    if (s.position > 0.003f) return std::pair{knob_angle(0.0f), knob_angle(s.position)};
    return std::nullopt;
}

void paint_ticks(const toolkit::Painter& painter, const StripPainting& s, const KnobGeometry& g, Vec2 centre,
                 const std::optional<std::pair<float, float>>& arc, Color32 arc_colour) {
    // Both sizes have their major ticks at positions 0, 0.25, 0.5, 0.75 and 1: every third of 12
    // steps or every sixth of 24. A small knob draws just those five, a large one all 25.
    const int count = g.small ? 12 : 24;
    const int major_every = g.small ? 3 : 6;
    const float outer = s.knob_size / 2.0f - 1.3f;
    for (int i = 0; i <= count; ++i) {
        const bool major = i % major_every == 0;
        if (g.small && !major) continue;
        const float angle = knob_angle(static_cast<float>(i) / static_cast<float>(count));
        // The slack keeps a tick lit when the arc ends right on it and rounding puts the two
        // angles a hair apart.
        const bool lit = arc && angle >= arc->first - kAngleSlack && angle <= arc->second + kAngleSlack;
        float length = 1.8f;
        Color32 colour = s.theme.border;
        if (lit) {
            length = g.small ? 1.4f : (major ? 3.6f : 1.8f);
            colour = toolkit::scale_colour(arc_colour, 0.84f);
        } else if (major) {
            length = g.small ? 1.4f : 3.6f;
            colour = s.theme.text_muted;
        }
        painter.line_segment(on_circle(centre, outer - length, angle), on_circle(centre, outer, angle), {1.0f, colour});
    }
}

// Needs an accent, which it reads unchecked; paint_value_strip calls it only when one is set.
// Later shapes cover earlier ones, so the order matters: the value arc has to follow the full
// ring, and the marker dot comes last to stay visible on top of the arc.
void paint_builtin_knob(const toolkit::Painter& painter, const StripPainting& s, Vec2 centre) {
    const KnobGeometry g = knob_geometry(s.knob_size);
    const bool active = s.hovered || s.dragged || s.focused;
    const Color32 accent = *s.accent;
    const Color32 arc_colour = active ? ui_kit::mix_colours(accent, s.theme.text, 0.24f) : accent;
    const std::optional<std::pair<float, float>> arc = value_arc(s);

    paint_ticks(painter, s, g, centre, arc, arc_colour);
    paint_arc(painter, centre, g.ring_radius, knob_angle(0.0f), knob_angle(1.0f), g.ring_width,
              ui_kit::mix_colours(s.theme.border, s.theme.text_muted, 0.15f));
    const Color32 body = ui_kit::mix_colours(s.theme.surface, s.theme.raised, active ? 1.0f : 0.54f);
    const Color32 outline = active ? ui_kit::mix_colours(s.theme.border, arc_colour, 0.45f)
                                   : toolkit::scale_colour(s.theme.border, 0.58f);
    painter.add(toolkit::CircleShape{centre, g.body_radius, body, {1.0f, outline}});
    if (arc) {
        // The faint halo goes under the arc and is 5 points wider, 8.6 against 3.6 for a knob of
        // 80. Small knobs go without it.
        if (!g.small) {
            paint_arc(painter, centre, g.ring_radius, arc->first, arc->second, g.ring_width + 5.0f,
                      toolkit::scale_colour(arc_colour, active ? 0.15f : 0.075f));
        }
        paint_arc(painter, centre, g.ring_radius, arc->first, arc->second, g.ring_width, arc_colour);
        // paint_arc strokes an open line; discs a little under half the stroke's width round off
        // its two ends.
        for (float end : {arc->first, arc->second}) {
            painter.circle_filled(on_circle(centre, g.ring_radius, end), 0.48f * g.ring_width, arc_colour);
        }
    }
    const float pointer = knob_angle(s.position);
    const Vec2 inner = on_circle(centre, 0.28f * g.body_radius, pointer);
    painter.line_segment(inner, on_circle(centre, g.body_radius - 1.0f, pointer), {active ? 2.7f : 2.0f, arc_colour});
    painter.circle_filled(inner, 1.0f, arc_colour);
    if (s.marker) painter.circle_filled(on_circle(centre, g.ring_radius, knob_angle(s.reference)), 1.2f, s.theme.text);
}

// Paints the label; returns whether it was changed.
bool paint_label(const toolkit::Painter& painter, const StripPainting& s, float cx) {
    if (s.label.empty()) return false;
    // Two points narrower than the text width, the same column row_label_size_cap measures with.
    // If the two differed, the cap would be worked out for another fit than the one painted.
    const float width = std::max(s.text_width - 2.0f, 0.0f);
    const float size = std::min(strip_label_size(s.text_width, s.accent.has_value()), s.label_size_cap);
    const FittedLabel fitted =
        fit_label(painter, s.label, {size, toolkit::proportional_family()}, width, s.two_line, s.label_colour);
    const bool wrapped = fitted.galley->rows.size() > 1;
    // One line sits a point above the band's middle; wrapped rows fill the band and are centred in it.
    const float middle = s.rect.min.y + s.label_band / 2.0f - (wrapped ? 0.0f : 1.0f);
    const float top = middle - fitted.galley->size().y / 2.0f;
    // The label never leaves its band: its column of the label's width, the band's height and a point more
    // above and below, where a row's line box reaches past its glyphs.
    const toolkit::Rect band{{cx - width / 2.0f, s.rect.min.y - kLabelBleed},
                             {cx + width / 2.0f, s.rect.min.y + s.label_band + kLabelBleed}};
    const toolkit::Painter in_band = painter.with_clip_rect(band);
    if (!wrapped) {
        in_band.galley({cx - fitted.galley->size().x / 2.0f, top}, fitted.galley);
        return fitted.changed;
    }
    // Each row of a wrapped label is centred on its own.
    const toolkit::FontId& font = fitted.galley->job.sections.at(0).format.font_id;
    // The rows were laid out from a common left edge, so each is laid out again as a line of its
    // own at the fitted size, keeping only its vertical place. White space left at the end of a
    // row is removed first, as it would push the visible text left of the centre.
    for (const toolkit::Row& row : fitted.galley->rows) {
        std::u32string chars;
        for (const toolkit::PlacedGlyph& glyph : row.glyphs) chars.push_back(glyph.c);
        while (!chars.empty() && has_white_space_property(chars.back())) chars.pop_back();
        const auto line = painter.layout_no_wrap(toolkit::to_utf8(chars), font, s.label_colour);
        in_band.galley({cx - line->size().x / 2.0f, top + row.rect.min.y}, line);
    }
    return fitted.changed;
}

void paint_value_text(const toolkit::Painter& painter, const StripPainting& s, float cx) {
    if (s.value_text.empty()) return;
    const float size = s.text_width - 2.0f >= 84.0f ? 13.0f : (s.accent ? 11.5f : 10.5f);
    // Dragging lights the text with or without an accent, falling back to the theme's strong
    // accent; hovering lights it only when the strip has an accent.
    const bool lit = s.dragged || (s.hovered && s.accent);
    const Color32 colour = lit ? s.accent.value_or(s.theme.accent_strong) : s.theme.text;
    const auto galley = painter.layout_no_wrap(std::string(s.value_text), {size, toolkit::proportional_family()}, colour);
    // The clip is at least as wide as the text, so a long value may run past its column but is not
    // cut at the sides; only the strip's top and bottom limit it.
    const float column = std::max(s.text_width - 2.0f, galley->size().x);
    const float y = s.rect.max.y - 7.0f;
    const toolkit::Rect clip{{cx - column / 2.0f, s.rect.min.y}, {cx + column / 2.0f, s.rect.max.y}};
    painter.with_clip_rect(clip).galley({cx - galley->size().x / 2.0f, y - galley->size().y / 2.0f}, galley);
}

}  // namespace

// Position 0 gives −1.25π, 0.5 gives −0.5π (straight up) and 1 gives 0.25π. The angle grows with
// the position, which value_arc relies on, and positions outside 0..1 are not clamped.
float knob_angle(float position) { return (1.5f * position - 1.25f) * kPi; }

bool paint_value_strip(const toolkit::Painter& painter, const StripPainting& s) {
    const float cx = (s.rect.min.x + s.rect.max.x) / 2.0f;
    // The knob begins 2 points under the label band: with a band of 15 and a knob of 40 it covers
    // 17 to 57 points below the strip's top.
    const float cy = s.rect.min.y + s.label_band + s.knob_size / 2.0f + 2.0f;
    const bool changed = paint_label(painter, s, cx);
    // A face wins over the built-in knob even when an accent is set. An empty callback counts as
    // no face, and with neither face nor accent only the two texts are painted. The face gets the
    // strip's full width, not a square of the knob's size.
    if (s.face != nullptr && *s.face) {
        const float half_width = s.rect.width() / 2.0f;
        const toolkit::Rect knob{{cx - half_width, cy - s.knob_size / 2.0f}, {cx + half_width, cy + s.knob_size / 2.0f}};
        (*s.face)(painter.with_clip_rect(knob),
                  {s.marker, s.reference, knob, s.position, s.hovered || s.dragged || s.focused, s.dragged});
    } else if (s.accent) {
        paint_builtin_knob(painter, s, {cx, cy});
    }
    paint_value_text(painter, s, cx);
    return changed;
}

namespace {

// A Japanese name joins its words with a middle dot. Breaking after it, when both parts fit, keeps the words
// whole; breaking wherever the width runs out can leave one character alone on the second row.
std::shared_ptr<const toolkit::Galley> split_after_middle_dot(const toolkit::Painter& painter, std::string_view label,
                                                             const toolkit::FontId& font, float width, Color32 colour) {
    constexpr std::string_view kMiddleDot = "\u30FB";
    const std::size_t dot = label.find(kMiddleDot);
    // A dot at the very end leaves nothing for a second row, so the label takes the ordinary path.
    // Only the first dot is considered.
    if (dot == std::string_view::npos || dot + kMiddleDot.size() >= label.size()) return nullptr;
    const std::string first(label.substr(0, dot + kMiddleDot.size()));
    const std::string second(label.substr(dot + kMiddleDot.size()));
    for (const std::string& part : {first, second}) {
        // Both parts must fit at the full size; a null result sends fit_label on to wrapping and
        // shrinking.
        if (painter.layout_no_wrap(part, font, colour)->size().x > width + 0.25f) return nullptr;
    }
    return painter.layout(toolkit::LayoutJob::simple(first + "\n" + second, font, colour, width));
}

}  // namespace

FittedLabel fit_label(const toolkit::Painter& painter, std::string_view label, const toolkit::FontId& font,
                      float width, bool two_line, Color32 colour) {
    auto line = painter.layout_no_wrap(std::string(label), font, colour);
    if (line->size().x <= width + 0.25f) return {std::move(line), false};
    const size_t band_rows = two_line ? 2 : 1;
    if (two_line) {
        if (auto rows = split_after_middle_dot(painter, label, font, width, colour)) return {std::move(rows), true};
    }
    // A word is never broken inside (outside CJK and Hangul text, which breaks between characters with the
    // two-line flag), so the widest word sets the largest size that can fit.
    const bool breaks_anywhere = two_line && has_cjk_characters(label);
    const std::vector<std::string_view> words = words_of(label);
    // Measured anew at each size instead of scaled, since text width need not follow the font size
    // exactly.
    const auto widest_word = [&](const toolkit::FontId& at) {
        float widest = 0.0f;
        for (const std::string_view word : words) {
            widest = std::max(widest, painter.layout_no_wrap(std::string(word), at, colour)->size().x);
        }
        return widest;
    };
    const auto wrapped = [&](const toolkit::FontId& at, size_t max_rows) {
        toolkit::LayoutJob job = toolkit::LayoutJob::simple(std::string(label), at, colour, width);
        job.wrap.break_between_cjk = two_line;
        // The search below passes no limit in order to see how many rows the text really needs;
        // with the band's limit the count could not show an overflow. Only the final fallback
        // passes the band's rows, to have the text cut.
        job.wrap.max_rows = max_rows;
        return painter.layout(std::move(job));
    };
    toolkit::FontId fitted = font;
    const float word_width = widest_word(font);
    // Skips sizes at which the widest word cannot fit. A word 70 wide at size 11 in a column of 62
    // gives floor(2·61·11/70)/2 = 9.5, so the search tries 9.5 and then 9.
    if (word_width > width) fitted.size = fitted_label_size(font.size, width, word_width);
    for (;; fitted.size -= 0.5f) {
        if (breaks_anywhere || widest_word(fitted) <= width) {
            auto rows = wrapped(fitted, std::numeric_limits<size_t>::max());
            if (rows->rows.size() <= band_rows) return {std::move(rows), true};
        }
        // Leaves before the step down, so `fitted` still holds the last size tried and the
        // fallbacks below use it. A font already smaller than the minimum is tried once, at its
        // own size.
        if (fitted.size - 0.5f < std::min(kSmallestLabelSize, font.size)) break;
    }
    // Wrapping cannot help a word wider than the column, so the label becomes one cut line.
    // Otherwise the words fit but need too many rows, and the layout is cut at the band's last
    // row.
    if (!breaks_anywhere && widest_word(fitted) > width) return {elided_label(painter, label, fitted, width, colour), true};
    return {wrapped(fitted, band_rows), true};
}

float fitted_label_size(float size, float width, float word_width, float smallest) {
    // `word_width` is the divisor and must not be zero; fit_label calls this only for a word wider
    // than the column. Column widths under a point make the quotient negative, and `smallest`
    // takes over.
    return std::min(size, std::max(smallest, std::floor(2.0f * (width - 1.0f) * size / word_width) / 2.0f));
}

float strip_label_size(float text_width, bool accent) { return accent && text_width - 2.0f >= 86.0f ? 12.0f : 11.0f; }

// Each label is first fitted at its own strip's size, and the cap applies only if one had to
// shrink; wrapping alone does not count. If sizes come out as 12, 12 and 9.5, the cap is 10.5, and
// the wide labels are then painted at 10.5. Empty labels are passed over, and the colour is a
// placeholder because only the size is read.
float row_label_size_cap(const toolkit::Painter& painter, std::span<const StripLabel> labels) {
    float smallest = std::numeric_limits<float>::infinity();
    bool shrunk = false;
    for (const StripLabel& label : labels) {
        if (label.text.empty()) continue;
        const toolkit::FontId font{strip_label_size(label.text_width, label.accent), toolkit::proportional_family()};
        const FittedLabel fitted =
            fit_label(painter, label.text, font, std::max(label.text_width - 2.0f, 0.0f), label.two_line, Color32{});
        const float size = fitted.galley->job.sections.at(0).format.font_id.size;
        shrunk = shrunk || size < font.size;
        smallest = std::min(smallest, size);
    }
    return shrunk ? smallest + kLabelSizeStep : std::numeric_limits<float>::infinity();
}

uint32_t arc_segment_count(float radius, float sweep) {
    const float span = std::abs(sweep);
    // Written as a negated comparison so that a sweep that is not a number also gives 0.
    if (!(span >= 0.01f)) return 0;
    // A full sweep (4.71 radians) at radius 16 gives 41.5, rounded up to 42, so larger knobs stay
    // at the upper limit; short arcs still get 6.
    return static_cast<uint32_t>(std::clamp(std::ceil(radius * span * 0.55f), 6.0f, 42.0f));
}

void paint_arc(const toolkit::Painter& painter, Vec2 centre, float radius, float start, float end, float width,
               Color32 colour) {
    const uint32_t segments = arc_segment_count(radius, end - start);
    if (segments == 0 || !(width > 0.0f)) return;
    // One point more than there are segments, as both ends are included.
    std::vector<Vec2> points;
    points.reserve(segments + 1);
    for (uint32_t i = 0; i <= segments; ++i) {
        points.push_back(on_circle(centre, radius, start + (end - start) * static_cast<float>(i) / static_cast<float>(segments)));
    }
    painter.add(toolkit::PathShape{std::move(points), false, Color32::transparent(), {width, colour, nullptr}});
}

void paint_scrub_track(const toolkit::Painter& painter, const ScrubTrack& track, const ui_kit::KitTheme& theme,
                       float position, bool marker, float reference, Color32 colour, bool active) {
    if (track.orientation != TrackOrientation::Horizontal) return;
    const toolkit::Rect& r = track.rect;
    const float y = (r.min.y + r.max.y) / 2.0f;
    const auto x_at = [&](float t) { return r.min.x + r.width() * t; };
    painter.line_segment({r.min.x, y}, {r.max.x, y}, {1.0f, theme.border});
    if (marker) painter.line_segment({x_at(reference), y - 2.5f}, {x_at(reference), y + 2.5f}, {1.0f, theme.text_muted});
    const float from = marker ? reference : 0.0f;
    // The ends are sorted because the value may lie on either side of the reference: on a track
    // from x = 10 to 110, a value of 0.25 with the reference at 0.5 draws from 35 to 60.
    painter.line_segment({x_at(std::min(from, position)), y}, {x_at(std::max(from, position)), y}, {1.5f, colour});
    const Vec2 handle{x_at(position), y};
    if (active) painter.circle_filled(handle, 7.0f, toolkit::scale_colour(colour, 0.16f));
    painter.circle_filled(handle, active ? 3.25f : 2.35f, colour);
}

}  // namespace veltrane
