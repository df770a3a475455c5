#pragma once
// The update dialog's shared state: one per run, kept for the whole run, reached by the UI thread and by
// every check, download and hand-off worker only under its mutex. No file or network work is done while the
// mutex is held: whoever needs the state copies what it needs and unlocks first.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "base/result.h"
#include "update/prefs/prefs_store.h"
#include "update/prefs/update_prefs.h"
#include "update/release/check_for_update.h"
#include "update/release/release_record.h"

namespace veltrane::toolkit {
class Context;
}

namespace veltrane::update {

struct Idle {
    bool operator==(const Idle&) const = default;
};
struct Checking {
    bool operator==(const Checking&) const = default;
};
struct UpToDate {
    bool operator==(const UpToDate&) const = default;
};
struct Available {
    Download record;
    bool operator==(const Available&) const = default;
};
struct Downloading {
    std::uint64_t received = 0;
    std::uint64_t total = 0;
    bool operator==(const Downloading&) const = default;
};
struct Ready {
    Download record;
    std::string installer_path;
    std::optional<std::string> error;  // the last hand-off's or reveal's failure
    bool operator==(const Ready&) const = default;
};
struct Installing {
    bool operator==(const Installing&) const = default;
};
struct Done {
    bool operator==(const Done&) const = default;
};
struct Failed {
    std::string text;
    bool operator==(const Failed&) const = default;
};
struct Incomplete {
    bool operator==(const Incomplete&) const = default;
};

// The order of the kinds numbers them (0 Idle … 9 Incomplete) for the window's per-status tables.
using UpdateStatus =
    std::variant<Idle, Checking, UpToDate, Available, Downloading, Ready, Installing, Done, Failed, Incomplete>;

// What a worker hands back: a status, or an error text that becomes `Failed`.
struct OutcomeError {
    std::string text;
};
using CheckOutcome = std::variant<UpdateStatus, OutcomeError>;

// Starts `job` on a detached thread of its own; the system's text when no thread can be started.
using WorkerStarter = std::function<std::optional<std::string>(std::function<void()> job)>;
std::optional<std::string> start_detached_worker(std::function<void()> job);

// What the controller and its workers reach outside the state. The defaults are the real services; tests
// give a local server's settings, a fake clock and stand-ins.
struct UpdateServices {
    UpdateServiceSettings service;  // its client settings serve the downloads too
    SecondsClock clock;             // none: the wall clock
    std::function<Result<void, std::string>(const std::string& path, const Download& record)> launch;
    std::function<Result<void, std::string>(const std::string& path)> reveal;
    WorkerStarter start_worker = start_detached_worker;
};

// The real launcher and opener (`launch_installer`, `reveal_downloaded_installer` with its message).
UpdateServices default_update_services();

// Asks the context for a repaint for as long as it lives; workers outlive the window and never touch a
// context that has gone.
class RepaintLink {
public:
    explicit RepaintLink(toolkit::Context* ctx) : ctx_(ctx) {}
    void request();
    void request_after_seconds(std::uint64_t seconds);
    void detach();

private:
    std::mutex mutex_;
    toolkit::Context* ctx_;
};

struct UpdaterState {
    std::mutex mutex;
    Prefs prefs;
    UpdateStatus status;
    std::string product;
    std::string running_version;
    bool open = false;
    std::uint8_t platform_row = 0;
    // Set by "Cancel download", read by the running download; cleared when a download starts.
    std::atomic<bool> cancel_download{false};

    // Set once before any worker starts; read without the mutex.
    UpdateServices services;
    std::shared_ptr<RepaintLink> repaint;
};

// Whole seconds since 1970 by the services' clock.
std::uint64_t now_seconds(const UpdateServices& services);

}  // namespace veltrane::update
