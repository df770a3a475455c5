#pragma once
// The update dialog's work off the UI thread: starting a check, the check, download and hand-off workers,
// and the one place where a worker's result enters the shared state. Each worker runs on a detached,
// unnamed thread of its own, calls the blocking network and file functions directly and ends by asking
// for a repaint.
#include <memory>
#include <string>

#include "update/ui/updater_state.h"

namespace veltrane::update {

// Status `Checking` and last_check := now (in memory only), then the check worker on a thread of its own;
// `Failed` with the system's text when no thread can be started.
void start_update_check(const std::shared_ptr<UpdaterState>& state, bool automatic);

// Status `Downloading` (0, size), then the download worker. A cancelled download goes back to `Available`.
void start_update_download(const std::shared_ptr<UpdaterState>& state, const Download& record);

// Status `Installing`, then the hand-off worker.
void start_update_installation(const std::shared_ptr<UpdaterState>& state, const Download& record,
                               const std::string& installer_path);

// Stores a worker's outcome: `UpToDate` first clears a pending version in the file; an error text becomes
// `Failed`; an automatic check's `Available` opens the window while automatic checks are on. Then a repaint.
void apply_check_outcome(UpdaterState& state, CheckOutcome outcome, bool automatic);

// The workers' bodies, run on their threads (tests run them directly).
void run_update_check(const std::shared_ptr<UpdaterState>& state, bool automatic);
void run_update_download(const std::shared_ptr<UpdaterState>& state, const Download& record);
void start_installation(const std::shared_ptr<UpdaterState>& state, const Download& record,
                        const std::string& installer_path);

}  // namespace veltrane::update
