/*
 * Turns a saved installer into a running one once this program has gone. start_hand_off opens and
 * checks the file, makes it executable and starts the shell script with that same descriptor;
 * launch_installer does so for the current process and then lets the script go. Failures before or
 * at the script's start come back as text.
 */
#include "update/release/launch_installer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/io_error.h"
#include "update/release/saved_installer.h"

namespace veltrane::update {

// Tools by absolute path: nothing in the environment decides what runs. /dev/fd/3 opens the very file the
// program checked, whatever now lies at the cache path; `exec` of it is what fexecve does.
const char kHandOffScript[] =
    "while kill -0 \"$OSTREL_UPDATE_PARENT\" 2>/dev/null; do /bin/sleep 0.2; done\n"
    "digest=$(/usr/bin/sha256sum /dev/fd/3) || exit 1\n"
    "digest=${digest%% *}\n"
    "expected=$(printf '%s' \"$OSTREL_UPDATE_SHA\" | /usr/bin/tr 'A-F' 'a-f')\n"
    "[ \"$digest\" = \"$expected\" ] || exit 1\n"
    "exec /dev/fd/3\n";

Result<ChildProcess, std::string> start_hand_off(const std::string& installer_path, const Download& record,
                                                 pid_t parent) {
    const std::optional<InstallerDescriptor> installer = open_verified_installer(installer_path, record);
    if (!installer) return fail(std::string(kInstallerFailedVerificationText));
    // The script ends with an exec of this file, which needs the execute bit. It is set through
    // the checked descriptor rather than the path, and for the owner alone.
    if (::fchmod(installer->get(), 0700) != 0) return fail(os_error_text(errno));

    ProcessSpec spec;
    spec.program = "/bin/sh";
    // With "sh -c" the word after the script becomes $0, the name the shell puts before its own
    // messages.
    spec.arguments = {"-c", kHandOffScript, "veltrane-update"};
    spec.extra_environment = {{"OSTREL_UPDATE_PARENT", std::to_string(parent)},
                              {"OSTREL_UPDATE_INSTALLER", installer_path},
                              {"OSTREL_UPDATE_SHA", record.sha256}};
    // Only lent to the spec: `installer` closes this process's descriptor when the function
    // returns.
    spec.descriptor_3 = installer->get();
    spec.own_session = true;
    Result<ChildProcess, ProcessStartError> script = start_process(spec);
    if (!script) return fail(script.error().message);
    return std::move(script).value();
}

Result<void, std::string> launch_installer(const std::string& installer_path, const Download& record) {
    Result<ChildProcess, std::string> script = start_hand_off(installer_path, record, ::getpid());
    if (!script) return fail(script.error());
    script->detach();
    return {};
}

}  // namespace veltrane::update
