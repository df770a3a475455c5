// Finding the link namespace an earlier load of the module made for a library, among the process's namespaces.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "plugin/outside/link_namespaces.h"

namespace veltrane::plugin {
namespace {

using namespace std::chrono_literals;

// The test program links libpng and zlib into the base namespace; neither counts, as the base namespace is the
// host's.
constexpr const char* kMadeFor = "libpng16.so.16";
constexpr const char* kItsDependency = "libz.so.1";
constexpr const char* kNowhere = "libveltrane-absent.so.1";

TEST(LinkNamespaces, FindsOnlyANamespaceMadeForTheLibraryItself) {
    for (const char* library : {kMadeFor, kItsDependency, kNowhere}) {
        EXPECT_EQ(namespace_made_for(library), std::nullopt) << library << " before any namespace was made";
    }

    void* handle = dlmopen(LM_ID_NEWLM, kMadeFor, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    Lmid_t made = LM_ID_BASE;
    ASSERT_EQ(dlinfo(handle, RTLD_DI_LMID, &made), 0) << dlerror();

    struct Case {
        const char* library;
        std::optional<Lmid_t> found;
    };
    const Case cases[] = {
        {kMadeFor, made},
        {kItsDependency, std::nullopt},  // loaded there beneath another library
        {kNowhere, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(namespace_made_for(c.library), c.found) << c.library;

    // The look-up took no reference: the namespace's library goes with the one handle that opened it.
    dlclose(handle);
    EXPECT_EQ(namespace_made_for(kMadeFor), std::nullopt) << "a look-up kept the library loaded";
}

// A look-up on a thread that has ended since leaves the loader to the other threads (asking dlmopen about a
// namespace it has not made would leave its lock taken by that thread for good). In a child process, which a
// loader that never answers cannot keep from ending.
TEST(LinkNamespaces, LeavesTheLoaderToOtherThreads) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::thread([] { namespace_made_for(kMadeFor); }).join();
        void* handle = dlopen(kMadeFor, RTLD_NOW | RTLD_NOLOAD);
        _exit(handle != nullptr ? 0 : 2);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the loader stayed locked after the look-up's thread ended";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
}  // namespace veltrane::plugin
