/*
 * Turns the command line into one outcome and carries it out, either printing and ending or
 * running the window. Failures of parsing and of the acceptance run go through one helper that
 * writes to stderr and gives exit status 1. The window's own status is passed on as the process's.
 */
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "app/shell/command_line.h"
#include "app/shell/program_window.h"
#include "base/version.h"
#include "engine/jobs/acceptance_run.h"
#include "update/ui/update_dialog.h"

namespace {

// The precision limits printing to the view's length, since a string_view need not end in a null
// character.
int report_error(std::string_view message) {
    std::fprintf(stderr, "Veltrane: %.*s\n", static_cast<int>(message.size()), message.data());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using veltrane::CommandLine;
    namespace toolkit = veltrane::toolkit;
    // Skips the program name: argc 3 gives the two arguments argv[1] and argv[2]. With argc 0 the
    // range is empty instead of starting past its end.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLine line = veltrane::parse_command_line(args);

    switch (line.outcome) {
        case CommandLine::Outcome::Usage:
            std::fputs(veltrane::kUsageText.data(), stdout);
            return 0;
        case CommandLine::Outcome::Version:
            std::printf("veltrane %.*s\n", static_cast<int>(veltrane::kProductVersion.size()),
                        veltrane::kProductVersion.data());
            return 0;
        case CommandLine::Outcome::Error:
            return report_error(line.error);
        case CommandLine::Outcome::Acceptance: {
            const auto report = veltrane::run_acceptance_smoke(line.output_dir);
            if (!report) return report_error(report.error());
            std::printf("%s\n", report->c_str());
            return 0;
        }
        case CommandLine::Outcome::Window: {
            toolkit::shell::NativeOptions options = veltrane::native_window_options();
            veltrane::apply_screenshot_request(options);
            // A mutable copy, as the parsed line is const. The callback below holds it by
            // reference, so it must live until the window run returns.
            std::optional<std::string> start_file = line.start_file;
            return veltrane::run_window_outcome(
                options,
                [&start_file](toolkit::shell::CreationContext& creation, std::string& error) {
                    // The update checker sits above the application, which reaches it through this slot; the
                    // application owns the keeper and drops it before the context.
                    auto keeper = std::make_shared<veltrane::update::UpdateDialogKeeper>();
                    // The inner callback captures the keeper by value, so the keeper lives as long
                    // as any copy of that callback.
                    return veltrane::create_app(creation, start_file, error,
                                                [keeper](toolkit::Context& ctx, std::string_view product,
                                                         std::string_view version) { keeper->run(ctx, product, version); });
                },
                stderr);
        }
    }
    // Reached only with an outcome that no case handles, since every case returns.
    return 1;
}
