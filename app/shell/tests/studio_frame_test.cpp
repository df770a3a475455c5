// The studio frame: the status, device and title lines, the view record built from the application, and
// how the actions of a frame's passes are merged and released.

#include "app/shell/studio_frame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/job_submission.h"
#include "app/shell/studio_app.h"
#include "app/shell/studio_view_build.h"
#include "app/shell/tests/io_worker_double.h"
#include "app/text/studio_lines.h"
#include "engine/jobs/offline_render.h"
#include "toolkit/testing/harness.h"
#include "toolkit/ui/focus.h"

namespace veltrane {
namespace {

using namespace ui_kit::language;
using toolkit::testing::Harness;

// The figures have a second decimal so that the formatted lines show the rounding: -14.24 becomes
// -14.2 and -1.04 becomes -1.0. The patch is stored because a measurement counts for the settings
// it was made with.
LevelAdjustment measurement_for(const Patch& patch) {
    LevelAdjustment adjustment{};
    adjustment.target = -14.0f;
    adjustment.snapshot.integrated = -14.24f;
    adjustment.snapshot.true_peak = -1.04f;
    adjustment.patch = patch;
    return adjustment;
}

// The order of choice is the job's progress, then the measurement if the status is "Measured",
// then the translated status alone. "Saved" with a measurement at hand therefore stays "Saved".
TEST(StatusLine, TranslatesTheStatusAndAddsTheJobsPercentOrTheMeasurement) {
    const LevelAdjustment measured = measurement_for(Patch{});
    struct Case {
        LanguageCode language;
        std::string_view status;
        std::optional<float> progress;
        const LevelAdjustment* measurement;
        std::string line;
    };
    // Progress is cut and not rounded: 0.425 gives 42.5 and shows 42%, and 0.999 shows 99%, so the
    // line does not claim 100% early. A negative or NaN progress shows 0%. The German rows also
    // expect a decimal comma.
    const Case cases[] = {
        {English, "Ready", std::nullopt, nullptr, "Ready"},
        {German, "Ready", std::nullopt, nullptr, "Bereit"},
        {English, "Analyzing", 0.425f, nullptr, "Analyzing    42%"},  // truncated
        {English, "Analyzing", 0.999f, nullptr, "Analyzing    99%"},
        {English, "Analyzing", -0.3f, nullptr, "Analyzing    0%"},
        {English, "Analyzing", NAN, nullptr, "Analyzing    0%"},
        {English, "Analyzing", 0.5f, &measured, "Analyzing    50%"},  // the job's progress comes first
        {English, "Measured", std::nullopt, &measured,
         "Target  -14 LUFS    \u00B7    Measured  -14.2 LUFS    \u00B7    -1.0 dBTP"},
        {German, "Measured", std::nullopt, &measured,
         "Ziel  -14 LUFS    \u00B7    Gemessen  -14,2 LUFS    \u00B7    -1,0 dBTP"},
        {English, "Measured", std::nullopt, nullptr, "Measured"},  // a measurement that does not count
        {English, "Saved", std::nullopt, &measured, "Saved"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(status_line(c.language, c.status, c.progress, c.measurement), c.line) << c.status;
    }
}

// The latency is 384 samples divided by the rate: 384 / 48,000 is 8.0 ms, 384 / 44,100 is 8.7 ms
// and 384 / 96,000 is 4.0 ms.
TEST(DeviceLine, ShowsTheRateAndTheChainsLatency) {
    EXPECT_EQ(device_line(English, 48'000), "48.0 kHz    \u00B7    8.0 ms");
    EXPECT_EQ(device_line(English, 44'100), "44.1 kHz    \u00B7    8.7 ms");
    // With the divisor at 1 the result is 384 / 1 s, or 384000.0 ms, and no division by zero. The
    // rate itself is printed unclamped, as 0.0.
    EXPECT_EQ(device_line(English, 0), "0.0 kHz    \u00B7    384000.0 ms") << "the divisor is clamped to 1";
    EXPECT_EQ(device_line(Russian, 96'000), "96,0 \u043A\u0413\u0446    \u00B7    4,0 \u043C\u0441");
}

TEST(TitleLine, ProjectStemElseSourceElseDemoWithTheUnsavedMark) {
    struct Case {
        std::optional<std::string> path;
        std::string source;
        bool unsaved;
        LanguageCode language;
        std::string title;
    };
    // The bytes FF and FE cannot occur in UTF-8, so that stem is passed over and the source name
    // is used although a path is set. The unsaved mark goes behind whichever name was chosen.
    // "Demo" is translated, while project and source names are shown as they are.
    const Case cases[] = {
        {"/music/My song.vtproject", "take.wav", false, English, "My song"},
        {"/music/My song.vtproject", "take.wav", true, English, "My song  \u2022"},
        {"/music/\xff\xfe.vtproject", "take.wav", false, English, "take.wav"},  // a stem that is not text
        {std::nullopt, "take.wav", false, English, "take.wav"},
        {std::nullopt, "", false, English, "Demo"},
        {std::nullopt, "", true, English, "Demo  \u2022"},
        {std::nullopt, "", false, French, "D\u00E9mo"},
    };
    for (const Case& c : cases) EXPECT_EQ(title_line(c.language, c.path, c.source, c.unsaved), c.title);
}

TEST(SourceLabel, HostThenLiveThenTheSourceThenDemo) {
    // Hosted and live are both true here and a source is named, so this row fixes that the host
    // wins over the other two.
    EXPECT_EQ(source_label(English, true, true, "take.wav"), "Host input");
    EXPECT_EQ(source_label(German, false, true, "take.wav"), "Live-Eingang");
    EXPECT_EQ(source_label(English, false, false, "take.wav"), "take.wav");
    EXPECT_EQ(source_label(Japanese, false, false, ""), "\u30C7\u30E2");
}

TEST(LevelMeasurement, CountsOnlyForTheExactPatchWithoutLiveInputOrProposals) {
    StudioState app(false);
    const Patch effective = effective_patch(app.audition.main().current());
    // The measurement is made for the effective patch, the same value the function is asked about,
    // so this first check is the case that counts. The checks after it change one condition at a
    // time.
    app.files.level_measurement = measurement_for(effective);
    EXPECT_NE(counting_level_measurement(app, effective), nullptr);

    Patch other = effective;
    other.values[3] += 0.5f;
    EXPECT_EQ(counting_level_measurement(app, other), nullptr);
    // The same patch is stored and asked for, so the NaN is the one reason for the refusal. A
    // comparison of raw bytes would call the two equal and break this.
    Patch with_nan = effective;
    with_nan.values[0] = NAN;
    app.files.level_measurement = measurement_for(with_nan);
    EXPECT_EQ(counting_level_measurement(app, with_nan), nullptr) << "a NaN is never equal";

    // The matching measurement is put back first, so that the live input alone explains the null.
    app.files.level_measurement = measurement_for(effective);
    app.live = true;
    EXPECT_EQ(counting_level_measurement(app, effective), nullptr);
    app.live = false;
    // Live input is off again and the patch still matches, so the null comes from the proposals
    // being auditioned.
    app.audition.session() = audition_session_from_proposals(
        AssistProposals{{create_program_history(), create_program_history()}, 0, effective});
    EXPECT_EQ(counting_level_measurement(app, effective), nullptr);
}

TEST(StudioViewBuild, CopiesTheApplicationsStateAndFormatsTheLines) {
    StudioState app(false);
    app.files.status = "Measured";
    app.files.level_measurement = measurement_for(effective_patch(app.audition.main().current()));
    // Two channels of 24,000 samples at 48,000 Hz last 0.5 s, the duration expected of the view.
    app.files.source = LoadedAudio{std::nullopt, "take.wav",
                                   track_from_interleaved(48'000, std::vector<float>(2 * 24'000, 0.0f)).value(), {}};
    // A rate is set on purpose although no stream runs: the device line must stay empty because of
    // the missing stream, not because of a missing rate.
    app.playback.device_rate = 44'100;
    app.playback.position = 0.25f;
    app.playback.output_devices = {"Desk"};
    app.playback.device_lists_pending = true;
    app.playback.capture_glitches = 3;
    app.selection = Passage{0.1f, 0.2f, -12.0f};
    app.listen_mode = 2;

    // The snapshot is taken after the state above is set, so nothing counts as changed and the
    // title has no mark. Switching repeat on afterwards makes the state differ from the snapshot,
    // which brings the mark.
    app.files.saved_project = build_project_snapshot(app);
    EXPECT_EQ(build_studio_view(app, English, std::nullopt).title, "take.wav");
    app.repeat = true;

    const StudioView view = build_studio_view(app, English, std::nullopt);
    EXPECT_EQ(view.title, "take.wav  \u2022") << "changed since it was opened";
    EXPECT_EQ(view.source_label, "take.wav");
    EXPECT_EQ(view.status, "Target  -14 LUFS    \u00B7    Measured  -14.2 LUFS    \u00B7    -1.0 dBTP");
    EXPECT_EQ(view.device_line, "") << "no output stream runs";
    EXPECT_EQ(view.duration, 0.5f);
    EXPECT_EQ(view.position, 0.25f);
    EXPECT_EQ(view.selection, app.selection);
    EXPECT_EQ(view.listen_mode, 2);
    // The view points into the application here and at the live view instead of copying, so it
    // must not be used after the application or its measurement is gone.
    EXPECT_EQ(view.level_measurement, &*app.files.level_measurement);
    EXPECT_EQ(view.live_view, &app.playback.live_view);
    ASSERT_EQ(view.devices.outputs.size(), 1u);
    EXPECT_TRUE(view.scanning);
    EXPECT_EQ(view.input_dropouts, 3u);
    EXPECT_EQ(view.factory_match, matching_factory_preset(app.audition.main().current()));
    EXPECT_FALSE(view.proposals.has_value());
    EXPECT_FALSE(view.proposal_selected.has_value());
    EXPECT_FALSE(view.job_active);

    // The measurement still counts, but a progress value means a job is active and takes over the
    // status line: 0.425 shows as 42%.
    const StudioView busy = build_studio_view(app, English, 0.425f);
    EXPECT_TRUE(busy.job_active);
    EXPECT_EQ(busy.status, "Measured    42%");

    app.audition.session() = audition_session_from_proposals(
        AssistProposals{{create_program_history(), create_program_history()}, 0, Patch{}});
    const StudioView proposing = build_studio_view(app, English, std::nullopt);
    ASSERT_TRUE(proposing.proposals.has_value());
    EXPECT_EQ(proposing.proposals->own_program, app.audition.main().current());
    EXPECT_FALSE(proposing.proposals->results.has_value()) << "no comparison runs";
    // A selection of 0 is the first proposal and differs from no selection, which the earlier view
    // expects as an empty optional.
    EXPECT_EQ(proposing.proposal_selected, std::optional<uint8_t>(0));
    EXPECT_EQ(proposing.level_measurement, nullptr);
    // With proposals open the measurement no longer counts, so the line falls back from the
    // figures to the plain status.
    EXPECT_EQ(proposing.status, "Measured");
}

// The actions pushed in each pass of one frame, and whether the pass is discarded.
struct Pass {
    UiActions pushed;
    // Asks the context to throw the pass away and run the frame's code again, which is what leads
    // to the next entry of the list.
    bool discard = false;
};

// Runs one frame of the given passes and answers what each pass released.
std::vector<std::optional<UiActions>> run_passes(Harness& harness, UiActions& pending, const std::vector<Pass>& passes) {
    std::vector<std::optional<UiActions>> released;
    // The context calls this once for each pass and the pass index picks the entry. The last entry
    // must not ask for a discard, or a further pass could index past the end of the list.
    harness.run([&](toolkit::Context& ctx) {
        const Pass& pass = passes[ctx.pass_index()];
        // The discard has to be requested before the actions are taken, since take_ui_actions
        // holds them back when the pass is going to be thrown away.
        if (pass.discard) ctx.request_discard("test");
        released.push_back(take_ui_actions(pending, ctx, pass.pushed));
    });
    return released;
}

TEST(TakeUiActions, MergesThePassesOfAFrameAndReleasesOnTheKeptPass) {
    const UiAction play = ui_action::PlayPause{};
    const UiAction seek = ui_action::Seek{0.5f};
    const UiAction other_seek = ui_action::Seek{0.25f};
    Harness harness;
    UiActions pending;

    // Actions are compared with their values: the second play is dropped, while the seeks to 0.5
    // and 0.25 differ and both stay.
    auto released = run_passes(harness, pending, {{{play, seek, play, other_seek}}});
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], (UiActions{play, seek, other_seek})) << "pushed twice in one pass, run once";
    EXPECT_TRUE(pending.empty());

    // The first pass leaves seek and play waiting. The second pushes play again, which is already
    // there, and a new seek, so the kept pass releases seek, play and the other seek.
    released = run_passes(harness, pending, {{{seek, play}, true}, {{play, other_seek}}});
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0], std::nullopt) << "a discarded pass releases nothing";
    EXPECT_EQ(released[1], (UiActions{seek, play, other_seek})) << "once in each pass, run once, in first order";

    pending = {ui_action::Stop{}};  // left over from a frame that never finished
    // One pass that pushes nothing. It is kept, so it releases a list, if an empty one, where a
    // discarded pass would give no list at all.
    released = run_passes(harness, pending, {{{}}});
    EXPECT_EQ(released[0], UiActions{}) << "the first pass starts from an empty list";
}

// The whole frame on the application object, its device worker played by the test: the keyboard reaches
// the page's buttons, and what they push runs after the page is drawn.
TEST(StudioFrame, ThePagesButtonsPlayStopAndCancelFromTheKeyboard) {
    Harness harness;
    std::unique_ptr<StudioApp> app;
    harness.run([&](toolkit::Context& ctx) { app = default_app_state(ctx, false); });
    StudioState& state = app->state();
    // Stands in for the device worker and records the commands sent to it, so no audio device is
    // needed.
    test::IoWorkerDouble worker(state.playback.worker);
    state.files.source = LoadedAudio{"/music/take.wav", "take.wav",
                                     track_from_interleaved(48'000, std::vector<float>(2 * 4'800, 0.1f)).value(), {}};
    // Playback takes its track from here and not from the opened source, so the test has to set
    // both.
    state.playback.track = state.files.source->track;
    const auto frame = [&](std::vector<toolkit::Event> events) {
        return harness.run(std::move(events), [&](toolkit::Context& ctx) { app->frame_ui(ctx); });
    };
    using toolkit::testing::press;
    using toolkit::Key;
    // Tab moves the focus along the page (the title band's menus come first) until it reaches the button.
    const auto tab_to = [&](const std::string& label) {
        // The limit of 40 presses ends the search when the button is not on the page or cannot
        // take the focus.
        for (int presses = 0; presses < 40; ++presses) {
            const auto result = frame({press(Key::Tab)});
            // The focus is matched by id against the nodes of the same frame, so a label that is
            // merely visible does not end the search.
            const std::optional<toolkit::WidgetId> focused = toolkit::focused_id(harness.context());
            for (const toolkit::AccessNode& node : result.access.nodes)
                if (node.label == label && focused == node.id) return true;
        }
        return false;
    };

    // One frame without input draws the page first, so there are widgets for Tab to move between.
    frame({});
    ASSERT_TRUE(tab_to("Play"));
    const auto played = frame({press(Key::Space)});
    std::vector<IoCommand> sent = worker.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, IoCommand::Kind::StartPlayback);
    EXPECT_EQ(state.files.status, "Preparing audio");
    EXPECT_NE(played.repaint_delay, toolkit::kNoRepaint) << "another frame follows at once";
    EXPECT_TRUE(state.pending_actions.empty());

    // Moved away from 0 by hand, so that the reset by Stop can be seen.
    state.playback.position = 0.6f;
    ASSERT_TRUE(tab_to("Stop"));
    frame({press(Key::Space)});
    EXPECT_EQ(state.playback.position, 0.0f);
    EXPECT_EQ(state.files.status, "Ready");

    // default_app_state starts no job worker, so a real one is put in here. Its wake handle is
    // empty because the test runs the frames itself.
    state.jobs = JobQueue(std::move(spawn_job_worker(WakeHandle{}).value()));
    submit_job(state, job::TryDemo{});
    // Cancel is drawn while a job is active, so a frame has to run after the submission before Tab
    // can find the button.
    frame({});
    ASSERT_TRUE(tab_to("Cancel")) << "shown while the job runs";
    frame({press(Key::Space)});
    // This proves that the request reached the job's progress object. It does not wait for the job
    // to stop.
    EXPECT_TRUE(state.jobs.progress()->cancel_requested());
}

}  // namespace
}  // namespace veltrane
