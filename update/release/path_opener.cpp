/*
 * Checks a delivered file and passes it to the desktop without tying the caller to the program
 * that shows it. reveal_downloaded_installer checks and resolves the path, then path_opener starts
 * a detached worker and blocks on a future. The worker answers through the matching promise as
 * soon as the outcome is known and may live on after that to reap xdg-open.
 */
#include "update/release/path_opener.h"

#include <sys/stat.h>

#include <filesystem>
#include <future>

#include "engine/bundle/bundle_error.h"
#include "platform/desktop/file_manager.h"
#include "platform/files/io_error.h"
#include "platform/files/temporary_file.h"
#include "platform/desktop/xdg_open.h"
#include "platform/threads/named_thread.h"

namespace veltrane::update {
namespace {

using OpenerResult = Result<void, std::string>;

// Starts xdg-open with `target`, reports the start, then waits for it so it is reaped.
void run_xdg_open(const std::string& target, std::promise<OpenerResult>& reply) {
    Result<ChildProcess, ProcessStartError> child = start_xdg_open(target);
    if (!child) return reply.set_value(fail(child.error().message));
    // Answered before the wait, since xdg-open may run for long and the caller is blocked until
    // this value arrives.
    reply.set_value({});
    child->wait();
}

void open_on_desktop(PathAction action, const std::string& path, std::promise<OpenerResult>& reply) {
    if (action == PathAction::open) return run_xdg_open(path, reply);
    // Three outcomes: an error is passed on, `shown` is success, and any other answer falls back
    // to xdg-open on the parent folder, so /a/b.bin opens /a without selecting the file.
    const Result<FileManagerAnswer, std::string> shown = show_in_file_manager(file_uri(path));
    if (!shown) return reply.set_value(fail(shown.error()));
    if (*shown == FileManagerAnswer::shown) return reply.set_value({});
    run_xdg_open(std::filesystem::path(path).parent_path().string(), reply);
}

}  // namespace

std::string DeliveryError::message() const {
    const std::string shown = display_path(path);
    switch (kind) {
        case Kind::not_found: return std::string(kNotFoundLead) + shown;
        case Kind::not_a_file: return std::string(kNotAFileLead) + shown;
        case Kind::unresolved: return std::string(kUnresolvedLead) + shown + ": " + system_error;
        case Kind::action_failed:
            return std::string(action == PathAction::open ? kOpenFailedLead : kRevealFailedLead) + shown + ": " +
                   system_error;
    }
    return {};
}

Result<void, DeliveryError> reveal_downloaded_installer(PathAction action, const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a regular file passes and a dangling one counts as not
    // found.
    if (::stat(path.c_str(), &info) != 0) return fail(DeliveryError{DeliveryError::Kind::not_found, action, path, {}});
    if (!S_ISREG(info.st_mode)) return fail(DeliveryError{DeliveryError::Kind::not_a_file, action, path, {}});
    const Result<std::string, IoError> resolved = canonical_path(path);
    if (!resolved)
        return fail(DeliveryError{DeliveryError::Kind::unresolved, action, path, os_error_text(resolved.error().os_error)});
    const OpenerResult opened = path_opener(action, *resolved);
    // From here on the error carries the resolved path, because that is what the desktop was asked
    // to show.
    if (!opened) return fail(DeliveryError{DeliveryError::Kind::action_failed, action, *resolved, opened.error()});
    return {};
}

OpenerResult path_opener(PathAction action, const std::string& resolved_path) {
    std::promise<OpenerResult> reply;
    // Taken before the promise moves into the worker's lambda; afterwards `reply` here has no
    // state to get a future from.
    std::future<OpenerResult> answer = reply.get_future();
    Result<std::thread, ThreadStartError> worker =
        spawn_named_thread("desktop-path-opener", [action, resolved_path, reply = std::move(reply)]() mutable {
            try {
                open_on_desktop(action, resolved_path, reply);
            } catch (...) {
                // The promise is dropped unanswered: the caller reports that the worker ended without a word.
            }
        });
    if (!worker) return fail(worker.error().message);
    worker->detach();
    try {
        // If the worker throws before answering, destroying its promise breaks the future and
        // get() throws future_error. An exception after the answer changes nothing for the caller.
        return answer.get();
    } catch (const std::future_error&) {
        return fail(std::string(kOpenerExitedText));
    }
}

}  // namespace veltrane::update
