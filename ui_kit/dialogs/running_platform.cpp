/*
 * Asks uname on each call; a failed call gives "Unknown" for both names, while an empty name is
 * replaced on its own.
 */
#include "ui_kit/dialogs/running_platform.h"

#include <sys/utsname.h>

namespace veltrane::ui_kit {

std::string running_platform_text() {
    utsname names{};
    if (uname(&names) != 0) return "Unknown \u00b7 Unknown";
    const std::string system = names.sysname[0] != '\0' ? names.sysname : "Unknown";
    const std::string machine = names.machine[0] != '\0' ? names.machine : "Unknown";
    return system + " \u00b7 " + machine;
}

}  // namespace veltrane::ui_kit
