#pragma once
// A fresh private folder for one test, under $TMPDIR (else /tmp), removed with everything in it when the
// object goes. Tests write nothing outside such a folder, so runs by different users or of different clones
// never meet.

#include <filesystem>

namespace veltrane::test {

class ScratchFolder {
public:
    // `tag` becomes part of the folder's name, for a person looking at a folder a crashed test left.
    explicit ScratchFolder(const char* tag = "veltrane-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace veltrane::test
