/*
 * Gives the embedded text as a view without copying; its length is the end symbol minus the start.
 */
#include "app/notices/program_notices.h"

extern "C" {
extern const char veltrane_program_notices[];
extern const char veltrane_program_notices_end[];
}

namespace veltrane {

std::string_view program_notices_text() {
    return {veltrane_program_notices, static_cast<size_t>(veltrane_program_notices_end - veltrane_program_notices)};
}

}  // namespace veltrane
