/*
 * Looks up xdg-open and starts it with the target as its single argument; a failed lookup returns
 * its error before anything is started.
 */
#include "platform/desktop/xdg_open.h"

namespace veltrane {

Result<ChildProcess, ProcessStartError> start_xdg_open(const std::string& target) {
    Result<std::string, ProcessStartError> program = find_program("xdg-open");
    if (!program) return fail(std::move(program.error()));
    ProcessSpec spec;
    spec.program = std::move(*program);
    spec.arguments = {target};
    return start_process(spec);
}

}  // namespace veltrane
