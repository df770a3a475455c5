// The file dialog host: request building and its checks, the default names, one dialog at a time through a
// fake backend (outcomes, the waker, a dropped host), and opening a dialog for the application.

#include "app/shell/picker/file_dialog_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/shell/picker/chooser_backend.h"
#include "app/shell/picker/open_file_dialog.h"
#include "app/shell/picker/portal_backend.h"
#include "app/shell/picker/system_dialogs.h"
#include "app/shell/studio_state.h"
#include "app/text/app_catalog.h"
#include "base/test_support/scoped_variable.h"
#include "base/test_support/scoped_working_folder.h"
#include "base/test_support/scratch_folder.h"
#include "engine/audition/audition_session.h"
#include "platform/desktop/tests/fake_file_chooser_portal.h"
#include "platform/desktop/tests/private_session_bus.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {
namespace {

using namespace ui_kit::language;

// A row passes on its way through normalize_extension: outer spaces and leading dots go, then
// letters turn to lower case, so " .WAV" and "..wav" both give "wav". Digits, "_" and "-" may
// stay, as in "vt_project-2". What is empty after trimming ("...", "  ") or holds an inner space,
// an inner dot, "*" or a non-ASCII byte is invalid.
TEST(DialogRequest, ExtensionsNormaliseOrAreInvalid) {
    const struct {
        std::string_view text;
        std::optional<std::string_view> normalised;  // none: invalid
    } rows[] = {
        {" .WAV", "wav"}, {"wav", "wav"}, {"..wav", "wav"}, {"M4a", "m4a"}, {"vt_project-2", "vt_project-2"},
        {"w av", std::nullopt}, {"...", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
        {"w*v", std::nullopt}, {"wa.v", std::nullopt}, {"w\xC3\xA4v", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto extension = normalize_extension(row.text);
        // Fatal on purpose: the branches below read either the value or the error, and each may be
        // read only when the result is of that sort.
        ASSERT_EQ(extension.ok(), row.normalised.has_value());
        if (row.normalised) {
            EXPECT_EQ(*extension, *row.normalised);
        } else {
            // The error carries the text as given, before trimming or lower-casing, so a message
            // can show the caller's own spelling.
            EXPECT_EQ(extension.error(), (FilterError{FilterError::InvalidExtension, std::string(row.text)}));
        }
    }
}

// The four inputs normalise to wav, aiff, wav and flac; sorting and dropping the duplicate leaves
// aiff, flac, wav. The filter's label is the title trimmed, while the title itself keeps its
// spaces.
TEST(DialogRequest, OneFilterLabelledByTheTitleWithSortedUniqueExtensions) {
    const auto open = build_dialog_request(" Open audio ", {"WAV", "aiff", ".wav", " flac"}, std::nullopt);
    ASSERT_TRUE(open.ok());
    EXPECT_EQ(open->title, " Open audio ") << "the title as given";
    EXPECT_EQ(open->filters, (std::vector<DialogFilter>{{"Open audio", {"aiff", "flac", "wav"}}}));
    EXPECT_FALSE(open->save_name.has_value());

    const auto save = build_dialog_request("Export", {"wav"}, "take - Veltrane.wav");
    ASSERT_TRUE(save.ok());
    EXPECT_EQ(save->save_name, "take - Veltrane.wav");
}

// The same bad input goes through both entry points: build_dialog_request returns a FilterError,
// and validated_dialog_request, meant for the product's own fixed extensions, throws a
// CheckFailure that names the error's kind. In the last row "wav" passes and " w v " ends the
// search, so the later "..." is not reported.
TEST(DialogRequest, FilterErrorsAndTheCheckThatNamesThem) {
    const struct {
        const char* name;
        std::string_view title;
        std::vector<std::string_view> extensions;
        FilterError error;
    } rows[] = {
        {"blank title", " \t ", {"wav"}, {FilterError::EmptyLabel, {}}},
        {"no extensions", "Export", {}, {FilterError::EmptyExtensions, {}}},
        {"first bad extension, untrimmed", "Export", {"wav", " w v ", "..."}, {FilterError::InvalidExtension, " w v "}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto request = build_dialog_request(row.title, row.extensions, std::nullopt);
        ASSERT_FALSE(request.ok());
        EXPECT_EQ(request.error(), row.error);
        try {
            (void)validated_dialog_request(row.title, row.extensions, std::nullopt);
            // Reached only if the call did not throw. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE() << "no check failed";
        } catch (const CheckFailure& failure) {
            const std::string expected =
                "validated product extensions: " + std::string(filter_error_name(row.error.kind));
            EXPECT_NE(std::string(failure.what()).find(expected), std::string::npos) << failure.what();
        }
    }
}

// An export name is the source's stem plus " - Veltrane.wav", cutting just the last extension:
// "take.final.wav" gives "take.final". A name without a dot falls back to the stem "Veltrane", but
// ".wav" has an empty stem that is kept, hence the leading space in its result.
TEST(DialogRequest, DefaultNames) {
    const struct {
        std::string_view source_name;
        std::string_view export_name;
    } exports[] = {
        {"take.final.wav", "take.final - Veltrane.wav"},
        {"take", "Veltrane - Veltrane.wav"},
        {".wav", " - Veltrane.wav"},
        {"", "Veltrane - Veltrane.wav"},
        {"song.mix.wav", "song.mix - Veltrane.wav"},
    };
    for (const auto& row : exports) EXPECT_EQ(export_default_name(row.source_name), row.export_name) << row.source_name;

    // The project's own stem wins over the source's. The path with the bytes FF FE is not valid
    // UTF-8, so its name can't be shown and the source's stem is used instead, or "Veltrane" when
    // there is no source either.
    const struct {
        std::optional<std::string> project_path;
        std::string_view source_name;
        std::string_view project_name;
    } projects[] = {
        {std::nullopt, "", "Veltrane.vtproject"},
        {std::nullopt, "take.final.wav", "take.final.vtproject"},
        {"/songs/Mix 3.vtproject", "take.wav", "Mix 3.vtproject"},
        {"/songs/\xFF\xFE.vtproject", "take.wav", "take.vtproject"},
        {"/songs/\xFF\xFE.vtproject", "", "Veltrane.vtproject"},
    };
    for (const auto& row : projects) {
        EXPECT_EQ(project_default_name(row.project_path, row.source_name), row.project_name) << row.source_name;
    }
}

TEST(DialogRequest, EveryKindBuildsInEveryLanguage) {
    // Kept by hand: a new DialogKind is not covered until it is added here.
    constexpr DialogKind kEveryDialogKind[] = {
        DialogKind::ExportWav16, DialogKind::ExportWav24, DialogKind::ExportWavFloat32,
        DialogKind::OpenAudio,   DialogKind::OpenProject, DialogKind::SaveProject,
        DialogKind::Reference,   DialogKind::LoadPreset,  DialogKind::SavePreset,
    };
    for (const DialogKind kind : kEveryDialogKind) {
        const DialogKindSpec spec = dialog_kind_spec(kind);
        // Runs over the codes from English to Russian inclusive, so a language placed outside that
        // range would go untested.
        for (LanguageCode code = English; code <= Russian; ++code) {
            const std::string_view title = translate_app_text(code, spec.title);
            const DialogRequest request = validated_dialog_request(title, spec.extensions, std::nullopt);
            // The label is the trimmed title, so equality also demands that no translation begins
            // or ends with a space. An empty translation would already have thrown in the line
            // above.
            EXPECT_EQ(request.filters.front().label, title);
            if (code != English) {
                // The English title doubles as the lookup key, so getting it back for another
                // language counts as a missing translation. A translation that is rightly spelled
                // like the English would fail here too.
                EXPECT_NE(title, spec.title) << "untranslated in " << int(code);
            }
        }
    }
}

// A backend whose dialogs the test ends by hand, from any thread.
struct FakeBackend final : DialogBackend {
    // Counts itself in the backend's counter for as long as it lives, which lets a test see when
    // the host lets go of a dialog. It holds a reference to that counter, so it must not outlive
    // its FakeBackend.
    struct Dialog final : RunningDialog {
        explicit Dialog(std::atomic<int>& alive) : alive(alive) { ++alive; }
        ~Dialog() override { --alive; }
        std::atomic<int>& alive;
    };
    // Shows nothing: it records the description and keeps the slot, through which the test later
    // gives the answer with finish(). Because the backend shares ownership of the slot, an answer
    // can still be tried after the host is gone. A second start replaces last_slot, so just the
    // newest dialog can be answered this way.
    std::unique_ptr<RunningDialog> start(const DialogDescription& description,
                                         std::shared_ptr<DialogSlot> slot) override {
        started.push_back(description);
        last_slot = std::move(slot);
        return std::make_unique<Dialog>(alive);
    }
    std::vector<DialogDescription> started;
    std::shared_ptr<DialogSlot> last_slot;
    std::atomic<int> alive{0};
};

// A wake handle that counts its calls.
struct CountedWake {
    // The callback captures this, so the destructor detaches it before count is destroyed; a late
    // wake would otherwise write to a dead counter.
    CountedWake() { wake.attach([this] { ++count; }); }
    ~CountedWake() { wake.detach(); }
    WakeHandle wake;
    std::atomic<int> count{0};
};

// A fixed valid request; value() is fine here because the title and the extension pass the checks
// tested above.
DialogRequest open_request() { return build_dialog_request("Open audio", {"wav"}, std::nullopt).value(); }

// Follows one dialog from opening to delivery, once for each kind of outcome. Each round has a new
// host and backend, so the folder remembered from a chosen file can't leak into the next round.
TEST(FileDialogHost, OneDialogAtATimeEachOutcomeOnceWithItsKind) {
    const DialogOutcome outcomes[] = {DialogOutcome::chosen("/music/take.wav"), DialogOutcome::cancelled(),
                                      DialogOutcome::failed()};
    for (const DialogOutcome& outcome : outcomes) {
        SCOPED_TRACE(int(outcome.kind));
        auto backend = std::make_shared<FakeBackend>();
        FileDialogHost host(backend);
        // The window's number reaches the backend as "x11:" and lower-case hex digits without
        // "0x", as checked below.
        init_file_dialog_host(host, 0x1a2b3c);
        CountedWake waking;
        EXPECT_FALSE(poll_file_dialog(host)) << "idle";

        ASSERT_TRUE(open_file_dialog_async(host, DialogKind::Reference, open_request(), waking.wake));
        EXPECT_EQ(waking.count, 1) << "the waker once at the start";
        ASSERT_EQ(backend->started.size(), 1u);
        EXPECT_EQ(backend->started[0].parent_window, "x11:1a2b3c");
        EXPECT_EQ(backend->started[0].request, open_request());
        EXPECT_TRUE(host.pending());
        EXPECT_FALSE(poll_file_dialog(host)) << "running";

        // A request made while one is pending returns false, starts nothing and wakes nobody. It
        // must not touch the kind of the running dialog either: the poll below still reports
        // Reference, not SavePreset.
        EXPECT_FALSE(open_file_dialog_async(host, DialogKind::SavePreset, open_request(), waking.wake));
        EXPECT_EQ(backend->started.size(), 1u) << "the second request is dropped";
        EXPECT_EQ(waking.count, 1);

        // The answer comes from another thread, as a real backend may give it. Joining first means
        // the wake has already been counted when the checks below run, so no waiting is needed.
        std::thread([&] { backend->last_slot->finish(outcome); }).join();
        backend->last_slot->finish(DialogOutcome::chosen("/elsewhere.wav"));  // a second answer counts for nothing
        EXPECT_EQ(waking.count, 2) << "the answer wakes the UI once";
        // Polling hands over the outcome with the kind it was opened for, and also frees the host
        // for the next request and destroys the running dialog.
        EXPECT_EQ(poll_file_dialog(host), (FinishedDialog{DialogKind::Reference, outcome}));
        EXPECT_FALSE(host.pending());
        EXPECT_EQ(backend->alive, 0) << "the finished dialog is released";
        EXPECT_FALSE(poll_file_dialog(host)) << "delivered once";

        ASSERT_TRUE(open_file_dialog_async(host, DialogKind::OpenAudio, open_request(), waking.wake));
        // "/music/take.wav" leaves "/music" as the folder for the next dialog; a cancelled or
        // failed one leaves the initial empty string. The ignored second answer must not count
        // here either, or the folder would be "/".
        const std::string expected_folder = outcome.kind == DialogOutcome::Chosen ? "/music" : "";
        EXPECT_EQ(backend->started.back().start_folders, std::vector<std::string>{expected_folder})
            << "the last chosen file's folder";
    }
}

// The host dies at the end of the inner block while the backend, its slot and the wake handle live
// on. That is the case of a dialog answered after its window has closed.
TEST(FileDialogHost, DroppingThePendingDialogReleasesItsWaker) {
    auto backend = std::make_shared<FakeBackend>();
    CountedWake waking;
    {
        FileDialogHost host(backend);
        ASSERT_TRUE(open_file_dialog_async(host, DialogKind::OpenAudio, open_request(), waking.wake));
        EXPECT_EQ(backend->alive, 1);
    }
    EXPECT_EQ(backend->alive, 0);
    // The slot is still reachable through the backend but no longer has an owner to tell: the
    // count stays at the 1 from the start, and the late path is not stored for take() either.
    backend->last_slot->finish(DialogOutcome::chosen("/late.wav"));
    EXPECT_EQ(waking.count, 1) << "nothing wakes a gone UI";
    EXPECT_FALSE(backend->last_slot->take());
}

// The whole way through the real system backend, with a portal on a bus of the test's own. The bus
// is declared before the portal and the host, so it is destroyed after both.
TEST(FileDialogHost, ThePortalsAnswerWakesTheUiAndIsTakenByThePoll) {
    test::PrivateSessionBus bus;
    // Response 0 is the portal's success code. The file comes as a URI, and the host must deliver
    // it as a plain path: "take%201.wav" becomes "take 1.wav".
    test::FakeFileChooserPortal portal({.response = 0, .uris = {"file:///music/take%201.wav"}});
    FileDialogHost host(system_dialog_backend());
    init_file_dialog_host(host, 0xc0ffee);
    CountedWake waking;
    ASSERT_TRUE(open_file_dialog_async(host, DialogKind::OpenAudio, open_request(), waking.wake));
    // Waits up to about 10 seconds (1000 steps of 10 ms) for the second wake. Running out of time
    // is not an error here; the check below reports it.
    for (int i = 0; i < 1000 && waking.count < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(waking.count, 2) << "started, then answered";
    EXPECT_EQ(poll_file_dialog(host), (FinishedDialog{DialogKind::OpenAudio, DialogOutcome::chosen("/music/take 1.wav")}));
    ASSERT_EQ(portal.calls().size(), 1u);
    EXPECT_EQ(portal.calls()[0].parent_window, "x11:c0ffee");
    EXPECT_EQ(portal.calls()[0].title, "Open audio");
}

// Every call the UI thread makes into the host, timed: a frame is 16 ms, and this limit leaves room for a
// loaded machine while staying far below the portal's own limits (seconds), which any wait on the portal
// would reach.
constexpr auto kUiCallLimit = std::chrono::milliseconds(250);

// Uses the steady clock, so a change of the system time can't distort the measurement. The call's
// own result is dropped.
template <typename Call>
std::chrono::steady_clock::duration timed(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::steady_clock::now() - start;
}

// The frozen portal takes the request and stays silent. The host must then pass the request to the
// fallback without any timed call on the UI thread having waited for the portal, and be able to go
// away while a portal request is open.
TEST(FileDialogHost, APortalThatNeverAnswersNeverHoldsTheUiAndTheOwnChooserTakesOver) {
    test::PrivateSessionBus bus;
    test::FakeFileChooserPortal portal({.frozen = true});
    auto fallback = std::make_shared<FakeBackend>();
    toolkit::testing::Harness harness;
    CountedWake waking;
    // The braces matter: a duration left uninitialised has no defined value, and the maximum would
    // start from it.
    std::chrono::steady_clock::duration longest{};
    const auto note = [&](std::chrono::steady_clock::duration taken) { longest = std::max(longest, taken); };
    // An optional, so that the test can destroy the host at a moment of its choosing and time the
    // destructor.
    std::optional<FileDialogHost> host(std::in_place, portal_backend(fallback));
    // A failing ASSERT inside the lambda leaves just the lambda, not the test.
    note(timed([&] { ASSERT_TRUE(open_file_dialog_async(*host, DialogKind::OpenAudio, open_request(), waking.wake)); }));
    // Frames as the window draws them, until the portal's silence hands the dialog to the fallback.
    for (int i = 0; i < 1500 && fallback->started.empty(); ++i) {
        harness.run([&](toolkit::Context& ctx) { note(timed([&] { show_file_chooser(*host, ctx); })); });
        // The hand-over is not an outcome: to the caller the dialog is still running, so the poll
        // stays empty all through it.
        note(timed([&] { EXPECT_FALSE(poll_file_dialog(*host)); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(fallback->started.size(), 1u) << "the program's own chooser shows the same request";
    EXPECT_EQ(fallback->started[0].request, open_request());
    // One wake for the start and at least one for the hand-over; further wakes are harmless, so
    // the count is a lower bound.
    EXPECT_GE(waking.count, 2) << "the fallback woke the UI";
    fallback->last_slot->finish(DialogOutcome::chosen("/music/own.wav"));
    // The kind given at opening survives the change of backend.
    EXPECT_EQ(poll_file_dialog(*host), (FinishedDialog{DialogKind::OpenAudio, DialogOutcome::chosen("/music/own.wav")}));

    ASSERT_TRUE(open_file_dialog_async(*host, DialogKind::OpenAudio, open_request(), waking.wake));
    note(timed([&] { host.reset(); }));  // dropped while the portal is still asked
    // The slowest of the timed calls: opening, drawing, polling and dropping the host. One check
    // on the maximum covers them together.
    EXPECT_LT(longest, kUiCallLimit);
}

// The application with a fake backend and a Mix Assist-like proposals session: the preview of a factory
// preset stands in for proposals, as both are sessions beside the main program.
struct AppWithDialogs {
    AppWithDialogs() {
        set_file_dialog_backend(app.dialogs, backend);
        // Puts a session beside the main program, so a test can tell from has_value() whether
        // opening a dialog ended it.
        app.audition.session() = load_factory_preset(app.audition.main(), 3).value();
    }
    StudioState app{false};
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
};

// Opens each kind in German on an app with both a source and a project, then reads what reached
// the backend. Saving a sound or a preset ends the proposals session; saving the project or
// opening something leaves it. The preset's name stays "Veltrane.veltrane" whatever the source is
// called.
TEST(OpenFileDialog, RequestOfTheKindInTheLanguage) {
    const struct {
        DialogKind kind;
        std::optional<std::string> save_name;
        bool ends_proposals;
    } rows[] = {
        {DialogKind::ExportWav24, "take.final - Veltrane.wav", true},
        {DialogKind::ExportWavFloat32, "take.final - Veltrane.wav", true},
        {DialogKind::SavePreset, "Veltrane.veltrane", true},
        {DialogKind::SaveProject, "Mix.vtproject", false},
        {DialogKind::OpenAudio, std::nullopt, false},
        {DialogKind::LoadPreset, std::nullopt, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.kind));
        AppWithDialogs fixture;
        StudioState& app = fixture.app;
        // The name gives the export's default name, the path gives the start folder "/music".
        app.files.source = LoadedAudio{"/music/take.final.wav", "take.final.wav", nullptr, std::nullopt};
        app.project_path = "/songs/Mix.vtproject";

        ASSERT_TRUE(open_file_dialog(app, row.kind, German));
        ASSERT_EQ(fixture.backend->started.size(), 1u);
        const DialogRequest& request = fixture.backend->started[0].request;
        const std::string_view title = translate_app_text(German, dialog_kind_spec(row.kind).title);
        EXPECT_EQ(request.title, title);
        EXPECT_EQ(request.filters.at(0).label, title);
        EXPECT_EQ(request.save_name, row.save_name);
        const bool about_projects = row.kind == DialogKind::SaveProject;
        // The backend gets the folders in order of preference. The last entry is empty because
        // this new app has not had a file chosen yet.
        EXPECT_EQ(fixture.backend->started[0].start_folders,
                  about_projects ? (std::vector<std::string>{"/songs", "/music", ""})
                                 : (std::vector<std::string>{"/music", "/songs", ""}))
            << "the folder of the file the dialog is about, of the other open file, then of the last chosen one";
        EXPECT_EQ(app.audition.session().has_value(), !row.ends_proposals);
        // The dialog opened above was never answered, so it still blocks the next one, even of
        // another kind.
        EXPECT_FALSE(open_file_dialog(app, DialogKind::OpenProject, German)) << "one at a time";
    }
}

// A folder of music and one of sessions, of the test's own, holding a mix and a project.
struct MixAndProject {
    MixAndProject() {
        for (const char* folder : {"Album", "Sessions"}) std::filesystem::create_directories(scratch / folder);
        // One byte is enough, since the dialogs need the files to exist and do not decode them.
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the constructor returns.
        std::ofstream(scratch / "Album" / "Song Mix.wav") << "x";
        std::ofstream(scratch / "Sessions" / "Mix.vtproject") << "x";
    }
    // The folders as a dialog names them: without links.
    std::string album() const { return std::filesystem::canonical(scratch / "Album").string(); }
    std::string sessions() const { return std::filesystem::canonical(scratch / "Sessions").string(); }
    // Not resolved, unlike album(): the app is given the path as it stands and the dialog has to
    // arrive at the folder without links by itself.
    std::string mix() const { return (scratch / "Album" / "Song Mix.wav").string(); }
    std::string project() const { return (scratch / "Sessions" / "Mix.vtproject").string(); }
    test::ScratchFolder scratch{"veltrane-dialog-start"};
};

// The outcome of the pending dialog, waited for up to seconds.
std::optional<FinishedDialog> finished_dialog(FileDialogHost& host) {
    // About 10 seconds at most, after which the empty result makes the caller's ASSERT fail
    // instead of hanging the run.
    for (int i = 0; i < 1000; ++i) {
        if (std::optional<FinishedDialog> finished = poll_file_dialog(host)) return finished;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// A path as the portal takes it: its bytes and a terminating NUL.
std::optional<std::string> portal_path(std::optional<std::string> path) {
    // No path stays no path, which stands for an option that was not sent to the portal, not for
    // an empty one.
    if (path) path->push_back('\0');
    return path;
}

// Checks what the portal is told, first with files open and then without. The rows use a new
// StudioState each, so a folder remembered from one row's answer can't hide a wrong choice in the
// next.
TEST(OpenFileDialog, TheDesktopsDialogStartsInTheFolderOfTheFileItIsAboutElseTheLastOneUsed) {
    const MixAndProject files;
    test::PrivateSessionBus bus;
    // Just the space is encoded by hand; the album's path goes in as it is, so the scratch
    // folder's path must not hold characters that a URI needs escaped.
    std::string chosen_uri = "file://" + files.album() + "/Song%20Mix.wav";
    test::FakeFileChooserPortal portal({.response = 0, .uris = {chosen_uri}});
    const struct {
        const char* name;
        DialogKind kind;
        std::string folder;
        std::optional<std::string> file;
    } rows[] = {
        {"open audio: beside the mix", DialogKind::OpenAudio, files.album(), std::nullopt},
        {"export: a new name beside the mix", DialogKind::ExportWav24, files.album(), std::nullopt},
        {"open project: beside the project", DialogKind::OpenProject, files.sessions(), std::nullopt},
        {"save project: over itself", DialogKind::SaveProject, files.sessions(), files.sessions() + "/Mix.vtproject"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StudioState app{false};
        set_file_dialog_backend(app.dialogs, system_dialog_backend());
        app.files.source = LoadedAudio{files.mix(), "Song Mix.wav", nullptr, std::nullopt};
        app.project_path = files.project();
        ASSERT_TRUE(open_file_dialog(app, row.kind, English));
        // Waiting for the answer also makes sure that the portal has received the call before it
        // is read below.
        ASSERT_TRUE(finished_dialog(app.dialogs));
        // The portal is shared by the rows and keeps their calls, so the newest one is this row's.
        const test::PortalCall call = portal.calls().back();
        EXPECT_EQ(call.current_folder, portal_path(row.folder));
        EXPECT_EQ(call.current_file, portal_path(row.file));
    }

    StudioState app{false};  // the demo: no file open
    set_file_dialog_backend(app.dialogs, system_dialog_backend());
    ASSERT_TRUE(open_file_dialog(app, DialogKind::OpenAudio, English));
    // Taking this outcome does two things for the next step: it frees the host, and it makes the
    // album the folder used last.
    ASSERT_EQ(finished_dialog(app.dialogs), (FinishedDialog{DialogKind::OpenAudio, DialogOutcome::chosen(files.album() + "/Song Mix.wav")}));
    EXPECT_FALSE(portal.calls().back().current_folder) << "nowhere known: where the portal likes";
    // Still without a source or a project, so the album can come from nowhere but the file chosen
    // just before.
    ASSERT_TRUE(open_file_dialog(app, DialogKind::ExportWav16, English));
    ASSERT_TRUE(finished_dialog(app.dialogs));
    EXPECT_EQ(portal.calls().back().current_folder, portal_path(files.album())) << "the folder used last";
}

// Started as `veltrane "Song Mix.wav"` in the album folder: the start file is kept as typed, and both the
// program's own chooser and the desktop's dialog start in the album, not in $HOME.
TEST(OpenFileDialog, ARelativeStartFileStartsTheDialogsInTheFolderTheProgramStartedIn) {
    const MixAndProject files;
    // Points HOME at the other folder, so a dialog that fell back to it would show the sessions
    // and fail the checks for the album.
    const test::ScopedVariable home("HOME", files.sessions());
    std::optional<StudioState> app;
    {
        // The working folder is the album just while the StudioState is built, and is put back at
        // the closing brace. The relative name must therefore be resolved against the folder noted
        // at construction; the folder current when the dialog opens would be wrong.
        const test::ScopedWorkingFolder started_in(files.scratch / "Album");
        app.emplace(false);
    }
    app->files.source = LoadedAudio{"Song Mix.wav", "Song Mix.wav", nullptr, std::nullopt};

    set_file_dialog_backend(app->dialogs, chooser_backend());
    ASSERT_TRUE(open_file_dialog(*app, DialogKind::OpenAudio, English));
    toolkit::testing::Harness harness;
    const auto shows = [&](const toolkit::testing::FrameResult& frame, std::string_view label) {
        return std::any_of(frame.access.nodes.begin(), frame.access.nodes.end(),
                           [&](const toolkit::AccessNode& node) { return node.label == label; });
    };
    toolkit::testing::FrameResult frame;
    // Draws three frames and keeps the last, which is the one examined below.
    for (int i = 0; i < 3; ++i) frame = harness.run([&](toolkit::Context& ctx) { show_file_chooser(app->dialogs, ctx); });
    EXPECT_TRUE(shows(frame, files.album())) << "the folder shown";
    EXPECT_TRUE(shows(frame, "Song Mix.wav"));
    // Escape must close the program's own chooser within this one frame, as the poll below does
    // not wait. Its answer has to be taken before the second half, since a pending dialog would
    // make the next request fail.
    harness.run({toolkit::testing::press(toolkit::Key::Escape)},
                [&](toolkit::Context& ctx) { show_file_chooser(app->dialogs, ctx); });
    ASSERT_EQ(poll_file_dialog(app->dialogs), (FinishedDialog{DialogKind::OpenAudio, DialogOutcome::cancelled()}));

    test::PrivateSessionBus bus;
    // Response 1 is the portal's code for a cancelled dialog: it ends without a file, and the test
    // needs just the call that was made.
    test::FakeFileChooserPortal portal({.response = 1});
    set_file_dialog_backend(app->dialogs, system_dialog_backend());
    ASSERT_TRUE(open_file_dialog(*app, DialogKind::ExportWav24, English));
    ASSERT_TRUE(finished_dialog(app->dialogs));
    ASSERT_EQ(portal.calls().size(), 1u);
    EXPECT_EQ(portal.calls()[0].current_folder, portal_path(files.album()));
    // Resolving the folder must not rewrite the stored path into an absolute one.
    EXPECT_EQ(app->files.source->path, "Song Mix.wav") << "the start file itself as typed";
}

}  // namespace
}  // namespace veltrane
