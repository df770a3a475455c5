#include "platform/desktop/file_chooser_portal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <thread>

#include "platform/desktop/bus_handles.h"
#include "platform/threads/named_thread.h"

namespace veltrane {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
constexpr uint64_t kProbeLimitMicroseconds = 1'000'000;
constexpr uint64_t kCallLimitMicroseconds = 5'000'000;  // the portal answers the call at once, before the dialog

using bus::Bus;
using bus::BusError;
using bus::Message;
using bus::Slot;

Bus open_session_bus(uint64_t call_limit) {
    sd_bus* opened = nullptr;
    if (sd_bus_open_user(&opened) < 0) return nullptr;
    sd_bus_set_method_call_timeout(opened, call_limit);
    return Bus(opened);
}

// The unique name (":1.5") that owns the portal's well-known name; empty when nobody does.
std::string portal_owner(sd_bus* bus) {
    BusError error;
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetNameOwner", &error.error, &reply, "s", kPortalName) < 0) {
        return {};
    }
    const Message owned(reply);
    const char* owner = nullptr;
    if (sd_bus_message_read(owned.get(), "s", &owner) < 0 || !owner) return {};
    return owner;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The request object path the portal makes for `token`: the caller's unique name without ":" and with
// "." as "_".
std::string request_path(const std::string& unique_name, const std::string& token) {
    std::string sender = unique_name.substr(unique_name.rfind(':') == 0 ? 1 : 0);
    for (char& c : sender) {
        if (c == '.') c = '_';
    }
    return "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
}

std::string next_token() {
    static std::atomic<unsigned> counter{0};
    return "veltrane_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

// The options of OpenFile and SaveFile: a{sv}.
int append_options(sd_bus_message* call, const PortalFileRequest& request, const std::string& token) {
    int r = sd_bus_message_open_container(call, 'a', "{sv}");
    if (r >= 0) r = sd_bus_message_append(call, "{sv}", "handle_token", "s", token.c_str());
    if (r >= 0) r = sd_bus_message_append(call, "{sv}", "modal", "b", 1);
    if (r >= 0 && request.save && !request.current_name.empty()) {
        r = sd_bus_message_append(call, "{sv}", "current_name", "s", request.current_name.c_str());
    }
    // filters: a(sa(us)), one filter of glob patterns (kind 0).
    if (r >= 0) r = sd_bus_message_open_container(call, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(call, "s", "filters");
    if (r >= 0) r = sd_bus_message_open_container(call, 'v', "a(sa(us))");
    if (r >= 0) r = sd_bus_message_open_container(call, 'a', "(sa(us))");
    if (r >= 0) r = sd_bus_message_open_container(call, 'r', "sa(us)");
    if (r >= 0) r = sd_bus_message_append(call, "s", request.filter_label.c_str());
    if (r >= 0) r = sd_bus_message_open_container(call, 'a', "(us)");
    for (const std::string& extension : request.extensions) {
        if (r >= 0) r = sd_bus_message_append(call, "(us)", 0u, extension_glob(extension).c_str());
    }
    for (int level = 0; level < 6 && r >= 0; ++level) r = sd_bus_message_close_container(call);
    return r;
}

// The first URI of a Response's results, or empty.
std::string first_uri(sd_bus_message* message) {
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return {};
    std::string uri;
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(message, "s", &key) < 0) return {};
        if (std::string_view(key) == "uris" && sd_bus_message_enter_container(message, 'v', "as") > 0) {
            char** uris = nullptr;
            if (sd_bus_message_read_strv(message, &uris) >= 0 && uris) {
                if (uris[0]) uri = uris[0];
                for (char** each = uris; *each; ++each) free(*each);
                free(uris);
            }
            if (sd_bus_message_exit_container(message) < 0) return {};
        } else if (sd_bus_message_skip(message, "v") < 0) {
            return {};
        }
        if (sd_bus_message_exit_container(message) < 0) return {};
    }
    return uri;
}

}  // namespace

std::string extension_glob(const std::string& extension) {
    std::string glob = "*.";
    for (const char c : extension) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte)) {
            glob += '[';
            glob += static_cast<char>(std::tolower(byte));
            glob += static_cast<char>(std::toupper(byte));
            glob += ']';
        } else {
            glob += c;
        }
    }
    return glob;
}

std::string local_path_of_file_uri(const std::string& uri) {
    std::string_view rest = uri;
    constexpr std::string_view kScheme = "file://";
    if (rest.substr(0, kScheme.size()) != kScheme) return {};
    rest.remove_prefix(kScheme.size());
    if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return {};
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '?' || c == '#') return {};
        if (c != '%') {
            path += c;
            continue;
        }
        if (i + 2 >= rest.size()) return {};
        const int high = hex_value(rest[i + 1]), low = hex_value(rest[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return {};
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

bool file_chooser_portal_available() {
    const Bus bus = open_session_bus(kProbeLimitMicroseconds);
    if (!bus || portal_owner(bus.get()).empty()) return false;
    BusError error;
    sd_bus_message* reply = nullptr;
    const int asked = sd_bus_get_property(bus.get(), kPortalName, kPortalPath, kChooserInterface, "version",
                                          &error.error, &reply, "u");
    sd_bus_message_unref(reply);
    return asked >= 0;
}

// The dialog's thread and what it shares with the owner: the stop signal and the answer callback.
struct PortalFileDialog::Run {
    PortalFileRequest request;
    std::function<void(PortalAnswer)> answer;
    int stop_fd = -1;
    std::thread thread;
    bool answered = false;

    ~Run() {
        if (stop_fd >= 0) ::close(stop_fd);
    }

    void deliver(PortalAnswer result) {
        if (answered) return;
        answered = true;
        answer(std::move(result));
    }

    static int on_response(sd_bus_message* message, void* user, sd_bus_error*) {
        auto& run = *static_cast<Run*>(user);
        uint32_t response = 2;
        if (sd_bus_message_read(message, "u", &response) < 0) {
            run.deliver({PortalAnswer::Failed, {}});
        } else if (response == 0) {
            std::string path = local_path_of_file_uri(first_uri(message));
            run.deliver(path.empty() ? PortalAnswer{PortalAnswer::Failed, {}} : PortalAnswer{PortalAnswer::Chosen, path});
        } else {
            run.deliver({response == 1 ? PortalAnswer::Cancelled : PortalAnswer::Failed, {}});
        }
        return 0;
    }

    // Waits on the bus and the stop signal; false once stopped.
    bool wait(sd_bus* bus) {
        pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0}, {stop_fd, POLLIN, 0}};
        uint64_t timeout_us = 0;
        int timeout_ms = -1;
        if (sd_bus_get_timeout(bus, &timeout_us) > 0 && timeout_us != UINT64_MAX) timeout_ms = 100;
        if (::poll(fds, 2, timeout_ms) < 0 && errno != EINTR) return false;
        return (fds[1].revents & POLLIN) == 0;
    }

    void close_request(sd_bus* bus, const std::string& owner, const std::string& path) {
        sd_bus_message* call = nullptr;
        if (sd_bus_message_new_method_call(bus, &call, owner.c_str(), path.c_str(), kRequestInterface, "Close") >= 0) {
            sd_bus_message_set_expect_reply(call, 0);
            sd_bus_send(bus, call, nullptr);
            sd_bus_message_unref(call);
            sd_bus_flush(bus);
        }
    }

    void body() {
        const Bus bus = open_session_bus(kCallLimitMicroseconds);
        const std::string owner = bus ? portal_owner(bus.get()) : std::string();
        const char* unique = nullptr;
        if (owner.empty() || sd_bus_get_unique_name(bus.get(), &unique) < 0) return deliver({PortalAnswer::Failed, {}});

        // Subscribed before the call, so an answer cannot come first; only the portal's own unique name on
        // this request's path is heard.
        std::string path = request_path(unique, next_token());
        const std::string token = path.substr(path.rfind('/') + 1);
        sd_bus_slot* matched = nullptr;
        if (sd_bus_match_signal(bus.get(), &matched, owner.c_str(), path.c_str(), kRequestInterface, "Response",
                                on_response, this) < 0) {
            return deliver({PortalAnswer::Failed, {}});
        }
        Slot match(matched);

        sd_bus_message* call = nullptr;
        if (sd_bus_message_new_method_call(bus.get(), &call, owner.c_str(), kPortalPath, kChooserInterface,
                                           request.save ? "SaveFile" : "OpenFile") < 0) {
            return deliver({PortalAnswer::Failed, {}});
        }
        const Message method(call);
        BusError error;
        sd_bus_message* reply = nullptr;
        if (sd_bus_message_append(call, "ss", request.parent_window.c_str(), request.title.c_str()) < 0 ||
            append_options(call, request, token) < 0 || sd_bus_call(bus.get(), call, 0, &error.error, &reply) < 0) {
            return deliver({PortalAnswer::Failed, {}});
        }
        const Message handled(reply);
        const char* handle = nullptr;
        if (sd_bus_message_read(reply, "o", &handle) < 0) return deliver({PortalAnswer::Failed, {}});
        if (path != handle) {
            // An older portal that names the request itself.
            path = handle;
            matched = nullptr;
            if (sd_bus_match_signal(bus.get(), &matched, owner.c_str(), path.c_str(), kRequestInterface, "Response",
                                    on_response, this) < 0) {
                return deliver({PortalAnswer::Failed, {}});
            }
            match.reset(matched);
        }

        while (!answered) {
            const int processed = sd_bus_process(bus.get(), nullptr);
            if (processed < 0) return deliver({PortalAnswer::Failed, {}});  // the bus went away
            if (processed > 0) continue;
            if (!wait(bus.get())) return close_request(bus.get(), owner, path);
        }
    }
};

PortalFileDialog::PortalFileDialog(PortalFileRequest request, std::function<void(PortalAnswer)> answer)
    : run_(std::make_shared<Run>()) {
    run_->request = std::move(request);
    run_->answer = std::move(answer);
    run_->stop_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (run_->stop_fd < 0) {
        run_->deliver({PortalAnswer::Failed, {}});
        return;
    }
    auto thread = spawn_named_thread("Veltrane file dialog", [run = run_] { run->body(); });
    if (!thread) {
        run_->deliver({PortalAnswer::Failed, {}});
        return;
    }
    run_->thread = std::move(*thread);
}

PortalFileDialog::~PortalFileDialog() {
    if (!run_->thread.joinable()) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(run_->stop_fd, &one, sizeof one);  // cannot fill an eventfd
    run_->thread.join();
}

}  // namespace veltrane
