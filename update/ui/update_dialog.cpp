/*
 * Runs the update dialog frame by frame around one UpdaterState shared by the UI thread and the
 * workers. update_dialog finds that state in the context's memory or builds it, copies what the
 * frame needs under the mutex, starts a check when one is due, draws the window from the copy, and
 * then applies the window's actions and a close request. A save that has to wait for the
 * preferences lock goes to a worker, which stores its outcome under the mutex and asks for a
 * repaint, so a later frame shows it.
 */
#include "update/ui/update_dialog.h"

#include "update/release/release_platform.h"
#include "update/release/saved_installer.h"
#include "update/release/semantic_version.h"
#include "update/ui/update_window.h"
#include "update/ui/update_workers.h"

namespace veltrane::update {
namespace {

// The run's state in the context's temporary memory, under a type of its own. When the context goes, the
// workers still running lose their way to it but keep the state.
struct UpdaterEntry {
    std::shared_ptr<UpdaterState> state;

    explicit UpdaterEntry(std::shared_ptr<UpdaterState> s) : state(std::move(s)) {}
    // Moving leaves the source's pointer null, so the temporary handed to the context's memory is
    // destroyed without detaching the link that the stored entry still uses.
    UpdaterEntry(UpdaterEntry&& other) noexcept = default;
    UpdaterEntry& operator=(UpdaterEntry&&) = delete;
    UpdaterEntry(const UpdaterEntry&) = delete;
    ~UpdaterEntry() {
        if (state) state->repaint->detach();
    }
};

const toolkit::WidgetId kEntryId = toolkit::WidgetId::from_text("Website updates");

// The cached installer of a version now installed.
void remove_installed_download(const UpdaterState& state, const std::string& installed) {
    if (auto version = parse_semantic_version(installed))
        remove_cached_installer(state.product, *version, state.platform_row);
}

// Stores a save's outcome: the preferences as now stored, or the failure when the person is to see it.
void store_saved(UpdaterState& state, const Result<SavedPrefs, std::string>& saved, bool failure_shown) {
    std::lock_guard lock(state.mutex);
    if (saved) state.prefs = saved->prefs;
    else if (failure_shown) state.status = Failed{saved.error()};
}

// Starts `job` on a worker; a worker that cannot start is a failure the person sees when `failure_shown`.
void run_on_worker(const std::shared_ptr<UpdaterState>& state, std::function<void()> job, bool failure_shown) {
    std::optional<std::string> error = state->services.start_worker(std::move(job));
    if (!error || !failure_shown) return;
    std::lock_guard lock(state->mutex);
    state->status = Failed{std::move(*error)};
}

// Another copy held the lock at start-up: the installed version is cleared from a worker, which may wait.
void clear_installed_later(const std::shared_ptr<UpdaterState>& state, const std::string& installed) {
    run_on_worker(
        state,
        [state, installed] {
            auto saved = save_update_prefs(state->product, ClearPending{installed}, state->services.clock);
            // The cached installer goes only when the save reports that it cleared the entry; a
            // failed save leaves the file and the preferences in memory as they were.
            if (saved && saved->cleared) remove_installed_download(*state, installed);
            store_saved(*state, saved, false);
            state->repaint->request();
        },
        false);
}

std::shared_ptr<UpdaterState> first_state(toolkit::Context& ctx, std::string_view product,
                                          std::string_view running_version, const UpdateServices& services) {
    auto state = std::make_shared<UpdaterState>();
    state->product = std::string(product);
    state->running_version = std::string(running_version);
    state->platform_row = kThisReleaseRow;
    state->services = services;
    state->repaint = std::make_shared<RepaintLink>(&ctx);
    auto loaded = load_update_prefs(product, running_version);
    if (loaded) {
        if (loaded->installed) remove_installed_download(*state, *loaded->installed);
        if (loaded->clear_later) clear_installed_later(state, *loaded->clear_later);
        state->prefs = loaded->prefs;
        // A version still pending makes the run start as Incomplete, which opens the window below;
        // another start, a failed load included, leaves it closed.
        state->status = loaded->prefs.pending ? UpdateStatus{Incomplete{}} : UpdateStatus{Idle{}};
    } else {
        state->status = Failed{loaded.error()};
        // With automatic checks off, run_daily_check returns early; the Failed status alone would
        // let a check start.
        state->prefs = Prefs{false, 0, std::nullopt};
    }
    state->open = std::holds_alternative<Incomplete>(state->status);
    return state;
}

struct FrameCopy {
    std::uint64_t now = 0;
    UpdateStatus status;
    bool automatic = false;
    bool open = false;
    std::uint64_t last_check = 0;
    std::string running_version;
};

FrameCopy copy_for_frame(UpdaterState& state) {
    const std::uint64_t now = now_seconds(state.services);
    std::lock_guard lock(state.mutex);
    return {now, state.status, state.prefs.automatic, state.open, state.prefs.last_check, state.running_version};
}

// Idle, UpToDate and Failed have nothing in progress or on offer that a new check would replace;
// an available update, a running download or a ready installer is left alone.
bool daily_check_may_start(const UpdateStatus& status) {
    return std::holds_alternative<Idle>(status) || std::holds_alternative<UpToDate>(status) ||
           std::holds_alternative<Failed>(status);
}

void run_daily_check(const std::shared_ptr<UpdaterState>& state, FrameCopy& copy) {
    if (!copy.automatic || !daily_check_may_start(copy.status)) return;
    // The subtraction is unsigned and wraps when the clock has gone back: with last_check 500 and
    // now 400 it gives a huge number. The expression below therefore tests the order too, so
    // remaining becomes 0 and a check starts. A check made 100 seconds ago leaves the interval
    // less 100 seconds; one exactly an interval old is due.
    const std::uint64_t since = copy.now - copy.last_check;
    const std::uint64_t remaining =
        copy.last_check <= copy.now && since <= kAutomaticCheckInterval ? kAutomaticCheckInterval - since : 0;
    if (remaining > 0) {
        state->repaint->request_after_seconds(remaining);
        return;
    }
    start_update_check(state, true);
    // The copy was taken before the check began, so it is changed by hand for this frame to draw
    // the check.
    copy.status = Checking{};
}

// Saves at once when the lock is free; when another copy holds it, from a worker that waits for it, so the
// UI thread never waits on the lock.
void save_and_store(const std::shared_ptr<UpdaterState>& state, const PrefsChange& change, bool failure_shown) {
    std::string product;
    {
        std::lock_guard lock(state->mutex);
        product = state->product;
    }
    // The outer optional is empty when the lock is held elsewhere; when filled, it holds a result
    // that can itself be a failure, which store_saved handles.
    if (auto saved = try_save_update_prefs(product, change, state->services.clock)) {
        store_saved(*state, *saved, failure_shown);
        return;
    }
    run_on_worker(
        state,
        [state, product, change, failure_shown] {
            store_saved(*state, save_update_prefs(product, change, state->services.clock), failure_shown);
            state->repaint->request();
        },
        failure_shown);
}

void handle_action(const std::shared_ptr<UpdaterState>& state, const FrameCopy& copy, const DialogAction& action) {
    if (const auto* set = std::get_if<SetAutomatic>(&action)) {
        save_and_store(state, SetAutomaticChecks{set->enabled != 0}, true);
    } else if (std::holds_alternative<CheckNow>(action)) {
        start_update_check(state, false);
    } else if (const auto* download = std::get_if<DownloadUpdate>(&action)) {
        start_update_download(state, download->record);
    } else if (const auto* install = std::get_if<InstallUpdate>(&action)) {
        start_update_installation(state, install->record, install->installer_path);
    } else if (std::holds_alternative<CancelDownload>(action)) {
        state->cancel_download.store(true);
    } else if (const auto* reveal = std::get_if<RevealInstaller>(&action)) {
        // A failed reveal sets Ready with the same record and path plus the error, so the
        // installer stays on offer and the error shows above it.
        auto revealed = state->services.reveal(reveal->installer_path);
        const auto* ready = std::get_if<Ready>(&copy.status);
        if (!revealed && ready != nullptr) {
            std::lock_guard lock(state->mutex);
            state->status = Ready{ready->record, ready->installer_path, revealed.error()};
        }
    }
}

// Closing counts as having seen an Incomplete notice: the status becomes Idle and the pending
// version is taken out of the preferences, first in memory and then in the stored ones. Other
// statuses survive the close, and no running work is cancelled.
void close_window(const std::shared_ptr<UpdaterState>& state) {
    std::optional<std::string> pending;
    {
        std::lock_guard lock(state->mutex);
        state->open = false;
        if (std::holds_alternative<Incomplete>(state->status)) {
            state->status = Idle{};
            pending = std::exchange(state->prefs.pending, std::nullopt);
        }
    }
    // Runs after the lock above is released, because save_and_store takes the same mutex.
    if (pending) save_and_store(state, ClearPending{*pending}, false);
}

}  // namespace

std::shared_ptr<UpdaterState> find_updater_state(toolkit::Context& ctx) {
    const UpdaterEntry* entry = ctx.memory().find<UpdaterEntry>(kEntryId);
    return entry != nullptr ? entry->state : nullptr;
}

UpdateDialogKeeper::~UpdateDialogKeeper() {
    if (link_) link_->detach();
}

void UpdateDialogKeeper::run(toolkit::Context& ctx, std::string_view product, std::string_view running_version) {
    update_dialog(ctx, product, running_version);
    // update_dialog has just made the state if there was none, so the lookup finds one. The link
    // is kept here so that the destructor can detach it without needing the context.
    if (!link_) link_ = find_updater_state(ctx)->repaint;
}

void update_dialog(toolkit::Context& ctx, std::string_view product, std::string_view running_version) {
    static const UpdateServices services = default_update_services();
    update_dialog(ctx, product, running_version, services);
}

void update_dialog(toolkit::Context& ctx, std::string_view product, std::string_view running_version,
                   const UpdateServices& services) {
    // The toolkit draws one viewport, the window's, so every frame is the root viewport's.
    std::shared_ptr<UpdaterState> state = find_updater_state(ctx);
    // Product, version and services are used here on the first frame; later frames go on with the
    // stored state, whatever they are passed.
    if (!state) {
        state = first_state(ctx, product, running_version, services);
        ctx.memory().write(kEntryId, UpdaterEntry{state});
    }
    FrameCopy copy = copy_for_frame(*state);
    // Comes before the test for an open window, so daily checks also start while it is closed.
    run_daily_check(state, copy);
    if (!copy.open) return;
    const UpdateWindowResult window =
        show_update_window(ctx, toolkit::WidgetId::from_text(kUpdateWindowId), copy.running_version, copy.automatic,
                           copy.status, update_dialog_texts(ctx));
    for (const DialogAction& action : window.actions) handle_action(state, copy, action);
    if (window.close_requested) close_window(state);
}

}  // namespace veltrane::update
