/*
 * Starts real programs through start_process and checks what reaches them and how they end:
 * arguments, environment, descriptors, session, start errors and the collection of ended children.
 * The shell cases go through run_shell, which waits and gives the exit status; their scripts
 * report by that status or by a file in the fixture's scratch folder. Other cases call
 * start_process directly, as they need the process id or the error. The PATH lookup test starts
 * nothing, but it changes the PATH and working directory of the whole process until its end.
 */
#include "platform/process/child_process.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives the empty string, which is_zombie relies on for a process
// that is gone.
std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_executable(const fs::path& path, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement.
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms::owner_all);
}

// Whether `pid` has ended and waits to be collected.
bool is_zombie(pid_t pid) {
    const std::string stat = read_text("/proc/" + std::to_string(pid) + "/stat");
    // The line looks like "123 (name) Z 1 ...", and the name may itself hold spaces and brackets,
    // so the state letter is taken after the last ") ".
    const size_t name_end = stat.rfind(") ");
    return name_end != std::string::npos && stat.size() > name_end + 2 && stat[name_end + 2] == 'Z';
}

class ChildProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and folder_
        // is set only after the call.
        char pattern[] = "/tmp/child-process-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs /bin/sh with `script` and `arguments`, waits, and answers its exit status.
    int run_shell(const std::string& script, std::vector<std::string> arguments = {}, ProcessSpec spec = {}) {
        spec.program = "/bin/sh";
        // After -c and the script, the next word becomes $0; "sh" fills that place so that the
        // caller's arguments start at $1.
        spec.arguments = {"-c", script, "sh"};
        spec.arguments.insert(spec.arguments.end(), arguments.begin(), arguments.end());
        auto child = start_process(spec);
        EXPECT_TRUE(child.ok()) << (child.ok() ? "" : child.error().message);
        // EXPECT_TRUE does not leave the function, so this return keeps a failed result from being
        // used. No exit status is -1, nor can a child ended by a signal be taken for a successful
        // one.
        if (!child.ok()) return -1;
        const int status = child->wait();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder_;
};

TEST_F(ChildProcessTest, ArgumentsArriveVerbatimAndTheEnvironmentGainsTheExtraVariables) {
    ::setenv("CHILD_PROCESS_TEST_KEPT", "kept", 1);
    ::setenv("CHILD_PROCESS_TEST_REPLACED", "old", 1);
    const fs::path out = folder_ / "out.txt";
    ProcessSpec spec;
    spec.extra_environment = {{"CHILD_PROCESS_TEST_REPLACED", "new value"}, {"CHILD_PROCESS_TEST_ADDED", "a=b"}};
    // The first argument is the output file, which the script shifts away. The rest would be
    // split, expanded, run or dropped if they were pasted into a command line.
    const std::vector<std::string> arguments = {out.string(), "two words", "$HOME; rm -rf /", "", "--flag"};
    EXPECT_EQ(run_shell("f=$1; shift; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$f\"; "
                        "printf '%s|%s|%s\\n' \"$CHILD_PROCESS_TEST_KEPT\" \"$CHILD_PROCESS_TEST_REPLACED\" "
                        "\"$CHILD_PROCESS_TEST_ADDED\" >> \"$f\"; env | grep -c CHILD_PROCESS_TEST_REPLACED >> \"$f\"",
                        arguments, spec),
              0);
    // The last line counts the environment entries naming the replaced variable; a child given
    // both the old and the new one would print 2.
    EXPECT_EQ(read_text(out), "[two words]\n[$HOME; rm -rf /]\n[]\n[--flag]\nkept|new value|a=b\n1\n");
    ::unsetenv("CHILD_PROCESS_TEST_KEPT");
    ::unsetenv("CHILD_PROCESS_TEST_REPLACED");
}

TEST_F(ChildProcessTest, OnlyTheStandardDescriptorsAndTheHandedOneReachTheChild) {
    const fs::path handed_file = folder_ / "handed.txt";
    std::ofstream(handed_file) << "handed contents\n";
    // Numbers of their own, apart from the child's descriptor 3. The first has no close-on-exec flag and must
    // still not reach the child.
    const int opened = ::open(handed_file.c_str(), O_RDONLY | O_CLOEXEC);
    const int leaked = ::fcntl(opened, F_DUPFD, 20);
    const int handed = ::fcntl(opened, F_DUPFD_CLOEXEC, 30);
    ::close(opened);
    ASSERT_GE(leaked, 0);
    ASSERT_GE(handed, 0);
    const fs::path out = folder_ / "fds.txt";
    // F_DUPFD takes the lowest free number from 20 or 30 up, so the real numbers go into the
    // script. Each open one would add a line such as "open 20" and spoil the comparison. The
    // closing exit 0 hides the status of the loop's last test, which fails when the descriptor is
    // closed.
    const std::string script = "read line <&3; echo \"$line\" > \"$1\"; for fd in 4 5 6 7 8 9 " +
                               std::to_string(leaked) + " " + std::to_string(handed) +
                               "; do [ -e /proc/$$/fd/$fd ] && echo \"open $fd\" >> \"$1\"; done; exit 0";
    ProcessSpec spec;
    spec.descriptor_3 = handed;
    EXPECT_EQ(run_shell(script, {out.string()}, spec), 0);
    EXPECT_EQ(read_text(out), "handed contents\n");
    // Without a handed descriptor, descriptor 3 is closed too.
    EXPECT_EQ(run_shell("[ -e /proc/$$/fd/3 ] && exit 1; exit 0"), 0);
    ::close(leaked);
    ::close(handed);
}

TEST_F(ChildProcessTest, AChildInASessionOfItsOwnLeadsIt) {
    for (const bool own_session : {false, true}) {
        ProcessSpec spec;
        spec.program = "/bin/sleep";
        // Long enough for the child to be alive when getsid asks about it; the kill spares the
        // wait.
        spec.arguments = {"30"};
        spec.own_session = own_session;
        auto child = start_process(spec);
        ASSERT_TRUE(child.ok());
        EXPECT_EQ(::getsid(child->id()) == child->id(), own_session);
        ::kill(child->id(), SIGKILL);
        const int status = child->wait();
        EXPECT_TRUE(WIFSIGNALED(status));
    }
}

TEST_F(ChildProcessTest, AFailedStartGivesTheSystemsText) {
    // Each must fail in start_process itself, not as a child that starts and then exits.
    for (const std::string program : {"/nonexistent/program", "relative/program", ""}) {
        ProcessSpec spec;
        spec.program = program;
        auto child = start_process(spec);
        ASSERT_FALSE(child.ok()) << program;
        EXPECT_EQ(child.error().os_error, ENOENT);
        EXPECT_EQ(child.error().message, "No such file or directory");
    }
    // This file exists but has no execute permission, hence EACCES and not ENOENT.
    const fs::path not_executable = folder_ / "plain.txt";
    std::ofstream(not_executable) << "text";
    ProcessSpec spec;
    spec.program = not_executable.string();
    auto child = start_process(spec);
    ASSERT_FALSE(child.ok());
    EXPECT_EQ(child.error().os_error, EACCES);
}

TEST_F(ChildProcessTest, DetachedChildrenAreReapedAndNoOtherChildIs) {
    ProcessSpec spec;
    spec.program = "/bin/true";
    pid_t detached = -1;
    {
        auto child = start_process(spec);
        ASSERT_TRUE(child.ok());
        detached = child->id();
    }  // dropped without a wait: detached
    // Forked without start_process, so a reaper that collected any ended child would take this one
    // too.
    const pid_t foreign = ::fork();
    if (foreign == 0) ::_exit(7);
    ASSERT_GT(foreign, 0);
    // A child stays listed in /proc until it is collected; only the detached one may be.
    const fs::path detached_entry = "/proc/" + std::to_string(detached);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!is_zombie(foreign) && std::chrono::steady_clock::now() < limit) ::usleep(10'000);
    // The foreign child must be collectable before the reaper runs; while it still ran, even a
    // reaper of all children would pass it by.
    ASSERT_TRUE(is_zombie(foreign));
    while (fs::exists(detached_entry) && std::chrono::steady_clock::now() < limit) {
        reap_detached_children();
        ::usleep(10'000);
    }
    EXPECT_FALSE(fs::exists(detached_entry));
    int status = 0;
    // Status 7 arriving here shows that nobody collected the child earlier.
    ASSERT_EQ(::waitpid(foreign, &status, 0), foreign);  // still ours to collect
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(ChildProcessTest, ProgramsAreFoundOnlyInAbsolutePathEntries) {
    const char* saved = std::getenv("PATH");
    // Copied now, because the setenv calls below may invalidate what getenv points to.
    const std::string saved_path = saved ? saved : "";
    fs::create_directory(folder_ / "relative");
    fs::create_directory(folder_ / "absolute");
    write_executable(folder_ / "relative" / "tool", "#!/bin/sh\n");
    write_executable(folder_ / "absolute" / "tool", "#!/bin/sh\n");
    std::ofstream(folder_ / "absolute" / "plain") << "not executable";
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);

    ::setenv("PATH", ("relative::" + (folder_ / "absolute").string()).c_str(), 1);
    // PATH holds "relative", an empty entry and the absolute folder. From the scratch folder
    // relative/tool does exist, so it would be found first if relative entries counted.
    auto found = find_program("tool");
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(*found, (folder_ / "absolute" / "tool").string());
    // In turn: a file without execute permission, a name found nowhere, a name with a slash
    // although that path exists from here, and no name.
    for (const char* refused : {"plain", "missing", "absolute/tool", ""}) EXPECT_FALSE(find_program(refused).ok());
    ::setenv("PATH", "relative:.", 1);
    EXPECT_FALSE(find_program("tool").ok());

    fs::current_path(previous);
    ::setenv("PATH", saved_path.c_str(), 1);
}

}  // namespace
}  // namespace veltrane
