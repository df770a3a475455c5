// The parameter dial's pieces: its edit requests run against the engine's history, its geometry, its
// colours and the value field's steps and widths, each as a table of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "app/views/common/controls/dial_colours.h"
#include "app/views/common/controls/dial_geometry.h"
#include "app/views/common/controls/stage_style.h"
#include "app/views/common/edit_actions.h"
#include "base/test_support/non_finite.h"
#include "engine/api/program_history.h"
#include "toolkit/ui/response.h"

namespace veltrane {
namespace {

using toolkit::Color32;

using veltrane::test_support::kNaN;
using veltrane::test_support::kInf;

// The command kinds of the pushed requests (the audition command's tag), with the values they set.
struct Pushed {
    // Indices into the command variant: 1 is SetValue, 10 the command sent when a drag starts and
    // 11 the one sent when it stops. Reordering the variant's alternatives changes these numbers.
    std::vector<size_t> kinds;
    std::vector<float> values;
};

// Expects audition requests only: std::get throws on any other kind of action, which fails the
// test.
Pushed pushed(const UiActions& actions) {
    Pushed out;
    for (const UiAction& action : actions) {
        const auto& command = std::get<ui_action::Audition>(action).command;
        out.kinds.push_back(command.index());
        if (const auto* set = std::get_if<audition::SetValue>(&command)) out.values.push_back(set->value);
    }
    return out;
}

// Sets just the three flags that vary between the cases and leaves the rest of the response at its
// defaults.
toolkit::Response response(bool started, bool changed, bool stopped) {
    toolkit::Response r;
    r.drag_started = started;
    r.changed = changed;
    r.drag_stopped = stopped;
    return r;
}

// The order within a frame matters: the start comes before the value and the stop after it, even
// if all three happen at once. A value that is not finite drops only the SetValue. The start and
// stop around it are still sent, so a drag that was opened is also closed.
TEST(DialEditActions, BracketDragsAndSendSingleChangesAlone) {
    struct Case {
        const char* what;
        bool started, changed, stopped;
        float value;
        std::vector<size_t> kinds;
    };
    const Case cases[] = {
        {"drag within one frame", true, true, true, 3.0f, {10, 1, 11}},
        {"drag starts without a change", true, false, false, 3.0f, {10}},
        {"drag moves", false, true, false, 3.0f, {1}},
        {"drag stops", false, false, true, 3.0f, {11}},
        {"click on a track or a key step", false, true, false, 3.0f, {1}},
        {"plain click on a knob", false, false, false, 3.0f, {}},
        {"a NaN is never sent", true, true, true, kNaN, {10, 11}},
        {"an infinity is never sent", false, true, false, kInf, {}},
    };
    for (const Case& c : cases) {
        UiActions actions;
        emit_edit_actions(response(c.started, c.changed, c.stopped), actions, 4, c.value);
        EXPECT_EQ(pushed(actions).kinds, c.kinds) << c.what;
    }
    // 38 is the highest parameter id. Comparing the whole action checks the id and the value,
    // which the table above leaves out.
    UiActions actions;
    emit_edit_actions(response(false, true, false), actions, 38, 1.0f);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], UiAction(ui_action::Audition{audition::SetValue{1.0f, ParamId(38)}}));
}

// Runs a frame's requests the way the controller does.
void run(ProgramHistory& history, const UiActions& actions) {
    for (const UiAction& action : actions) {
        // ASSERT_TRUE returns from the function it stands in, so a refused command ends this run
        // but not the test that called it.
        ASSERT_TRUE(dispatch_audition_command(history, std::get<ui_action::Audition>(action).command).ok());
    }
}

// Feeds the requests into a real history to show what the bracket is for: the three values set
// between start and stop collapse into one undo entry, and a single undo goes back to the value
// from before the drag.
TEST(DialEditActions, ADragOverSeveralFramesIsOneUndoStep) {
    ProgramHistory history = create_program_history();
    const float before = effective_patch(history.current()).values[4];
    // Each row is started, changed, stopped and the value. The last frame only stops, so 4.0 is
    // not sent a second time.
    const float frames[][4] = {{1, 1, 0, 1.0f}, {0, 1, 0, 2.5f}, {0, 1, 0, 4.0f}, {0, 0, 1, 4.0f}};
    UiActions all;
    for (const auto& f : frames) {
        UiActions actions;
        emit_edit_actions(response(f[0] != 0, f[1] != 0, f[2] != 0), actions, 4, f[3]);
        // Each frame's requests are applied before the next frame is built, while the combined
        // list is kept only to check the order of the commands.
        run(history, actions);
        all.insert(all.end(), actions.begin(), actions.end());
    }
    EXPECT_EQ(pushed(all).kinds, (std::vector<size_t>{10, 1, 1, 1, 11}));
    EXPECT_EQ(history.undo_entries().size(), 1u);
    EXPECT_FLOAT_EQ(effective_patch(history.current()).values[4], 4.0f);
    ASSERT_TRUE(dispatch_audition_command(history, audition::Undo{}).ok());
    EXPECT_FLOAT_EQ(effective_patch(history.current()).values[4], before);

    // A key step afterwards is an undo step of its own.
    UiActions step;
    // A change with no drag around it, as a key step makes: one SetValue that forms its own undo
    // entry.
    emit_edit_actions(response(false, true, false), step, 4, 0.2f);
    run(history, step);
    EXPECT_EQ(history.undo_entries().size(), 1u);  // the undone drag went to redo; the step is new
    EXPECT_FLOAT_EQ(effective_patch(history.current()).values[4], 0.2f);
}

// The knob gets what is left of the item's height after the top band, a gap of 6, the value row of
// 15, the field band and the spacing, held between 30 and 94. In the first case that is 200 − 48 −
// 6 − 15 − 28 − 11 = 92. With the top band at 41 it would be 99, so the second case stops at 94.
TEST(DialGeometry, BandsAndKnobByPageIdAndItemSize) {
    struct Case {
        uint8_t tab;
        uint32_t id;
        float w, h;
        float u;
        // Whether the field band takes two lines, which makes it 28 high instead of 15. On Tone
        // the height decides, with the change between 148 and 149, and a width of 80 alone does
        // not force it. On Dynamics a narrow item is enough.
        bool two_line;
        float v, s, knob;
    };
    const Case cases[] = {
        {0, 4, 80, 200, 28, true, 48, 11, 92},    // Tone band dial, tall
        {0, 1, 80, 200, 28, true, 41, 11, 94},    // Input has the shorter top band
        {0, 2, 80, 148, 15, false, 41, 11, 60},   // just under the two-line height on Tone
        {0, 4, 80, 149, 28, true, 48, 11, 41},
        {2, 14, 120, 100, 15, false, 24, 6, 34},  // Dynamics
        {2, 14, 117, 100, 28, true, 24, 6, 30},   // narrower than 118 takes two lines
        {2, 14, 120, 130, 28, true, 24, 11, 46},
        {2, 14, 120, 60, 15, false, 24, 6, 30},   // a short item keeps a 30 knob and overflows
        {6, 27, 120, 400, 28, true, 24, 11, 94},  // never larger than 94
    };
    for (const Case& c : cases) {
        const DialGeometry g = dial_geometry(c.tab, c.id, c.w, c.h);
        SCOPED_TRACE(::testing::Message() << "tab " << int(c.tab) << " id " << c.id << " " << c.w << "x" << c.h);
        EXPECT_EQ(g.field_band, c.u);
        EXPECT_EQ(g.two_line, c.two_line);
        EXPECT_EQ(g.top_band, c.v);
        EXPECT_EQ(g.spacing, c.s);
        EXPECT_FLOAT_EQ(g.knob, c.knob);
        EXPECT_EQ(g.value_row, 15.0f);  // the value text's own row under the face
        // The spacing is not part of this sum. For the item 60 high it comes to 24 + 30 + 6 + 15 +
        // 15 = 90, which is the overflow noted in the table.
        EXPECT_FLOAT_EQ(g.area_height, c.v + c.knob + 6 + 15 + c.u);
    }
}

// A horizontal track is the smaller of W − 14 and 1.46 D, held between 22 and 130: with W = 200
// and D = 40 that is min(186, 58.4) = 58.4. The Overview fader has a grip of 0.21 D, held between
// 13 and 19, and its track is D less the grip less 3. For D = 70 the grip is 14.7 and the track
// 52.3. The faders on the Limit page report no grip.
TEST(DialGeometry, TracksByKind) {
    struct Case {
        uint8_t tab;
        uint32_t id;
        DialShape shape;
        bool has_response;
        float text_width, knob;
        DialTrack track;
        float length;
        std::optional<float> grip;
    };
    using enum DialShape;
    const Case cases[] = {
        {0, 4, ResponseFace, true, 76, 94, DialTrack::horizontal_scrub, 62, {}},     // W − 14
        {0, 4, ResponseFace, true, 200, 40, DialTrack::horizontal_scrub, 58.4f, {}},  // 1.46 D
        {0, 4, ResponseFace, true, 300, 94, DialTrack::horizontal_scrub, 130, {}},   // upper clamp
        {0, 4, ResponseFace, true, 20, 30, DialTrack::horizontal_scrub, 22, {}},     // lower clamp
        {0, 4, ResponseFace, true, kNaN, 30, DialTrack::none, 0, {}},                // not finite: no track
        {0, 4, ResponseFace, false, 76, 94, DialTrack::none, 0, {}},                 // no response face
        {6, 27, Fader, false, 80, 94, DialTrack::vertical, 94 - 19 - 3, 19},  // Overview Gain, grip clamped
        {6, 27, Fader, false, 80, 30, DialTrack::vertical, 14, 13},
        {6, 27, Fader, false, 80, 70, DialTrack::vertical, 70 - 14.7f - 3, 14.7f},
        {5, 27, Fader, false, 80, 94, DialTrack::vertical, 68, {}},           // Gain on Limit
        {5, 28, Fader, false, 80, 94, DialTrack::vertical, 76, {}},
        {5, 28, Fader, false, 80, 30, DialTrack::vertical, 12, {}},
        {2, 13, Knob, false, 80, 94, DialTrack::none, 0, {}},                 // a plain knob
    };
    for (const Case& c : cases) {
        const DialTrackGeometry t = dial_track(c.tab, c.id, c.shape, c.has_response, c.text_width, c.knob);
        SCOPED_TRACE(::testing::Message() << "id " << c.id << " shape " << int(c.shape) << " W " << c.text_width
                                        << " D " << c.knob);
        EXPECT_EQ(t.kind, c.track);
        EXPECT_NEAR(t.length, c.length, 1e-4);
        // An assertion rather than an expectation, because the next lines dereference both
        // optionals and reading an empty one is undefined.
        ASSERT_EQ(t.grip.has_value(), c.grip.has_value());
        if (c.grip) {
            EXPECT_NEAR(*t.grip, *c.grip, 1e-4);
        }
    }
}

// The marker is the fraction of the range at which zero lies, provided zero is strictly inside it.
// Gain runs from −12 to 18, so its marker is 12 / 30 = 0.4. Threshold and Ceiling end at zero and
// have none. Width (id 23) runs from 0 to 200 and is the exception, with its marker at the centre.
TEST(DialGeometry, MarkerWhereZeroLiesCentreForWidthElseNone) {
    const struct {
        uint32_t id;
        std::optional<float> marker;
    } cases[] = {{4, 0.5f}, {1, 0.5f}, {19, 0.5f}, {25, 0.5f}, {27, 0.4f}, {23, 0.5f},
                 {13, {}},  {28, {}},  {0, {}},    {14, {}},   {32, {}}};
    for (const auto& c : cases) {
        const std::optional<float> marker = dial_marker(c.id);
        ASSERT_EQ(marker.has_value(), c.marker.has_value()) << c.id;
        if (c.marker) {
            EXPECT_NEAR(*marker, *c.marker, 1e-6) << c.id;
        }
    }
}

// The step follows the unit: 0.2 for decibels and ratios, 2.5 for percentages. Frequencies step
// more coarsely higher up, 24 at 1000 Hz, and times go from 0.5 at 20 ms to 2.5 at 24 ms. A value
// that is not finite still has to give a finite step.
TEST(DialValueField, StepsByUnitAndWidths) {
    const struct {
        uint32_t id;
        float value, step;
    } steps[] = {
        {4, 3.0f, 0.2f},     {14, 4.0f, 0.2f},    {0, 100.0f, 2.5f},   {32, 1.0f, 2.5f},
        {3, 20.0f, 2.0f},    {7, 1000.0f, 24.0f}, {3, kNaN, 2.0f},     {7, kInf, 1.0f},
        {15, 20.0f, 0.5f},   {15, 25.0f, 2.5f},   {15, 24.0f, 2.5f},   {29, kNaN, 2.5f},
    };
    for (const auto& c : steps) EXPECT_FLOAT_EQ(dial_value_step(c.id, c.value), c.step) << c.id << " at " << c.value;

    // The field takes the available width less 4, held between 44 and 106, so 60 gives 56 and 47
    // is raised to 44. NaN has a result of its own, 136, outside that range.
    const struct {
        float available, width;
    } widths[] = {{30, 44}, {47, 44}, {60, 56}, {110, 106}, {400, 106}, {kInf, 106}, {kNaN, 136}};
    for (const auto& c : widths) EXPECT_FLOAT_EQ(dial_value_field_width(c.available), c.width) << c.available;
}

Color32 rgb(uint8_t r, uint8_t g, uint8_t b) { return Color32::from_rgb(r, g, b); }

// Tab 6, the Overview, shares both of its colours with stage 4.
TEST(DialColours, StageAccentsInBothColumns) {
    const struct {
        uint8_t tab;
        Color32 light, dark;
    } cases[] = {
        {0, rgb(23, 114, 182), rgb(75, 173, 255)},  {1, rgb(103, 63, 183), rgb(183, 143, 255)},
        {2, rgb(186, 63, 24), rgb(249, 195, 147)},  {3, rgb(148, 94, 15), rgb(255, 201, 83)},
        {4, rgb(0, 119, 107), rgb(57, 240, 214)},   {5, rgb(80, 97, 18), rgb(218, 250, 72)},
        {6, rgb(0, 119, 107), rgb(57, 240, 214)},
    };
    for (const auto& c : cases) {
        // The tab is cast for the message because a uint8_t would be streamed as a character.
        EXPECT_EQ(stage_accent_colour(false, c.tab), c.light) << int(c.tab);
        EXPECT_EQ(stage_accent_colour(true, c.tab), c.dark) << int(c.tab);
    }
}

// Covers ids 0 to 31; from 32 on the parameters are switches. The letters name palette entries,
// while a digit goes through stage_accent_colour, so this test relies on the stage accents checked
// above.
TEST(DialColours, ParameterAccentsForEveryContinuousId) {
    // t tone, s secondary, c contour, a accent, else the stage tab the parameter is shown on.
    const struct {
        uint32_t id;
        char kind;
    } cases[] = {{0, '6'},  {1, '6'},  {2, 't'},  {3, '0'},  {4, 's'},  {5, '0'},  {6, 't'},  {7, '0'},
                 {8, 'c'},  {9, 'a'},  {10, 's'}, {11, 't'}, {12, 'c'}, {13, '2'}, {14, 't'}, {15, 't'},
                 {16, 'c'}, {17, '2'}, {18, 't'}, {19, '2'}, {20, '3'}, {21, '3'}, {22, 'c'}, {23, 's'},
                 {24, '4'}, {25, 't'}, {26, '4'}, {27, '5'}, {28, '5'}, {29, 'a'}, {30, '5'}, {31, 's'}};
    for (bool dark : {false, true}) {
        for (const auto& c : cases) {
            Color32 expected;
            switch (c.kind) {
                case 't': expected = studio_colour(dark, StudioColour::stage_tone); break;
                case 's': expected = studio_colour(dark, StudioColour::accent_secondary); break;
                case 'c': expected = studio_colour(dark, StudioColour::stage_contour); break;
                case 'a': expected = studio_colour(dark, StudioColour::accent); break;
                // Turns the digit character into its tab number: '3' − '0' is 3.
                default: expected = stage_accent_colour(dark, static_cast<uint8_t>(c.kind - '0'));
            }
            EXPECT_EQ(parameter_accent_colour(dark, c.id), expected) << c.id << (dark ? " dark" : " light");
        }
    }
}

// A face does not simply take the parameter's accent. Threshold (id 13) has the accent of stage 2
// in the table above, but on the Dynamics page its face shows the blue pair that belongs to stage
// 0. The page's own theme matters on Contour and for some Dynamics dials, while Tone ignores it.
TEST(DialColours, FaceColourByPage) {
    // The expected colours for these two stages are read from their styles, so those rows check
    // which field is picked, accent or glow, and not the colour itself.
    const StageStyle image = stage_style(4);
    const StageStyle limit = stage_style(5);
    const struct {
        uint8_t tab;
        uint32_t id;
        bool page_dark;
        Color32 colour;
    } cases[] = {
        {0, 4, false, rgb(57, 240, 214)},   // Tone: always the dark column
        {0, 9, false, rgb(255, 116, 69)},
        {1, 10, false, rgb(0, 119, 107)},   // Contour: the page's column
        {1, 10, true, rgb(57, 240, 214)},
        {2, 14, false, rgb(248, 197, 136)}, {2, 15, true, rgb(57, 240, 214)},
        {2, 13, false, rgb(23, 114, 182)},  {2, 13, true, rgb(75, 173, 255)},
        {3, 20, false, rgb(255, 188, 70)},  {4, 25, true, image.accent},
        {4, 23, true, image.glow},          {5, 28, false, limit.glow},
        {6, 27, true, rgb(255, 185, 83)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dial_face_colour(c.tab, c.id, c.page_dark), c.colour) << int(c.tab) << " id " << c.id;
    }
}

}  // namespace
}  // namespace veltrane
