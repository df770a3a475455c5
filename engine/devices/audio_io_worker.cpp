/*
 * Runs the loop that owns the open audio route and turns application commands into device lists,
 * started streams and closed routes. Each wait ends in a command, a timeout or a closed channel,
 * and before any of these is handled a route whose generation is out of date is closed. Timeouts
 * serve as ticks that check the route for failure, report changed counts and wake the user
 * interface. The generation cell is shared with the application, so a session can go stale while a
 * route is still being opened; events carry the generation they belong to.
 */
#include "engine/devices/audio_io_worker.h"

#include <algorithm>
#include <list>
#include <utility>

#include "engine/devices/open_route.h"

namespace veltrane {
namespace {

io_event::StreamFailed stream_failed(RouteFailure failure) {
    return {code_of(failure.error), std::move(failure.device), std::move(failure.cause)};
}

class AudioIoWorker {
public:
    // Members are initialised in the order they are declared, and this relies on it: `tick_wake_`
    // copies `wake` before `wake_` moves it, and `output_settings_` reads `settings_` after that
    // has been filled.
    AudioIoWorker(Sender<IoEvent> events, GenerationCell generation, WakeHandle wake, IoWorkerSettings settings)
        : events_(std::move(events)),
          generation_(std::move(generation)),
          tick_wake_(settings.analysis_wake.value_or(wake)),
          wake_(std::move(wake)),
          settings_(std::move(settings)),
          output_settings_{settings_.host, settings_.startup_budget} {}

    ~AudioIoWorker() {
        close_route();
        // Blocks until each leftover output worker has ended, since a joinable std::thread must
        // not be destroyed.
        for (OutputWorkerThread& worker : stray_workers_) worker.thread.join();
    }

    std::chrono::milliseconds wait_time() const { return route_ ? settings_.tick : settings_.idle_wait; }

    // Whatever woke the worker: a route the application has moved on from is closed first.
    void on_wake() {
        if (route_ && route_generation_ != current_generation()) close_route();
        join_ended_workers();
    }

    void on_command(IoCommand command) {
        switch (command.kind) {
            case IoCommand::Kind::ListDevices:
                // A device list belongs to no playback session, so it is sent under generation 0.
                send(IoEvent{0, io_event::DeviceList{list_input_devices(*settings_.host),
                                                     list_output_devices(*settings_.host)}});
                break;
            case IoCommand::Kind::StopPlayback: close_route(); break;
            case IoCommand::Kind::StartPlayback: start(std::move(command.request)); break;
        }
    }

    void on_tick() {
        if (!route_) return;
        if (std::optional<RouteFailure> failure = route_failure(*route_)) {
            // The event is sent while the route's generation is still at hand, and the return
            // keeps the rest of the tick from using the closed route.
            send(IoEvent{route_generation_, stream_failed(std::move(*failure))});
            close_route();
            return;
        }
        if (route_->ring) {
            const uint64_t glitches = route_->ring->glitches.load(std::memory_order_acquire);
            // Sends the running total, and only when it has changed, so a steady count does not
            // fill the event queue.
            if (glitches != reported_glitches_) {
                send(IoEvent{route_generation_, io_event::CaptureGlitches{glitches}});
                reported_glitches_ = glitches;
            }
        }
        tell_diagnostics();
        const bool playing = watch_();
        // Wakes once more on the first tick after playing stops, so the interface can also show
        // the stopped state.
        if (playing || was_playing_) tick_wake_();
        was_playing_ = playing;
    }

private:
    void tell_diagnostics() {
        const uint64_t underruns = route_->output.status->underruns.load(std::memory_order_relaxed);
        if (std::optional<std::string> line = underrun_report_.at_tick(underruns)) settings_.diagnostics(*line);
        if (std::optional<std::string> why = settings_.priority_refusals->take()) {
            settings_.diagnostics(no_realtime_priority_line(*why));
        }
    }

    uint64_t current_generation() const { return generation_->load(std::memory_order_acquire); }

    void start(std::unique_ptr<PlaybackRequest> request) {
        // The application may have moved on while the command was queued; a stale request is
        // dropped without an event.
        if (!request || request->generation != current_generation()) return;
        const uint64_t generation = request->generation;
        // Must be taken before `request->link` is moved into the route.
        TransportWatch watch = watch_transport(request->link);
        auto opened = open_audio_route(output_settings_, request->route, std::move(request->link),
                                       std::move(request->taps), std::move(request->track));
        request.reset();
        if (!opened.ok()) {
            // An output worker that is still running after a failed start cannot be joined here
            // without blocking, so it is kept until join_ended_workers finds it ended.
            if (opened.error().still_running) stray_workers_.push_back(std::move(*opened.error().still_running));
            send(IoEvent{generation, stream_failed(std::move(opened.error().failure))});
            return;
        }
        // Opening takes time, so the generation is checked again; a route that went stale
        // meanwhile is closed without being announced.
        if (current_generation() != generation) {
            close_audio_route(*opened);
            return;
        }
        send(IoEvent{generation, io_event::StreamStarted{opened->output.info.sample_rate}});
        // Often does nothing, as on_wake has already closed a stale route. It matters when a
        // second start arrives for the same generation, or the generation changed after on_wake
        // looked.
        close_route();
        route_.emplace(std::move(*opened));
        route_generation_ = generation;
        reported_glitches_ = 0;
        underrun_report_ = UnderrunReport(ticks_per_second(settings_.tick));
        watch_ = std::move(watch);
        // Guarantees a wake at the first tick even if the transport is not playing by then.
        was_playing_ = true;
    }

    void close_route() {
        if (!route_) return;
        close_audio_route(*route_);
        route_.reset();
        watch_ = nullptr;
    }

    void join_ended_workers() {
        stray_workers_.remove_if([](OutputWorkerThread& worker) {
            // Joins only threads that report their end, so the loop is not held up by one that is
            // still busy.
            if (!worker.has_ended()) return false;
            worker.thread.join();
            return true;
        });
    }

    // Waits while the queue is full; an application that has gone takes nothing, and the event is dropped.
    void send(IoEvent event) {
        events_.send(std::move(event));
        // Woken after the event is queued, so the receiver finds it there.
        wake_();
    }

    Sender<IoEvent> events_;
    GenerationCell generation_;
    WakeHandle tick_wake_;
    WakeHandle wake_;
    IoWorkerSettings settings_;
    OutputWorkerSettings output_settings_;
    std::optional<OpenRoute> route_;
    uint64_t route_generation_ = 0;
    uint64_t reported_glitches_ = 0;
    UnderrunReport underrun_report_{0};
    TransportWatch watch_;
    bool was_playing_ = false;
    std::list<OutputWorkerThread> stray_workers_;
};

}  // namespace

TransportWatch watch_transport(const RenderLinkReader& link) {
    // Captures its own copy of the transport handle, so the watch works after the link has been
    // moved away.
    return [transport = link.transport] { return transport->playing.load(std::memory_order_acquire) != 0; };
}

std::vector<std::string> list_input_devices(AudioHost& host) {
    std::vector<std::string> names;
    auto devices = host.input_devices();
    if (!devices.ok()) return names;
    for (const AudioDevice& device : *devices) {
        auto name = host.device_name(device);
        // Searches the list built so far rather than sorting, which keeps the host's order.
        if (name.ok() && std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(*name);
    }
    return names;
}

std::vector<std::string> list_output_devices(AudioHost& host) {
    auto devices = host.output_devices();
    if (!devices.ok()) return {};
    std::optional<std::string> default_name;
    if (std::optional<AudioDevice> device = host.default_output_device()) {
        if (auto name = host.device_name(*device); name.ok()) default_name = *name;
    }
    std::vector<std::string> names;
    // Added up front so that the default is listed even if the host's list lacks it, and so that
    // the search below is sure to find it.
    if (default_name) names.push_back(*default_name);
    for (const AudioDevice& device : *devices) {
        if (auto name = host.device_name(device); name.ok()) names.push_back(*name);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (default_name) {
        const auto at = std::find(names.begin(), names.end(), *default_name);
        // Moves the default to the front and keeps the others sorted: A, B, C, D with default C
        // becomes C, A, B, D.
        std::rotate(names.begin(), at, at + 1);
    }
    return names;
}

void run_audio_io_worker(Receiver<IoCommand> commands, Sender<IoEvent> events, GenerationCell generation,
                         WakeHandle wake, IoWorkerSettings settings) {
    // Copied out before `settings` is moved into the worker.
    IoCommandWait wait = settings.wait;
    if (!wait) {
        wait = [](Receiver<IoCommand>& receiver, std::chrono::milliseconds timeout, std::optional<IoCommand>& command) {
            return receiver.receive_for(timeout, command);
        };
    }
    AudioIoWorker worker(std::move(events), std::move(generation), std::move(wake), std::move(settings));
    while (true) {
        std::optional<IoCommand> command;
        const Receive woke_by = wait(commands, worker.wait_time(), command);
        // Runs before the command or tick, so neither meets a route from an outdated generation
        // that was visible at this wake.
        worker.on_wake();
        if (woke_by == Receive::Closed) return;  // the worker's destructor closes the route
        if (woke_by == Receive::TimedOut) {
            worker.on_tick();
        } else {
            worker.on_command(std::move(*command));
        }
    }
}

}  // namespace veltrane
