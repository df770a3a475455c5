#include "platform/desktop/file_chooser_portal.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>

#include "platform/desktop/bus_handles.h"
#include "platform/threads/named_thread.h"

namespace veltrane {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
constexpr const char* kBusName = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
// The first question may have to wait for D-Bus to start the portal.
constexpr std::chrono::milliseconds kProbeLimit{3'000};
constexpr std::chrono::milliseconds kCallLimit{5'000};  // the portal answers the call at once, before the dialog

using bus::Bus;
using bus::Message;
using bus::Slot;

Bus open_session_bus() {
    sd_bus* opened = nullptr;
    if (sd_bus_open_user(&opened) < 0) return nullptr;
    return Bus(opened);
}

// The words of an error reply: its message, else its name.
std::string reply_error_text(sd_bus_message* reply) {
    const sd_bus_error* error = sd_bus_message_get_error(reply);
    if (!error) return {};
    return error->message ? error->message : (error->name ? error->name : "");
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

// A path option: "ay", the path's bytes and a terminating NUL, as the portal takes file names.
int append_path_option(sd_bus_message* call, const char* key, const std::string& path) {
    int r = sd_bus_message_open_container(call, 'e', "sv");
    if (r >= 0) r = sd_bus_message_append(call, "s", key);
    if (r >= 0) r = sd_bus_message_open_container(call, 'v', "ay");
    if (r >= 0) r = sd_bus_message_append_array(call, 'y', path.c_str(), path.size() + 1);
    if (r >= 0) r = sd_bus_message_close_container(call);
    if (r >= 0) r = sd_bus_message_close_container(call);
    return r;
}

// The options of OpenFile and SaveFile: a{sv}.
int append_options(sd_bus_message* call, const PortalFileRequest& request, const std::string& token) {
    int r = sd_bus_message_open_container(call, 'a', "{sv}");
    if (r >= 0) r = sd_bus_message_append(call, "{sv}", "handle_token", "s", token.c_str());
    if (r >= 0) r = sd_bus_message_append(call, "{sv}", "modal", "b", 1);
    if (r >= 0 && request.save && !request.current_name.empty()) {
        r = sd_bus_message_append(call, "{sv}", "current_name", "s", request.current_name.c_str());
    }
    if (r >= 0 && !request.current_folder.empty()) r = append_path_option(call, "current_folder", request.current_folder);
    if (r >= 0 && request.save && !request.current_file.empty()) {
        r = append_path_option(call, "current_file", request.current_file);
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

// The dialog's thread and what it shares with the owner: the stop signal and the answer callback.
struct PortalFileDialog::Run {
    PortalFileRequest request;
    std::function<void(PortalAnswer)> answer;
    int stop_fd = -1;
    std::thread thread;
    bool answered = false;
    bool stopped = false;
    std::string owner;  // the portal's unique name while its dialog is open

    ~Run() {
        if (stop_fd >= 0) ::close(stop_fd);
    }

    void deliver(PortalAnswer result) {
        if (answered) return;
        answered = true;
        answer(std::move(result));
    }
    void deliver(PortalAnswer::Kind kind, std::string cause) { deliver(PortalAnswer{kind, {}, std::move(cause)}); }

    static int on_response(sd_bus_message* message, void* user, sd_bus_error*) {
        auto& run = *static_cast<Run*>(user);
        uint32_t response = 2;
        if (sd_bus_message_read(message, "u", &response) < 0) {
            run.deliver(PortalAnswer::Failed, "the portal's answer cannot be read");
        } else if (response == 0) {
            std::string path = local_path_of_file_uri(first_uri(message));
            if (path.empty()) {
                run.deliver(PortalAnswer::Failed, "the portal chose no local file");
            } else {
                run.deliver({PortalAnswer::Chosen, std::move(path), {}});
            }
        } else if (response == 1 || response == 2) {
            // 2: the dialog ended some other way (its window closed, the desktop ended it): no file chosen.
            run.deliver(PortalAnswer::Cancelled, {});
        } else {
            run.deliver(PortalAnswer::Failed, "the portal answered " + std::to_string(response));
        }
        return 0;
    }

    // A portal that leaves the bus with its dialog open never answers it; the dialog ends here, so the next
    // one asks the bus afresh (and falls back when no portal comes).
    static int on_owner_changed(sd_bus_message* message, void* user, sd_bus_error*) {
        auto& run = *static_cast<Run*>(user);
        const char* name = nullptr;
        const char* old_owner = nullptr;
        const char* new_owner = nullptr;
        if (sd_bus_message_read(message, "sss", &name, &old_owner, &new_owner) < 0) return 0;
        if (!run.owner.empty() && run.owner == old_owner && run.owner != new_owner) {
            run.deliver(PortalAnswer::Failed, "the desktop portal left the session bus while its dialog was open");
        }
        return 0;
    }

    static int on_reply(sd_bus_message* reply, void* user, sd_bus_error*) {
        static_cast<Message*>(user)->reset(sd_bus_message_ref(reply));
        return 0;
    }

    // Waits on the bus and the stop signal, at most `limit_ms` (-1: no limit); false once stopped.
    bool wait(sd_bus* bus, int limit_ms = -1) {
        pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0}, {stop_fd, POLLIN, 0}};
        uint64_t timeout_us = 0;
        int timeout_ms = limit_ms;
        if (sd_bus_get_timeout(bus, &timeout_us) > 0 && timeout_us != UINT64_MAX) {
            timeout_ms = timeout_ms < 0 ? 100 : std::min(timeout_ms, 100);
        }
        if (::poll(fds, 2, timeout_ms) < 0 && errno != EINTR) return false;
        stopped = (fds[1].revents & POLLIN) != 0;
        return !stopped;
    }

    // Sends `call` and runs the bus until its reply arrives (a return or an error) or `limit` passes. Null
    // when the bus broke, the time was up (`cause` says so) or the dialog was stopped first.
    Message await_reply(sd_bus* bus, sd_bus_message* call, std::chrono::milliseconds limit, std::string& cause) {
        Message reply;
        sd_bus_slot* pending = nullptr;
        if (sd_bus_call_async(bus, &pending, call, on_reply, &reply, 0) < 0) {
            cause = "the session bus broke";
            return nullptr;
        }
        const Slot slot(pending);
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!reply) {
            const int processed = sd_bus_process(bus, nullptr);
            if (processed < 0) {
                cause = "the session bus broke";
                return nullptr;
            }
            if (processed > 0) continue;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                cause = "no answer from the desktop portal within " + std::to_string(limit.count()) + " ms";
                return nullptr;
            }
            if (!wait(bus, static_cast<int>(left.count()))) return nullptr;
        }
        if (sd_bus_message_is_method_error(reply.get(), nullptr)) {
            cause = reply_error_text(reply.get());
            return nullptr;
        }
        return reply;
    }

    // A method call to `destination`; null when it cannot be made.
    static Message method_call(sd_bus* bus, const char* destination, const char* path, const char* interface,
                               const char* member) {
        sd_bus_message* call = nullptr;
        if (sd_bus_message_new_method_call(bus, &call, destination, path, interface, member) < 0) return nullptr;
        return Message(call);
    }

    // Asks the portal's well-known name for the FileChooser version, which lets D-Bus start a portal that is
    // installed but not running yet; then takes the unique name that owns it. Empty, with the cause, when
    // no portal with FileChooser answers.
    std::string find_portal(sd_bus* bus, std::string& cause) {
        Message probe = method_call(bus, kPortalName, kPortalPath, "org.freedesktop.DBus.Properties", "Get");
        if (!probe || sd_bus_message_append(probe.get(), "ss", kChooserInterface, "version") < 0) return {};
        if (!await_reply(bus, probe.get(), kProbeLimit, cause)) return {};
        Message ask = method_call(bus, kBusName, kBusPath, kBusName, "GetNameOwner");
        if (!ask || sd_bus_message_append(ask.get(), "s", kPortalName) < 0) return {};
        const Message owned = await_reply(bus, ask.get(), kCallLimit, cause);
        const char* unique = nullptr;
        if (!owned || sd_bus_message_read(owned.get(), "s", &unique) < 0 || !unique) return {};
        return unique;
    }

    // Hears the Response of the request at `path`, from the portal's unique name only.
    bool hear_response(sd_bus* bus, const std::string& path, Slot& match) {
        sd_bus_slot* slot = nullptr;
        if (sd_bus_match_signal_async(bus, &slot, owner.c_str(), path.c_str(), kRequestInterface, "Response",
                                      on_response, nullptr, this) < 0) {
            return false;
        }
        match.reset(slot);
        return true;
    }

    void close_request(sd_bus* bus, const std::string& path) {
        Message call = method_call(bus, owner.c_str(), path.c_str(), kRequestInterface, "Close");
        if (!call) return;
        sd_bus_message_set_expect_reply(call.get(), 0);
        sd_bus_send(bus, call.get(), nullptr);
        sd_bus_flush(bus);
    }

    void body() {
        const Bus bus = open_session_bus();
        if (!bus) return deliver(PortalAnswer::Unavailable, "no session bus");
        std::string cause;
        owner = find_portal(bus.get(), cause);
        if (stopped) return;
        if (owner.empty()) return deliver(PortalAnswer::Unavailable, cause);
        const char* unique = nullptr;
        if (sd_bus_get_unique_name(bus.get(), &unique) < 0) return deliver(PortalAnswer::Failed, "no name on the bus");

        // Both subscriptions reach the bus before the call, so no answer can come first.
        sd_bus_slot* watched = nullptr;
        const std::string owner_rule = std::string("type='signal',sender='") + kBusName + "',path='" + kBusPath +
                                       "',interface='" + kBusName + "',member='NameOwnerChanged',arg0='" +
                                       kPortalName + "'";
        if (sd_bus_add_match_async(bus.get(), &watched, owner_rule.c_str(), on_owner_changed, nullptr, this) < 0) {
            return deliver(PortalAnswer::Failed, "cannot watch the portal's name");
        }
        const Slot owner_watch(watched);
        std::string path = request_path(unique, next_token());
        const std::string token = path.substr(path.rfind('/') + 1);
        Slot match;
        if (!hear_response(bus.get(), path, match)) return deliver(PortalAnswer::Failed, "cannot hear the portal");

        Message call = method_call(bus.get(), owner.c_str(), kPortalPath, kChooserInterface,
                                   request.save ? "SaveFile" : "OpenFile");
        if (!call || sd_bus_message_append(call.get(), "ss", request.parent_window.c_str(), request.title.c_str()) < 0 ||
            append_options(call.get(), request, token) < 0) {
            return deliver(PortalAnswer::Failed, "cannot build the portal's request");
        }
        const Message reply = await_reply(bus.get(), call.get(), kCallLimit, cause);
        if (stopped) return;
        if (!reply) return deliver(PortalAnswer::Failed, cause);
        const char* handle = nullptr;
        if (sd_bus_message_read(reply.get(), "o", &handle) < 0) return deliver(PortalAnswer::Failed, "the portal named no request");
        if (path != handle) {
            // An older portal that names the request itself.
            path = handle;
            if (!hear_response(bus.get(), path, match)) return deliver(PortalAnswer::Failed, "cannot hear the portal");
        }

        while (!answered) {
            const int processed = sd_bus_process(bus.get(), nullptr);
            if (processed < 0) return deliver(PortalAnswer::Failed, "the session bus broke");
            if (processed > 0) continue;
            if (!wait(bus.get())) return close_request(bus.get(), path);
        }
    }
};

PortalFileDialog::PortalFileDialog(PortalFileRequest request, std::function<void(PortalAnswer)> answer)
    : run_(std::make_shared<Run>()) {
    run_->request = std::move(request);
    run_->answer = std::move(answer);
    run_->stop_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (run_->stop_fd < 0) {
        run_->deliver(PortalAnswer::Failed, "cannot make the dialog's stop signal");
        return;
    }
    auto thread = spawn_named_thread("Veltrane file dialog", [run = run_] { run->body(); });
    if (!thread) {
        run_->deliver(PortalAnswer::Failed, "cannot start the dialog's thread");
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
