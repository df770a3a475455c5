// The tone panel in harness frames with scripted input: node placement from the chain's tone response, the
// edits that drags, double clicks and arrow keys push, the probe and the isolated band.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/panes/plot/tone_panel.h"
#include "app/text/studio_names.h"
#include "app/views/common/edit_actions.h"
#include "app/views/common/tests/tone_stage_measurement.h"
#include "engine/analysis/live_view_state.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/ui.h"
#include "ui_kit/tests/painted_shapes.h"

namespace veltrane {
namespace {

namespace th = toolkit::testing;
using toolkit::Color32;
using toolkit::Key;
using toolkit::Vec2;

// The tests do their arithmetic on this geometry. It is 400 points high for +10 dB at the top to
// -10 dB at the bottom, so 1 dB is 20 points and 0 dB lies at y = 240. It is 720 points wide for
// 20 Hz to 20 kHz on a log axis, so x = 400, halfway across, is 20 · 1000^0.5 = 632 Hz.
const PlotScale kTonePlot{.left = 40, .top = 40, .right = 760, .bottom = 440};
const Color32 kCurve = Color32::from_rgb(255, 116, 69);

// Starts from the default patch with the tone stage switched on, so a test names just the values
// it cares about.
Patch tone_patch_with(std::initializer_list<std::pair<ParamId, float>> values) {
    Patch patch = default_patch();
    set_patch_value(patch, ParamId::ToneEnabled, 1.0f);
    for (const auto& [id, value] : values) set_patch_value(patch, id, value);
    return patch;
}

// The gain a y on the tone axis stands for.
float tone_gain_at_y(float y) { return 10.0f - (y - kTonePlot.top) * 20.0f / (kTonePlot.bottom - kTonePlot.top); }

// One tone panel kept alive over several frames: the harness, tabs and actions persist between
// calls of show(), so a press, a drag and a release can each have a frame of their own. The view
// points at this object's own live member, so a rig has to stay where it was constructed.
struct ToneRig {
    th::Harness harness;
    th::FrameResult frame;
    LiveViewState live = create_live_view_state();
    StudioView view;
    StageTabState tabs;
    PlotScale plot = kTonePlot;
    ToneReading reading;
    UiActions actions;
    std::vector<AuditionCommand> edits;  // the audition commands among the actions
    bool apply_edits = true;  // set values reach the patch before the next frame, as the application does

    explicit ToneRig(const Patch& patch) {
        view.program.effective = patch;
        view.device_rate = 48000;
        view.live_view = &live;
    }
    const Patch& patch() const { return view.program.effective; }

    // Runs one frame with the given events. The actions are never cleared here, so edits is
    // rebuilt as the whole history; the count taken beforehand marks where this frame's commands
    // begin. With 3 edits before and 5 after, only indices 3 and 4 are written to the patch, and
    // the panel sees them in the next frame.
    void show(std::vector<toolkit::Event> events = {}) {
        const size_t first = edits.size();
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {800, 600}}));
            reading = tone_panel(ui, view, tabs, plot, kCurve, actions);
        });
        edits = audition_commands(actions);
        // The commands are still recorded; only the patch stays as it was, so later frames keep
        // working from the starting values.
        if (!apply_edits) return;
        for (size_t i = first; i < edits.size(); ++i) {
            if (const auto* set = std::get_if<audition::SetValue>(&edits[i])) {
                set_patch_value(view.program.effective, set->id, set->value);
            }
        }
    }
    // Recomputed from the current patch, so the answer moves once edits have been applied. It uses
    // kTonePlot, not the rig's own plot, and is wrong for a test that changes the latter.
    Vec2 node_at(size_t i) const { return tone_nodes(patch(), view.device_rate, kTonePlot)[i].drawn; }
    void hold_shift(bool held) { harness.base_input().modifiers.shift = held; }
};

// Keeps the order of the pairs, which matters because expect_edits compares position by position:
// gain comes before frequency.
std::vector<AuditionCommand> set_values(std::initializer_list<std::pair<ParamId, float>> values) {
    std::vector<AuditionCommand> commands;
    for (const auto& [id, value] : values) commands.push_back(audition::SetValue{value, id});
    return commands;
}

// Commands other than SetValue are compared by kind alone. The size assertion comes first because
// the loop indexes both lists with one counter.
void expect_edits(const std::vector<AuditionCommand>& got, const std::vector<AuditionCommand>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].index(), expected[i].index()) << "edit " << i;
        if (const auto* set = std::get_if<audition::SetValue>(&got[i])) {
            const auto& want = std::get<audition::SetValue>(expected[i]);
            EXPECT_EQ(set->id, want.id) << "edit " << i;
            // The tolerance is relative above 1 and absolute below: 0.1 Hz at 100 Hz, but 0.001 dB
            // for a gain of 0.5 dB.
            EXPECT_NEAR(set->value, want.value, 1e-3f * std::max(1.0f, std::abs(want.value))) << "edit " << i;
        }
    }
}

TEST(ToneNodes, HeightsAreWhatTheToneStageDoes) {
    // Node frequencies on the quarter-second window's 4 Hz grid, so the lock-in reads them exactly.
    const Patch patches[] = {
        tone_patch_with({{ParamId::Bass, 5}, {ParamId::BassFrequency, 96}, {ParamId::Presence, -4}}),
        tone_patch_with({{ParamId::Body, -6}, {ParamId::BodyFrequency, 340}, {ParamId::Air, 6}, {ParamId::Amount, 150}}),
        tone_patch_with({{ParamId::Presence, 7}, {ParamId::PresenceFrequency, 2800}, {ParamId::LowCut, 60}}),
    };
    for (const Patch& patch : patches) {
        const std::vector<ToneNode> nodes = tone_nodes(patch, 48000, kTonePlot);
        ASSERT_EQ(nodes.size(), 4u);
        // The tones are added in node order, so measured[i] belongs to nodes[i].
        steady_tones::ToneSet tones;
        for (const ToneNode& node : nodes) tones.frequencies.push_back(node.frequency);
        const std::vector<double> measured = measured_tone_gains(patch, tones);
        for (size_t i = 0; i < nodes.size(); ++i) {
            // The resting height is checked, not the drawn one, which may have been pushed away
            // from the curve. The 0.1 dB allowed is 2 points on this plot.
            EXPECT_NEAR(tone_gain_at_y(nodes[i].rest.y), measured[i], 0.1) << "node " << i;
            EXPECT_NEAR(nodes[i].rest.x, frequency_to_x(kTonePlot, nodes[i].frequency), 1e-3f);
        }
    }
}

// The node order Bass, Body, Presence, Air is fixed here, and the other tests rely on it when they
// pick a node by index.
TEST(ToneNodes, OrderClampAndPushApart) {
    const std::vector<ToneNode> plain = tone_nodes(tone_patch_with({}), 48000, kTonePlot);
    const ParamId gains[] = {ParamId::Bass, ParamId::Body, ParamId::Presence, ParamId::Air};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(plain[i].gain_id, gains[i]);
    EXPECT_FALSE(plain[3].frequency_id.has_value());
    EXPECT_FLOAT_EQ(plain[3].frequency, kAirFrequency);

    // Bass and Body on one frequency, both +8: the curve there is far above +9.5 dB.
    const Patch stacked = tone_patch_with({{ParamId::Bass, 8}, {ParamId::Body, 8}, {ParamId::BassFrequency, 200},
                                      {ParamId::BodyFrequency, 200}});
    const std::vector<ToneNode> nodes = tone_nodes(stacked, 48000, kTonePlot);
    // 9.5 dB is y = 50, so Body, resting on the same spot, is drawn at y = 76 while Bass keeps its
    // place.
    EXPECT_FLOAT_EQ(nodes[0].rest.y, tone_to_y(kTonePlot, 9.5f));
    EXPECT_EQ(nodes[0].drawn, nodes[0].rest);
    EXPECT_EQ(nodes[1].rest, nodes[0].rest);
    EXPECT_FLOAT_EQ(nodes[1].drawn.y, nodes[1].rest.y + 26.0f);  // above the centre: pushed down

    // Drawn apart, Body is joined to its rest position by a line, with a dot there.
    ToneRig rig(stacked);
    rig.show();
    const auto segments = ui_kit::testing::only<toolkit::SegmentShape>(ui_kit::testing::frame_shapes(rig.frame));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].a, nodes[1].drawn);
    EXPECT_EQ(segments[0].b, nodes[1].rest);
}

// Vertical travel counts from where the drag started, not from the press: from -8 to -28 is 20
// points, or 1 dB. Plain dragging thus gives 3 dB and about 110 Hz, and Shift, at 0.15 of the
// travel, gives 2.15 dB and about 101.4 Hz.
TEST(TonePanel, DraggingANodeEditsGainAndFrequencyAndSelectsTone) {
    struct Case {
        const char* what;
        bool shift;
        // Share of the pointer's travel that reaches the values.
        float k;
    };
    for (const Case& c : {Case{"plain", false, 1.0f}, Case{"Shift", true, 0.15f}}) {
        SCOPED_TRACE(c.what);
        ToneRig rig(tone_patch_with({{ParamId::Bass, 2}, {ParamId::BassFrequency, 100}}));
        rig.apply_edits = false;
        rig.hold_shift(c.shift);
        const ToneNode bass = tone_nodes(rig.patch(), 48000, kTonePlot)[0];
        const Vec2 p = bass.drawn;
        rig.show({th::move_to(p), th::button_down(p)});
        rig.show({th::move_to(p + Vec2{0, -8})});  // past the click distance: the drag starts
        EXPECT_EQ(rig.tabs.selected, kToneTab);
        rig.show({th::move_to(p + Vec2{10, -28})});
        // Released exactly where the last move ended, so the only command left to come is the
        // commit.
        rig.show({th::button_up(p + Vec2{10, -28})});
        const float gain = 2.0f + c.k * 20.0f * 20.0f / 400.0f;
        // Inverts the log frequency axis: the node's resting x plus the scaled 10 points, as a
        // fraction of the 720-point width.
        const float frequency = 20.0f * std::pow(1000.0f, (bass.rest.x + c.k * 10.0f - kTonePlot.left) / 720.0f);
        std::vector<AuditionCommand> expected{audition::BeginEdit{}};
        for (auto& e : set_values({{ParamId::Bass, gain}, {ParamId::BassFrequency, frequency}})) expected.push_back(e);
        expected.push_back(audition::CommitEdit{});
        expect_edits(rig.edits, expected);
    }
}

// The expected list holds a single begin and commit pair around the resets, so the first click
// must push nothing and the second must form one edit.
TEST(TonePanel, DoubleClickResetsGainAndFrequency) {
    struct Case {
        size_t node;
        std::vector<AuditionCommand> sets;
    };
    const Case cases[] = {
        {1, set_values({{ParamId::Body, 0}, {ParamId::BodyFrequency, param_spec(ParamId::BodyFrequency).default_value}})},
        {3, set_values({{ParamId::Air, 0}})},  // Air has no frequency
    };
    for (const Case& c : cases) {
        ToneRig rig(tone_patch_with({{ParamId::Body, -3}, {ParamId::BodyFrequency, 500}, {ParamId::Air, 4}}));
        rig.apply_edits = false;
        const Vec2 p = rig.node_at(c.node);
        rig.show(th::click(p));
        rig.show(th::click(p));
        std::vector<AuditionCommand> expected{audition::BeginEdit{}};
        expected.insert(expected.end(), c.sets.begin(), c.sets.end());
        expected.push_back(audition::CommitEdit{});
        expect_edits(rig.edits, expected);
    }
}

// Expected steps are 0.05 dB with Shift and 0.25 dB without: 1 + 4 · 0.05 = 1.2, then 1.2 - 2 ·
// 0.25 = 0.7. Frequency steps multiply, by e^(1/24), taking 3000 Hz to about 3128 Hz.
TEST(TonePanel, ArrowKeysStepAFocusedNode) {
    ToneRig rig(tone_patch_with({{ParamId::Presence, 1}, {ParamId::PresenceFrequency, 3000}}));
    const Vec2 p = rig.node_at(2);
    rig.show(th::click(p));  // a click focuses the node and edits nothing
    EXPECT_TRUE(rig.edits.empty());
    rig.show({th::move_to({400, 590})});  // the pointer leaves the plot; the focus stays
    rig.hold_shift(true);
    for (int i = 0; i < 4; ++i) rig.show({th::press(Key::ArrowUp, {.shift = true})});
    EXPECT_NEAR(patch_value(rig.patch(), ParamId::Presence), 1.2f, 1e-4f);
    rig.hold_shift(false);
    // Two presses inside one frame must both count.
    rig.show({th::press(Key::ArrowDown), th::press(Key::ArrowDown)});
    EXPECT_NEAR(patch_value(rig.patch(), ParamId::Presence), 0.7f, 1e-4f);
    rig.show({th::press(Key::ArrowRight)});
    EXPECT_NEAR(patch_value(rig.patch(), ParamId::PresenceFrequency), 3000.0f * std::exp(1.0f / 24.0f), 0.01f);
    const size_t before = rig.edits.size();
    rig.show({th::press(Key::ArrowUp), th::press(Key::ArrowDown), th::press(Key::ArrowLeft), th::press(Key::ArrowRight)});
    EXPECT_EQ(rig.edits.size(), before);  // steps that cancel push nothing
    // The focused node is the active one: the probe sits on its rest x.
    EXPECT_EQ(rig.reading.active_gain_id, ParamId::Presence);
    // One point is about 30 Hz here, so half a hertz allows for roughly a sixtieth of a point of
    // rounding between frequency and x.
    EXPECT_NEAR(rig.reading.probe_frequency, patch_value(rig.patch(), ParamId::PresenceFrequency), 0.5f);
}

TEST(TonePanel, ProbeReadingFollowsThePointerOrIsAbsent) {
    ToneRig rig(tone_patch_with({{ParamId::Bass, 4}}));
    rig.show({th::move_to({400, 300})});
    EXPECT_EQ(rig.reading.state, 0u);  // a silent live view: no spectrum level
    EXPECT_FALSE(rig.reading.active_gain_id.has_value());
    // Halfway across the log axis is the geometric middle of 20 Hz and 20 kHz.
    EXPECT_NEAR(rig.reading.probe_frequency, 20.0f * std::pow(1000.0f, 0.5f), 0.01f);
    EXPECT_EQ(rig.reading.curve_colour, kCurve);
    rig.show({th::move_to({400, 590})});
    // y = 590 is below the plot's bottom edge at 440, so there is no probe at all, unlike state 0,
    // where only the level is absent.
    EXPECT_EQ(rig.reading.state, 2u);
    EXPECT_TRUE(ui_kit::testing::only<toolkit::MeshShape>(ui_kit::testing::frame_shapes(rig.frame)).empty());
}

TEST(TonePanel, HoveredNodeIsolatesItsBandWithTheGrabCursor) {
    ToneRig rig(tone_patch_with({{ParamId::Bass, 6}, {ParamId::Air, 5}}));
    rig.show({th::move_to(rig.node_at(0))});
    EXPECT_EQ(rig.frame.platform.cursor, toolkit::CursorIcon::Grab);
    EXPECT_EQ(rig.reading.active_gain_id, ParamId::Bass);
    const auto meshes = ui_kit::testing::only<toolkit::MeshShape>(ui_kit::testing::frame_shapes(rig.frame));
    ASSERT_EQ(meshes.size(), 1u);
    const auto& vertices = meshes[0].mesh.vertices;
    // Two vertices for each grid point: the even one lies on the isolated curve, the odd one on
    // the 0 dB line.
    ASSERT_EQ(vertices.size(), 2 * kGridPoints);
    const float y0 = tone_to_y(kTonePlot, 0.0f);
    // Bass alone: at 20 kHz the isolated curve is flat at 0 dB (Air's +5 is left out), so it fades away.
    EXPECT_NEAR(vertices[2 * 240].pos.y, y0, 0.05f);
    EXPECT_TRUE(vertices[2 * 240].color.a <= 1);
    // Near the bass peak, at full depth: faded(c, 0.32) on the curve, faded(c, 0.035) at the 0-dB line.
    const auto& peak = vertices[2 * 20];
    // Guards the colour checks that follow: they expect the full, unfaded colours, so the curve
    // must stand more than 26 points, or 1.3 dB, from the 0 dB line.
    ASSERT_GT(y0 - peak.pos.y, 26.0f);
    EXPECT_EQ(peak.color, toolkit::scale_colour(kCurve, 0.32f));
    EXPECT_EQ(vertices[2 * 20 + 1].color, toolkit::scale_colour(kCurve, 0.035f));
    EXPECT_EQ(vertices[2 * 20 + 1].pos.y, y0);

    // The node reports itself as a slider named by its parameter.
    bool found = false;
    for (const auto& n : rig.frame.access.nodes) {
        if (n.label == parameter_label(0, ParamId::Bass)) {
            found = true;
            EXPECT_EQ(n.role, toolkit::AccessRole::Slider);
            EXPECT_TRUE(n.value.has_value());
        }
    }
    // Without this the loop would pass silently if no node carried the label.
    EXPECT_TRUE(found);
}

// Scripts a complete press, 60-point drag and release along the line the plot has collapsed to, a
// gesture long enough to edit a node if one could be grabbed.
TEST(TonePanel, PlotWithoutAreaDrawsAndEditsNothing) {
    ToneRig rig(tone_patch_with({{ParamId::Bass, 4}}));
    // Zero width leaves the frequency axis nothing to divide by.
    rig.plot.right = rig.plot.left;
    rig.show({th::move_to({40, 200}), th::button_down({40, 200})});
    rig.show({th::move_to({40, 260})});
    rig.show({th::button_up({40, 260})});
    EXPECT_EQ(rig.reading.state, 2u);
    EXPECT_TRUE(rig.actions.empty());
    EXPECT_TRUE(ui_kit::testing::frame_shapes(rig.frame).empty());
}

}  // namespace
}  // namespace veltrane
