#include "platform/files/atomic_output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/file_ops.h"
#include "platform/files/testing/failing_file_ops.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

class AtomicOutputFileTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/veltrane-atomic-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    static void write_text(const std::string& file, const std::string& text) { std::ofstream(file) << text; }
    static std::string read_text(const std::string& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every entry of the folder whose name marks a temporary file.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".output-", 0) == 0) names.push_back(name);
        }
        return names;
    }
    static Result<void, IoError> write_and_finish(AtomicOutputFile file, const std::string& text) {
        if (auto written = file.temporary.write_all(text.data(), text.size()); !written) return written;
        return finish_atomic_write(std::move(file));
    }

    fs::path dir_;
};

TEST_F(AtomicOutputFileTest, WritesThroughATemporaryFileBesideTheTarget) {
    auto file = begin_atomic_write(path("out.wav"), false);
    ASSERT_TRUE(file) << file.error().message;
    const std::string temporary = fs::path(file->temporary.path()).filename().string();
    EXPECT_EQ(temporary.size(), std::string(".output-XXXXXX.part").size());
    EXPECT_TRUE(temporary.ends_with(".part"));
    EXPECT_FALSE(fs::exists(path("out.wav")));
    ASSERT_TRUE(write_and_finish(std::move(file).value(), "hello"));
    EXPECT_EQ(read_text(path("out.wav")), "hello");
    EXPECT_TRUE(temporaries().empty());

    struct stat info {};
    ASSERT_EQ(::stat(path("out.wav").c_str(), &info), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(AtomicOutputFileTest, BeginRefusesBadTargets) {
    write_text(path("existing"), "keep");
    fs::create_directory(path("folder"));
    fs::create_symlink(path("nowhere"), path("dangling"));
    write_text(path("plain-file"), "x");
    write_text(path("read-only"), "r");
    fs::permissions(path("read-only"), fs::perms::owner_read | fs::perms::group_read);

    struct Case {
        std::string target;
        bool replace;
        IoErrorKind kind;
    };
    const Case cases[] = {
        {path("existing"), false, IoErrorKind::AlreadyExists},
        {path("dangling"), false, IoErrorKind::AlreadyExists},  // links are not followed
        {path("folder"), false, IoErrorKind::AlreadyExists},
        {path("folder"), true, IoErrorKind::IsADirectory},
        {path("read-only"), true, IoErrorKind::PermissionDenied},
        {path("missing-folder/out.wav"), false, IoErrorKind::NotFound},
        {path("missing-folder/out.wav"), true, IoErrorKind::NotFound},
        {path(".."), false, IoErrorKind::InvalidInput},
        {path(".."), true, IoErrorKind::InvalidInput},
        {"/", true, IoErrorKind::InvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + (c.replace ? " (replace)" : ""));
        auto file = begin_atomic_write(c.target, c.replace);
        ASSERT_FALSE(file);
        EXPECT_EQ(file.error().kind, c.kind) << file.error().message;
    }
    // A parent that is a regular file is refused by the system as not a directory.
    auto under_file = begin_atomic_write(path("plain-file/out.wav"), false);
    ASSERT_FALSE(under_file);
    EXPECT_EQ(under_file.error().os_error, ENOTDIR);

    EXPECT_EQ(read_text(path("existing")), "keep");
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(AtomicOutputFileTest, ExistingTargetKeepsContentsAndTime) {
    write_text(path("existing"), "keep");
    const auto before = fs::last_write_time(path("existing"));
    EXPECT_FALSE(begin_atomic_write(path("existing"), false));
    EXPECT_EQ(read_text(path("existing")), "keep");
    EXPECT_EQ(fs::last_write_time(path("existing")), before);
}

TEST_F(AtomicOutputFileTest, ReplaceAllowedReplacesOrCreates) {
    write_text(path("project"), "old");
    auto replaced = begin_atomic_write(path("project"), true);
    ASSERT_TRUE(replaced);
    ASSERT_TRUE(write_and_finish(std::move(replaced).value(), "new"));
    EXPECT_EQ(read_text(path("project")), "new");

    auto created = begin_atomic_write(path("fresh"), true);
    ASSERT_TRUE(created);
    ASSERT_TRUE(write_and_finish(std::move(created).value(), "made"));
    EXPECT_EQ(read_text(path("fresh")), "made");
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(AtomicOutputFileTest, TargetAppearingBeforeFinishWinsAndSecondWriterFails) {
    auto first = begin_atomic_write(path("race"), false);
    auto second = begin_atomic_write(path("race"), false);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first->temporary.path(), second->temporary.path());
    ASSERT_TRUE(write_and_finish(std::move(first).value(), "first"));
    auto late = write_and_finish(std::move(second).value(), "second");
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().kind, IoErrorKind::AlreadyExists);
    EXPECT_EQ(read_text(path("race")), "first");
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(AtomicOutputFileTest, BareNameUsesTheCurrentFolderAndLinkedFoldersResolve) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    auto bare = begin_atomic_write("bare.wav", false);
    fs::current_path(previous);
    ASSERT_TRUE(bare);
    EXPECT_EQ(fs::path(bare->target), fs::canonical(dir_) / "bare.wav");
    EXPECT_EQ(fs::path(bare->temporary.path()).parent_path(), fs::canonical(dir_));

    fs::create_directory(path("real"));
    fs::create_directory_symlink(path("real"), path("link"));
    auto linked = begin_atomic_write(path("link/out.wav"), false);
    ASSERT_TRUE(linked);
    EXPECT_EQ(fs::path(linked->temporary.path()).parent_path(), fs::canonical(path("real")));
    ASSERT_TRUE(write_and_finish(std::move(linked).value(), "x"));
    EXPECT_TRUE(fs::exists(path("real/out.wav")));
}

TEST_F(AtomicOutputFileTest, DroppingUnfinishedRemovesTheTemporaryFile) {
    {
        auto file = begin_atomic_write(path("dropped"), false);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->temporary.write_all("abc", 3));
        EXPECT_EQ(temporaries().size(), 1u);
    }
    EXPECT_TRUE(temporaries().empty());
    EXPECT_FALSE(fs::exists(path("dropped")));
}

TEST_F(AtomicOutputFileTest, InjectedFailuresLeaveNothingBehind) {
    for (const FileOps& ops : test_support::failing_file_ops()) {
        ScopedFileOps scoped(ops);
        auto file = begin_atomic_write(path("broken"), false);
        ASSERT_TRUE(file);
        EXPECT_FALSE(write_and_finish(std::move(file).value(), "data"));
        EXPECT_TRUE(temporaries().empty());
        EXPECT_FALSE(fs::exists(path("broken")));
    }
}

TEST_F(AtomicOutputFileTest, LinkFallbackRefusesAnExistingTargetToo) {
    FileOps no_flag = system_file_ops();
    no_flag.rename_no_replace = [](const char*, const char*) {
        errno = EINVAL;  // a file system without the no-replace flag
        return -1;
    };
    ScopedFileOps scoped(no_flag);

    auto fresh = begin_atomic_write(path("via-link"), false);
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(write_and_finish(std::move(fresh).value(), "linked"));
    EXPECT_EQ(read_text(path("via-link")), "linked");

    auto racing = begin_atomic_write(path("late"), false);
    ASSERT_TRUE(racing);
    write_text(path("late"), "other writer");
    auto refused = write_and_finish(std::move(racing).value(), "mine");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, IoErrorKind::AlreadyExists);
    EXPECT_EQ(read_text(path("late")), "other writer");

    // The link step itself refuses a target that appears after the second check.
    auto file = begin_atomic_write(path("direct"), false);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->temporary.close());
    write_text(path("direct"), "theirs");
    auto persisted = file->temporary.persist(file->target, false);
    ASSERT_FALSE(persisted);
    EXPECT_EQ(persisted.error().kind, IoErrorKind::AlreadyExists);
    EXPECT_EQ(read_text(path("direct")), "theirs");
    EXPECT_TRUE(temporaries().empty());
}

}  // namespace
}  // namespace veltrane
