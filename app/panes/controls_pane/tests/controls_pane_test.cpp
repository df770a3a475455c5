// The controls pane through the harness on the default silent view: the tab strip's clicks, right clicks,
// keyboard, accessibility, light and geometry; the stage page's veil, power switch and "Reset", and the
// preview lock over them.
#include "app/panes/controls_pane/controls_pane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/testing/studio_view_fixtures.h"
#include "app/views/common/controls/dial_colours.h"
#include "app/views/common/controls/dial_geometry.h"
#include "app/views/common/controls/stage_layout.h"
#include "app/views/common/controls/stage_style.h"
#include "app/views/common/controls/tab_strip.h"
#include "toolkit/ui/access_records.h"
#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/theme/colour_mix.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane {
namespace {

using namespace toolkit::testing;
using toolkit::AccessRole;
using toolkit::ClippedShape;
using toolkit::Color32;
using toolkit::Rect;
using toolkit::Vec2;

// A page number, not a place in the strip: Dynamics is the fourth tab, at position 3, because the
// Overview comes first there although its page number is the last.
constexpr uint8_t kDynamicsPage = 2;

// Keeps the harness, the view and the tab state from frame to frame, so a selection or a focus
// made in one frame is there in the next. `actions` is replaced by each frame and holds only what
// the latest one pushed.
struct PaneFixture {
    Harness harness;
    app_testing::StudioViewFixture fixture = app_testing::default_silent();
    StageTabState tabs;
    UiActions actions;
    Rect area{{0.0f, 0.0f}, {1180.0f, 260.0f}};
    // Set from the root Ui while a frame runs. The value given here is a placeholder, so a tab's
    // id can be derived only after a first frame.
    toolkit::WidgetId pane_id = toolkit::WidgetId::from_number(0);

    // The screen is larger than the panes the tests lay out: the widest is 1180 and the lowest
    // edge is at y 400 (100 + 300).
    PaneFixture() { harness.base_input().screen_rect = {{0.0f, 0.0f}, {1400.0f, 600.0f}}; }

    FrameResult frame(std::vector<toolkit::Event> events = {}) {
        return run_in_root(
            harness, std::move(events),
            [&](toolkit::Ui& ui) {
                pane_id = ui.id();
                actions = controls_pane(ui, fixture.view, tabs);
            },
            area);
    }
    // `position` counts from the left of the strip. The id is derived here in the same way as the
    // strip derives it, from the pane's id, the word "tab" and the position, so the two must
    // change together.
    const toolkit::Response& tab(const FrameResult& frame, size_t position) const {
        const toolkit::Response* response = frame.response(pane_id.child_indexed("tab", position));
        EXPECT_NE(response, nullptr) << "tab " << position;
        return *response;
    }
    // Writes to the effective patch, which is the one the pane reads its power states from.
    // `stage` is a page number from 0 to 5: stage 2 sets the id two after ToneEnabled.
    void set_stage(uint8_t stage, bool on) {
        set_patch_value(fixture.view.program.effective, static_cast<ParamId>(index_of(ParamId::ToneEnabled) + stage),
                        on ? 1.0f : 0.0f);
    }
};

Vec2 centre_of(const Rect& rect) { return {(rect.min.x + rect.max.x) / 2.0f, (rect.min.y + rect.max.y) / 2.0f}; }

// The pointers lead into the frame's own records, so the frame must outlive them.
std::vector<const toolkit::AccessNode*> nodes_of(const FrameResult& frame, AccessRole role) {
    std::vector<const toolkit::AccessNode*> nodes;
    for (const toolkit::AccessNode& node : frame.access.nodes) {
        if (node.role == role) nodes.push_back(&node);
    }
    return nodes;
}

// Returns the first node that matches both role and label, or null, which lets a test check for
// absence as well as presence.
const toolkit::AccessNode* node_named(const FrameResult& frame, AccessRole role, std::string_view label) {
    for (const toolkit::AccessNode* node : nodes_of(frame, role)) {
        if (node->label == label) return node;
    }
    return nullptr;
}

// Yields a value only for a list of exactly one action that sets a parameter. An empty list, a
// second action or another audition command gives nothing, so a test that asserts the result also
// proves that no extra action came along.
std::optional<audition::SetValue> only_set_value(const UiActions& actions) {
    if (actions.size() != 1) return std::nullopt;
    const auto* set = std::get_if<audition::SetValue>(&std::get<ui_action::Audition>(actions[0]).command);
    return set ? std::optional(*set) : std::nullopt;
}

TEST(ControlsPane, ClicksSelectTabsAndClearShowChanges) {
    struct Case {
        uint8_t selected_before;
        size_t position;  // clicked
        uint8_t selected_after;
    };
    const Case cases[] = {
        {kOverviewTab, 3, kDynamicsPage},      // a stage tab
        {kDynamicsPage, 3, kOverviewTab},      // the selected stage tab again: back to Overview
        {kOverviewTab, 0, kOverviewTab},   // Overview while selected stays
        {kDynamicsPage, 1, 0},                 // another stage tab
    };
    // A fresh fixture per case keeps one case's selection and focus out of the next. Each case
    // takes two frames: the first tells where the tabs lie, the second receives the click there.
    for (const Case& c : cases) {
        PaneFixture f;
        f.tabs = {c.selected_before, 0, 1};
        const FrameResult first = f.frame();
        const FrameResult clicked = f.frame(click(centre_of(f.tab(first, c.position).rect)));
        EXPECT_EQ(f.tabs.selected, c.selected_after) << c.position;
        EXPECT_EQ(f.tabs.show_changes, 0) << "any tab click turns the report's show-changes mode off";
        EXPECT_TRUE(f.actions.empty());
        if (c.selected_after == kDynamicsPage) {
            EXPECT_NE(node_named(clicked, AccessRole::Slider, "Threshold"), nullptr) << "the new page in the same frame";
        }
    }
}

TEST(ControlsPane, SpaceOrEnterOnAFocusedTabActsAsAClick) {
    PaneFixture f;
    const FrameResult first = f.frame();
    f.frame(click(centre_of(f.tab(first, 1).rect)));
    ASSERT_EQ(f.tabs.selected, 0);
    // The keys below reach the tab only through the focus its click left, so a lost focus is
    // reported here and not as a key that failed.
    ASSERT_TRUE(focused_after_frame(f.harness, f.pane_id.child_indexed("tab", 1)));
    // Each key toggles the tab: Space on the selected Tone tab leads back to the Overview, and
    // Enter then selects Tone again. A key without effect would leave the wrong page selected.
    f.frame({press(toolkit::Key::Space), release(toolkit::Key::Space)});
    EXPECT_EQ(f.tabs.selected, kOverviewTab);
    f.frame({press(toolkit::Key::Enter), release(toolkit::Key::Enter)});
    EXPECT_EQ(f.tabs.selected, 0);
}

TEST(ControlsPane, TabsAreSelectableButtonsWithThePointingHand) {
    PaneFixture f;
    f.tabs.selected = 3;
    const FrameResult first = f.frame();
    std::vector<std::string> labels;
    for (const toolkit::AccessNode* node : nodes_of(first, AccessRole::Button)) {
        // Only a button with a selected state counts as a tab here. Plain buttons, which have no
        // such state, are passed over.
        if (node->selected.has_value()) {
            labels.push_back(node->label);
            EXPECT_EQ(*node->selected, node->label == "Colour") << node->label;
        }
    }
    const std::vector<std::string> strip = {"Overview", "Tone", "Contour", "Dynamics", "Colour", "Image", "Limit"};
    // The strip runs before the page, so its seven tabs lead the list. Whatever selectable buttons
    // the page adds come after them and are cut off by the resize.
    ASSERT_GE(labels.size(), strip.size());
    labels.resize(strip.size());
    EXPECT_EQ(labels, strip);
    // Position 2 is Contour, which is not the selected tab, so the hand does not depend on
    // selection.
    const FrameResult hovered = f.frame({move_to(centre_of(f.tab(first, 2).rect))});
    EXPECT_EQ(hovered.platform.cursor, toolkit::CursorIcon::PointingHand);

    // The language is read from the view in each frame, so the same fixture shows German labels in
    // its next frame.
    f.fixture.view.language = ui_kit::language::German;
    EXPECT_NE(node_named(f.frame(), AccessRole::Button, "Übersicht"), nullptr);
}

TEST(ControlsPane, ARightClickSwitchesTheStage) {
    struct Case {
        size_t position;
        bool on;
        std::optional<float> value;  // none: nothing pushed
    };
    // Dynamics is tried in both states, to show that the pushed value is the opposite of the
    // current one. The Overview, at position 0, has no stage to switch and must push nothing.
    const Case cases[] = {{3, true, 0.0f}, {3, false, 1.0f}, {6, true, 0.0f}, {0, true, std::nullopt}};
    for (const Case& c : cases) {
        PaneFixture f;
        // Turns the strip position into a page number: position 3 is stage 2 and position 6 is
        // stage 5.
        const uint8_t stage = kStripTabs[c.position];
        // The Overview is skipped because its page number lies past the last stage's switch.
        if (stage != kOverviewTab) f.set_stage(stage, c.on);
        const FrameResult first = f.frame();
        f.frame(click(centre_of(f.tab(first, c.position).rect), toolkit::PointerButton::Secondary));
        EXPECT_EQ(f.tabs.selected, kOverviewTab) << "a right click selects nothing";
        if (!c.value) {
            EXPECT_TRUE(f.actions.empty());
            continue;
        }
        const auto set = only_set_value(f.actions);
        ASSERT_TRUE(set) << c.position;
        EXPECT_EQ(set->value, *c.value);
        // The switches start at index 32, so Dynamics (stage 2) is 34 and Limit (stage 5) is 37.
        EXPECT_EQ(index_of(set->id), 32 + stage);
    }
}

TEST(ControlsPane, TheTabLightRunsLinearlyIn140Milliseconds) {
    PaneFixture f;
    const FrameResult first = f.frame();
    // Position 4 is Colour, whose page number is the 3 selected below.
    const Rect rect = f.tab(first, 4).rect;
    // The bottom middle vertex of the glow carries the colour × 0.19 × t.
    const auto light = [&](const FrameResult& frame) -> float {
        for (const ClippedShape& shape : all_shapes(frame)) {
            const auto* mesh = std::get_if<toolkit::MeshShape>(&shape.shape);
            // Nine vertices, three rows of three, tell the glow's mesh from other meshes. Index 7
            // is then row 2, column 1.
            if (mesh == nullptr || mesh->mesh.vertices.size() != 9) continue;
            const toolkit::Vertex& bottom = mesh->mesh.vertices[7];
            if (bottom.pos.x == (rect.min.x + rect.max.x) / 2.0f && bottom.pos.y == rect.max.y) {
                // Full light has an alpha of about 48 (255 × 0.19 = 48.45), so one step of alpha
                // is about 0.02 of light. The tolerance of 0.03 at half light leaves room for that
                // rounding.
                return static_cast<float>(bottom.color.a) / (255.0f * 0.19f);
            }
        }
        // A missing mesh reads as no light, because the glow draws nothing at t = 0.
        return 0.0f;
    };
    // Selecting the tab lights it (hovering would add the hover text's own repaint).
    f.tabs.selected = 3;
    // The frame that first sees the new selection starts the run: its light is still 0, but it
    // must already ask for a repaint.
    const FrameResult start = f.frame();
    EXPECT_EQ(light(start), 0.0f);
    EXPECT_NE(start.repaint_delay, toolkit::kNoRepaint);
    // Running a frame moves the clock by one frame step, so the wait is shortened by that step.
    // The next frame then falls 70 ms after the start, half of the 140.
    f.harness.advance(0.07 - Harness::kFrameStep);
    const FrameResult half = f.frame();
    EXPECT_NEAR(light(half), 0.5f, 0.03f);
    EXPECT_NE(half.repaint_delay, toolkit::kNoRepaint) << "moving";
    // At least 170 ms have now passed, beyond the end of the run, so the light must stay at 1 and
    // not overshoot.
    f.harness.advance(0.1);
    const FrameResult lit = f.frame();
    EXPECT_NEAR(light(lit), 1.0f, 0.01f);
    EXPECT_EQ(f.frame().repaint_delay, toolkit::kNoRepaint) << "no repaint once the light stands";
}

TEST(ControlsPane, TabGlowMeshWeightsAndStrengths) {
    Harness harness;
    const Color32 colour = Color32::from_rgb(200, 100, 50);
    const Rect rect{{10.0f, 10.0f}, {110.0f, 48.0f}};
    const FrameResult frame = run_in_root(harness, {}, [&](toolkit::Ui& ui) {
        // Both calls go into one frame, so the count of meshes below shows that the second, with
        // no light, added none.
        paint_tab_glow(ui.painter(), rect, colour, 1.0f);
        paint_tab_glow(ui.painter(), rect, colour, 0.0f);
    });
    std::vector<toolkit::Mesh> meshes;
    for (const ClippedShape& shape : all_shapes(frame)) {
        if (const auto* mesh = std::get_if<toolkit::MeshShape>(&shape.shape)) meshes.push_back(mesh->mesh);
    }
    ASSERT_EQ(meshes.size(), 1u) << "nothing at t = 0";
    const toolkit::Mesh& mesh = meshes[0];
    ASSERT_EQ(mesh.vertices.size(), 9u);
    // Three by three vertices enclose four cells, each of two triangles with three indices: 4 × 2
    // × 3 = 24.
    EXPECT_EQ(mesh.indices.size(), 24u);
    const float weights[] = {0.32f, 1.0f, 0.32f};
    const float strengths[] = {0.0f, 0.055f, 0.19f};
    // The rectangle is 38 high, so the middle row lies at 10 + 24.32 = 34.32, nearer the bottom
    // than the top.
    const float ys[] = {10.0f, 10.0f + 0.64f * 38.0f, 48.0f};
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            const toolkit::Vertex& v = mesh.vertices[row * 3 + column];
            EXPECT_FLOAT_EQ(v.pos.x, 10.0f + 50.0f * static_cast<float>(column));
            EXPECT_FLOAT_EQ(v.pos.y, ys[row]);
            // Row strength and column weight multiply: the bottom middle gets 0.19, a bottom
            // corner 0.19 × 0.32 = 0.0608, and the whole top row 0.
            EXPECT_EQ(v.color, toolkit::scale_colour(colour, strengths[row] * weights[column])) << row << column;
        }
    }
}

// The first two fields are the pane's size, the other three the strip metrics expected for it.
struct StripCase {
    float width;
    float height;
    float strip_height;
    float label_size;
    float padding;
};

TEST(ControlsPane, StripGeometryFollowsThePaneSize) {
    // The second and third cases sit on the two sides of the limits: 701 wide has padding 7 and
    // 700 has 4, while 185 high has a strip of 38 and 184 one of 34. The fourth, narrow but tall,
    // shows that padding and label size follow the width and the strip's height follows the pane's
    // height.
    const StripCase cases[] = {
        {1180.0f, 260.0f, 38.0f, 12.0f, 7.0f}, {701.0f, 185.0f, 38.0f, 12.0f, 7.0f},
        {700.0f, 184.0f, 34.0f, 12.0f, 4.0f},  {669.0f, 260.0f, 38.0f, 11.0f, 4.0f},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " × " << c.height);
        const TabStripMetrics metrics = tab_strip_metrics(c.width, c.height);
        EXPECT_EQ(metrics.height, c.strip_height);
        EXPECT_EQ(metrics.label_size, c.label_size);
        EXPECT_EQ(metrics.padding, c.padding);

        PaneFixture f;
        f.area = {{0.0f, 0.0f}, {c.width, c.height}};
        const FrameResult frame = f.frame();
        // Walks along the strip: each tab must begin where the one before it ended, and the last
        // must end one padding from the right edge. At a width of 1180 the tabs fill 7 to 1173
        // without gap or overlap.
        float x = c.padding;
        for (size_t position = 0; position < 7; ++position) {
            const Rect rect = f.tab(frame, position).rect;
            EXPECT_NEAR(rect.min.x, x, 1e-3f);
            EXPECT_EQ(rect.min.y, 0.0f);
            EXPECT_EQ(rect.max.y, c.strip_height);
            EXPECT_GE(rect.width(), 44.0f - 1e-3f);
            x = rect.max.x;
        }
        EXPECT_NEAR(x, c.width - c.padding, 1e-3f);
        for (const ClippedShape& shape : all_shapes(frame)) {
            const auto* text = std::get_if<toolkit::TextShape>(&shape.shape);
            if (text != nullptr && text->galley->job.text == "Overview") {
                EXPECT_EQ(text->galley->job.sections[0].format.font_id.size, c.label_size);
            }
        }
    }
}

// `texts` and `text_colours` are filled together, so an index means the same text in both.
struct StripLook {
    std::vector<std::string> texts;
    std::vector<toolkit::SegmentShape> lines;
    std::vector<Color32> text_colours;
};

StripLook strip_look(const FrameResult& frame, float strip_bottom) {
    StripLook look;
    for (const ClippedShape& shape : all_shapes(frame)) {
        if (const auto* text = std::get_if<toolkit::TextShape>(&shape.shape)) {
            // A text belongs to the strip if its position lies above the strip's bottom edge,
            // which keeps the labels of the page below out of the list.
            if (text->pos.y < strip_bottom) {
                look.texts.push_back(text->galley->job.text);
                look.text_colours.push_back(text->galley->job.sections[0].format.color);
            }
        } else if (const auto* line = std::get_if<toolkit::SegmentShape>(&shape.shape)) {
            // The strike-through, told from the strip's bevel and groove lines by its colour.
            if (line->a.y < strip_bottom && line->stroke.color == studio_colour(true, StudioColour::text_faint)) {
                look.lines.push_back(*line);
            }
        }
    }
    return look;
}

TEST(ControlsPane, ANarrowStripStrikesThroughStagesThatAreOffAndTheNarrowestShowsIconsOnly) {
    PaneFixture f;
    f.set_stage(kDynamicsPage, false);
    f.tabs.selected = 0;
    // Cramped: labels only, the Dynamics label struck through in the faint colour.
    f.area = {{0.0f, 0.0f}, {480.0f, 260.0f}};
    // At this width each tab shows one text and no tab falls under the minimum of 44 points: 480
    // less the padding, shared by seven, is about 67.
    const FrameResult cramped = f.frame();
    const StripLook look = strip_look(cramped, 38.0f);
    const std::vector<std::string> labels = {"Overview", "Tone", "Contour", "Dynamics", "Colour", "Image", "Limit"};
    EXPECT_EQ(look.texts, labels);
    const Color32 faint = studio_colour(true, StudioColour::text_faint);
    // Only Dynamics was switched off, so a second line would mean a stage struck through by
    // mistake.
    ASSERT_EQ(look.lines.size(), 1u);
    EXPECT_EQ(look.lines[0].stroke.width, 1.0f);
    EXPECT_EQ(look.lines[0].stroke.color, faint);
    const Vec2 dynamics = centre_of(f.tab(cramped, 3).rect);
    // The line's midpoint is compared with the tab's centre, which ties the one line to the
    // Dynamics tab.
    EXPECT_NEAR((look.lines[0].a.x + look.lines[0].b.x) / 2.0f, dynamics.x, 1e-3f);
    // The texts were just found to match the strip one for one, so an index is a strip position: 1
    // is Tone, 2 is Contour and 3 is Dynamics.
    EXPECT_EQ(look.text_colours[1], Color32::from_rgb(25, 33, 41)) << "the selected tab";
    EXPECT_EQ(look.text_colours[3], faint) << "a stage that is off";
    EXPECT_EQ(look.text_colours[2], ui_kit::lerp_colour(studio_colour(true, StudioColour::text_muted),
                                                        studio_colour(true, StudioColour::text), 0.56f))
        << "an unlit stage that is on";

    // Roomy: no strike-through.
    f.area = {{0.0f, 0.0f}, {1180.0f, 260.0f}};
    // Dynamics is still off here, so the missing line comes from the width alone.
    EXPECT_TRUE(strip_look(f.frame(), 38.0f).lines.empty());

    // T / 7 < 44: every tab gets the even share; a label wider than its box leaves the icon alone.
    f.area = {{0.0f, 0.0f}, {250.0f, 260.0f}};
    const FrameResult narrow = f.frame();
    for (size_t position = 0; position < 7; ++position) {
        // T is the width less a padding of 4 on each side: 242 / 7 is about 34.6, below the usual
        // minimum of 44.
        EXPECT_NEAR(f.tab(narrow, position).rect.width(), (250.0f - 8.0f) / 7.0f, 1e-3f);
    }
    const std::vector<std::string> shown = strip_look(narrow, 38.0f).texts;
    for (const char* wide : {"Overview", "Contour", "Dynamics"}) {
        EXPECT_EQ(std::ranges::count(shown, std::string(wide)), 0) << wide;
    }
    EXPECT_EQ(std::ranges::count(shown, std::string("Tone")), 1) << "a short label still fits";
}

TEST(ControlsPane, TabIcons) {
    // Listed by strip position, the Overview first, so this order has to follow that of the strip.
    const ui_kit::IconId icons[] = {
        ui_kit::IconId::SlidersVertical,
        ui_kit::IconId::LevelBars,
        ui_kit::IconId::Layers,
        ui_kit::IconId::Activity,
        ui_kit::IconId::Flame,
        ui_kit::IconId::Broadcast,
        ui_kit::IconId::Gauge,
    };
    for (size_t position = 0; position < 7; ++position) {
        EXPECT_EQ(tab_icon(position, true), icons[position]);
        EXPECT_EQ(tab_icon(position, false), ui_kit::IconId::Power);
    }
}

// The page below the strip of a 1180 × 260 pane.
const Rect kPage{{0.0f, 38.0f}, {1180.0f, 260.0f}};

TEST(ControlsPane, AStageThatIsOffIsVeiledButItsDialsTakeInput) {
    PaneFixture f;
    f.tabs.selected = kDynamicsPage;
    f.set_stage(kDynamicsPage, false);
    // Computed with the function the pane itself uses, to learn where the header begins and so
    // where the veil must end.
    const StageLayout layout = stage_layout(kPage, kDynamicsPage);
    const Color32 veil = toolkit::scale_colour(stage_style(kDynamicsPage).body, 0.35f);
    const auto veiled = [&](const FrameResult& frame) {
        return std::ranges::any_of(all_shapes(frame), [&](const ClippedShape& shape) {
            // Colour and extent must both match, so another rectangle of the plate or the
            // background is not taken for the veil.
            const auto* rect = std::get_if<toolkit::RectShape>(&shape.shape);
            return rect != nullptr && rect->fill == veil &&
                   rect->rect == Rect{kPage.min, {layout.header.min.x, kPage.max.y}};
        });
    };
    EXPECT_TRUE(veiled(f.frame()));
    // A key step on a focused dial still edits under the veil.
    const FrameResult frame = f.frame();
    const toolkit::AccessNode* threshold = node_named(frame, AccessRole::Slider, "Threshold");
    ASSERT_NE(threshold, nullptr);
    // The click gives the slider the focus that the key in the next frame needs. What the click
    // itself pushes is gone by then, as each frame replaces the list.
    f.frame(click(centre_of(frame.response(threshold->id)->rect)));
    f.frame({press(toolkit::Key::ArrowUp)});
    EXPECT_TRUE(only_set_value(f.actions)) << "the veiled dial steps";

    // The counterpart: the same page with its stage on must not have the veil.
    f.set_stage(kDynamicsPage, true);
    EXPECT_FALSE(veiled(f.frame()));
}

struct HeaderRun {
    Rect power;
    Rect reset;
    bool on = false;
};

HeaderRun header_of(const FrameResult& frame) {
    const toolkit::AccessNode* power = nullptr;
    // The loop keeps the last checkbox. The header is drawn after the dials, so that one is the
    // power switch, whatever the dials add before it.
    for (const toolkit::AccessNode* node : nodes_of(frame, AccessRole::Checkbox)) power = node;
    const toolkit::AccessNode* reset = node_named(frame, AccessRole::Button, "Reset");
    EXPECT_NE(power, nullptr);
    EXPECT_NE(reset, nullptr);
    // The failures are already recorded at this point. Returning empty rectangles keeps the null
    // pointers below from being followed.
    if (power == nullptr || reset == nullptr) return {};
    return {frame.response(power->id)->rect, frame.response(reset->id)->rect, power->selected.value_or(false)};
}

TEST(ControlsPane, ThePowerSwitchAndResetPushTheStagesActions) {
    PaneFixture f;
    f.tabs.selected = 0;
    f.set_stage(0, true);
    const FrameResult frame = f.frame();
    const toolkit::AccessNode* power = node_named(frame, AccessRole::Checkbox, "Tone");
    ASSERT_NE(power, nullptr) << "a toggle named by its switch's label";
    EXPECT_EQ(power->selected, std::optional(true));
    const HeaderRun header = header_of(frame);
    // Header 48 wide at the right edge: centre (1156, 149), half 23.5.
    EXPECT_EQ(header.power, (Rect{{1156.0f - 23.5f, 149.0f - 48.0f}, {1156.0f + 23.5f, 149.0f + 18.0f}}));
    EXPECT_EQ(centre_of(header.reset), (Vec2{1156.0f, 149.0f + 34.0f}));

    f.frame(click(centre_of(header.power)));
    auto set = only_set_value(f.actions);
    ASSERT_TRUE(set);
    EXPECT_EQ(*set, (audition::SetValue{0.0f, ParamId::ToneEnabled}));

    // The pane only asks for a change: the click left the patch as it was, so the test writes the
    // new state itself before it expects the opposite value.
    f.set_stage(0, false);
    EXPECT_FALSE(header_of(f.frame()).on);
    // The rectangle from the first frame is used again, since the header does not move when the
    // stage goes off.
    f.frame(click(centre_of(header.power)));
    set = only_set_value(f.actions);
    ASSERT_TRUE(set);
    EXPECT_EQ(*set, (audition::SetValue{1.0f, ParamId::ToneEnabled}));

    // The stage is still off here, which shows that Reset works whatever the state of the switch.
    f.frame(click(centre_of(header.reset)));
    ASSERT_EQ(f.actions.size(), 1u);
    EXPECT_EQ(std::get<ui_action::Audition>(f.actions[0]).command,
              AuditionCommand{audition::ResetSection{ParamSection::Tone}});
}

TEST(ControlsPane, APreviewThatLocksEditingStopsTheHeaderAndTheDials) {
    struct Case {
        bool active;
        bool lock;
        bool acts;
    };
    // The lock counts only while a preview is active: each flag alone must leave the controls
    // working, and only both together stop them.
    for (const Case c : {Case{true, true, false}, Case{false, true, true}, Case{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << " lock " << c.lock);
        PaneFixture f;
        if (c.active && c.lock) f.fixture = app_testing::preview_locked();
        // Set for each case, over whatever the chosen fixture holds, so the flags are exactly
        // those in the trace message.
        f.fixture.view.preview_active = c.active;
        f.fixture.view.preview_lock = c.lock;
        f.tabs.selected = kDynamicsPage;
        const FrameResult frame = f.frame();
        const HeaderRun header = header_of(frame);
        f.frame(click(centre_of(header.power)));
        EXPECT_EQ(f.actions.size(), c.acts ? 1u : 0u) << "power switch";
        f.frame(click(centre_of(header.reset)));
        EXPECT_EQ(f.actions.size(), c.acts ? 1u : 0u) << "Reset";

        // A drag on a dial and a key on it.
        const toolkit::AccessNode* threshold = node_named(frame, AccessRole::Slider, "Threshold");
        ASSERT_NE(threshold, nullptr);
        const Vec2 knob = centre_of(frame.response(threshold->id)->rect);
        // Press, a move of 20 points upwards and release all arrive in one frame, so whatever the
        // gesture pushes is in this frame's list.
        f.frame({move_to(knob), button_down(knob), move_to(knob + Vec2{0.0f, -20.0f}), button_up(knob + Vec2{0.0f, -20.0f})});
        // Only emptiness is checked, because a drag reports its edit as a bracketed group and not
        // as one action.
        EXPECT_EQ(f.actions.empty(), !c.acts) << "drag";
        // With editing allowed, the key reaches the dial through the focus left by the press of
        // the drag.
        f.frame({press(toolkit::Key::ArrowUp)});
        EXPECT_EQ(f.actions.empty(), !c.acts) << "key";
    }
}

// The text must match in full, and the first such shape wins. The colour is that of its first
// section, which stands for the whole label.
std::optional<Color32> text_colour(const FrameResult& frame, std::string_view text) {
    for (const ClippedShape& shape : all_shapes(frame)) {
        const auto* shown = std::get_if<toolkit::TextShape>(&shape.shape);
        if (shown != nullptr && shown->galley->job.text == text) return shown->galley->job.sections[0].format.color;
    }
    return std::nullopt;
}

TEST(ControlsPane, ToneDrawsInputAndLowCutInTheOverviewLook) {
    PaneFixture f;
    // Taken from the Overview page, which a new fixture shows, as the reference for that look.
    const std::optional<Color32> overview_label = text_colour(f.frame(), "Amount");
    f.tabs.selected = 0;
    const FrameResult tone = f.frame();
    ASSERT_TRUE(overview_label && text_colour(tone, "Input") && text_colour(tone, "Bass"));
    EXPECT_EQ(*text_colour(tone, "Input"), *overview_label);
    EXPECT_EQ(*text_colour(tone, "Low cut"), *overview_label);
    // Without this check the test would also pass if the whole Tone page were drawn in the
    // Overview look.
    EXPECT_NE(*text_colour(tone, "Bass"), *overview_label) << "the band dials keep the Tone look";
}

TEST(ControlsPane, ContourRingsShowTheLiveCutOfTheirBand) {
    // A band's ring strokes its lit arc (a glow and a line) only while the newest snapshot cuts that band.
    PaneFixture f;
    f.tabs.selected = 1;
    // Runs a new frame on each call and counts its stroked paths. Other parts of the page may
    // stroke paths too, so the tests below compare with the quiet count and not with a fixed
    // number.
    const auto strokes = [&] {
        return std::ranges::count_if(all_shapes(f.frame()), [](const ClippedShape& shape) {
            return std::holds_alternative<toolkit::PathShape>(shape.shape);
        });
    };
    const auto quiet = strokes();
    // Changes the snapshot that the view reads, so the next frame shows it without any further
    // step.
    f.fixture.live->current_meters.contour_cut_mid = 9.0f;
    EXPECT_EQ(strokes(), quiet + 2);
    f.fixture.live->current_meters.contour_cut_low = 4.0f;
    f.fixture.live->current_meters.contour_cut_high = 12.0f;
    // Three bands are cut now, the middle one still from before, at two strokes each: 3 × 2 = 6.
    EXPECT_EQ(strokes(), quiet + 6);
}


// Shared edges count as inside, so a rectangle is within itself.
bool within(const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// Whether every vertex of the primitives whose clip `selects` lies in `bounds` (a pixel of anti-aliasing
// fringe allowed); the first one outside is reported.
template <typename Selects>
void expect_drawn_inside(const FrameResult& frame, Selects&& selects, const Rect& bounds, std::string_view what) {
    constexpr Vec2 kFringe{1.0f, 1.0f};
    const Rect inside{bounds.min - kFringe, bounds.max + kFringe};
    // The meshes still hold the vertices that their clip would hide, so drawing that is merely cut
    // off on screen is found too.
    for (const toolkit::ClippedPrimitive& primitive : frame.primitives) {
        if (!selects(primitive.clip_rect)) continue;
        const auto outside = std::ranges::find_if(primitive.mesh.vertices,
                                                  [&](const toolkit::Vertex& v) { return !inside.contains(v.pos); });
        if (outside != primitive.mesh.vertices.end()) {
            ADD_FAILURE() << what << " drawn at " << outside->pos.x << ", " << outside->pos.y;
            // One report per call is enough: a shape that runs over would otherwise fail once for
            // each mesh it touches.
            return;
        }
    }
}

// The detail split gives the pane 146 to 228 points (more when dragged). On every page, in both densities,
// nothing is drawn outside the pane before any clip, except the plate's art inside the clip of its feature
// area; and each dial's label, face and value fields stack inside its area of v + D + 6 + u points,
// centred in the item, so no field is cut off or runs into the plate's edge below.
void expect_pane_holds_its_drawing(bool comfortable, float width, float height, uint8_t tab) {
    SCOPED_TRACE(testing::Message() << width << " × " << height << ", page " << int(tab)
                                    << (comfortable ? ", comfortable" : ", compact"));
    PaneFixture f;
    // The density is part of the theme, so the theme is installed before the first frame lays
    // anything out.
    ui_kit::KitTheme theme = ui_kit::dark_theme();
    theme.comfortable = comfortable;
    ui_kit::install_theme(theme, f.harness.context(), false);
    // The pane starts at y 100 and not at 0, so a position that leaves out the pane's own origin
    // lands above the pane and is caught.
    f.area = {{0.0f, 100.0f}, {width, 100.0f + height}};
    f.tabs.selected = tab;
    const FrameResult frame = f.frame();
    // With nothing drawn, the vertex checks below would pass without testing anything.
    ASSERT_FALSE(frame.primitives.empty());

    // The page's top depends on the pane's size, as the strip is lower in a low pane: 34 points at
    // a height of 184, 38 at 185.
    const float strip = tab_strip_metrics(width, height).height;
    const StageLayout layout = stage_layout({{0.0f, 100.0f + strip}, f.area.max}, tab);
    // The plate's art may run past the clip of its feature area.
    expect_drawn_inside(frame, [&](const Rect& clip) { return !within(clip, layout.feature); }, f.area, "pane");
    for (const DialItem& item : layout.dials) {
        // Repeats the centring that `parameter_dial` does, so both must change together. An area
        // 120 high in an item 140 high starts 10 below the item's top.
        const DialGeometry g = dial_geometry(tab, item.id, item.rect.width(), item.rect.height());
        const float top = (item.rect.min.y + item.rect.max.y - g.area_height) / 2.0f;
        const Rect area{{item.rect.min.x, top}, {item.rect.max.x, top + g.area_height}};
        // A dial clips its drawing to its item, so a clip within the item's rectangle picks out
        // what that dial drew.
        expect_drawn_inside(frame, [&](const Rect& clip) { return within(clip, item.rect); }, area,
                            "dial " + std::to_string(item.id));
        // The strip and the value fields take their whole rects inside the area, not only their ink.
        for (const auto& [id, response] : frame.responses) {
            const Rect& r = response.rect;
            // A control belongs to the dial whose item holds its centre. Testing the centre still
            // finds a control that sticks out over the item's edge, which is the fault looked for.
            if (!item.rect.contains({(r.min.x + r.max.x) / 2.0f, (r.min.y + r.max.y) / 2.0f})) continue;
            EXPECT_GE(r.min.y, area.min.y - 1e-3f) << "dial " << item.id;
            EXPECT_LE(r.max.y, area.max.y + 1e-3f) << "dial " << item.id;
        }
    }
}

TEST(ControlsPane, EveryPageFitsThePaneHeightsTheStudioGivesIt) {
    for (const bool comfortable : {true, false}) {
        // 146 and 228 are the ends of the range the split gives, and 300 stands for a pane dragged
        // taller.
        for (const float height : {146.0f, 158.0f, 182.0f, 193.0f, 228.0f, 300.0f}) {
            // The two widths lie on either side of the strip's limit at 700. With both densities,
            // six heights and seven pages this makes 2 × 6 × 2 × 7 = 168 layouts.
            for (const float width : {660.0f, 1180.0f}) {
                for (uint8_t tab = 0; tab <= kOverviewTab; ++tab) expect_pane_holds_its_drawing(comfortable, width, height, tab);
            }
        }
    }
}
}  // namespace
}  // namespace veltrane
