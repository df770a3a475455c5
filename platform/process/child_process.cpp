/*
 * Starts children with posix_spawn and waits for them by their own pids. A spec becomes file
 * actions, an argument array and an environment, and the resulting ChildProcess holds the pid
 * until wait() or detach() takes it out. Detached pids go into one process-wide list guarded by a
 * mutex. Starting another program first clears the ended ones from that list, so the list shrinks
 * without a thread or signal handler here.
 */
#include "platform/process/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/files/io_error.h"

extern char** environ;

namespace veltrane {
namespace {

std::mutex detached_mutex;
std::vector<pid_t> detached_children;

ProcessStartError start_error(int error) { return {error, os_error_text(error)}; }

// `PATH=/bin` names PATH, `PATHEXT=x` does not: the character after the name has to be `=`. The
// size test comes first so that reading that character stays inside the entry.
bool names_variable(std::string_view entry, std::string_view name) {
    return entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=';
}

std::vector<std::string> child_environment(const ProcessSpec& spec) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string_view text(*entry);
        bool replaced = false;
        for (const auto& [name, value] : spec.extra_environment) replaced = replaced || names_variable(text, name);
        if (!replaced) entries.emplace_back(text);
    }
    for (const auto& [name, value] : spec.extra_environment) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers lead into `texts`, which must outlive the result and stay unchanged while it is in
// use. The closing null marks the end of the array for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// posix_spawn attributes and file actions, released on every path.
struct SpawnSetup {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

int wait_for(pid_t pid, int options, int& status) {
    int result;
    do {
        result = ::waitpid(pid, &status, options);
    } while (result < 0 && errno == EINTR);
    return result;
}

}  // namespace

ChildProcess::~ChildProcess() { detach(); }

int ChildProcess::wait() {
    if (pid_ < 0) return -1;
    int status = 0;
    // The pid is given up before the wait, so neither a second wait() nor the destructor can act
    // on a number the system may have reused.
    const int result = wait_for(std::exchange(pid_, -1), 0, status);
    return result < 0 ? -1 : status;
}

void ChildProcess::detach() {
    if (pid_ < 0) return;
    std::lock_guard lock(detached_mutex);
    detached_children.push_back(std::exchange(pid_, -1));
}

void reap_detached_children() {
    std::lock_guard lock(detached_mutex);
    std::erase_if(detached_children, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, 0 means the child is still running, and its entry stays.
        return wait_for(pid, WNOHANG, status) != 0;  // ended, or no longer ours to wait for
    });
}

Result<ChildProcess, ProcessStartError> start_process(const ProcessSpec& spec) {
    if (spec.program.empty() || spec.program.front() != '/') return fail(start_error(ENOENT));
    reap_detached_children();

    SpawnSetup setup;
    int first_closed = 3;
    int handed = -1;  // a copy of descriptor_3 above 3, so dup2 onto 3 always clears close-on-exec
    if (spec.descriptor_3 >= 0) {
        handed = ::fcntl(spec.descriptor_3, F_DUPFD_CLOEXEC, 4);
        if (handed < 0) return fail(start_error(errno));
        posix_spawn_file_actions_adddup2(&setup.actions, handed, 3);
        first_closed = 4;
    }
    // File actions run in the order they were added: closing from 4 up before the dup2 would close
    // `handed` itself.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, first_closed);
    if (spec.own_session) posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID);

    std::vector<std::string> argument_texts{spec.program};
    argument_texts.insert(argument_texts.end(), spec.arguments.begin(), spec.arguments.end());
    std::vector<std::string> environment_texts = child_environment(spec);
    std::vector<char*> argv = pointers(argument_texts);
    std::vector<char*> envp = pointers(environment_texts);

    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, spec.program.c_str(), &setup.actions, &setup.attributes, argv.data(), envp.data());
    // Only the child's descriptor 3 is needed from here on, so our copy goes whether or not the
    // start worked.
    if (handed >= 0) ::close(handed);
    // posix_spawn returns the error number; errno is not the place to look.
    if (error != 0) return fail(start_error(error));
    return ChildProcess(pid);
}

Result<std::string, ProcessStartError> find_program(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) return fail(start_error(ENOENT));
    const char* path = std::getenv("PATH");
    std::string_view entries = path ? path : "";
    while (true) {
        const size_t colon = entries.find(':');
        // With PATH `/usr/bin::bin:/bin`, only /usr/bin and /bin are searched. When no colon is
        // left, substr takes the whole rest and the loop ends after it.
        const std::string_view folder = entries.substr(0, colon);
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate = std::string(folder) + "/" + std::string(name);
            struct stat info {};
            // Folders can pass the X_OK test as well, hence the test for a regular file.
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos) break;
        entries.remove_prefix(colon + 1);
    }
    return fail(start_error(ENOENT));
}

}  // namespace veltrane
