/*
 * Checks that read_regular_file gives back only regular files within a byte bound, follows links
 * only on request, and refuses everything else without hanging or changing it. Ordinary files come
 * from write_text, the awkward ones from the shared hostile file helpers. The last test puts the
 * same demands on try_lock_file and lock_file. Each hostile case notes the file's identity first,
 * makes the call under a deadline, and compares the identity afterwards.
 */
#include "platform/files/read_regular_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "base/test_support/hostile_files.h"
#include "base/test_support/scratch_folder.h"
#include "platform/files/lock_file.h"

namespace veltrane {
namespace {

using test::HostileFile;

// Opening a FIFO in the ordinary way can block until the other end is opened, so each hostile call
// gets a time limit.
constexpr std::chrono::seconds kHostileDeadline{5};

void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ReadRegularFile, ReadsAWholeFileUpToItsBoundAndRefusesOneByteMore) {
    const test::ScratchFolder folder("read-regular-file");
    write_text(folder / "exact", std::string(100, 'x'));
    // One byte above the bound of 100 must be an error, not a text cut to 100 bytes.
    write_text(folder / "over", std::string(101, 'x'));
    write_text(folder / "empty", "");

    EXPECT_EQ(*read_regular_file((folder / "exact").string(), 100, LinkPolicy::Refuse), std::string(100, 'x'));
    EXPECT_EQ(*read_regular_file((folder / "empty").string(), 100, LinkPolicy::Refuse), "");
    const auto over = read_regular_file((folder / "over").string(), 100, LinkPolicy::Refuse);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().kind, IoErrorKind::InvalidData);
    // The message has to name the path, so that a user can tell which file was refused.
    EXPECT_NE(over.error().message.find((folder / "over").string()), std::string::npos) << over.error().message;

    const auto missing = read_regular_file((folder / "missing").string(), 100, LinkPolicy::Refuse);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, IoErrorKind::NotFound);
}

TEST(ReadRegularFile, ALinkIsFollowedOnlyWhenTheCallerSaysSo) {
    const test::ScratchFolder folder("read-regular-file");
    write_text(folder / "target", "bytes");
    std::filesystem::create_symlink(folder / "target", folder / "link");

    EXPECT_EQ(*read_regular_file((folder / "link").string(), 100, LinkPolicy::Follow), "bytes");
    // The same link was just read with Follow, so the refusal comes from the policy and not from
    // the target.
    const auto refused = read_regular_file((folder / "link").string(), 100, LinkPolicy::Refuse);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, IoErrorKind::InvalidInput);
}

TEST(ReadRegularFile, WhatIsNoSmallRegularFileIsRefusedAtOnceAndLeftAsItWas) {
    for (const LinkPolicy links : {LinkPolicy::Follow, LinkPolicy::Refuse}) {
        for (const HostileFile kind : test::kHostileFiles) {
            SCOPED_TRACE(std::string(test::hostile_file_name(kind)) +
                         (links == LinkPolicy::Follow ? ", links followed" : ", links refused"));
            // Made anew in each round, because every kind is created under the same file name.
            const test::ScratchFolder folder("read-regular-file");
            const auto path = folder / "settings.json";
            ASSERT_TRUE(test::make_hostile_file(path, kind));
            const test::FileIdentity before = test::identify_file(path);

            // Starts as a failure only to have a value for the lambda to replace.
            Result<std::string, IoError> read = fail(IoError{});
            ASSERT_TRUE(test::returns_within(kHostileDeadline, [&] { read = read_regular_file(path.string(), 65536, links); }));
            ASSERT_FALSE(read.ok());
            // The gigabyte file is a regular file and breaks only the 65536 byte bound, so it
            // counts as bad data; the other kinds are refused for what they are.
            const IoErrorKind expected =
                kind == HostileFile::GigabyteFile ? IoErrorKind::InvalidData : IoErrorKind::InvalidInput;
            EXPECT_EQ(read.error().kind, expected) << read.error().message;
            EXPECT_EQ(test::identify_file(path), before);
        }
    }
}

TEST(LockFileOnHostileNames, WhatIsNoRegularFileIsRefusedAtOnceAndLeftAsItWas) {
    for (const HostileFile kind : {HostileFile::Fifo, HostileFile::Directory, HostileFile::DeviceNode}) {
        SCOPED_TRACE(test::hostile_file_name(kind));
        const test::ScratchFolder folder("lock-file-hostile");
        const auto path = folder / "updates.lock";
        ASSERT_TRUE(test::make_hostile_file(path, kind));
        const test::FileIdentity before = test::identify_file(path);

        bool refused = false;
        ASSERT_TRUE(test::returns_within(kHostileDeadline, [&] { refused = !try_lock_file(path.string()).ok(); }));
        EXPECT_TRUE(refused);
        // lock_file may wait for a holder, but here there is no lock to wait for, so it must
        // refuse as promptly as try_lock_file.
        ASSERT_TRUE(test::returns_within(kHostileDeadline, [&] { refused = !lock_file(path.string()).ok(); }));
        EXPECT_TRUE(refused);
        // Compared after both calls, so neither may have replaced or altered what stood there.
        EXPECT_EQ(test::identify_file(path), before);
    }
}

}  // namespace
}  // namespace veltrane
