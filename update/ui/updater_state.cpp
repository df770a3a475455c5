/*
 * Connects the shared state to the system: threads, the installer launcher, the clock and repaint
 * requests. Failures come back as plain text that the window can show.
 */
#include "update/ui/updater_state.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "platform/clock/wall_clock.h"
#include "toolkit/context.h"
#include "update/release/launch_installer.h"
#include "update/release/path_opener.h"

namespace veltrane::update {

std::optional<std::string> start_detached_worker(std::function<void()> job) {
    try {
        // `job` must not let an exception out: the handler below covers starting the thread, and
        // one thrown on the new thread would end the process.
        std::thread(std::move(job)).detach();
        return std::nullopt;
    } catch (const std::system_error& error) {
        return error.code().message();
    }
}

UpdateServices default_update_services() {
    UpdateServices services;
    services.launch = [](const std::string& path, const Download& record) { return launch_installer(path, record); };
    services.reveal = [](const std::string& path) -> Result<void, std::string> {
        auto revealed = reveal_downloaded_installer(PathAction::reveal, path);
        if (!revealed) return fail(revealed.error().message());
        return {};
    };
    return services;
}

void RepaintLink::request() {
    // Held during the call too, so `detach` waits for a running request and the context cannot be
    // dropped halfway through it.
    std::lock_guard lock(mutex_);
    if (ctx_ != nullptr) ctx_->request_repaint();
}

void RepaintLink::request_after_seconds(std::uint64_t seconds) {
    std::lock_guard lock(mutex_);
    if (ctx_ != nullptr) ctx_->request_repaint_after(std::chrono::seconds(seconds));
}

void RepaintLink::detach() {
    std::lock_guard lock(mutex_);
    ctx_ = nullptr;
}

std::uint64_t now_seconds(const UpdateServices& services) {
    return services.clock ? services.clock() : wall_clock_seconds();
}

}  // namespace veltrane::update
