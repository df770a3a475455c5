/*
 * Checks how parse_command_line turns the arguments into one outcome and the text that goes with
 * it. A table drives the main test, and its switch compares each row's detail with the field that
 * the outcome fills. The lone double dash has its own test, because the table expects a missing
 * start file only for an empty argument list.
 */
#include "app/shell/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrane {
namespace {

using Outcome = CommandLine::Outcome;

struct Case {
    std::vector<std::string_view> args;
    Outcome outcome;
    std::string detail;  // error message, output directory or start file
};

TEST(CommandLine, SelectsTheOutcomeFromTheFirstArgument) {
    // Options must match exactly, so "--HELP" is an error, yet "-x" opens as a start file. Once
    // the first argument is a file, the rest is ignored, as in "song.wav" followed by "--help".
    const std::vector<Case> cases = {
        {{}, Outcome::Window, ""},
        {{"--help"}, Outcome::Usage, ""},
        {{"--version"}, Outcome::Version, ""},
        {{"--help", "x"}, Outcome::Error, "Unknown option. See --help."},
        {{"--version", "--help"}, Outcome::Error, "Unknown option. See --help."},
        {{"--HELP"}, Outcome::Error, "Unknown option. See --help."},
        {{"--acceptance-smoke"}, Outcome::Error, "Missing directory"},
        {{"--acceptance-smoke", "--output-dir"}, Outcome::Error, "Missing directory"},
        {{"--acceptance-smoke", "out"}, Outcome::Error, "Missing directory"},
        {{"--acceptance-smoke", "out", "dir"}, Outcome::Error, "Expected --output-dir <directory>"},
        {{"--acceptance-smoke", "--output-dir", "d", "x"}, Outcome::Error, "Expected --output-dir <directory>"},
        {{"--acceptance-smoke", "--output-dir", "d"}, Outcome::Acceptance, "d"},
        {{"song.wav", "--help"}, Outcome::Window, "song.wav"},
        {{"--", "--help"}, Outcome::Window, "--help"},
        {{""}, Outcome::Window, ""},
        {{"-x"}, Outcome::Window, "-x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const CommandLine line = parse_command_line(c.args);
        ASSERT_EQ(line.outcome, c.outcome);
        switch (c.outcome) {
            case Outcome::Error: EXPECT_EQ(line.error, c.detail); break;
            case Outcome::Acceptance: EXPECT_EQ(line.output_dir, c.detail); break;
            case Outcome::Window:
                // A missing start file and an empty one differ: no arguments must leave it unset,
                // while the row with one empty argument needs it set to an empty text.
                if (c.args.empty()) EXPECT_FALSE(line.start_file);
                else EXPECT_EQ(line.start_file, c.detail);
                break;
            default: break;
        }
    }
}

TEST(CommandLine, DoubleDashAloneOpensWithoutStartFile) {
    const std::vector<std::string_view> args = {"--"};
    const CommandLine line = parse_command_line(args);
    EXPECT_EQ(line.outcome, Outcome::Window);
    EXPECT_FALSE(line.start_file);
}

}  // namespace
}  // namespace veltrane
