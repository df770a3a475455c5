#pragma once
// The worker "Veltrane presets": the only thread that touches the preset library folder. The window sends
// one request at a time with the effective Patch and takes the whole library back without waiting; the
// worker is started on the first need of the library.

#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "base/result.h"
#include "core/channel/channel.h"
#include "engine/api/wake_handle.h"
#include "engine/documents/preset_library.h"
#include "platform/files/io_error.h"

namespace veltrane {

// One request with the effective Patch at the moment it was sent.
struct PresetMessage {
    LibraryRequest request;
    Patch patch;
};

// The body of the thread: answers each request with the whole library and wakes the window after each
// reply; ends when either channel closes.
void run_preset_worker(Receiver<PresetMessage>& requests, Sender<LibraryReply>& replies,
                       const std::filesystem::path& folder, const WakeHandle& wake);

// What the window keeps of the worker. Dropping it closes both channels and joins the thread, so a worker
// blocked on a reply nobody takes cannot hold the window's exit.
class PresetWorker {
public:
    PresetWorker(PresetWorker&&) = delete;
    ~PresetWorker();

    // kSuccessCode when handed over; Busy while a reply is outstanding or when the worker has ended (the
    // request is dropped then).
    uint8_t send(LibraryRequest request, const Patch& patch);
    // The reply to the request in flight, when it has arrived; a worker that ended meanwhile answers Busy.
    std::optional<LibraryReply> try_receive();
    bool busy() const { return busy_; }

private:
    friend Result<std::unique_ptr<PresetWorker>, IoError> spawn_preset_worker(std::filesystem::path folder,
                                                                              WakeHandle wake);
    PresetWorker(Sender<PresetMessage> requests, Receiver<LibraryReply> replies)
        : requests_(std::move(requests)), replies_(std::move(replies)) {}

    Sender<PresetMessage> requests_;
    Receiver<LibraryReply> replies_;
    std::thread thread_;
    bool busy_ = false;
};

// Starts "Veltrane presets" on `folder`, which must be absolute (else the I/O error "preset directory"),
// with a request channel and a reply channel of capacity 1 each.
Result<std::unique_ptr<PresetWorker>, IoError> spawn_preset_worker(std::filesystem::path folder, WakeHandle wake);

// "Presets" in "Veltrane" in "Ostrel Software" in the user's data home ($XDG_DATA_HOME when absolute, else
// $HOME/.local/share); the I/O error "data directory" when neither names a folder. Nothing is created.
Result<std::filesystem::path, IoError> preset_library_folder();

// Starts the worker in `worker` when it is not running yet; on failure no thread is started and `worker`
// stays empty, so the next need tries again.
Result<void, IoError> ensure_preset_worker(std::unique_ptr<PresetWorker>& worker, const WakeHandle& wake);

}  // namespace veltrane
