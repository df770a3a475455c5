/*
 * Asks the desktop's file manager over the session bus to show one file, and builds the URI that
 * names it. The request first asks the bus whether the file manager's name has an owner, so an
 * absent one is an ordinary answer and only a failed ShowItems call is an error.
 */
#include "platform/desktop/file_manager.h"

#include "platform/desktop/bus_handles.h"

namespace veltrane {
namespace {

constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";
constexpr uint64_t kFileManagerCallLimitMicroseconds = 5'000'000;

}  // namespace

Result<FileManagerAnswer, std::string> show_in_file_manager(const std::string& file_uri) {
    sd_bus* opened = nullptr;
    if (sd_bus_open_user(&opened) < 0) return FileManagerAnswer::no_file_manager;
    const bus::Bus bus(opened);
    // The limit holds for each call on this connection, so the two calls below can each take that
    // long.
    sd_bus_set_method_call_timeout(bus.get(), kFileManagerCallLimitMicroseconds);

    bus::BusError owner_error;
    sd_bus_message* owner_reply = nullptr;
    const int asked = sd_bus_call_method(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus", "NameHasOwner", &owner_error.error, &owner_reply,
                                         "s", kFileManagerName);
    if (asked < 0) return FileManagerAnswer::no_file_manager;  // a bus that cannot answer: as good as none
    const bus::Message owner(owner_reply);
    int owned = 0;
    if (sd_bus_message_read(owner.get(), "b", &owned) < 0 || !owned) return FileManagerAnswer::no_file_manager;

    bus::BusError show_error;
    // In "ass" the 1 is the length of the string array, whose one element is the URI; the last
    // argument is the separate string.
    const int shown = sd_bus_call_method(bus.get(), kFileManagerName, "/org/freedesktop/FileManager1",
                                         kFileManagerName, "ShowItems", &show_error.error, nullptr, "ass", 1,
                                         file_uri.c_str(), "");
    if (shown < 0) return fail(show_error.text(shown));
    return FileManagerAnswer::shown;
}

std::string file_uri(std::string_view absolute_path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : absolute_path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += c;
        } else {
            // Unsigned, because a negative char would index outside kHex. A space, 0x20, gives
            // "%20".
            const auto byte = static_cast<unsigned char>(c);
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

}  // namespace veltrane
