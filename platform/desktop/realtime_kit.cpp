/*
 * Gets real-time scheduling for a thread, by a direct request first and, when that is refused, by
 * asking RealtimeKit on the system bus. The bus path reads the service's two limits, lowers the
 * process's own CPU-time limit to fit, and only then requests the priority, because the grant
 * depends on that limit. Failures travel back as text, and a promotion that fails both ways
 * records the two reasons together.
 */
#include "platform/desktop/realtime_kit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "platform/desktop/bus_handles.h"

namespace veltrane {
namespace {

constexpr const char* kService = "org.freedesktop.RealtimeKit1";
constexpr const char* kObject = "/org/freedesktop/RealtimeKit1";
constexpr const char* kInterface = "org.freedesktop.RealtimeKit1";
constexpr const char* kNoService = "no RealtimeKit service";
// The service answers at once; a bus that hangs must not hold the audio thread for sd-bus's 25 s default.
constexpr uint64_t kCallTimeoutMicroseconds = 2'000'000;

// The service is not there to ask, as opposed to refusing: no system bus, no owner, nothing to activate.
bool service_missing(const sd_bus_error& error) {
    if (sd_bus_error_has_names(&error, SD_BUS_ERROR_SERVICE_UNKNOWN, SD_BUS_ERROR_NAME_HAS_NO_OWNER,
                               SD_BUS_ERROR_NO_SERVER)) {
        return true;
    }
    // A service the bus could not start is as absent as one it does not know.
    return error.name != nullptr && std::string_view(error.name).starts_with("org.freedesktop.DBus.Error.Spawn.");
}

// A missing service gets the same text as a system bus that cannot be opened.
std::string refusal(const bus::BusError& error, int result) {
    if (service_missing(error.error)) return kNoService;
    return "RealtimeKit refused: " + error.text(result);
}

// `type` must be the D-Bus code of Value's exact width ('i' for int32_t, 'x' for int64_t), since
// sd-bus writes through an untyped pointer.
template <typename Value>
Result<Value, std::string> read_property(sd_bus* bus, const char* name, char type) {
    bus::BusError error;
    Value value{};
    const int result = sd_bus_get_property_trivial(bus, kService, kObject, kInterface, name, &error.error, type, &value);
    if (result < 0) return fail(refusal(error, result));
    return value;
}

// RealtimeKit grants only to a process whose hard RLIMIT_RTTIME is at most its RTTimeUSecMax.
Result<void, std::string> cap_realtime_cpu_time(int64_t limit_microseconds) {
    if (limit_microseconds <= 0) return fail(std::string("RealtimeKit refused: it allows no real-time CPU time"));
    rlimit current{};
    if (getrlimit(RLIMIT_RTTIME, &current) != 0) return fail(std::string("cannot read the real-time CPU limit"));
    const auto cap = static_cast<rlim_t>(limit_microseconds);
    // A hard limit already low enough stays, as an unprivileged process can lower its hard limit
    // but not raise it again.
    if (current.rlim_max != RLIM_INFINITY && current.rlim_max <= cap) return {};
    // The soft limit may not exceed the hard one, or setrlimit fails. With a cap of 200000, an
    // unlimited soft limit becomes 200000 and one of 50000 stays.
    const rlimit capped{std::min(current.rlim_cur, cap), cap};
    if (setrlimit(RLIMIT_RTTIME, &capped) != 0) return fail(std::string("cannot cap the real-time CPU time"));
    return {};
}

}  // namespace

Result<void, std::string> make_thread_realtime_through_realtime_kit(pid_t thread, int priority) {
    sd_bus* opened = nullptr;
    if (sd_bus_open_system(&opened) < 0) return fail(std::string(kNoService));
    bus::Bus bus(opened);
    sd_bus_set_method_call_timeout(bus.get(), kCallTimeoutMicroseconds);

    auto highest = read_property<int32_t>(bus.get(), "MaxRealtimePriority", 'i');
    if (!highest.ok()) return fail(highest.error());
    auto cpu_time = read_property<int64_t>(bus.get(), "RTTimeUSecMax", 'x');
    if (!cpu_time.ok()) return fail(cpu_time.error());
    if (auto capped = cap_realtime_cpu_time(*cpu_time); !capped.ok()) return capped;

    // Asking for more than the service allows lowers the level: 50 with a highest of 20 requests
    // 20.
    const int level = std::min(priority, static_cast<int>(*highest));
    if (level < 1) return fail(std::string("RealtimeKit refused: it allows no real-time priority"));
    bus::BusError error;
    // The casts matter: "tu" reads a 64-bit and then a 32-bit argument from the variable argument
    // list.
    const int result = sd_bus_call_method(bus.get(), kService, kObject, kInterface, "MakeThreadRealtime", &error.error,
                                          nullptr, "tu", static_cast<uint64_t>(thread), static_cast<uint32_t>(level));
    if (result < 0) return fail(refusal(error, result));
    return {};
}

bool promote_audio_thread_with(int (*direct_request)(), PriorityRefusal& refusal) {
    const int refused = direct_request();
    if (refused == 0) return true;
    // gettid() names the calling thread, so this must run on the audio thread itself.
    auto granted = make_thread_realtime_through_realtime_kit(gettid(), audio_realtime_level());
    if (granted.ok()) return true;
    refusal.record(std::string(priority_refusal_text(refused)) + " and " + granted.error());
    return false;
}

bool promote_audio_thread_directly_or_through_realtime_kit(uint32_t, uint32_t) {
    return promote_audio_thread_with(request_realtime_audio_priority, priority_refusal());
}

}  // namespace veltrane
