// The texts of every stage page drawn through the whole studio page: labels keep their words whole in every
// language at the small and the usual window, value texts are never cut, and no value text lies over its
// dial's face or scrub track, at either scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/page/studio_page.h"
#include "app/shell/studio_state.h"
#include "app/testing/studio_view_fixtures.h"
#include "app/text/studio_names.h"
#include "app/views/common/controls/stage_layout.h"
#include "base/unicode_text.h"
#include "toolkit/testing/harness.h"
#include "toolkit/text/text_layout.h"
#include "toolkit/text/utf8.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/i18n/language_code.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using toolkit::Rect;
using toolkit::Vec2;
namespace tt = toolkit::testing;

constexpr Vec2 kSmallWindow{900.0f, 600.0f};
constexpr Vec2 kUsualWindow{1180.0f, 760.0f};

// The studio page on a stage tab, settled over a few frames.
tt::FrameResult stage_page_frame(LanguageCode language, uint8_t tab, Vec2 window, float scale = 1.0f) {
    tt::Harness harness;
    harness.base_input().screen_rect = {{0.0f, 0.0f}, window};
    harness.base_input().viewport.native_pixels_per_point = scale;
    app_testing::StudioViewFixture fixture = app_testing::default_silent();
    fixture.view.language = language;
    PageState page;
    page.stage_tabs.selected = tab;
    std::string failure;
    tt::FrameResult frame;
    for (int i = 0; i < 3; ++i) {
        frame = harness.run({}, [&](toolkit::Context& ctx) {
            ui_kit::install_theme(ui_kit::dark_theme(), ctx, false);
            toolkit::Ui root(ctx, toolkit::UiOptions::at({{0.0f, 0.0f}, window}));
            draw_studio_page(root, fixture.view, page, failure);
        });
    }
    return frame;
}

struct DrawnText {
    std::string text;
    Rect rect;  // the galley at its position
    Rect clip;
    size_t index;  // in the layer's drawing order
};

std::vector<DrawnText> drawn_texts(const std::vector<toolkit::ClippedShape>& shapes) {
    std::vector<DrawnText> texts;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (const auto* text = std::get_if<toolkit::TextShape>(&shapes[i].shape)) {
            const Rect galley = text->galley->rect;
            texts.push_back({text->galley->job.text, {text->pos + galley.min, text->pos + galley.max}, shapes[i].clip_rect, i});
        }
    }
    return texts;
}

// Letters and digits; white space, ASCII punctuation (a hyphen may end a row) and CJK or Hangul characters
// (which may break anywhere) are not.
bool is_word_character(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return !has_white_space_property(c) && !toolkit::is_cjk_break_character(c);
}

bool drawn_within(const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f && inner.max.x <= outer.max.x + 0.5f &&
           inner.max.y <= outer.max.y + 0.5f;
}

// Each dial's strip (label, face, value text) by the slider it describes: its rect and its value text.
struct DrawnStrip {
    Rect rect;
    std::string value;
};

std::vector<DrawnStrip> drawn_strips(const tt::FrameResult& frame) {
    std::vector<DrawnStrip> strips;
    for (const toolkit::AccessNode& node : frame.access.nodes) {
        // The value fields' drag values are sliders too, lower than any strip with its knob of 30 or more.
        const toolkit::Response* response = frame.response(node.id);
        if (node.role != toolkit::AccessRole::Slider || !response || response->rect.height() < 40.0f) continue;
        strips.push_back({response->rect, node.value.value_or("")});
    }
    return strips;
}

// Whether the piece of `label` at [begin, end) starts and ends between words (or at CJK and Hangul
// characters, which may break anywhere).
bool whole_words(std::string_view label, size_t begin, size_t end) {
    const auto at = [&](size_t offset) { return toolkit::decode_utf8(label, offset).c; };
    const auto before = [&](size_t offset) {
        size_t start = offset - 1;
        while (start > 0 && (static_cast<unsigned char>(label[start]) & 0xC0) == 0x80) --start;
        return at(start);
    };
    const bool starts = begin == 0 || !is_word_character(before(begin)) || !is_word_character(at(begin));
    const bool ends = end == label.size() || !is_word_character(before(end)) || !is_word_character(at(end));
    return starts && ends;
}

// The labels a stage page names its dials with, in full and as the compact forms narrow dials use.
std::vector<std::string> page_labels(LanguageCode language, uint8_t tab) {
    std::vector<std::string> labels;
    for (const ParamId id : page_parameters(tab)) labels.emplace_back(parameter_label(language, id));
    return labels;
}

TEST(StagePageTexts, LabelsKeepTheirWordsWholeInEveryLanguageAtBothWindows) {
    for (const Vec2 window : {kSmallWindow, kUsualWindow}) {
        for (const LanguageCode language : ui_kit::SUPPORTED_LANGUAGES) {
            for (uint8_t tab = 0; tab <= kOverviewTab; ++tab) {
                const tt::FrameResult frame = stage_page_frame(language, tab, window);
                const std::vector<std::string> labels = page_labels(language, tab);
                const std::vector<DrawnStrip> strips = drawn_strips(frame);
                EXPECT_GE(strips.size(), labels.size()) << "page " << int{tab};
                for (const toolkit::LayerShapes& layer : frame.shapes) {
                    for (const DrawnText& drawn : drawn_texts(layer.shapes)) {
                        const auto strip = std::find_if(strips.begin(), strips.end(),
                                                        [&](const DrawnStrip& s) { return drawn_within(drawn.clip, s.rect); });
                        if (strip == strips.end() || drawn.text.empty()) continue;
                        if (drawn.text == strip->value) {
                            // A value text is shown whole.
                            EXPECT_GE(drawn.rect.min.x, drawn.clip.min.x - 0.5f) << ui_kit::language_tag(language) << ": " << drawn.text;
                            EXPECT_LE(drawn.rect.max.x, drawn.clip.max.x + 0.5f) << ui_kit::language_tag(language) << ": " << drawn.text;
                            continue;
                        }
                        // A wrapped label is painted row by row: a row is a piece of its label, cut between words.
                        // Labels may begin alike ("Atténuation de la dureté", "Atténuation des basses"), so a row
                        // passes when some label holds it whole.
                        std::string cut_from;
                        bool whole = false;
                        for (const std::string& label : labels) {
                            const size_t found = label.find(drawn.text);
                            if (found == std::string::npos) continue;
                            if (drawn.text == label || whole_words(label, found, found + drawn.text.size())) whole = true;
                            cut_from = label;
                        }
                        EXPECT_TRUE(cut_from.empty() || whole)
                            << ui_kit::language_tag(language) << ", " << window.x << " wide, page " << int{tab} << ": \""
                            << drawn.text << "\" of \"" << cut_from << "\"";
                    }
                }
                // A value field shows its text whole.
                for (const toolkit::AccessNode& node : frame.access.nodes) {
                    const toolkit::Response* field = frame.response(node.id);
                    if (node.role != toolkit::AccessRole::TextInput || node.value.value_or("").empty() || !field) continue;
                    for (const toolkit::LayerShapes& layer : frame.shapes) {
                        for (const DrawnText& drawn : drawn_texts(layer.shapes)) {
                            if (drawn.text != node.value.value_or("") || !drawn_within(drawn.rect, toolkit::expand_rect(field->rect, 8.0f))) continue;
                            EXPECT_GE(drawn.rect.min.x, drawn.clip.min.x - 0.5f) << ui_kit::language_tag(language) << ": " << drawn.text;
                            EXPECT_LE(drawn.rect.max.x, drawn.clip.max.x + 0.5f) << ui_kit::language_tag(language) << ": " << drawn.text;
                        }
                    }
                }
            }
        }
    }
}

// The bounds of a shape other than text, inside its clip rect; none for text or a shape clipped away.
std::optional<Rect> drawn_bounds(const toolkit::ClippedShape& clipped) {
    Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    const auto add = [&](Vec2 p, float pad) {
        r.min = {std::min(r.min.x, p.x - pad), std::min(r.min.y, p.y - pad)};
        r.max = {std::max(r.max.x, p.x + pad), std::max(r.max.y, p.y + pad)};
    };
    std::visit(
        [&](const auto& shape) {
            using T = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<T, toolkit::RectShape>) {
                add(shape.rect.min, 0.0f);
                add(shape.rect.max, 0.0f);
            } else if constexpr (std::is_same_v<T, toolkit::CircleShape>) {
                add(shape.center, shape.radius);
            } else if constexpr (std::is_same_v<T, toolkit::SegmentShape>) {
                add(shape.a, shape.stroke.width / 2.0f);
                add(shape.b, shape.stroke.width / 2.0f);
            } else if constexpr (std::is_same_v<T, toolkit::PathShape>) {
                for (const Vec2 p : shape.points) add(p, shape.stroke.width / 2.0f);
            } else if constexpr (std::is_same_v<T, toolkit::MeshShape>) {
                for (const auto& v : shape.mesh.vertices) add(v.pos, 0.0f);
            }
        },
        clipped.shape);
    const Rect& clip = clipped.clip_rect;
    r = {{std::max(r.min.x, clip.min.x), std::max(r.min.y, clip.min.y)},
         {std::min(r.max.x, clip.max.x), std::min(r.max.y, clip.max.y)}};
    if (!(r.max.x > r.min.x && r.max.y > r.min.y)) return std::nullopt;
    return r;
}

bool cover(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// A dial paints its label, its face, its value text and then its track: the face is what lies between the
// label and the value text, the track what follows the value text up to the next text.
TEST(StagePageTexts, NoValueTextLiesOverItsFaceOrTrackAtEitherScale) {
    for (const float scale : {1.0f, 2.0f}) {
        for (uint8_t tab = 0; tab <= kOverviewTab; ++tab) {
            const tt::FrameResult frame = stage_page_frame(ui_kit::language::English, tab, kUsualWindow, scale);
            const std::vector<DrawnStrip> strips = drawn_strips(frame);
            const auto is_strip_value = [&](const DrawnText& text) {
                return std::any_of(strips.begin(), strips.end(), [&](const DrawnStrip& strip) {
                    return !strip.value.empty() && text.text == strip.value && drawn_within(text.clip, strip.rect);
                });
            };
            size_t checked = 0;
            for (const toolkit::LayerShapes& layer : frame.shapes) {
                const std::vector<DrawnText> texts = drawn_texts(layer.shapes);
                for (size_t t = 1; t < texts.size(); ++t) {
                    // The value field under the strip repeats the text right after it.
                    if (!is_strip_value(texts[t]) || texts[t - 1].text == texts[t].text) continue;
                    ++checked;
                    const auto is_track_shape = [](const toolkit::ClippedShape& shape) {
                        return std::holds_alternative<toolkit::SegmentShape>(shape.shape) ||
                               std::holds_alternative<toolkit::CircleShape>(shape.shape);
                    };
                    size_t end = texts[t].index + 1;
                    while (end < layer.shapes.size() && is_track_shape(layer.shapes[end])) ++end;
                    for (size_t i = texts[t - 1].index + 1; i < end; ++i) {
                        const auto bounds = drawn_bounds(layer.shapes[i]);
                        EXPECT_FALSE(bounds && cover(*bounds, texts[t].rect))
                            << "scale " << scale << ", page " << int{tab} << ": \"" << texts[t].text << "\" over the "
                            << (i < texts[t].index ? "face" : "track");
                    }
                }
            }
            EXPECT_GE(checked, page_parameters(tab).size()) << "page " << int{tab};
        }
    }
}

}  // namespace
}  // namespace veltrane
