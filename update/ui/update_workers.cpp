/*
 * Runs checks, downloads and hand-offs on worker threads and brings their results back into the
 * shared state. Each start function sets the in-progress status and then starts a thread; the
 * worker copies what it needs under the mutex, does its slow work unlocked and ends in
 * `apply_check_outcome`. The preferences file is written along the way, and its result replaces
 * the preferences in memory.
 */
#include "update/ui/update_workers.h"

#include <chrono>
#include <utility>

#include "update/release/download_update.h"

namespace veltrane::update {
namespace {

// Expects the in-progress status to be set already: if no thread starts, `Failed` replaces it, so
// the window is not left showing work that never began.
void start_worker(const std::shared_ptr<UpdaterState>& state, std::function<void()> job) {
    std::optional<std::string> error = state->services.start_worker(std::move(job));
    if (!error) return;
    {
        std::lock_guard lock(state->mutex);
        state->status = Failed{std::move(*error)};
    }
    state->repaint->request();
}

void set_status(UpdaterState& state, UpdateStatus status) {
    std::lock_guard lock(state.mutex);
    state.status = std::move(status);
}

}  // namespace

void start_update_check(const std::shared_ptr<UpdaterState>& state, bool automatic) {
    {
        std::lock_guard lock(state->mutex);
        // Set before the thread starts; afterwards, it could overwrite the outcome of a worker
        // that had already finished.
        state->status = Checking{};
        state->prefs.last_check = now_seconds(state->services);
    }
    start_worker(state, [state, automatic] { run_update_check(state, automatic); });
}

void start_update_download(const std::shared_ptr<UpdaterState>& state, const Download& record) {
    // Cleared before the thread starts. Clearing it in the worker could wipe out a cancel pressed
    // in between.
    state->cancel_download.store(false);
    set_status(*state, Downloading{0, record.size});
    // The closure holds its own copies of the pointer and the record, since the detached thread
    // can outlive the caller's references.
    start_worker(state, [state, record] { run_update_download(state, record); });
}

void start_update_installation(const std::shared_ptr<UpdaterState>& state, const Download& record,
                               const std::string& installer_path) {
    set_status(*state, Installing{});
    start_worker(state, [state, record, installer_path] { start_installation(state, record, installer_path); });
}

void apply_check_outcome(UpdaterState& state, CheckOutcome outcome, bool automatic) {
    const auto* status = std::get_if<UpdateStatus>(&outcome);
    std::optional<Prefs> stored;
    if (status != nullptr && std::holds_alternative<UpToDate>(*status)) {
        std::optional<std::string> pending;
        std::string product;
        {
            std::lock_guard lock(state.mutex);
            pending = state.prefs.pending;
            product = state.product;
        }
        // Runs after unlocking because it writes the file. If that fails, the preferences in
        // memory stay as they were and the status still becomes `UpToDate`.
        if (pending) {
            auto saved = save_update_prefs(product, ClearPending{*pending}, state.services.clock);
            if (saved) stored = saved->prefs;
        }
    }
    {
        std::lock_guard lock(state.mutex);
        if (stored) state.prefs = *stored;
        if (status == nullptr) {
            state.status = Failed{std::get<OutcomeError>(outcome).text};
        } else {
            // Tests the setting as it is now, not as it was at the start: switching automatic
            // checks off during a check keeps the window from opening.
            if (automatic && state.prefs.automatic && std::holds_alternative<Available>(*status)) state.open = true;
            state.status = *status;
        }
    }
    state.repaint->request();
}

void run_update_check(const std::shared_ptr<UpdaterState>& state, bool automatic) {
    std::string product;
    std::string running_version;
    std::uint8_t row = 0;
    {
        std::lock_guard lock(state->mutex);
        product = state->product;
        running_version = state->running_version;
        row = state->platform_row;
    }
    auto recorded = save_update_prefs(product, RecordCheck{automatic}, state->services.clock);
    if (!recorded) {
        apply_check_outcome(*state, OutcomeError{recorded.error()}, automatic);
        return;
    }
    {
        std::lock_guard lock(state->mutex);
        state->prefs = recorded->prefs;
    }
    if (!recorded->proceed) {
        apply_check_outcome(*state, UpdateStatus{Idle{}}, automatic);
        return;
    }
    const CheckResult result = check_for_update(product, running_version, row, state->services.service);
    // `UpToDate` stands unless the result is an update or an error, so a further kind of
    // `CheckResult` would be shown as up to date.
    CheckOutcome outcome = UpdateStatus{UpToDate{}};
    if (const auto* update = std::get_if<UpdateAvailable>(&result)) outcome = UpdateStatus{Available{update->download}};
    if (const auto* error = std::get_if<CheckError>(&result)) outcome = OutcomeError{error->text};
    apply_check_outcome(*state, std::move(outcome), automatic);
}

void run_update_download(const std::shared_ptr<UpdaterState>& state, const Download& record) {
    std::string product;
    {
        std::lock_guard lock(state->mutex);
        product = state->product;
    }
    auto last_report = std::chrono::steady_clock::now();
    const DownloadProgress progress = [&state](std::uint64_t received, std::uint64_t total) {
        set_status(*state, Downloading{received, total});
        state->repaint->request();
    };
    auto saved = download_update(record, product, progress, last_report, state->services.service.client,
                                 &state->cancel_download);
    // A cancel is told from a failure by its text alone, so `download_update` must return exactly
    // `kCancelledText` or the user sees `Failed`.
    CheckOutcome outcome = OutcomeError{};
    if (saved) {
        outcome = UpdateStatus{Ready{record, *saved, std::nullopt}};
    } else if (saved.error() == kCancelledText) {
        outcome = UpdateStatus{Available{record}};  // offered again, as before the download
    } else {
        outcome = OutcomeError{saved.error()};
    }
    // With `true`, the `Available` that follows a cancel could open the window again.
    apply_check_outcome(*state, std::move(outcome), false);
}

void start_installation(const std::shared_ptr<UpdaterState>& state, const Download& record,
                        const std::string& installer_path) {
    std::string product;
    {
        std::lock_guard lock(state->mutex);
        product = state->product;
    }
    std::optional<std::string> failure;
    // The pending version is stored before the launch, and if storing fails the installer is not
    // launched.
    if (auto pending = save_update_prefs(product, SetPending{record.version}, state->services.clock); !pending) {
        failure = pending.error();
    } else if (auto launched = state->services.launch(installer_path, record); !launched) {
        failure = launched.error();
    }
    // Either failure takes the pending version back and returns to `Ready` with the error text,
    // not to `Failed`: the installer's path is kept, so installing can be tried again without
    // another download.
    if (failure) {
        (void)save_update_prefs(product, ClearPending{record.version}, state->services.clock);
        apply_check_outcome(*state, UpdateStatus{Ready{record, installer_path, std::move(failure)}}, false);
        return;
    }
    apply_check_outcome(*state, UpdateStatus{Done{}}, false);
}

}  // namespace veltrane::update
