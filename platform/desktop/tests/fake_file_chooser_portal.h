/*
 * Everything starts in the constructor, which connects, registers the object and takes the name on
 * the caller's thread, then starts a thread that dispatches calls through kVtable. Each call to
 * either file method runs on that thread: it is parsed into a PortalCall, stored under the mutex,
 * replied to with a request path and then treated as the script says. Tests read copies of the
 * stored calls through calls(). The script is not written after construction, so the thread reads
 * it without a lock. The session bus must already be running, since the constructor connects at
 * once.
 */
#pragma once
// A stand-in for the desktop portal on a test's session bus: it owns org.freedesktop.portal.Desktop,
// offers FileChooser (OpenFile, SaveFile and its version property), records each call with its options,
// and answers on the request's path as the script says: a response code with URIs, nothing at all, or a
// forged Response from another connection before its own. A frozen portal never reads its connection (it
// answers nothing, not even the version); a vanishing one leaves the bus right after taking a call.

#include <systemd/sd-bus.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace veltrane::test {

struct PortalCall {
    std::string method;  // "OpenFile" or "SaveFile"
    std::string parent_window;
    std::string title;
    std::string handle_token;
    bool modal = false;
    // Absent and empty differ here: nullopt means the caller did not send the option at all.
    std::optional<std::string> current_name;
    // The byte-array options as sent, the terminating NUL included.
    std::optional<std::string> current_folder;
    std::optional<std::string> current_file;
    // With several filters the label of the last one read stays, while `patterns` gathers the
    // patterns of all of them in order.
    std::string filter_label;
    std::vector<std::pair<uint32_t, std::string>> patterns;
    std::string request_path;  // the path the portal answered with
};

// Left at its defaults, the script makes a portal that takes calls, returns their request paths
// and then stays silent, which keeps a dialog open.
struct PortalScript {
    std::optional<uint32_t> response = std::nullopt;  // none: the portal never answers
    // Sent with whatever code `response` holds. When empty, the Response carries no "uris" entry
    // rather than an empty list.
    std::vector<std::string> uris = {};
    bool forged_first = false;  // another connection sends a Response of its own on the path first
    bool offer_chooser = true;  // false: the name is owned but FileChooser is not offered
    bool frozen = false;        // never reads its connection
    // Takes precedence over `forged_first` and `response`, because the call handler returns before
    // it looks at them.
    bool vanish = false;        // leaves the bus after taking a call, without answering it
};

// The serving thread and the registered object both hold `this`, so an instance has to stay where
// it was built; its mutex, atomics and thread already rule out copying and moving.
class FakeFileChooserPortal {
public:
    explicit FakeFileChooserPortal(PortalScript script) : script_(std::move(script)) {
        if (sd_bus_open_user(&bus_) < 0 || sd_bus_open_user(&forger_) < 0) throw std::runtime_error("no test bus");
        // Registered before the thread starts, so no call can be dispatched before the object is
        // there to take it.
        if (script_.offer_chooser &&
            sd_bus_add_object_vtable(bus_, &slot_, "/org/freedesktop/portal/desktop",
                                     "org.freedesktop.portal.FileChooser", kVtable, this) < 0) {
            throw std::runtime_error("the stand-in portal cannot offer FileChooser");
        }
        // The request waits for the bus's reply, so the name is owned once the constructor returns
        // and a test can open a dialog right away. With no flags it does not queue: it fails while
        // another connection owns the name.
        if (sd_bus_request_name(bus_, "org.freedesktop.portal.Desktop", 0) < 0) {
            throw std::runtime_error("the stand-in portal cannot take its name");
        }
        // With a frozen script the loop is skipped and ended() turns true at once, yet the
        // connection stays open and keeps the name, so calls to it are left without a reply.
        thread_ = std::thread([this] {
            while (!stop_ && !script_.frozen) {
                const int processed = sd_bus_process(bus_, nullptr);
                if (processed < 0) break;
                // The handler only sets the flag, and the connection is closed here, outside the
                // dispatch. The flush comes first because closing does not send what is still
                // queued: the caller must get its request path before it sees the portal leave.
                if (vanishing_) {
                    sd_bus_flush(bus_);
                    sd_bus_close(bus_);
                    break;
                }
                // Waits only when nothing was left to process. The limit of 20,000 µs is also the
                // longest an idle loop takes to notice `stop_`, about 20 ms.
                if (processed == 0) sd_bus_wait(bus_, 20'000);
            }
            ended_ = true;
        });
    }
    ~FakeFileChooserPortal() {
        stop_ = true;
        // The join comes before the releases because the thread uses `bus_` and its handlers use
        // `forger_`; a connection must not be freed under a running loop.
        thread_.join();
        sd_bus_slot_unref(slot_);
        sd_bus_flush_close_unref(bus_);
        sd_bus_flush_close_unref(forger_);
    }

    // Returns a copy, so the caller can go through it while further calls arrive. A call is stored
    // before its reply goes out, so a test that has seen an answer finds the call here.
    std::vector<PortalCall> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    // Whether it stopped serving: it left the bus, or the bus went away.
    bool ended() const { return ended_; }

private:
    // Reads a variant holding a list of (label, list of (kind, pattern)), such as [("Exportieren",
    // [(0, "*.[wW][aA][vV]")])]. Here and in the other readers `r` keeps the first failure: later
    // steps are skipped and the negative value goes back to the caller. Entering a container
    // yields 0 at the end of the array, which ends the loop.
    static int read_filters(sd_bus_message* m, PortalCall& call) {
        int r = sd_bus_message_enter_container(m, 'v', "a(sa(us))");
        if (r >= 0) r = sd_bus_message_enter_container(m, 'a', "(sa(us))");
        while (r >= 0 && sd_bus_message_enter_container(m, 'r', "sa(us)") > 0) {
            const char* label = nullptr;
            r = sd_bus_message_read(m, "s", &label);
            if (r >= 0) call.filter_label = label;
            if (r >= 0) r = sd_bus_message_enter_container(m, 'a', "(us)");
            uint32_t kind = 0;
            const char* pattern = nullptr;
            while (r >= 0 && sd_bus_message_read(m, "(us)", &kind, &pattern) > 0) call.patterns.emplace_back(kind, pattern);
            // The first exit leaves the pattern array, the second the filter's struct; the two
            // after the loop leave the filter array and the variant.
            if (r >= 0) r = sd_bus_message_exit_container(m);
            if (r >= 0) r = sd_bus_message_exit_container(m);
        }
        if (r >= 0) r = sd_bus_message_exit_container(m);
        if (r >= 0) r = sd_bus_message_exit_container(m);
        return r;
    }

    static int read_bytes(sd_bus_message* m, std::optional<std::string>& bytes) {
        const void* data = nullptr;
        size_t size = 0;
        int r = sd_bus_message_enter_container(m, 'v', "ay");
        if (r >= 0) r = sd_bus_message_read_array(m, 'y', &data, &size);
        // The explicit size keeps the terminating NUL: "/music/Album takes" has 18 characters and
        // is stored as 19 bytes. An empty array gives an empty string, not nullopt, and `data` is
        // not read for it.
        if (r >= 0) bytes = size == 0 ? std::string() : std::string(static_cast<const char*>(data), size);
        if (r >= 0) r = sd_bus_message_exit_container(m);
        return r;
    }

    // Takes the options in whatever order they come. Each branch has to consume exactly the
    // entry's value, since a dictionary entry cannot be left while part of it is unread; that is
    // why unknown options are skipped explicitly.
    static int read_options(sd_bus_message* m, PortalCall& call) {
        int r = sd_bus_message_enter_container(m, 'a', "{sv}");
        while (r >= 0 && sd_bus_message_enter_container(m, 'e', "sv") > 0) {
            const char* key = nullptr;
            r = sd_bus_message_read(m, "s", &key);
            if (r < 0) break;
            const std::string name = key;
            if (name == "handle_token" || name == "current_name") {
                const char* text = nullptr;
                r = sd_bus_message_read(m, "v", "s", &text);
                if (r >= 0 && name == "handle_token") call.handle_token = text;
                if (r >= 0 && name == "current_name") call.current_name = text;
            } else if (name == "modal") {
                // sd-bus writes a D-Bus boolean into an int, so `call.modal` cannot be handed to
                // it directly.
                int modal = 0;
                r = sd_bus_message_read(m, "v", "b", &modal);
                call.modal = modal != 0;
            } else if (name == "filters") {
                r = read_filters(m, call);
            } else if (name == "current_folder") {
                r = read_bytes(m, call.current_folder);
            } else if (name == "current_file") {
                r = read_bytes(m, call.current_file);
            } else {
                r = sd_bus_message_skip(m, "v");
            }
            if (r >= 0) r = sd_bus_message_exit_container(m);
        }
        if (r >= 0) r = sd_bus_message_exit_container(m);
        return r;
    }

    static int emit_response(sd_bus* bus, const std::string& path, uint32_t code, const std::vector<std::string>& uris) {
        sd_bus_message* signal = nullptr;
        int r = sd_bus_message_new_signal(bus, &signal, path.c_str(), "org.freedesktop.portal.Request", "Response");
        if (r >= 0) r = sd_bus_message_append(signal, "u", code);
        if (r >= 0) r = sd_bus_message_open_container(signal, 'a', "{sv}");
        if (r >= 0 && !uris.empty()) {
            r = sd_bus_message_open_container(signal, 'e', "sv");
            if (r >= 0) r = sd_bus_message_append(signal, "s", "uris");
            if (r >= 0) r = sd_bus_message_open_container(signal, 'v', "as");
            if (r >= 0) r = sd_bus_message_open_container(signal, 'a', "s");
            for (const std::string& uri : uris) {
                if (r >= 0) r = sd_bus_message_append(signal, "s", uri.c_str());
            }
            // Closes the string array, the variant and the dictionary entry, innermost first. The
            // dictionary itself is closed after the branch, because it is opened with or without
            // URIs.
            for (int level = 0; level < 3 && r >= 0; ++level) r = sd_bus_message_close_container(signal);
        }
        if (r >= 0) r = sd_bus_message_close_container(signal);
        if (r >= 0) r = sd_bus_send(bus, signal, nullptr);
        sd_bus_message_unref(signal);
        // Pushes the signal out now. `forger_` has no processing loop that would write a message
        // left in its queue.
        if (r >= 0) r = sd_bus_flush(bus);
        return r;
    }

    // Serves both OpenFile and SaveFile; the member name of the message tells them apart. A
    // negative return makes sd-bus answer the caller with an error, and arguments that cannot be
    // read are not recorded.
    static int file_call(sd_bus_message* m, void* user, sd_bus_error*) {
        auto& self = *static_cast<FakeFileChooserPortal*>(user);
        PortalCall call;
        call.method = sd_bus_message_get_member(m);
        const char* parent = nullptr;
        const char* title = nullptr;
        if (sd_bus_message_read(m, "ss", &parent, &title) < 0 || read_options(m, call) < 0) return -EINVAL;
        call.parent_window = parent;
        call.title = title;
        // Forms the path a client can work out in advance from its own bus name and token. Sender
        // ":1.42" loses its colon and becomes "1_42", so with token "abc" the path ends in
        // "/request/1_42/abc".
        std::string sender = sd_bus_message_get_sender(m) + 1;
        for (char& c : sender) {
            if (c == '.') c = '_';
        }
        call.request_path = "/org/freedesktop/portal/desktop/request/" + sender + "/" + call.handle_token;
        {
            // The lock covers just the push, so calls() does not wait for bus traffic.
            std::lock_guard lock(self.mutex_);
            self.calls_.push_back(call);
        }
        // The reply is sent on `bus_` ahead of the portal's own Response on the same connection,
        // so the client receives them in that order.
        const int replied = sd_bus_reply_method_return(m, "o", call.request_path.c_str());
        if (replied < 0) return replied;
        if (self.script_.vanish) {
            self.vanishing_ = true;
            return 1;
        }
        // The forged signal reports success with a file. A client that accepted it would end as
        // chosen, so a script whose real code is 1 shows the difference.
        if (self.script_.forged_first) {
            emit_response(self.forger_, call.request_path, 0, {"file:///etc/forged.wav"});
        }
        if (self.script_.response) emit_response(self.bus_, call.request_path, *self.script_.response, self.script_.uris);
        return 1;
    }

    static int version(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
        return sd_bus_message_append(reply, "u", 4u);
    }

    // sd-bus keeps using this table after registration, so it has static storage. The handlers are
    // static too and get the instance as `user`, the `this` passed at registration. The argument
    // signature "ssa{sv}" has to match what file_call reads: parent, title, options.
    static constexpr sd_bus_vtable kVtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", file_call, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("SaveFile", "ssa{sv}", "o", file_call, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_PROPERTY("version", "u", version, 0, SD_BUS_VTABLE_PROPERTY_CONST),
        SD_BUS_VTABLE_END,
    };

    PortalScript script_;
    sd_bus* bus_ = nullptr;
    sd_bus* forger_ = nullptr;  // a second connection: another sender on the same bus
    sd_bus_slot* slot_ = nullptr;
    // Set by the destroying thread and polled by the serving one; `ended_` goes the other way,
    // which is why both are atomic.
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    bool vanishing_ = false;  // its own thread only
    // Guards `calls_`, which the serving thread appends to while tests copy it.
    mutable std::mutex mutex_;
    std::vector<PortalCall> calls_;
    std::thread thread_;
};

}  // namespace veltrane::test
