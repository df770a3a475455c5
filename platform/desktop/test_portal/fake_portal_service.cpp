// The stand-in portal as a program of its own, for a test's session bus to start on demand:
// `veltrane_fake_portal <response code> [<uri>...]` takes the portal's name on the bus that started it and
// answers every dialog with that code and those URIs, until that bus goes away.

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/desktop/tests/fake_file_chooser_portal.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    // D-Bus names the bus that started the service here; the stand-in connects to the session bus.
    if (const char* starter = std::getenv("DBUS_STARTER_ADDRESS")) ::setenv("DBUS_SESSION_BUS_ADDRESS", starter, 1);
    veltrane::test::PortalScript script;
    script.response = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
    for (int i = 2; i < argc; ++i) script.uris.emplace_back(argv[i]);
    veltrane::test::FakeFileChooserPortal portal(script);
    while (!portal.ended()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
}
