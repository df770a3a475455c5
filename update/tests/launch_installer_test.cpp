#include "update/release/launch_installer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/bundle/sha256.h"
#include "update/tests/download_fixture.h"

namespace veltrane::update {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::file_text;

// The real hand-off: /bin/sh runs the script, a stand-in installer (a shell script) writes a marker, and a
// sleeping child of the test stands in for the program whose end the script waits for.
class LaunchInstaller : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/update hand-off-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        fs::create_directory(folder_ / "cache dir");
        installer_ = (folder_ / "cache dir" / "veltrane-1.2.3-linux-x64.AppImage").string();
        write_installer(installer_, "original");
        const std::string bytes = file_text(installer_);
        record_.file_name = "veltrane-1.2.3-linux-x64.AppImage";
        record_.size = bytes.size();
        record_.sha256 = sha256_hex(bytes);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A script the same length whatever `name` of eight letters it carries: it writes the name, its arguments
    // count and the hand-off's variables into the marker file.
    void write_installer(const fs::path& path, const std::string& name) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << "#!/bin/sh\nprintf '%s|%s|%s|%s\\n' " << name
            << " \"$#\" \"$OSTREL_UPDATE_INSTALLER\" \"$OSTREL_UPDATE_SHA\" > '" << marker().string() << "'\n";
    }
    fs::path marker() const { return folder_ / "installer ran"; }

    static ChildProcess start_stand_in_parent() {
        ProcessSpec spec;
        spec.program = "/bin/sleep";
        spec.arguments = {"600"};
        auto parent = start_process(spec);
        EXPECT_TRUE(parent.ok());
        return std::move(parent).value();
    }

    // Ends the stand-in parent (reaping it, so it is gone for the script) and waits for the script's end.
    static int end_parent_then_wait(ChildProcess& parent, ChildProcess& script) {
        ::kill(parent.id(), SIGKILL);
        parent.wait();
        const int status = script.wait();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder_;
    std::string installer_;
    Download record_;
};

TEST_F(LaunchInstaller, TheInstallerRunsFromTheCheckedDescriptorOnlyAfterTheParentHasEnded) {
    ChildProcess parent = start_stand_in_parent();
    auto script = start_hand_off(installer_, record_, parent.id());
    ASSERT_TRUE(script.ok()) << script.error();
    EXPECT_EQ(fs::status(installer_).permissions() & fs::perms::all, fs::perms::owner_all);
    std::this_thread::sleep_for(600ms);  // several rounds of the script's wait
    EXPECT_FALSE(fs::exists(marker()));
    EXPECT_EQ(end_parent_then_wait(parent, *script), 0);
    EXPECT_EQ(file_text(marker()), "original|0|" + installer_ + "|" + record_.sha256 + "\n");
}

TEST_F(LaunchInstaller, AFileChangedOrReplacedAfterTheHandOffNeverRuns) {
    struct Case {
        const char* what;
        bool replace_path;  // put another file at the path, else change the checked file in place
        int exit_status;
        const char* ran;    // the marker's first field, or nothing
    };
    const Case cases[] = {
        {"changed in place", false, 1, nullptr},
        {"path replaced", true, 0, "original"},
    };
    for (const Case& c : cases) {
        fs::remove(marker());
        write_installer(installer_, "original");
        ChildProcess parent = start_stand_in_parent();
        auto script = start_hand_off(installer_, record_, parent.id());
        ASSERT_TRUE(script.ok()) << script.error();
        if (c.replace_path) {
            const fs::path other = folder_ / "replacement";
            write_installer(other, "replaced");
            fs::permissions(other, fs::perms::owner_all);
            fs::rename(other, installer_);
        } else {
            write_installer(installer_, "altered!");  // same length, other bytes
        }
        EXPECT_EQ(end_parent_then_wait(parent, *script), c.exit_status) << c.what;
        if (c.ran)
            EXPECT_EQ(file_text(marker()).substr(0, 9), std::string(c.ran) + "|") << c.what;
        else
            EXPECT_FALSE(fs::exists(marker())) << c.what;
    }
}

TEST_F(LaunchInstaller, TheScriptComparesDigestsIgnoringCaseAndGoesOnAtOnceWithoutItsParent) {
    ChildProcess gone = start_stand_in_parent();
    const pid_t gone_id = gone.id();
    ::kill(gone_id, SIGKILL);
    gone.wait();
    std::string upper_case = record_.sha256;
    for (char& c : upper_case) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const int installer = ::open(installer_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(installer, 0);
    ASSERT_EQ(::fchmod(installer, 0700), 0);
    ProcessSpec spec;
    spec.program = "/bin/sh";
    spec.arguments = {"-c", kHandOffScript};
    spec.extra_environment = {{"OSTREL_UPDATE_PARENT", std::to_string(gone_id)}, {"OSTREL_UPDATE_SHA", upper_case}};
    spec.descriptor_3 = installer;
    auto script = start_process(spec);
    ::close(installer);
    ASSERT_TRUE(script.ok());
    const int status = script->wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(file_text(marker()).substr(0, 9), "original|");
}

TEST_F(LaunchInstaller, AnInstallerThatNoLongerVerifiesIsNotHandedOver) {
    write_installer(installer_, "altered!");
    EXPECT_EQ(launch_installer(installer_, record_).error(), kInstallerFailedVerificationText);
    fs::remove(installer_);
    EXPECT_EQ(launch_installer(installer_, record_).error(), kInstallerFailedVerificationText);
    fs::create_directory(installer_);
    EXPECT_EQ(launch_installer(installer_, record_).error(), kInstallerFailedVerificationText);
    EXPECT_FALSE(fs::exists(marker()));
}

}  // namespace
}  // namespace veltrane::update
