#pragma once
// Starting other programs without a shell: an absolute program path and an argument array, the caller's
// environment with a few variables added, the standard descriptors inherited and every other descriptor
// closed in the child (one chosen descriptor may be handed over as descriptor 3). Only children started here
// are ever reaped: a child is either waited for by its owner or detached and collected later by
// `reap_detached_children`, never by a wait on any child.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace veltrane {

struct ProcessSpec {
    std::string program;                 // absolute path; no search
    std::vector<std::string> arguments;  // after the program's own name
    // Set in the child's environment, replacing a variable of the same name.
    std::vector<std::pair<std::string, std::string>> extra_environment;
    // An open descriptor the child receives as descriptor 3; -1 for none.
    int descriptor_3 = -1;
    // Starts the child in a session of its own, so it outlives a terminal or process group that ends ours.
    bool own_session = false;
};

struct ProcessStartError {
    int os_error = 0;
    std::string message;  // the system's text
};

class ChildProcess {
public:
    ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();  // detaches a child nobody waited for

    pid_t id() const { return pid_; }
    // Blocks until the child ends; its wait status (as waitpid gives it), or -1 when it was already collected.
    int wait();
    // Leaves the child running; `reap_detached_children` collects it once it has ended.
    void detach();

private:
    friend Result<ChildProcess, ProcessStartError> start_process(const ProcessSpec& spec);
    explicit ChildProcess(pid_t pid) : pid_(pid) {}

    pid_t pid_;
};

Result<ChildProcess, ProcessStartError> start_process(const ProcessSpec& spec);

// Collects every detached child that has ended, without waiting for the others.
void reap_detached_children();

// The first executable regular file named `name` in the absolute entries of PATH (relative entries, empty
// ones included, are skipped so the working folder never decides what runs); ENOENT when none.
Result<std::string, ProcessStartError> find_program(std::string_view name);

}  // namespace veltrane
