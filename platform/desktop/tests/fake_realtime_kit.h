/*
 * The constructor connects to the system bus, registers the object, takes the name and starts a
 * thread that dispatches requests until the destructor stops it. Method calls and property reads
 * are handled on that thread; calls are kept under a mutex and reads in an atomic counter, so a
 * test can look at both while it serves. The script stays unchanged after construction.
 * DBUS_SYSTEM_BUS_ADDRESS must name the test's bus before an instance is built.
 */
#pragma once
// A stand-in for RealtimeKit on a test's system bus: it owns org.freedesktop.RealtimeKit1, offers its two
// limits as properties, records every MakeThreadRealtime call and every property read, and grants or refuses
// as told. It changes no thread's scheduling.

#include <systemd/sd-bus.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace veltrane::test {

struct RealtimeKitCall {
    // 64 bits wide to match the "t" argument it is read into; a smaller field would be overrun by
    // the read.
    uint64_t thread = 0;
    uint32_t priority = 0;
};

struct RealtimeKitScript {
    int32_t max_realtime_priority = 20;
    // In microseconds: 200 ms.
    int64_t rttime_usec_max = 200'000;
    std::optional<std::string> refusal = std::nullopt;  // refuse with org.freedesktop.DBus.Error.AccessDenied
};

class FakeRealtimeKit {
public:
    explicit FakeRealtimeKit(RealtimeKitScript script) : script_(std::move(script)) {
        if (sd_bus_open_system(&bus_) < 0) throw std::runtime_error("no test system bus");
        // The object is registered first and the name taken second, both before the thread starts,
        // so whoever finds the name finds the object. The request fails if the name is already
        // owned.
        if (sd_bus_add_object_vtable(bus_, &slot_, "/org/freedesktop/RealtimeKit1", "org.freedesktop.RealtimeKit1",
                                     kVtable, this) < 0 ||
            sd_bus_request_name(bus_, "org.freedesktop.RealtimeKit1", 0) < 0) {
            throw std::runtime_error("the stand-in RealtimeKit cannot take its name");
        }
        thread_ = std::thread([this] {
            while (!stop_) {
                const int processed = sd_bus_process(bus_, nullptr);
                if (processed < 0) break;
                // Sleeps at most 20 ms when idle, so the destructor's join is not held up for
                // long.
                if (processed == 0) sd_bus_wait(bus_, 20'000);
            }
        });
    }
    ~FakeRealtimeKit() {
        stop_ = true;
        // Must finish before the slot and the connection are released, since the loop is still
        // using them.
        thread_.join();
        sd_bus_slot_unref(slot_);
        sd_bus_flush_close_unref(bus_);
    }
    FakeRealtimeKit(const FakeRealtimeKit&) = delete;
    FakeRealtimeKit& operator=(const FakeRealtimeKit&) = delete;

    std::vector<RealtimeKitCall> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Both limits share this count: reading each of them once adds 2.
    int property_reads() const { return property_reads_; }

private:
    static int make_thread_realtime(sd_bus_message* m, void* user, sd_bus_error* error) {
        auto& self = *static_cast<FakeRealtimeKit*>(user);
        RealtimeKitCall call;
        if (sd_bus_message_read(m, "tu", &call.thread, &call.priority) < 0) return -EINVAL;
        {
            // Recorded before the decision, so refused calls show up in calls() as well.
            std::lock_guard lock(self.mutex_);
            self.calls_.push_back(call);
        }
        if (self.script_.refusal) {
            // Fills in the error and returns a negative value, from which sd-bus builds the error
            // reply. The script's text becomes the message the caller can read.
            return sd_bus_error_set(error, SD_BUS_ERROR_ACCESS_DENIED, self.script_.refusal->c_str());
        }
        // An empty reply is the whole of a grant, matching the empty result signature in the
        // table.
        return sd_bus_reply_method_return(m, "");
    }

    // The type code here has to agree with the one in kVtable and with the width of the field: "i"
    // for 32 bits, "x" for 64 in the other getter.
    static int max_priority(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* user,
                            sd_bus_error*) {
        auto& self = *static_cast<FakeRealtimeKit*>(user);
        ++self.property_reads_;
        return sd_bus_message_append(reply, "i", self.script_.max_realtime_priority);
    }

    static int rttime_max(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* user,
                          sd_bus_error*) {
        auto& self = *static_cast<FakeRealtimeKit*>(user);
        ++self.property_reads_;
        return sd_bus_message_append(reply, "x", self.script_.rttime_usec_max);
    }

    // The properties have offset 0, so their getters receive the instance itself as `user`, just
    // as the method handler does.
    static constexpr sd_bus_vtable kVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("MakeThreadRealtime", "tu", "", make_thread_realtime, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_PROPERTY("MaxRealtimePriority", "i", max_priority, 0, 0),
        SD_BUS_PROPERTY("RTTimeUSecMax", "x", rttime_max, 0, 0),
        SD_BUS_VTABLE_END,
    };

    RealtimeKitScript script_;
    sd_bus* bus_ = nullptr;
    sd_bus_slot* slot_ = nullptr;
    std::atomic<bool> stop_{false};
    // Atomic because the serving thread increments it while a test reads it without the mutex.
    std::atomic<int> property_reads_{0};
    mutable std::mutex mutex_;
    std::vector<RealtimeKitCall> calls_;
    std::thread thread_;
};

}  // namespace veltrane::test
