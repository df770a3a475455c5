#pragma once
// A session bus of a test's own: dbus-daemon listening on a socket in a temporary folder, named by
// DBUS_SESSION_BUS_ADDRESS while it lives (the earlier value comes back afterwards). The bus starts the
// services given to it on demand, as a desktop's session bus starts the portal. Named by
// DBUS_SYSTEM_BUS_ADDRESS instead, it stands in for the system bus.

#include <signal.h>
#include <stdlib.h>
#include <systemd/sd-bus.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/child_process.h"

namespace veltrane::test {

// A service the bus starts when its name is first asked for: the well-known name and the command line.
struct BusService {
    std::string name;
    std::string command;
};

class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const std::vector<BusService>& services = {},
                               const char* address_variable = "DBUS_SESSION_BUS_ADDRESS")
        : address_variable_(address_variable) {
        char pattern[] = "/tmp/veltrane-bus-XXXXXX";
        if (!::mkdtemp(pattern)) throw std::runtime_error("cannot make a test folder");
        folder_ = pattern;
        const std::string address = "unix:path=" + (folder_ / "bus").string();
        const std::filesystem::path service_folder = folder_ / "services";
        std::filesystem::create_directory(service_folder);
        for (const BusService& service : services) {
            std::ofstream(service_folder / (service.name + ".service"))
                << "[D-BUS Service]\nName=" << service.name << "\nExec=" << service.command << "\n";
        }
        std::ofstream(folder_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>" << address << "</listen>"
            << "<servicedir>" << service_folder.string() << "</servicedir>"
            << "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        ProcessSpec spec;
        spec.program = "/usr/bin/dbus-daemon";
        spec.arguments = {"--nofork", "--config-file=" + (folder_ / "bus.conf").string()};
        auto daemon = start_process(spec);
        if (!daemon) throw std::runtime_error("cannot start dbus-daemon: " + daemon.error().message);
        daemon_.emplace(std::move(daemon).value());
        if (const char* saved = std::getenv(address_variable_)) saved_address_ = saved;
        ::setenv(address_variable_, address.c_str(), 1);
        // The socket can exist a moment before the daemon listens on it.
        for (int attempt = 0; !answers(address); ++attempt) {
            if (attempt == 1000) throw std::runtime_error("the private bus does not answer");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~PrivateSessionBus() {
        if (saved_address_) {
            ::setenv(address_variable_, saved_address_->c_str(), 1);
        } else {
            ::unsetenv(address_variable_);
        }
        stop();
        std::filesystem::remove_all(folder_);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Ends the daemon now: every connection to it drops.
    void stop() {
        if (!daemon_) return;
        ::kill(daemon_->id(), SIGTERM);
        daemon_->wait();
        daemon_.reset();
    }

private:
    static bool answers(const std::string& address) {
        sd_bus* probe = nullptr;
        if (sd_bus_new(&probe) < 0) return false;
        const bool connected = sd_bus_set_address(probe, address.c_str()) >= 0 && sd_bus_set_bus_client(probe, 1) >= 0 &&
                               sd_bus_start(probe) >= 0;
        sd_bus_flush_close_unref(probe);
        return connected;
    }

    const char* address_variable_;
    std::filesystem::path folder_;
    std::optional<ChildProcess> daemon_;
    std::optional<std::string> saved_address_;
};

}  // namespace veltrane::test
