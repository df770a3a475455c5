// A parameter dial through the harness on the default silent view: what a double click on the face
// pushes, the compact label with the full name as the slider's name, and the Tone band dial's companion
// frequency field.
#include "app/panes/controls_pane/parameter_dial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/testing/studio_view_fixtures.h"
#include "app/views/common/controls/stage_layout.h"
#include "core/mixbus/factory_presets.h"
#include "engine/api/program_history.h"
#include "toolkit/ui/access_records.h"
#include "toolkit/widgets/tests/widget_fixture.h"

namespace veltrane {
namespace {

using namespace toolkit::testing;
using toolkit::Vec2;

// Draws one dial through a harness that lives as long as the fixture, so clicks, drags and hover
// time carry over from one frame to the next. Requests pile up in `actions` until a test clears
// them. Tests change `item`, `tab` or the view between frames to pose a new case.
struct DialFixture {
    Harness harness;
    app_testing::StudioViewFixture fixture = app_testing::default_silent();
    DialItem item{static_cast<uint32_t>(ParamId::Threshold), {{20.0f, 20.0f}, {140.0f, 180.0f}}, DialShape::Knob, 0};
    uint8_t tab = 2;  // Dynamics
    UiActions actions;

    // Runs one pass over the current `item` and `tab`; with no events it is a plain redraw. New
    // requests are appended to `actions`, never replacing what earlier frames left there.
    FrameResult frame(std::vector<toolkit::Event> events = {}) {
        return run_in_root(harness, std::move(events),
                           [&](toolkit::Ui& ui) { parameter_dial(ui, fixture.view, actions, item, tab, true); });
    }
    // Labels come back in the order the frame described its nodes, so comparing the whole list
    // also checks order and the absence of extras.
    std::vector<std::string> labels_of(const FrameResult& frame, toolkit::AccessRole role) const {
        std::vector<std::string> labels;
        for (const toolkit::AccessNode& node : frame.access.nodes) {
            if (node.role == role) labels.push_back(node.label);
        }
        return labels;
    }
};

TEST(ParameterDial, DoubleClickOnTheFaceSetsTheDefaultAsOneChange) {
    DialFixture f;
    set_patch_value(f.fixture.view.program.effective, ParamId::Threshold, -30.0f);
    // Worked out from the item's rect: x is (20 + 140) / 2 = 80, and the knob's centre lies near
    // 20 + 28 + 91 / 2 = 93.5.
    const Vec2 face{80.0f, 95.0f};  // the knob's middle: 91-px knob under a 28-px label band
    f.frame();
    f.frame(click(face));
    EXPECT_TRUE(f.actions.empty()) << "a plain click on a knob changes nothing";
    f.frame(click(face));
    // `actions` was not cleared since the first frame, so a count of one covers both clicks: the
    // pair pushed a single request. Stopping here also guards the index below.
    ASSERT_EQ(f.actions.size(), 1u);
    const auto& command = std::get<ui_action::Audition>(f.actions[0]).command;
    const auto* set = std::get_if<audition::SetValue>(&command);
    ASSERT_NE(set, nullptr);
    EXPECT_NEAR(set->value, param_spec(ParamId::Threshold).default_value, 1e-3f);
}

TEST(ParameterDial, ADragOverSeveralFramesIsOneUndoStepInTheEngine) {
    DialFixture f;
    // The engine's history and the dial feed each other: the view is rebuilt from the history
    // before each frame, and that frame's commands are run on the history after it.
    ProgramHistory history = create_program_history();
    const float before = effective_patch(history.current()).values[index_of(ParamId::Threshold)];
    const Vec2 face{80.0f, 95.0f};
    // One inner list per frame: press, two upward moves of 15 px, then release where the last move
    // ended, so letting go adds no travel.
    const std::vector<std::vector<toolkit::Event>> frames = {
        {move_to(face), button_down(face)},
        {move_to(face + Vec2{0.0f, -15.0f})},
        {move_to(face + Vec2{0.0f, -30.0f})},
        {button_up(face + Vec2{0.0f, -30.0f})},
    };
    std::vector<size_t> kinds;
    for (const auto& events : frames) {
        // Each frame shows the engine's state after the last frame's requests ran.
        f.fixture.view.program = program_view(history);
        // Without this, commands from earlier frames would be dispatched again.
        f.actions.clear();
        f.frame(events);
        for (const UiAction& action : f.actions) {
            // `std::get` throws if the dial pushes any other kind of action, which also fails the
            // test.
            const auto& command = std::get<ui_action::Audition>(action).command;
            kinds.push_back(command.index());
            ASSERT_TRUE(dispatch_audition_command(history, command).ok());
        }
    }
    // Three is the least that leaves a middle command for the loop below to check; it also keeps
    // `front` and `back` off an empty list.
    ASSERT_GE(kinds.size(), 3u);
    // These numbers are positions in the command variant, so adding or moving alternatives ahead
    // of them means updating them here. A sequence of 10, 1, 1, 11 passes, with the loop checking
    // the two in the middle.
    EXPECT_EQ(kinds.front(), 10u);
    EXPECT_EQ(kinds.back(), 11u);
    for (size_t i = 1; i + 1 < kinds.size(); ++i) EXPECT_EQ(kinds[i], 1u);
    EXPECT_EQ(history.undo_entries().size(), 1u);
    EXPECT_GT(effective_patch(history.current()).values[index_of(ParamId::Threshold)], before);
    // One undo must bring back the value from before the press, not the one from the previous
    // frame of the drag.
    ASSERT_TRUE(dispatch_audition_command(history, audition::Undo{}).ok());
    EXPECT_FLOAT_EQ(effective_patch(history.current()).values[index_of(ParamId::Threshold)], before);
}

TEST(ParameterDial, NarrowDialNamesItsSliderByTheFullLabel) {
    DialFixture f;
    // Only 40 px wide, against 120 px in the fixture's own item.
    f.item = {static_cast<uint32_t>(ParamId::Release), {{20.0f, 20.0f}, {60.0f, 180.0f}}, DialShape::Knob, 0};
    const FrameResult narrow = f.frame();
    const auto has = [](const std::vector<std::string>& all, std::string_view one) {
        return std::find(all.begin(), all.end(), one) != all.end();
    };
    EXPECT_TRUE(has(shown_texts(narrow), "Rel."));
    EXPECT_TRUE(has(f.labels_of(narrow, toolkit::AccessRole::Slider), "Release"));
    EXPECT_FALSE(has(f.labels_of(narrow, toolkit::AccessRole::Slider), "Rel."));

    f.item.rect.max.x = 160.0f;  // wide: the full label shown and named
    const FrameResult wide = f.frame();
    EXPECT_TRUE(has(shown_texts(wide), "Release"));
    EXPECT_TRUE(has(f.labels_of(wide, toolkit::AccessRole::Slider), "Release"));
}

TEST(ParameterDial, ToneBandDialsShowTheirFrequencyFieldToo) {
    DialFixture f;
    f.tab = 0;
    f.item = {static_cast<uint32_t>(ParamId::Bass), {{20.0f, 20.0f}, {120.0f, 220.0f}}, DialShape::Knob, 0};
    EXPECT_EQ(f.labels_of(f.frame(), toolkit::AccessRole::TextInput),
              (std::vector<std::string>{"Bass", "Bass frequency"}));
    // Same rect and page with only the parameter changed: this dial must describe its value field
    // and nothing more.
    f.item.id = static_cast<uint32_t>(ParamId::Air);
    EXPECT_EQ(f.labels_of(f.frame(), toolkit::AccessRole::TextInput), std::vector<std::string>{"Air"});
}

TEST(ParameterDial, APreviewThatLocksEditingTakesNoDragKeyOrTypedValue) {
    // The unlocked round proves that the same gestures do push requests, so an empty list in the
    // locked round means something. Hence each check compares `empty()` with `locked`.
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "no preview");
        DialFixture f;
        if (locked) f.fixture = app_testing::preview_locked();
        const FrameResult first = f.frame();
        const Vec2 face{80.0f, 95.0f};
        f.frame({move_to(face), button_down(face), move_to(face + Vec2{0.0f, -20.0f}),
                 button_up(face + Vec2{0.0f, -20.0f})});
        EXPECT_EQ(f.actions.empty(), locked) << "drag";
        f.actions.clear();
        f.frame({press(toolkit::Key::ArrowUp)});
        EXPECT_EQ(f.actions.empty(), locked) << "key";
        f.actions.clear();

        const toolkit::AccessNode* field = nullptr;
        // Keeps the last text input found. The pointer refers into `first`, which must outlive it.
        for (const toolkit::AccessNode& node : first.access.nodes) {
            if (node.role == toolkit::AccessRole::TextInput) field = &node;
        }
        ASSERT_NE(field, nullptr);
        // The rect from the first frame still holds later because the item is not moved in
        // between.
        const toolkit::Rect rect = first.response(field->id)->rect;
        f.frame(click((rect.min + rect.max) * 0.5f));
        // Selecting everything first makes the typed text replace the field's content instead of
        // joining it.
        f.frame({press(toolkit::Key::A, toolkit::Modifiers::with_ctrl()), toolkit::TextEvent{"-20"}});
        f.frame({press(toolkit::Key::Enter)});
        // A pass without input, so a value that is handed over a frame after Enter is still
        // counted.
        f.frame();
        EXPECT_EQ(f.actions.empty(), locked) << "typed value";
    }
}

TEST(ParameterDial, ACompactLabelShowsTheFullOneAsHoverText) {
    DialFixture f;
    f.item = {static_cast<uint32_t>(ParamId::Release), {{20.0f, 20.0f}, {60.0f, 180.0f}}, DialShape::Knob, 0};
    f.frame();
    // The hover text shows once the pointer rests on the dial.
    f.frame({move_to({40.0f, 90.0f})});
    f.harness.advance(1.0);
    // The pointer stays on the same spot, so only the time advanced above differs from the frame
    // before.
    const std::vector<std::string> texts = shown_texts(f.frame({move_to({40.0f, 90.0f})}));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Release"), texts.end());
}

// The strip's value text and the field under it format one stored value: for every factory preset on every
// page, each dial's slider reads what its field reads (Side air 1.05 dB once read "+1.1 dB" over "+1.0 dB").
TEST(ParameterDial, TheDialAndItsFieldShowTheSameTextForEveryFactoryPreset) {
    DialFixture f;
    for (uint8_t tab = 0; tab <= 6; ++tab) {
        const StageLayout layout = stage_layout({{0.0f, 0.0f}, {1180.0f, 420.0f}}, tab);
        for (int preset = 0; preset < kFactoryPresetCount; ++preset) {
            // Replaces the whole patch, so no value carries over from the preset before.
            f.fixture.view.program.effective = factory_preset_patches()[static_cast<size_t>(preset)];
            // Draws directly rather than through `frame`, which shows a single item; here all the
            // page's dials share one root.
            const FrameResult frame = run_in_root(f.harness, {}, [&](toolkit::Ui& ui) {
                for (const DialItem& item : layout.dials) parameter_dial(ui, f.fixture.view, f.actions, item, tab, true);
            });
            // Each dial describes its slider, then its value field.
            size_t sliders = 0;
            const auto& nodes = frame.access.nodes;
            for (auto slider = nodes.begin(); slider != nodes.end(); ++slider) {
                if (slider->role != toolkit::AccessRole::Slider) continue;
                ++sliders;
                // Searching onward from the slider finds its own field, as long as each dial
                // describes the slider first.
                const auto field = std::find_if(slider, nodes.end(),
                                                [](const auto& n) { return n.role == toolkit::AccessRole::TextInput; });
                ASSERT_NE(field, nodes.end()) << slider->label;
                EXPECT_EQ(slider->value, field->value)
                    << factory_preset_name(preset) << ", page " << int{tab} << ", " << field->label;
            }
            // Keeps the loop from passing by comparing nothing. It is a lower bound because a
            // value field may describe a slider of its own.
            EXPECT_GE(sliders, layout.dials.size());
        }
    }
}

}  // namespace
}  // namespace veltrane
