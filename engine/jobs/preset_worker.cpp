/*
 * Answers preset library requests on a thread of its own, which ensure_preset_worker starts when
 * the library is first needed. PresetWorker::send puts a request and its Patch into one channel,
 * the loop handles it and wakes the window, and try_receive collects the reply from the other
 * channel. The busy_ flag belongs to the window's side and is not locked, so send and try_receive
 * must be called from the same thread. It is set by a successful send and cleared by the reply, so
 * requests and replies pair up without any numbering.
 */
#include "engine/jobs/preset_worker.h"

#include "platform/files/folders.h"
#include "platform/threads/named_thread.h"

namespace veltrane {

void run_preset_worker(Receiver<PresetMessage>& requests, Sender<LibraryReply>& replies,
                       const std::filesystem::path& folder, const WakeHandle& wake) {
    const LibraryContext context = preset_library_spec(folder);
    while (std::optional<PresetMessage> message = requests.receive()) {
        LibraryReply reply = fail(FailureReport{EngineError::Preset, {}, {}});
        try {
            reply = handle_preset_request(context, message->request, message->patch);
        } catch (const std::exception& failure) {
            // A failed check or an exhausted heap fails this request, not the worker.
            reply = fail(FailureReport{EngineError::Preset, {}, failure.what()});
        }
        if (!replies.send(std::move(reply))) return;
        wake();
    }
}

PresetWorker::~PresetWorker() {
    // Both channels must close before the join: the thread may be waiting for a request or for
    // room to reply, and would otherwise never end. There is no thread to join when
    // spawn_preset_worker failed to start one.
    requests_.close();
    replies_.close();
    if (thread_.joinable()) thread_.join();
}

uint8_t PresetWorker::send(LibraryRequest request, const Patch& patch) {
    if (busy_) return code_of(EngineError::Busy);
    // A failed hand-over leaves busy_ false, so no reply is awaited for a request that was never
    // sent.
    if (requests_.try_send({std::move(request), patch}) != TrySend::Sent) return code_of(EngineError::Busy);
    busy_ = true;
    return kSuccessCode;
}

std::optional<LibraryReply> PresetWorker::try_receive() {
    if (!busy_) return std::nullopt;
    std::optional<LibraryReply> reply = replies_.try_receive();
    // A worker that ended with the request unanswered answers it as refused.
    if (!reply && replies_.closed()) {
        reply.emplace(fail(FailureReport{EngineError::Busy, {}, "the presets worker stopped before it answered"}));
    }
    if (reply) busy_ = false;
    return reply;
}

Result<std::unique_ptr<PresetWorker>, IoError> spawn_preset_worker(std::filesystem::path folder, WakeHandle wake) {
    if (!folder.is_absolute()) return fail(IoError{IoErrorKind::InvalidInput, 0, "preset directory"});
    auto [request_sender, request_receiver] = make_channel<PresetMessage>(1);
    auto [reply_sender, reply_receiver] = make_channel<LibraryReply>(1);
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<PresetWorker> worker(new PresetWorker(std::move(request_sender), std::move(reply_receiver)));
    // The lambda owns the worker's channel ends, the folder and the wake handle for as long as the
    // thread runs; `mutable` lets it pass the ends on as non-const references.
    auto thread = spawn_named_thread("Veltrane presets", [requests = std::move(request_receiver),
                                                          replies = std::move(reply_sender),
                                                          folder = std::move(folder), wake = std::move(wake)]() mutable {
        run_preset_worker(requests, replies, folder, wake);
    });
    if (!thread) return fail(IoError{IoErrorKind::Other, 0, thread.error().message});
    worker->thread_ = std::move(thread).value();
    return worker;
}

Result<std::filesystem::path, IoError> preset_library_folder() {
    Result<std::string, IoError> base = data_home();
    if (!base) return fail(IoError{IoErrorKind::NotFound, 0, "data directory"});
    return std::filesystem::path(*base) / "Ostrel Software" / "Veltrane" / "Presets";
}

Result<void, IoError> ensure_preset_worker(std::unique_ptr<PresetWorker>& worker, const WakeHandle& wake) {
    if (worker) return {};
    Result<std::filesystem::path, IoError> folder = preset_library_folder();
    if (!folder) return fail(folder.error());
    Result<std::unique_ptr<PresetWorker>, IoError> started = spawn_preset_worker(std::move(*folder), wake);
    if (!started) return fail(started.error());
    worker = std::move(*started);
    return {};
}

}  // namespace veltrane
