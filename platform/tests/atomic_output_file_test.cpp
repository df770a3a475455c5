/*
 * Tests the atomic writer from begin_atomic_write to finish_atomic_write against real files in a
 * fresh folder under /tmp. The parameterised tests run twice, once with the system's own file
 * operations and once with a table that refuses unnamed files, and expect the same results apart
 * from the visible temporary name. Other tables make single steps fail, and forked writers are
 * killed in mid-write. After nearly every scenario the folder is searched for leftover `.output-`
 * entries, since leaving none is as much part of the contract as the target's contents.
 */
#include "platform/files/atomic_output_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_ops.h"
#include "platform/files/testing/failing_file_ops.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// The file system as the writer sees it: with unnamed files (O_TMPFILE, as on ext4, XFS, Btrfs and tmpfs), or
// without them, as on FAT, NFS and most FUSE file systems.
enum class Files { Unnamed, NamedOnly };

// A table of file operations under which the writer has to name its temporary files.
FileOps without_unnamed_files(FileOps ops) {
    // EOPNOTSUPP is what open gives for O_TMPFILE where the file system lacks it, so the writer
    // takes its ordinary fallback to a named file.
    ops.open_unnamed = [](const char*, mode_t) {
        errno = EOPNOTSUPP;
        return -1;
    };
    return ops;
}

// Gives each test a folder of its own, so that `temporaries()` and the entry counts see only what
// that test made. The folder is removed with everything in it, including whatever a failed test
// left.
class AtomicFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the chosen name in place of the X characters.
        char pattern[] = "/tmp/veltrane-atomic-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    static void write_text(const std::string& file, const std::string& text) { std::ofstream(file) << text; }
    // A file that cannot be opened reads as empty text, so a comparison with non-empty text also
    // proves that the file is there.
    static std::string read_text(const std::string& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every entry of the folder whose name marks a temporary file.
    std::vector<std::string> temporaries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            // Only the beginning of the name counts. Look-alikes such as `.output-ABC.part` are
            // therefore listed too, which the sweep test allows for in its numbers.
            if (name.rfind(".output-", 0) == 0) names.push_back(name);
        }
        return names;
    }
    // Takes the writer by value: when the write fails, the parameter is destroyed with the call,
    // and its temporary file goes with it.
    static Result<void, IoError> write_and_finish(AtomicOutputFile file, const std::string& text) {
        if (auto written = file.temporary.write_all(text.data(), text.size()); !written) return written;
        return finish_atomic_write(std::move(file));
    }

    fs::path dir_;
};

// Every behaviour of the writer, on both kinds of file system.
class AtomicOutputFileTest : public AtomicFolder, public ::testing::WithParamInterface<Files> {
protected:
    void SetUp() override {
        AtomicFolder::SetUp();
        // The table stays in force for the whole test, until the fixture is destroyed.
        if (named()) scoped_.emplace(named_only_);
    }
    bool named() const { return GetParam() == Files::NamedOnly; }
    // `ops` as this file system would run them.
    FileOps on_this_file_system(const FileOps& ops) const { return named() ? without_unnamed_files(ops) : ops; }

private:
    // Declared before `scoped_` and so destroyed after it: the table outlasts the scope that was
    // given it.
    const FileOps named_only_ = without_unnamed_files(system_file_ops());
    std::optional<ScopedFileOps> scoped_;
};

// Writers on a file system without unnamed files, whose temporary files have names.
class NamedTemporaryFiles : public AtomicFolder {
protected:
    void SetUp() override { AtomicFolder::SetUp(); }

    const FileOps named_only_ = without_unnamed_files(system_file_ops());
};

// The lambda gives the two runs readable endings, `/Unnamed` and `/NamedOnly`, in place of an
// index.
INSTANTIATE_TEST_SUITE_P(FileSystems, AtomicOutputFileTest, ::testing::Values(Files::Unnamed, Files::NamedOnly),
                         [](const auto& info) { return info.param == Files::Unnamed ? "Unnamed" : "NamedOnly"; });

TEST_P(AtomicOutputFileTest, WritesThroughATemporaryFileBesideTheTarget) {
    auto file = begin_atomic_write(path("out.wav"), false);
    ASSERT_TRUE(file) << file.error().message;
    if (named()) {
        const std::string temporary = fs::path(file->temporary.path()).filename().string();
        // The X characters stand for the six random ones, so only the length, the beginning and
        // the end can be compared.
        EXPECT_EQ(temporary.size(), std::string(".output-XXXXXX.part").size());
        EXPECT_TRUE(temporary.starts_with(".output-") && temporary.ends_with(".part"));
        EXPECT_EQ(temporaries(), std::vector<std::string>{temporary});
    } else {
        EXPECT_EQ(file->temporary.path(), "");
        EXPECT_TRUE(temporaries().empty());
    }
    // The target's name must stay free until the write is finished.
    EXPECT_FALSE(fs::exists(path("out.wav")));
    ASSERT_TRUE(write_and_finish(std::move(file).value(), "hello"));
    EXPECT_EQ(read_text(path("out.wav")), "hello");
    EXPECT_TRUE(temporaries().empty());

    struct stat info {};
    ASSERT_EQ(::stat(path("out.wav").c_str(), &info), 0);
    // The mask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this expects 0644, the mode of any ordinary new file.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_P(AtomicOutputFileTest, BeginRefusesBadTargets) {
    write_text(path("existing"), "keep");
    fs::create_directory(path("folder"));
    fs::create_symlink(path("nowhere"), path("dangling"));
    write_text(path("plain-file"), "x");
    write_text(path("read-only"), "r");
    // A rename needs write permission on the folder, not on the file it replaces. The system would
    // let this target be replaced, so the refusal expected below has to come from a check of the
    // target itself.
    fs::permissions(path("read-only"), fs::perms::owner_read | fs::perms::group_read);

    struct Case {
        std::string target;
        bool replace;
        IoErrorKind kind;
    };
    // The same target appears with both values of `replace` where the flag might matter: a folder
    // is AlreadyExists without it and IsADirectory with it, while a missing parent is NotFound
    // either way.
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

    // A refused begin must have touched neither the target nor the folder.
    EXPECT_EQ(read_text(path("existing")), "keep");
    EXPECT_TRUE(temporaries().empty());
}

TEST_P(AtomicOutputFileTest, ExistingTargetKeepsContentsAndTime) {
    write_text(path("existing"), "keep");
    // The time is compared as well as the text, because a target opened for writing and filled
    // with the same text would pass on contents alone.
    const auto before = fs::last_write_time(path("existing"));
    EXPECT_FALSE(begin_atomic_write(path("existing"), false));
    EXPECT_EQ(read_text(path("existing")), "keep");
    EXPECT_EQ(fs::last_write_time(path("existing")), before);
}

TEST_P(AtomicOutputFileTest, ReplaceAllowedReplacesOrCreates) {
    write_text(path("project"), "old");
    auto replaced = begin_atomic_write(path("project"), true);
    ASSERT_TRUE(replaced);
    ASSERT_TRUE(write_and_finish(std::move(replaced).value(), "new"));
    EXPECT_EQ(read_text(path("project")), "new");

    // Allowing a replacement does not demand that there is something to replace.
    auto created = begin_atomic_write(path("fresh"), true);
    ASSERT_TRUE(created);
    ASSERT_TRUE(write_and_finish(std::move(created).value(), "made"));
    EXPECT_EQ(read_text(path("fresh")), "made");
    EXPECT_TRUE(temporaries().empty());
}

TEST_P(AtomicOutputFileTest, TargetAppearingBeforeFinishWinsAndSecondWriterFails) {
    auto first = begin_atomic_write(path("race"), false);
    // Both begins succeed because neither creates the target. Which writer wins is settled only
    // when they finish, and `replace` = false must hold at that point too.
    auto second = begin_atomic_write(path("race"), false);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    if (named()) {
        // Two writers of one target must not share a temporary file.
        EXPECT_NE(first->temporary.path(), second->temporary.path());
    }
    ASSERT_TRUE(write_and_finish(std::move(first).value(), "first"));
    auto late = write_and_finish(std::move(second).value(), "second");
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().kind, IoErrorKind::AlreadyExists);
    EXPECT_EQ(read_text(path("race")), "first");
    EXPECT_TRUE(temporaries().empty());
}

TEST_P(AtomicOutputFileTest, BareNameUsesTheCurrentFolderAndLinkedFoldersResolve) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    auto bare = begin_atomic_write("bare.wav", false);
    // Put back before the first assertion, so that a failure cannot leave the later tests in a
    // folder that is about to be removed. It also shows that the target was made absolute at the
    // start: the comparison below runs from another folder.
    fs::current_path(previous);
    ASSERT_TRUE(bare);
    // Compared with the canonical folder, since /tmp may itself be reached through a link.
    EXPECT_EQ(fs::path(bare->target), fs::canonical(dir_) / "bare.wav");
    if (named()) {
        EXPECT_EQ(fs::path(bare->temporary.path()).parent_path(), fs::canonical(dir_));
    }

    fs::create_directory(path("real"));
    fs::create_directory_symlink(path("real"), path("link"));
    auto linked = begin_atomic_write(path("link/out.wav"), false);
    ASSERT_TRUE(linked);
    if (named()) {
        // The temporary file belongs in the folder behind the link, the one that will hold the
        // target.
        EXPECT_EQ(fs::path(linked->temporary.path()).parent_path(), fs::canonical(path("real")));
    }
    ASSERT_TRUE(write_and_finish(std::move(linked).value(), "x"));
    EXPECT_TRUE(fs::exists(path("real/out.wav")));
}

TEST_P(AtomicOutputFileTest, DroppingUnfinishedRemovesTheTemporaryFile) {
    {
        auto file = begin_atomic_write(path("dropped"), false);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->temporary.write_all("abc", 3));
        // Counted while the writer is alive, so that the empty list after the block shows a
        // removal and not a file that never had a name.
        EXPECT_EQ(temporaries().size(), named() ? 1u : 0u);
    }
    EXPECT_TRUE(temporaries().empty());
    EXPECT_FALSE(fs::exists(path("dropped")));
}

TEST_P(AtomicOutputFileTest, InjectedFailuresLeaveNothingBehind) {
    for (const FileOps& failing : test_support::failing_file_ops()) {
        const FileOps ops = on_this_file_system(failing);
        // Made afresh in each round, so one failure is undone before the next table goes in.
        ScopedFileOps scoped(ops);
        auto file = begin_atomic_write(path("broken"), false);
        // Beginning has to work under each table: the injected failures concern the later steps,
        // which write_and_finish goes through.
        ASSERT_TRUE(file);
        EXPECT_FALSE(write_and_finish(std::move(file).value(), "data"));
        EXPECT_TRUE(temporaries().empty());
        EXPECT_FALSE(fs::exists(path("broken")));
    }
}

TEST_F(NamedTemporaryFiles, LinkFallbackRefusesAnExistingTargetToo) {
    FileOps no_flag = without_unnamed_files(system_file_ops());
    // EINVAL makes the writer fall back to linking, unlike the EXDEV of the failing tables, which
    // has to end in an error.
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
    // The target appears after begin has found the name free, so finishing has to notice it.
    write_text(path("late"), "other writer");
    auto refused = write_and_finish(std::move(racing).value(), "mine");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, IoErrorKind::AlreadyExists);
    EXPECT_EQ(read_text(path("late")), "other writer");

    // The link step itself refuses a target that appears after the second check.
    auto file = begin_atomic_write(path("direct"), false);
    ASSERT_TRUE(file);
    write_text(path("direct"), "theirs");
    // Calls persist directly, past finish_atomic_write and its own check of the target, so that
    // only the link is left to refuse.
    auto persisted = file->temporary.persist(file->target, false);
    ASSERT_FALSE(persisted);
    EXPECT_EQ(persisted.error().kind, IoErrorKind::AlreadyExists);
    EXPECT_EQ(read_text(path("direct")), "theirs");
    EXPECT_TRUE(temporaries().empty());
}

// A writer process that begins an atomic write of `target`, reports through `ready` once its first
// mebibyte is written, and keeps writing until it is killed.
pid_t start_writer(const std::string& target, bool replace) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        auto file = begin_atomic_write(target, replace);
        // _exit skips the exit handlers and stream buffers the child inherited from the test
        // program, which would otherwise run or be flushed twice.
        if (!file) ::_exit(1);
        const std::vector<char> chunk(1 << 20, 'n');
        bool reported = false;
        while (file->temporary.write_all(chunk.data(), chunk.size())) {
            // Reports once: `reported` turns true when the byte has gone out, and after that the
            // loop only writes.
            if (!reported) reported = ::write(ready[1], "w", 1) == 1;
        }
        ::_exit(2);
    }
    ::close(ready[1]);
    char byte = 0;
    // Waiting for the byte ensures that the temporary file exists and has data in it before anyone
    // kills the writer. If the child ends early, read returns 0 instead of blocking, because the
    // parent has closed its own copy of the write end.
    const bool started = pid > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!started && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// Once waitpid returns, the writer's descriptors are closed and its flock is gone, so the next
// sweep can see its file as abandoned. WIFSIGNALED rules out a writer that had already ended by
// itself, for which kill still succeeds until it is reaped.
bool kill_and_reap(pid_t pid) {
    int status = 0;
    return ::kill(pid, SIGKILL) == 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status);
}

// Writers killed mid-write, again and again: the target stays as it was, and no file of theirs outlives
// them (unnamed files vanish with their writer; named ones go with the sweep at the next write).
TEST_P(AtomicOutputFileTest, WritersKilledMidWriteLeaveNothingThatLasts) {
    write_text(path("project.vtproject"), "old");
    constexpr int kKills = 12;
    for (int i = 0; i < kKills; ++i) {
        // Even rounds write a new export.wav, odd ones replace the project: six kills of each
        // kind.
        const pid_t writer = start_writer(path(i % 2 ? "project.vtproject" : "export.wav"), i % 2 == 1);
        ASSERT_GT(writer, 0);
        ASSERT_TRUE(kill_and_reap(writer));
    }
    EXPECT_EQ(read_text(path("project.vtproject")), "old");
    EXPECT_FALSE(fs::exists(path("export.wav")));
    // Each new writer swept what the one killed before it left, so at most the last one's file remains.
    EXPECT_EQ(temporaries().size(), named() ? 1u : 0u);

    auto next = begin_atomic_write(path("project.vtproject"), true);
    ASSERT_TRUE(next);
    ASSERT_TRUE(write_and_finish(std::move(next).value(), "new"));
    EXPECT_EQ(read_text(path("project.vtproject")), "new");
    EXPECT_TRUE(temporaries().empty());
    // Counts every entry, whatever its name: only the project file may be left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The sweep takes only abandoned files of our own name pattern: a live writer's file, in this process or
// another, stays, and so does every other name, a link and a folder that look like ours.
TEST_F(NamedTemporaryFiles, SweepTakesOnlyAbandonedFilesOfOurPattern) {
    ScopedFileOps scoped(named_only_);
    // A flock belongs to the open file, not to the process, so the sweep is refused the lock on
    // this file even though the same process holds it.
    auto live_here = begin_atomic_write(path("mine.wav"), false);
    ASSERT_TRUE(live_here);
    const pid_t live_elsewhere = start_writer(path("theirs.wav"), false);
    ASSERT_GT(live_elsewhere, 0);
    const pid_t killed = start_writer(path("killed.wav"), false);
    ASSERT_GT(killed, 0);
    ASSERT_TRUE(kill_and_reap(killed));
    // Still three: no write has begun since the kill, so nothing has swept the dead writer's file
    // yet.
    ASSERT_EQ(temporaries().size(), 3u);

    // Each name misses the pattern in one way: three characters instead of six, another ending, no
    // leading dot, a hyphen among the six, and a name with nothing in common.
    const std::vector<std::string> others = {".output-ABC.part", ".output-ABCDEF.wav", "output-ABCDEF.part",
                                             ".output-ABC-EF.part", "notes.txt"};
    for (const auto& name : others) write_text(path(name), "keep");
    // LINKED and FOLDER have six characters, so these two names fit the pattern and only the kind
    // of entry can spare them.
    fs::create_symlink(path("notes.txt"), path(".output-LINKED.part"));
    fs::create_directory(path(".output-FOLDER.part"));

    auto sweeping = begin_atomic_write(path("next.wav"), false);
    ASSERT_TRUE(sweeping);
    ASSERT_TRUE(write_and_finish(std::move(sweeping).value(), "next"));
    // The two live writers' files remain beside the five look-alikes.
    EXPECT_EQ(temporaries().size(), 2u + 5u);
    EXPECT_TRUE(fs::exists(live_here->temporary.path()));
    for (const auto& name : others) EXPECT_EQ(read_text(path(name)), "keep") << name;
    EXPECT_TRUE(fs::is_symlink(path(".output-LINKED.part")));
    EXPECT_TRUE(fs::is_directory(path(".output-FOLDER.part")));

    ASSERT_TRUE(kill_and_reap(live_elsewhere));
    // The spared file must still be usable: its writer finishes normally after the sweep.
    ASSERT_TRUE(write_and_finish(std::move(live_here).value(), "mine"));
    auto last = begin_atomic_write(path("last.wav"), false);
    ASSERT_TRUE(last);
    // Beginning is enough to sweep: the file of the writer killed just above is gone before this
    // one finishes.
    EXPECT_EQ(temporaries().size(), 1u + 5u);  // this writer's own and the look-alikes
}

}  // namespace
}  // namespace veltrane
