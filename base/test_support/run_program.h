#pragma once
// Runs an outside program (sox, soxi, python3) from a test: an argument list, never a shell.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

extern char** environ;

namespace veltrane::test {

struct ProgramRun {
    int status = -1;  // the exit status, or -1 when the program did not start or did not exit
    std::string output;  // what it wrote to standard output
    long peak_rss_kib = -1;  // the most memory the program held at once (its resident set), when it exited
};

// With `with_errors`, what it writes to standard error joins the output (sox prints its statistics there).
inline ProgramRun run_program(const std::vector<std::string>& args, bool with_errors = false) {
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    if (with_errors) posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    pid_t pid;
    const bool spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    ProgramRun run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipe_fds[0]);
    if (!spawned) return run;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
        run.peak_rss_kib = usage.ru_maxrss;
    }
    return run;
}

// Runs the program with the path of a temporary file that holds `bytes` as its last argument; the file is
// removed afterwards. Status -1 when the file cannot be written.
inline ProgramRun run_program_on_bytes(std::vector<std::string> args, std::span<const uint8_t> bytes) {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/program-input-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return {};
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    ProgramRun run;
    if (written) {
        args.push_back(path);
        run = run_program(args);
    }
    ::unlink(path.c_str());
    return run;
}

// Runs `test` ("Suite.DISABLED_Name"), a disabled test of this test program, alone in a process of its own, so
// that what it counts of the process (its children, threads and descriptors, a module's static objects) is its
// own; its standard error joins the output.
inline ProgramRun run_disabled_test_alone(const std::string& test) {
    return run_program({"/proc/self/exe", "--gtest_filter=" + test, "--gtest_also_run_disabled_tests"}, true);
}

// Whether the run of run_disabled_test_alone passed.
inline bool passed_alone(const ProgramRun& run) {
    return run.status == 0 && run.output.find("[  PASSED  ] 1 test") != std::string::npos;
}

// Debian's own interpreter, by path: it starts faster than a version manager's shim found first on the PATH.
inline constexpr const char* kPython = "/usr/bin/python3";

}  // namespace veltrane::test
