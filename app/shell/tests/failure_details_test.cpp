// Failures through the controller and the studio frame: failed jobs, a preset save the library refuses, an
// audio device that cannot start and a Mix Assist run without signal. The failure sheet keeps its summary,
// shows what failed (the file or the device) and the system's, decoder's or host's cause under "Technical
// Details", and "Copy Diagnostics" copies them.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "app/shell/job_submission.h"
#include "app/shell/preset_requests.h"
#include "app/shell/picker/open_file_dialog.h"
#include "app/shell/studio_app.h"
#include "app/shell/studio_state.h"
#include "app/shell/transport_actions.h"
#include "app/shell/ui_actions.h"
#include "app/testing/studio_test_support.h"
#include "engine/devices/tests/session_fixture.h"
#include "platform/audio/null_host.h"
#include "platform/files/file_ops.h"
#include "toolkit/testing/harness.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using toolkit::testing::FrameResult;

// Dialogs that end as soon as they start, with the path the test chose.
class ChosenPathDialogs final : public DialogBackend {
public:
    std::unique_ptr<RunningDialog> start(const DialogDescription&, std::shared_ptr<DialogSlot> slot) override {
        slot->finish(DialogOutcome::chosen(path));
        return std::make_unique<RunningDialog>();
    }
    std::string path;
};

// Writes fail as on a full disk.
FileOps full_disk_ops() {
    FileOps ops = system_file_ops();
    ops.write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    ops.pwrite = [](int, const void*, size_t, off_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    return ops;
}

class FailureDetails : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("veltrane-failure-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        harness_.run([&](toolkit::Context& ctx) { app_ = default_app_state(ctx, false); });
        StudioState& state = app_->state();
        state.jobs = JobQueue(std::move(spawn_job_worker(WakeHandle{}).value()));
        set_file_dialog_backend(state.dialogs, dialogs_);
        state.window_focused = true;
    }
    void TearDown() override {
        app_.reset();
        fs::remove_all(folder_);
    }

    FrameResult frame(std::vector<toolkit::Event> events = {}) {
        return harness_.run(std::move(events), [&](toolkit::Context& ctx) {
            app_->frame_logic(ctx);
            app_->frame_ui(ctx);
        });
    }
    // Frames until the job has answered, at most 15 s.
    void settle() {
        StudioState& state = app_->state();
        for (int i = 0; i < 3000 && (state.jobs.busy() || state.jobs.has_parked()); ++i) {
            frame();
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_FALSE(state.jobs.busy());
        frame();
    }
    // Runs a dialog of `kind` that picks `path`, then the job it starts.
    void pick(DialogKind kind, const fs::path& path) {
        dialogs_->path = path.string();
        ASSERT_TRUE(open_file_dialog(app_->state(), kind, ui_kit::language::English));
        frame();  // takes the dialog's answer and hands the job over
        settle();
    }
    // Opens the technical section of the sheet (the section remembers being open) and copies the
    // diagnostics; the frame after the copy.
    FrameResult open_details_and_copy(const std::string& first_line) {
        FrameResult shown = frame();
        if (!studio_test::shows(shown, first_line)) {
            frame(toolkit::testing::click(studio_test::centre_of(shown, "Technical Details")));
            shown = frame();
        }
        frame({toolkit::testing::move_to(studio_test::centre_of(shown, "Copy Diagnostics"))});
        return frame(toolkit::testing::click(studio_test::centre_of(frame(), "Copy Diagnostics")));
    }

    // Frames until `done`, at most 15 s.
    void frames_until(const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            frame();
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_TRUE(done());
        frame();
    }
    // The sheet shows `summary` with `details` under "Technical Details", and the diagnostics copy both; then
    // the sheet is dismissed.
    void expect_sheet(const std::string& summary, const std::string& details) {
        StudioState& state = app_->state();
        EXPECT_EQ(state.files.failure, summary);
        EXPECT_EQ(state.files.failure_details, details);
        const std::string first_line = details.substr(0, details.find('\n'));
        const FrameResult copied = open_details_and_copy(first_line);
        const std::vector<std::string> drawn = studio_test::texts(copied);
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), first_line), drawn.end()) << "under Technical Details";
        EXPECT_NE(copied.platform.copied_text.find("Summary: " + summary + "\nDetails:\n" + details),
                  std::string::npos)
            << copied.platform.copied_text;
        frame({toolkit::testing::press(toolkit::Key::Escape)});
        frame();
        harness_.advance(2.0);
        EXPECT_TRUE(state.files.failure.empty());
    }

    toolkit::testing::Harness harness_;
    std::shared_ptr<ChosenPathDialogs> dialogs_ = std::make_shared<ChosenPathDialogs>();
    std::unique_ptr<StudioApp> app_;
    fs::path folder_;
};

TEST_F(FailureDetails, TheSheetAndTheDiagnosticsNameTheFileAndTheCause) {
    const struct {
        const char* name;
        const char* file;
        std::optional<std::string> contents;  // none: no file
        DialogKind kind;
        const char* cause;  // a part of the cause the system or the decoder gives
    } rows[] = {
        {"missing file", "gone.wav", std::nullopt, DialogKind::OpenAudio, "No such file or directory"},
        {"not audio", "tool.py", "import sys\nprint(sys.argv)\n", DialogKind::OpenAudio, "Invalid data"},
        {"truncated header", "cut.wav", std::string("RIFF\x24\x10\x00\x00WAVEfmt \x10\x00", 18), DialogKind::OpenAudio,
         "Probe failed"},
        {"full disk", "mix.wav", std::nullopt, DialogKind::ExportWav24, "No space left on device"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StudioState& state = app_->state();
        const fs::path path = folder_ / row.file;
        if (row.contents) std::ofstream(path, std::ios::binary) << *row.contents;
        if (row.kind == DialogKind::ExportWav24) {
            state.files.source = LoadedAudio{"/music/a.wav", "a.wav",
                                             track_from_interleaved(48000, std::vector<float>(9600, 0.1f)).value(),
                                             std::nullopt};
            const FileOps full = full_disk_ops();
            const ScopedFileOps on_a_full_disk(full);
            pick(row.kind, path);
        } else {
            pick(row.kind, path);
        }

        EXPECT_EQ(state.files.failure, "File error") << "the summary stays the failure's own text";
        const std::string details = state.files.failure_details;
        EXPECT_NE(details.find("File: " + path.string()), std::string::npos) << details;
        const size_t cause = details.find("\nCause: ");
        ASSERT_NE(cause, std::string::npos) << details;
        EXPECT_NE(details.find(row.cause, cause), std::string::npos) << details;

        const FrameResult copied = open_details_and_copy("File: " + path.string());
        const std::vector<std::string> drawn = studio_test::texts(copied);
        const auto drawn_line = [&](const std::string& line) { return std::find(drawn.begin(), drawn.end(), line) != drawn.end(); };
        EXPECT_TRUE(drawn_line("File error"));
        EXPECT_TRUE(drawn_line("File: " + path.string())) << "under Technical Details";
        EXPECT_TRUE(drawn_line(details.substr(cause + 1)));
        EXPECT_NE(copied.platform.copied_text.find("Summary: File error\nDetails:\n" + details), std::string::npos)
            << copied.platform.copied_text;

        frame({toolkit::testing::press(toolkit::Key::Escape)});
        frame();
        harness_.advance(2.0);  // the copy button's "Copied" has gone before the next row copies
        EXPECT_TRUE(state.files.failure.empty());
        EXPECT_TRUE(state.files.failure_details.empty()) << "the details go with their sheet";
    }
}

// The data home of the test's library, put back afterwards.
class ScopedDataHomeVariable {
public:
    explicit ScopedDataHomeVariable(const fs::path& folder) {
        if (const char* value = std::getenv("XDG_DATA_HOME")) saved_ = value;
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~ScopedDataHomeVariable() {
        if (saved_) {
            ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(FailureDetails, APresetSaveTheLibraryRefusesNamesItsFileAndTheCause) {
    const ScopedDataHomeVariable data_home(folder_ / "data");
    const fs::path library = folder_ / "data" / "Ostrel Software" / "Veltrane" / "Presets";
    fs::create_directories(library);
    StudioState& state = app_->state();
    reload_preset_library(state);  // starts the presets worker on this data home
    ASSERT_NE(state.presets, nullptr);
    frames_until([&] { return !state.presets->busy(); });
    const auto save = [&](const char* name) {
        state.page.preset_sheet_name = name;
        harness_.run([&](toolkit::Context& ctx) {
            run_ui_action(state, ctx, ui_action::CommitPresetSheet{PendingPresetOperation::SaveNew, {}});
        });
        frames_until([&] { return !state.presets->busy(); });
    };

    // The library's lock replaced by a FIFO.
    const fs::path lock = library / ".library.lock";
    ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    save("Warm");
    expect_sheet("File error", "File: " + lock.string() + "\nCause: " + "Not a regular file: " + lock.string());
    fs::remove(lock);

    // A full disk: the entry file cannot be written.
    {
        const FileOps full = full_disk_ops();
        const ScopedFileOps on_a_full_disk(full);
        save("Warm");
    }
    EXPECT_EQ(state.files.failure, "File error");
    const std::string details = state.files.failure_details;
    EXPECT_TRUE(details.starts_with("File: " + library.string() + "/")) << details;
    EXPECT_NE(details.find(".vtvoice\nCause: "), std::string::npos) << details;
    EXPECT_NE(details.find("No space left on device"), std::string::npos) << details;
    expect_sheet("File error", details);
}

TEST_F(FailureDetails, ADeviceThatCannotStartIsNamedWithTheHostsWords) {
    StudioState& state = app_->state();
    NullHostConfig config;
    config.faults.start_error = "Device or resource busy";
    IoWorkerSettings settings;
    settings.host = std::make_shared<NullHost>(config);
    state.playback.worker = std::move(spawn_io_worker(WakeHandle(), settings).value());
    state.playback.track = session_testing::make_session_track(48'000, 0.5);
    toggle_playback(state);
    frames_until([&] { return !state.files.failure.empty(); });
    expect_sheet("Device unavailable",
                 "Device: default output\nCause: audio stream error: could not start the output stream: Device or "
                 "resource busy");
}

TEST_F(FailureDetails, MixAssistWithoutAMixSaysWhyThereIsNoSignal) {
    StudioState& state = app_->state();
    state.audition.arm_mix_assist();
    frames_until([&] { return !state.files.failure.empty(); });
    expect_sheet("No signal to analyze", "Cause: no analysed mix is loaded");
}

}  // namespace
}  // namespace veltrane
