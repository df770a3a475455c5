#include "toolkit/shell/open_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

extern char** environ;

namespace veltrane::toolkit::shell {
namespace {

std::mutex children_mutex;
std::vector<pid_t> children;

bool starts_with_ascii_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool is_openable_url(std::string_view url) {
    const bool scheme = starts_with_ascii_case(url, "https://") || starts_with_ascii_case(url, "http://");
    // No control characters or spaces: a link is one token.
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
    });
    return scheme && clean && url.size() > std::string_view("http://").size();
}

bool open_url(const std::string& url) {
    if (!is_openable_url(url)) return false;
    reap_finished_children();
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    std::lock_guard lock(children_mutex);
    children.push_back(pid);
    return true;
}

void reap_finished_children() {
    std::lock_guard lock(children_mutex);
    std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace veltrane::toolkit::shell
