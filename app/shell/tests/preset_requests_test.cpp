// The window's side of the presets worker against the real worker on a temporary data home: the send
// codes, the library operations, two windows on one library, the failure texts and a data home that cannot
// be found.

#include "app/shell/preset_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "base/test_support/process_threads.h"
#include "engine/api/program.h"

namespace veltrane {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace request = library_request;

// Points the data home at a fresh folder and puts both variables back afterwards.
class PresetRequests : public ::testing::Test {
protected:
    // Both variables are saved before either is changed. The process id keeps test processes
    // running side by side in separate folders, and the folder is emptied first in case an earlier
    // process with the same id left files.
    void SetUp() override {
        remember("XDG_DATA_HOME", saved_xdg_);
        remember("HOME", saved_home_);
        root_ = fs::temp_directory_path() / ("veltrane-presets-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
    }
    // Runs after the test body, whose StudioState objects and their workers are gone by then, so
    // no worker is still writing when the folder is removed.
    void TearDown() override {
        restore("XDG_DATA_HOME", saved_xdg_);
        restore("HOME", saved_home_);
        fs::remove_all(root_);
    }

    fs::path folder() const { return root_ / "Ostrel Software" / "Veltrane" / "Presets"; }

    // Takes the reply like the window's frames, at most 10 s.
    static PresetReply reply_of(StudioState& app) {
        // The worker answers on its own thread, so the reply is polled for. A missing reply is
        // recorded as a failure and returned as a Busy error, because an ASSERT cannot be used in
        // a function that returns a value.
        for (int i = 0; i < 2000; ++i) {
            if (std::optional<PresetReply> reply = poll_preset_worker(app.presets.get())) return std::move(*reply);
            std::this_thread::sleep_for(5ms);
        }
        ADD_FAILURE() << "no reply";
        return fail(FailureReport{EngineError::Busy, {}, {}});
    }
    // Needs a state with no request in flight, or the send is refused. The first call on a state
    // also starts its worker.
    static PresetReply send_and_wait(StudioState& app, PresetRequest request) {
        EXPECT_TRUE(ensure_preset_worker(app, std::move(request)).ok());
        return reply_of(app);
    }
    // Reads the reply's value, so check that the reply succeeded before calling this.
    static std::vector<std::string> names(const PresetReply& reply) {
        std::vector<std::string> out;
        for (const LibraryEntry& entry : reply.value().entries) out.push_back(entry.name);
        return out;
    }

    fs::path root_;

private:
    // The value is copied because the pointer from getenv may not survive a later setenv. An unset
    // variable leaves the optional empty, and restore then unsets it instead of setting it to an
    // empty string.
    static void remember(const char* name, std::optional<std::string>& into) {
        if (const char* value = std::getenv(name)) into = value;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    std::optional<std::string> saved_xdg_, saved_home_;
};

TEST_F(PresetRequests, LibraryOperationsThroughTheWorkerStartedOnTheFirstNeed) {
    StudioState app(false);
    EXPECT_EQ(app.presets, nullptr) << "not running before the first need";
    // Sending on its own never starts a worker: with a null one it reports Busy. Starting on
    // demand is the work of ensure_preset_worker.
    EXPECT_EQ(send_preset_request(app.presets.get(), app.audition.main(), request::List{}), code_of(EngineError::Busy));

    PresetReply listed = send_and_wait(app, request::List{});
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->entries.empty());
    EXPECT_FALSE(fs::exists(folder())) << "a list creates nothing";
    const std::vector<std::string> threads = test_support::process_thread_names();
    EXPECT_NE(std::find(threads.begin(), threads.end(), "Veltrane preset"), threads.end())
        << "the 15 bytes the system keeps of \"Veltrane presets\"";

    PresetReply saved = send_and_wait(app, request::Save{"Warm"});
    ASSERT_TRUE(saved);
    EXPECT_EQ(names(saved), std::vector<std::string>{"Warm"});
    ASSERT_TRUE(saved->changed.has_value());
    EXPECT_TRUE(fs::is_directory(folder()));

    // Differs from the saved name only in case, so names are compared without regard to it.
    PresetReply duplicate = send_and_wait(app, request::Save{"warm"});
    ASSERT_FALSE(duplicate);
    EXPECT_EQ(duplicate.error().error, EngineError::Duplicate);

    // Each change returns the entry's id and its new revision, and the next operation has to name
    // that revision. The chain runs from save to rename to overwrite to delete, and a skipped step
    // would end in a conflict.
    const LibraryChange warm = *saved->changed;
    PresetReply renamed = send_and_wait(app, request::Rename{"Warmer", warm.id, warm.revision});
    ASSERT_TRUE(renamed);
    EXPECT_EQ(names(renamed), std::vector<std::string>{"Warmer"});

    // The overwrite carries the effective Patch of the moment it is sent.
    ProgramHistory& history = app.audition.main();
    const Patch before = effective_patch(history.current());
    const LibraryChange warmer = *renamed->changed;
    ASSERT_TRUE(dispatch_audition_command(history, audition::SetValue{0.25f, ParamId::Amount}));
    // The edit is committed before the patch is read, so the copy kept for comparison is the one
    // the overwrite sends. The check against the earlier patch makes sure there is a difference to
    // find.
    commit_pending_edit(history);
    const Patch sent = effective_patch(history.current());
    ASSERT_NE(sent, before);
    PresetReply overwritten = send_and_wait(app, request::Replace{warmer.id, warmer.revision});
    ASSERT_TRUE(overwritten);
    EXPECT_EQ(overwritten->entries.at(0).patch, library_patch(sent));

    PresetReply deleted = send_and_wait(app, request::Delete{warmer.id, overwritten->changed->revision});
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(deleted->entries.empty());
}

TEST_F(PresetRequests, ARequestInFlightRefusesTheNextAndShutdownDoesNotWaitOnIt) {
    StudioState app(false);
    ASSERT_TRUE(ensure_preset_worker(app, request::Save{"First"}).ok());
    // Nothing has polled for the first reply, so that request is still open. The second is refused
    // outright and not queued, as the single name in the list shows later.
    const Result<void, FailureReport> refused = ensure_preset_worker(app, request::Save{"Second"});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().error, EngineError::Busy);
    EXPECT_EQ(refused.error().cause, "the library is still answering the previous request");
    // A reload in the same situation gives way silently, while a direct request reports Busy. It
    // runs without the user asking for anything, so it leaves no failure text.
    reload_preset_library(app);
    EXPECT_TRUE(app.files.failure.empty()) << "a reload waits for the request in flight";
    PresetReply first = reply_of(app);
    ASSERT_TRUE(first);
    EXPECT_EQ(names(first), std::vector<std::string>{"First"}) << "the refused request was dropped";

    // The first reply has been taken, so the worker is idle and a reload would be accepted. The
    // open sheet is then the one reason why no request is sent.
    app.page.preset_sheet_mode = PendingPresetOperation::Rename;
    reload_preset_library(app);
    EXPECT_FALSE(app.presets->busy()) << "no reload while the name sheet is open";

    // A reply nobody takes: the state's drop must still return.
    auto other = std::make_unique<StudioState>(false);
    ASSERT_TRUE(ensure_preset_worker(*other, request::List{}).ok());
    // Gives the worker time to finish and leave its reply, so the state is destroyed with an
    // answer waiting and not with work still running.
    std::this_thread::sleep_for(50ms);
    other.reset();
}

TEST_F(PresetRequests, ASecondWindowSeesChangesAndAConflictReloads) {
    StudioState first(false), second(false);
    // Each state has its own worker on the same folder. This list starts the second one and lets
    // it see the library while it is still empty.
    ASSERT_TRUE(send_and_wait(second, request::List{}));
    PresetReply saved = send_and_wait(first, request::Save{"Warm"});
    ASSERT_TRUE(saved);

    reload_preset_library(second);
    PresetReply seen = reply_of(second);
    ASSERT_TRUE(seen);
    EXPECT_EQ(names(seen), std::vector<std::string>{"Warm"});

    // The first window renames the entry; the second still holds the old revision.
    const LibraryChange stale = *saved->changed;
    ASSERT_TRUE(send_and_wait(first, request::Rename{"Bright", stale.id, stale.revision}));
    // The rename has raised the revision, so the old one no longer matches and the overwrite is
    // refused. Without this comparison the second window would silently replace an entry it has
    // not seen in its present form.
    PresetReply conflict = send_and_wait(second, request::Replace{stale.id, stale.revision});
    ASSERT_FALSE(conflict);
    EXPECT_EQ(conflict.error().error, EngineError::Conflict);

    // A conflict closes the sheet and asks for the list again. The sheet has to close first, since
    // a reload is skipped while one is open.
    second.page.preset_sheet_mode = PendingPresetOperation::Overwrite;
    show_preset_error_status(second, conflict.error());
    EXPECT_EQ(second.files.failure, "This preset changed in another window");
    EXPECT_EQ(second.page.preset_sheet_mode, PendingPresetOperation::None);
    ASSERT_TRUE(second.presets->busy()) << "the list is asked for again";
    PresetReply reloaded = reply_of(second);
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(names(reloaded), std::vector<std::string>{"Bright"});
}

TEST_F(PresetRequests, FailureTextsByErrorWithTheFileAndCauseUnderTheDetails) {
    const struct {
        EngineError error;
        const char* text;
    } rows[] = {
        {EngineError::PresetName, "Choose a different name"}, {EngineError::Duplicate, "Name already in use"},
        {EngineError::Busy, "Finish the current task first"}, {EngineError::Write, "File error"},
        {EngineError::Invalid, "File error"},                 {EngineError::Preset, "File error"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // A fresh state for each row keeps one row's text from satisfying the next. It also has no
        // worker, so the last check shows that none of these errors triggers a reload.
        StudioState app(false);
        app.page.preset_sheet_mode = PendingPresetOperation::SaveNew;
        show_preset_error_status(app, FailureReport{row.error, "/data/Presets/.library.lock", "Not a regular file"});
        EXPECT_EQ(app.files.failure, row.text);
        EXPECT_EQ(app.files.failure_details, "File: /data/Presets/.library.lock\nCause: Not a regular file");
        EXPECT_EQ(app.page.preset_sheet_mode, PendingPresetOperation::SaveNew) << "only a conflict closes the sheet";
        EXPECT_EQ(app.presets, nullptr);
    }
}

TEST_F(PresetRequests, WithoutADataHomeNoThreadStartsUntilOneCanBeFound) {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(resolve_preset_directory(WakeHandle{}).error().message, "data directory");
    // A relative path is refused before any thread starts; otherwise the library's place would
    // depend on the current working directory.
    EXPECT_EQ(spawn_preset_worker("relative/Presets", WakeHandle{}).error().message, "preset directory");

    StudioState app(false);
    reload_preset_library(app);
    EXPECT_EQ(app.files.failure, "File error");
    EXPECT_EQ(app.presets, nullptr) << "no thread was started";
    // The failed start comes back as a Write error to the caller, with the reason in its cause, so
    // the user's save is reported as lost and not dropped quietly.
    const Result<void, FailureReport> lost = ensure_preset_worker(app, request::Save{"Lost"});
    ASSERT_FALSE(lost.ok());
    EXPECT_EQ(lost.error().error, EngineError::Write);
    EXPECT_NE(lost.error().cause.find("no data folder"), std::string::npos) << lost.error().cause;

    ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
    // Cleared by hand so that an empty text afterwards shows the second reload succeeded. The same
    // state is used again: the earlier failure is not remembered, and the worker starts once a
    // data home can be found.
    app.files.failure.clear();
    reload_preset_library(app);
    EXPECT_TRUE(app.files.failure.empty());
    EXPECT_TRUE(reply_of(app));
}

}  // namespace
}  // namespace veltrane
