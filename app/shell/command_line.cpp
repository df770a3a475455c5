/*
 * Turns the argument list into one CommandLine, testing the special first arguments before falling
 * back to treating the first one as a file to open.
 */
#include "app/shell/command_line.h"

namespace veltrane {
namespace {

CommandLine error(std::string message) {
    CommandLine line;
    line.outcome = CommandLine::Outcome::Error;
    line.error = std::move(message);
    return line;
}

CommandLine window(std::optional<std::string_view> start_file) {
    CommandLine line;
    line.outcome = CommandLine::Outcome::Window;
    if (start_file) line.start_file = std::string(*start_file);
    return line;
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string_view> args) {
    constexpr std::string_view unknown_option = "Unknown option. See --help.";
    if (args.empty()) return window(std::nullopt);

    const std::string_view first = args[0];
    if (first == "--acceptance-smoke") {
        // The count is checked before the option's name.
        if (args.size() < 3) return error("Missing directory");
        // At least three arguments are present here, so args[1] and args[2] exist; a fourth gets
        // the same message as a wrong option name.
        if (args[1] != "--output-dir" || args.size() > 3) return error("Expected --output-dir <directory>");
        CommandLine line;
        line.outcome = CommandLine::Outcome::Acceptance;
        line.output_dir = std::string(args[2]);
        return line;
    }
    if (first == "--help" || first == "--version") {
        if (args.size() > 1) return error(std::string(unknown_option));
        CommandLine line;
        line.outcome = first == "--help" ? CommandLine::Outcome::Usage : CommandLine::Outcome::Version;
        return line;
    }
    // Lets a file name start with dashes: `-- --help` opens a window on the file "--help", and a
    // lone `--` opens one without a file.
    if (first == "--") return window(args.size() > 1 ? std::optional(args[1]) : std::nullopt);
    if (first.starts_with("--")) return error(std::string(unknown_option));
    // A single dash is no option here, so "-x" is taken as a file name.
    return window(first);
}

}  // namespace veltrane
