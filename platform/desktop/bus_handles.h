#pragma once
// Owning handles of sd-bus objects for the session-bus requests in this folder: a connection flushed and
// closed, a message and a slot released, and an error record freed on every path.

#include <systemd/sd-bus.h>

#include <memory>
#include <string>

#include "platform/files/io_error.h"

namespace veltrane::bus {

struct BusUnref {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusUnref>;

struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

struct SlotUnref {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using Slot = std::unique_ptr<sd_bus_slot, SlotUnref>;

struct BusError {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    BusError() = default;
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;
    ~BusError() { sd_bus_error_free(&error); }
    // The bus's message, else the text of the negative errno `result`.
    std::string text(int result) const { return error.message ? error.message : os_error_text(-result); }
};

}  // namespace veltrane::bus
