/*
 * Makes a uniquely named folder on construction and removes its whole tree on destruction.
 */
#include "base/test_support/scratch_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace veltrane::test {

ScratchFolder::ScratchFolder(const char* tag) {
    const char* tmpdir = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over, so the path still holds after a change of working folder.
    std::string pattern = (tmpdir != nullptr && tmpdir[0] == '/') ? tmpdir : "/tmp";
    pattern.append("/").append(tag).append("-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();  // no test can run without its folder
    }
    // mkdtemp has by now replaced the X's in place.
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace veltrane::test
