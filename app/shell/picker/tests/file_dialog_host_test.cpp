// The file dialog host: request building and its checks, the default names, one dialog at a time through a
// fake backend (outcomes, the waker, a dropped host), and opening a dialog for the application.

#include "app/shell/picker/file_dialog_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/shell/picker/open_file_dialog.h"
#include "app/shell/picker/portal_backend.h"
#include "app/shell/picker/system_dialogs.h"
#include "app/shell/studio_state.h"
#include "app/text/app_catalog.h"
#include "engine/audition/audition_session.h"
#include "platform/desktop/tests/fake_file_chooser_portal.h"
#include "platform/desktop/tests/private_session_bus.h"
#include "toolkit/testing/harness.h"
#include "ui_kit/i18n/language_code.h"

namespace veltrane {
namespace {

using namespace ui_kit::language;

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
        ASSERT_EQ(extension.ok(), row.normalised.has_value());
        if (row.normalised) {
            EXPECT_EQ(*extension, *row.normalised);
        } else {
            EXPECT_EQ(extension.error(), (FilterError{FilterError::InvalidExtension, std::string(row.text)}));
        }
    }
}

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
            ADD_FAILURE() << "no check failed";
        } catch (const CheckFailure& failure) {
            const std::string expected =
                "validated product extensions: " + std::string(filter_error_name(row.error.kind));
            EXPECT_NE(std::string(failure.what()).find(expected), std::string::npos) << failure.what();
        }
    }
}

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
    constexpr DialogKind kEveryDialogKind[] = {
        DialogKind::ExportWav16, DialogKind::ExportWav24, DialogKind::ExportWavFloat32,
        DialogKind::OpenAudio,   DialogKind::OpenProject, DialogKind::SaveProject,
        DialogKind::Reference,   DialogKind::LoadPreset,  DialogKind::SavePreset,
    };
    for (const DialogKind kind : kEveryDialogKind) {
        const DialogKindSpec spec = dialog_kind_spec(kind);
        for (LanguageCode code = English; code <= Russian; ++code) {
            const std::string_view title = translate_app_text(code, spec.title);
            const DialogRequest request = validated_dialog_request(title, spec.extensions, std::nullopt);
            EXPECT_EQ(request.filters.front().label, title);
            if (code != English) {
                EXPECT_NE(title, spec.title) << "untranslated in " << int(code);
            }
        }
    }
}

// A backend whose dialogs the test ends by hand, from any thread.
struct FakeBackend final : DialogBackend {
    struct Dialog final : RunningDialog {
        explicit Dialog(std::atomic<int>& alive) : alive(alive) { ++alive; }
        ~Dialog() override { --alive; }
        std::atomic<int>& alive;
    };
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
    CountedWake() { wake.attach([this] { ++count; }); }
    ~CountedWake() { wake.detach(); }
    WakeHandle wake;
    std::atomic<int> count{0};
};

DialogRequest open_request() { return build_dialog_request("Open audio", {"wav"}, std::nullopt).value(); }

TEST(FileDialogHost, OneDialogAtATimeEachOutcomeOnceWithItsKind) {
    const DialogOutcome outcomes[] = {DialogOutcome::chosen("/music/take.wav"), DialogOutcome::cancelled(),
                                      DialogOutcome::failed()};
    for (const DialogOutcome& outcome : outcomes) {
        SCOPED_TRACE(int(outcome.kind));
        auto backend = std::make_shared<FakeBackend>();
        FileDialogHost host(backend);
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

        EXPECT_FALSE(open_file_dialog_async(host, DialogKind::SavePreset, open_request(), waking.wake));
        EXPECT_EQ(backend->started.size(), 1u) << "the second request is dropped";
        EXPECT_EQ(waking.count, 1);

        std::thread([&] { backend->last_slot->finish(outcome); }).join();
        backend->last_slot->finish(DialogOutcome::chosen("/elsewhere.wav"));  // a second answer counts for nothing
        EXPECT_EQ(waking.count, 2) << "the answer wakes the UI once";
        EXPECT_EQ(poll_file_dialog(host), (FinishedDialog{DialogKind::Reference, outcome}));
        EXPECT_FALSE(host.pending());
        EXPECT_EQ(backend->alive, 0) << "the finished dialog is released";
        EXPECT_FALSE(poll_file_dialog(host)) << "delivered once";

        ASSERT_TRUE(open_file_dialog_async(host, DialogKind::OpenAudio, open_request(), waking.wake));
        const std::string expected_folder = outcome.kind == DialogOutcome::Chosen ? "/music" : "";
        EXPECT_EQ(backend->started.back().start_folders, std::vector<std::string>{expected_folder})
            << "the last chosen file's folder";
    }
}

TEST(FileDialogHost, DroppingThePendingDialogReleasesItsWaker) {
    auto backend = std::make_shared<FakeBackend>();
    CountedWake waking;
    {
        FileDialogHost host(backend);
        ASSERT_TRUE(open_file_dialog_async(host, DialogKind::OpenAudio, open_request(), waking.wake));
        EXPECT_EQ(backend->alive, 1);
    }
    EXPECT_EQ(backend->alive, 0);
    backend->last_slot->finish(DialogOutcome::chosen("/late.wav"));
    EXPECT_EQ(waking.count, 1) << "nothing wakes a gone UI";
    EXPECT_FALSE(backend->last_slot->take());
}

TEST(FileDialogHost, ThePortalsAnswerWakesTheUiAndIsTakenByThePoll) {
    test::PrivateSessionBus bus;
    test::FakeFileChooserPortal portal({.response = 0, .uris = {"file:///music/take%201.wav"}});
    FileDialogHost host(system_dialog_backend());
    init_file_dialog_host(host, 0xc0ffee);
    CountedWake waking;
    ASSERT_TRUE(open_file_dialog_async(host, DialogKind::OpenAudio, open_request(), waking.wake));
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

template <typename Call>
std::chrono::steady_clock::duration timed(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::steady_clock::now() - start;
}

TEST(FileDialogHost, APortalThatNeverAnswersNeverHoldsTheUiAndTheOwnChooserTakesOver) {
    test::PrivateSessionBus bus;
    test::FakeFileChooserPortal portal({.frozen = true});
    auto fallback = std::make_shared<FakeBackend>();
    toolkit::testing::Harness harness;
    CountedWake waking;
    std::chrono::steady_clock::duration longest{};
    const auto note = [&](std::chrono::steady_clock::duration taken) { longest = std::max(longest, taken); };
    std::optional<FileDialogHost> host(std::in_place, portal_backend(fallback));
    note(timed([&] { ASSERT_TRUE(open_file_dialog_async(*host, DialogKind::OpenAudio, open_request(), waking.wake)); }));
    // Frames as the window draws them, until the portal's silence hands the dialog to the fallback.
    for (int i = 0; i < 1500 && fallback->started.empty(); ++i) {
        harness.run([&](toolkit::Context& ctx) { note(timed([&] { show_file_chooser(*host, ctx); })); });
        note(timed([&] { EXPECT_FALSE(poll_file_dialog(*host)); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(fallback->started.size(), 1u) << "the program's own chooser shows the same request";
    EXPECT_EQ(fallback->started[0].request, open_request());
    EXPECT_GE(waking.count, 2) << "the fallback woke the UI";
    fallback->last_slot->finish(DialogOutcome::chosen("/music/own.wav"));
    EXPECT_EQ(poll_file_dialog(*host), (FinishedDialog{DialogKind::OpenAudio, DialogOutcome::chosen("/music/own.wav")}));

    ASSERT_TRUE(open_file_dialog_async(*host, DialogKind::OpenAudio, open_request(), waking.wake));
    note(timed([&] { host.reset(); }));  // dropped while the portal is still asked
    EXPECT_LT(longest, kUiCallLimit);
}

// The application with a fake backend and a Mix Assist-like proposals session: the preview of a factory
// preset stands in for proposals, as both are sessions beside the main program.
struct AppWithDialogs {
    AppWithDialogs() {
        set_file_dialog_backend(app.dialogs, backend);
        app.audition.session() = load_factory_preset(app.audition.main(), 3).value();
    }
    StudioState app{false};
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
};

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
        EXPECT_EQ(fixture.backend->started[0].start_folders,
                  about_projects ? (std::vector<std::string>{"/songs", "/music", ""})
                                 : (std::vector<std::string>{"/music", "/songs", ""}))
            << "the folder of the file the dialog is about, of the other open file, then of the last chosen one";
        EXPECT_EQ(app.audition.session().has_value(), !row.ends_proposals);
        EXPECT_FALSE(open_file_dialog(app, DialogKind::OpenProject, German)) << "one at a time";
    }
}

}  // namespace
}  // namespace veltrane
