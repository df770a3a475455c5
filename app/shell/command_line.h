#pragma once
// What the program was asked to do by its command line.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veltrane {

inline constexpr std::string_view kUsageText =
    "Veltrane\n"
    "\n"
    "veltrane [<audio | project> | --version | --help | --acceptance-smoke --output-dir <directory>]\n";

struct CommandLine {
    enum class Outcome { Usage, Version, Acceptance, Window, Error };

    Outcome outcome = Outcome::Window;
    std::string output_dir;                // Acceptance
    std::optional<std::string> start_file; // Window; kept exactly as given
    std::string error;                     // Error
};

// Reads the arguments after the program's path. Options are matched byte for byte; only the first
// argument selects the outcome.
CommandLine parse_command_line(std::span<const std::string_view> args);

}  // namespace veltrane
