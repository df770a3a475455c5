// The preset library on a real folder: what each request stores and answers, the bundles as outside
// readers see them, the lock shared with other processes, the files that are skipped or ignored, and the
// failures that leave the library as it was.

#include "engine/documents/preset_library.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "core/mixbus/factory_presets.h"
#include "engine/bundle/bundle_reader.h"
#include "platform/files/file_ops.h"
#include "platform/files/lock_file.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using namespace library_request;

// Sends requests to the library through a fixture that makes a fresh temporary folder for each
// test and removes it afterwards. Requests go through ask(); save() also finds the new entry in
// the reply, so that its id and revision can be handed to a later Rename, Replace or Delete. A
// revision works until its entry changes, which makes the order of the calls in a test matter.
// Replies are compared with the folder itself, and a copy of the folder's bytes taken before a
// refused request shows that nothing moved. Entries that Save would refuse are written or copied
// in directly, and lock and disk failures come from a forked child and from replaced file calls.
std::string library_file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

Uuid uuid(const char* text) { return parse_uuid(text).value(); }

// Holds ".library.lock" in a child process until released.
class OtherProcessLock {
public:
    // Two pipes keep the processes in step: the child reports on ready_ whether it got the lock,
    // then waits on release_. The constructor returns after that report, so held() is already
    // final when a test asks.
    explicit OtherProcessLock(const fs::path& lock_path) {
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            // LOCK_NB makes a lock that is already taken answer '0' at once instead of leaving
            // both processes waiting.
            const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? '1' : '0';
            // _exit skips exit handlers and does not flush the child's copy of the parent's
            // buffered output, which would otherwise appear twice.
            if (::write(ready_[1], &ok, 1) != 1) ::_exit(2);
            // The child blocks here with the lock held. Its exit closes the descriptor, and that
            // gives the lock up.
            char done;
            (void)!::read(release_[0], &done, 1);
            ::_exit(0);
        }
        char ok = 0;
        held_ = child_ > 0 && ::read(ready_[0], &ok, 1) == 1 && ok == '1';
    }
    // Covers a test that leaves early through a failed ASSERT, so that no child stays behind with
    // the lock.
    ~OtherProcessLock() { release(); }

    bool held() const { return held_; }
    // Waits for the child to exit, so the lock is free once this returns and the next request can
    // take it.
    void release() {
        if (child_ <= 0) return;
        (void)!::write(release_[1], "x", 1);
        ::waitpid(child_, nullptr, 0);
        // Marks the child as gone, so the destructor's call after an explicit release() does
        // nothing and closes no descriptor twice.
        child_ = -1;
        for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) ::close(fd);
    }

private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
};

class PresetLibraryTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters inside the array, so `pattern` holds the real path
    // afterwards. "Presets" below it is not created here: the first successful change has to do
    // that.
    void SetUp() override {
        char pattern[] = "/tmp/preset-library-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        context_ = preset_library_spec(root_ / "Presets");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The patch stands for the sound playing now. Save and Replace store it, while Rename leaves
    // the stored sound alone whatever is passed.
    LibraryReply ask(const LibraryRequest& request, const Patch& patch = default_patch()) {
        return handle_preset_request(context_, request, patch);
    }

    // Saves and answers the new entry.
    LibraryEntry save(const std::string& name, const Patch& patch = default_patch()) {
        // The checks here are EXPECT because a fatal ASSERT needs a function that returns void.
        // After a failure the caller gets an empty entry and the test goes on, already marked as
        // failed.
        LibraryReply reply = ask(Save{name}, patch);
        EXPECT_TRUE(reply.ok());
        if (!reply.ok()) return {};
        for (const LibraryEntry& entry : reply->entries) {
            if (entry.id == reply->changed->id) return entry;
        }
        ADD_FAILURE() << "the saved entry is not listed";
        return {};
    }

    fs::path entry_path(const Uuid& id) const { return context_.folder / (uuid_text(id) + ".vtvoice"); }

    // Every file of the folder with its bytes, to show that a request changed nothing.
    std::map<std::string, std::string> folder_contents() const {
        // The lock file is part of the map too, so a refused request that created or wrote it
        // would show up as a difference.
        std::map<std::string, std::string> contents;
        if (!fs::exists(context_.folder)) return contents;
        for (const auto& item : fs::directory_iterator(context_.folder)) {
            contents[item.path().filename()] = item.is_regular_file() ? library_file_bytes(item.path()) : "<other>";
        }
        return contents;
    }

    std::vector<std::string> names(const Library& library) const {
        std::vector<std::string> out;
        for (const LibraryEntry& entry : library.entries) out.push_back(entry.name);
        return out;
    }

    fs::path root_;
    LibraryContext context_;
};

// A library that was never used is not an error, and looking at it must leave no trace on the
// disk.
TEST_F(PresetLibraryTest, ListingAMissingFolderAnswersAnEmptyLibraryAndCreatesNothing) {
    const LibraryReply reply = ask(List{});
    ASSERT_TRUE(reply.ok());
    EXPECT_TRUE(reply->entries.empty());
    EXPECT_EQ(reply->skipped, 0u);
    EXPECT_FALSE(reply->changed.has_value());
    EXPECT_FALSE(fs::exists(context_.folder));
}

TEST_F(PresetLibraryTest, SavingWritesAVtvoiceBundleThatOutsideReadersAndTheBundleReaderAccept) {
    Patch patch = factory_preset_patches()[5];
    // Both values are moved away from 0, so the zeros checked below prove that saving reset them
    // rather than that they were 0 all along.
    set_patch_value(patch, ParamId::Input, 3.0f);
    set_patch_value(patch, ParamId::Bypass, 1.0f);
    const LibraryReply reply = ask(Save{" Warm bus"}, patch);
    ASSERT_TRUE(reply.ok());
    ASSERT_EQ(reply->entries.size(), 1u);
    const LibraryEntry& entry = reply->entries[0];
    EXPECT_EQ(entry.name, "Warm bus");
    ASSERT_TRUE(reply->changed.has_value());
    EXPECT_EQ(reply->changed->id, entry.id);
    EXPECT_EQ(reply->changed->revision, entry.revision);

    // Stored without the program's Input and Bypass, and active whatever they are now.
    EXPECT_EQ(patch_value(entry.patch, ParamId::Input), 0.0f);
    EXPECT_EQ(patch_value(entry.patch, ParamId::Bypass), 0.0f);
    EXPECT_EQ(entry.patch, library_patch(patch));
    // Three inputs times two bypass states give six current patches. All of them must match the
    // entry, because neither value counts in the comparison.
    for (float input : {-6.0f, 0.0f, 3.0f}) {
        for (float bypass : {0.0f, 1.0f}) {
            Patch current = patch;
            set_patch_value(current, ParamId::Input, input);
            set_patch_value(current, ParamId::Bypass, bypass);
            EXPECT_TRUE(patch_matches_current(entry, current));
        }
    }
    Patch moved = patch;
    // Gain does belong to the sound, so changing it alone ends the match.
    set_patch_value(moved, ParamId::Gain, 1.5f);
    EXPECT_FALSE(patch_matches_current(entry, moved));

    // The file: named by the lower-case id, exactly two entries, sound for unzip and zipfile.
    const fs::path file = entry_path(entry.id);
    ASSERT_TRUE(fs::is_regular_file(file));
    // Each argument after the path names a bundle member and the compression expected for it. The
    // single quotes keep the shell from splitting the path.
    const std::string check = "python3 " VELTRANE_SOURCE_DIR "/engine/bundle/tests/outside_readers.py '" +
                              file.string() + "' manifest.json=deflated project.json=deflated";
    EXPECT_EQ(std::system(check.c_str()), 0);
    EXPECT_EQ(std::system(("unzip -tq '" + file.string() + "' > /dev/null").c_str()), 0);

    const DocumentReader<library_entry::Document> reader = read_library_document;
    // Opening the file with the bundle reader checks what was stored, independently of the reply
    // that Save built.
    auto opened = read_project_bundle(context_.spec, file, reader);
    ASSERT_TRUE(opened.ok()) << opened.error().text();
    EXPECT_TRUE(opened->manifest.assets.empty());
    EXPECT_EQ(opened->document.product, "veltrane");
    EXPECT_EQ(opened->document.schema_version, 1u);
    EXPECT_EQ(opened->document.name, "Warm bus");
    EXPECT_EQ(opened->document.revision, entry.revision);
    EXPECT_EQ(opened->document.patch, entry.patch);

    // Only the entry and the lock file are left behind.
    std::vector<std::string> files;
    for (const auto& item : fs::directory_iterator(context_.folder)) files.push_back(item.path().filename());
    // Directory iteration has no fixed order. Sorted, ".library.lock" comes first because a dot
    // sorts before the hex digits of an id. Comparing the whole list also catches a temporary file
    // left over from the write.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{".library.lock", uuid_text(entry.id) + ".vtvoice"}));
}

TEST_F(PresetLibraryTest, SavedNamesFollowTheNameRule) {
    save("Warm");
    struct Case {
        std::string name;
        std::optional<EngineError> error;
    };
    // 56 characters of three bytes each make 168 bytes. The name is accepted because the limit
    // counts characters, while 57 plain letters are refused.
    const std::string cjk56 = [] {
        std::string s;
        for (int i = 0; i < 56; ++i) s += "\xE9\x9F\xB3";
        return s;
    }();
    const Case cases[] = {
        {"wARM", EngineError::Duplicate},
        {" WARM\xE3\x80\x80", EngineError::Duplicate},  // trimmed first
        {std::string(57, 'x'), EngineError::PresetName},
        {"Bad\xE2\x80\xAEname", EngineError::PresetName},
        {"   ", EngineError::PresetName},
        {cjk56, std::nullopt},
        {"\xC2\xA0Soft\xC2\xA0", std::nullopt},
        {"\xC4\xB0stanbul", std::nullopt},
        {"i\xCC\x87stanbul", EngineError::Duplicate},  // the same name under the full lower-case mapping
    };
    for (const Case& c : cases) {
        const auto before = folder_contents();
        const LibraryReply reply = ask(Save{c.name});
        if (c.error) {
            ASSERT_FALSE(reply.ok()) << c.name;
            EXPECT_EQ(reply.error().error, *c.error) << c.name;
            // Duplicate and PresetName are the two errors in the table, so one choice covers the
            // expected cause text.
            const char* cause = *c.error == EngineError::Duplicate ? "the library already has a preset named \""
                                                                   : "is empty, longer than 56 characters";
            EXPECT_NE(reply.error().cause.find(cause), std::string::npos) << reply.error().cause;
            EXPECT_EQ(folder_contents(), before) << c.name;
        } else {
            EXPECT_TRUE(reply.ok()) << c.name;
        }
    }
    const LibraryReply listed = ask(List{});
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(names(*listed), (std::vector<std::string>{"\xC4\xB0stanbul", "Soft", "Warm", cjk56}));
}

// The revision from each reply is carried into the next request. Every successful rename or
// replace gives the entry a new one, and the old one is then refused.
TEST_F(PresetLibraryTest, RenameReplaceAndDeleteWorkOnTheCurrentRevisionOnly) {
    const LibraryEntry warm = save("Warm", factory_preset_patches()[1]);
    const LibraryEntry punchy = save("Punchy", factory_preset_patches()[2]);

    // Its own name in other letter case is fine; another preset's name is not. The sound stays.
    LibraryReply renamed = ask(Rename{"WARM", warm.id, warm.revision}, factory_preset_patches()[3]);
    ASSERT_TRUE(renamed.ok());
    EXPECT_EQ(names(*renamed), (std::vector<std::string>{"Punchy", "WARM"}));
    // The entries are sorted by name, "punchy" before "warm", so index 0 is Punchy and index 1 the
    // renamed preset here and below.
    EXPECT_EQ(renamed->entries[0].patch, punchy.patch);
    EXPECT_EQ(renamed->entries[1].patch, warm.patch);
    // A separate List reads the folder again and shows that the file, not just the reply, kept its
    // sound.
    EXPECT_EQ(ask(List{})->entries[1].patch, warm.patch);
    EXPECT_EQ(renamed->changed->id, warm.id);
    EXPECT_NE(renamed->changed->revision, warm.revision);
    const Uuid renamed_revision = renamed->changed->revision;
    EXPECT_EQ(ask(Rename{"punchy", warm.id, renamed_revision}).error().error, EngineError::Duplicate);

    // The old revision no longer names the preset.
    const auto before = folder_contents();
    // These three requests would be acceptable but for the outdated revision, so Conflict can come
    // from nothing else.
    EXPECT_EQ(ask(Rename{"Hot", warm.id, warm.revision}).error().error, EngineError::Conflict);
    EXPECT_EQ(ask(Replace{warm.id, warm.revision}).error().error, EngineError::Conflict);
    EXPECT_EQ(ask(Delete{warm.id, warm.revision}).error().error, EngineError::Conflict);
    EXPECT_EQ(folder_contents(), before);

    // Replace keeps the name and the id and stores the new sound.
    const Patch loud = factory_preset_patches()[11];
    LibraryReply replaced = ask(Replace{warm.id, renamed_revision}, loud);
    ASSERT_TRUE(replaced.ok());
    ASSERT_EQ(replaced->entries.size(), 2u);
    const LibraryEntry& now = replaced->entries[1];
    EXPECT_EQ(now.name, "WARM");
    EXPECT_EQ(now.id, warm.id);
    EXPECT_EQ(now.patch, library_patch(loud));
    EXPECT_EQ(replaced->changed->revision, now.revision);

    // The revision from the first save still works, because the changes to the other preset did
    // not touch this entry.
    LibraryReply deleted = ask(Delete{punchy.id, punchy.revision});
    ASSERT_TRUE(deleted.ok());
    EXPECT_EQ(names(*deleted), (std::vector<std::string>{"WARM"}));
    // A deleted entry has no revision to report, so `changed` stays empty.
    EXPECT_FALSE(deleted->changed.has_value());
    EXPECT_FALSE(fs::exists(entry_path(punchy.id)));
    // Deleting again answers Conflict as well: an entry that is gone is treated like one that has
    // changed.
    EXPECT_EQ(ask(Delete{punchy.id, punchy.revision}).error().error, EngineError::Conflict);
}

// Both "A" and "a" have the key "a", so Save would refuse the second one. Writing the entries
// directly allows the tie and also fixes the ids, which decide the file order.
TEST_F(PresetLibraryTest, EntriesSortByTheirLowerCasedNameAndKeepTheirFileOrderOnTies) {
    const char* ids[] = {"00000000-0000-4000-8000-000000000001", "00000000-0000-4000-8000-000000000002",
                         "00000000-0000-4000-8000-000000000003"};
    const char* entry_names[] = {"b", "A", "a"};
    for (int i = 0; i < 3; ++i) {
        const library_entry::Document document{"veltrane", 1, new_random_uuid(), entry_names[i], default_patch()};
        ASSERT_TRUE(write_library_entry(context_, ids[i], document).ok());
    }
    const LibraryReply reply = ask(List{});
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(names(*reply), (std::vector<std::string>{"A", "a", "b"}));
    // Of the two tied names, the one whose file name ends in 2 comes before the one ending in 3,
    // so "A" leads although it is not first by creation.
    EXPECT_EQ(reply->entries[0].id, uuid(ids[1]));
}

TEST_F(PresetLibraryTest, UnreadableEntriesAreSkippedAndForeignFilesIgnored) {
    const LibraryEntry kept = save("Kept");
    const std::string kept_text = uuid_text(kept.id);
    const fs::path folder = context_.folder;

    // Counted: not a UUID, an upper-case UUID, a broken hash, an empty name, an invalid Patch.
    fs::copy_file(entry_path(kept.id), folder / "not-a-uuid.vtvoice");
    std::string upper = kept_text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    fs::copy_file(entry_path(kept.id), folder / (upper + ".vtvoice"));
    const Uuid broken = new_random_uuid();
    fs::copy_file(entry_path(kept.id), entry_path(broken));
    // The script rewrites the bundle with a name of the same length. Python's zipfile computes new
    // checksums while writing, so the archive itself stays sound and just the SHA-256 check can
    // notice the change.
    const std::string tamper = "python3 -c \"import sys, zipfile\n"
                               "src, dst = sys.argv[1], sys.argv[2]\n"
                               "entries = [(i, zipfile.ZipFile(src).read(i.filename)) for i in zipfile.ZipFile(src).infolist()]\n"
                               "with zipfile.ZipFile(dst, 'w') as out:\n"
                               "    for info, data in entries:\n"
                               "        out.writestr(info, data.replace(b'Kept', b'Kemp'))\n\" '" +
                               entry_path(kept.id).string() + "' '" + entry_path(broken).string() + "'";
    ASSERT_EQ(std::system(tamper.c_str()), 0);
    Patch invalid = default_patch();
    invalid.values[0] = 1e9f;  // far above its range
    // write_library_entry accepts an empty name and an out-of-range Patch, so both entries reach
    // the folder and have to be caught when they are read.
    ASSERT_TRUE(write_library_entry(context_, uuid_text(new_random_uuid()),
                                    {"veltrane", 1, new_random_uuid(), "", default_patch()})
                    .ok());
    ASSERT_TRUE(write_library_entry(context_, uuid_text(new_random_uuid()),
                                    {"veltrane", 1, new_random_uuid(), "Odd switch", invalid})
                    .ok());

    // Ignored: a folder, a link, another extension, a writer's temporary file, a dot file, a pipe.
    fs::create_directory(folder / (uuid_text(new_random_uuid()) + ".vtvoice"));
    fs::create_symlink(entry_path(kept.id), folder / (uuid_text(new_random_uuid()) + ".vtvoice"));
    fs::copy_file(entry_path(kept.id), folder / (kept_text + ".zip"));
    std::ofstream(folder / ".output-a1b2c3.part") << "half";
    std::ofstream(folder / ".vtvoice") << "dot";
    // Opening a pipe for plain reading blocks until a writer appears. A listing that opened this
    // one in that way would hang the test, so the file type has to be looked at first.
    ASSERT_EQ(::mkfifo((folder / (uuid_text(new_random_uuid()) + ".vtvoice")).c_str(), 0600), 0);

    const LibraryReply reply = ask(List{});
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(names(*reply), (std::vector<std::string>{"Kept"}));
    // The five files of the first group count as skipped. The six of the second group add nothing,
    // although three of them carry a valid id and the right extension.
    EXPECT_EQ(reply->skipped, 5u);

    // A problem text names the file and what is wrong with it.
    const auto listing = read_preset_library(context_);
    ASSERT_TRUE(listing.ok());
    const std::string broken_path = entry_path(broken).string();
    EXPECT_TRUE(std::any_of(listing->problems.begin(), listing->problems.end(), [&](const std::string& text) {
        return text.starts_with(broken_path + ": ") && text.find("SHA-256") != std::string::npos;
    })) << ::testing::PrintToString(listing->problems);
}

TEST_F(PresetLibraryTest, WhileAnotherHolderHasTheLockChangesAreBusyAndListingStillAnswers) {
    const LibraryEntry warm = save("Warm");
    const fs::path lock_path = context_.folder / ".library.lock";
    // The requests use a free name and the current revision, so they would succeed without the
    // lock and Busy can come from the lock alone. List runs while the lock is still held, which
    // shows that reading does not need it.
    const auto refuses_every_change = [&](const std::vector<std::string>& listed_names) {
        const auto before = folder_contents();
        for (const LibraryRequest& request : {LibraryRequest(Save{"New"}), LibraryRequest(Rename{"Hot", warm.id, warm.revision}),
                                              LibraryRequest(Replace{warm.id, warm.revision}),
                                              LibraryRequest(Delete{warm.id, warm.revision})}) {
            const LibraryReply reply = ask(request);
            ASSERT_FALSE(reply.ok());
            EXPECT_EQ(reply.error().error, EngineError::Busy);
            EXPECT_EQ(reply.error().path, lock_path.string());
        }
        EXPECT_EQ(folder_contents(), before);
        const LibraryReply listed = ask(List{});
        ASSERT_TRUE(listed.ok());
        EXPECT_EQ(names(*listed), listed_names);
    };
    {
        OtherProcessLock other(lock_path);
        ASSERT_TRUE(other.held());
        refuses_every_change({"Warm"});
        other.release();
        // The same kind of request that was just refused succeeds as soon as the other process is
        // gone.
        EXPECT_TRUE(ask(Save{"After"}).ok());
    }
    {
        // The lock must also shut out a second holder in the same process. A lock that belongs to
        // the process as a whole would let the library take it again here.
        auto holder = try_lock_file(lock_path.string());  // another owner inside this process
        ASSERT_TRUE(holder.ok());
        refuses_every_change({"After", "Warm"});
    }
    // `holder` went out of scope with its block and gave the lock back, so changes work again.
    EXPECT_TRUE(ask(Save{"Later"}).ok());
    EXPECT_TRUE(fs::exists(lock_path)) << "the lock file is never deleted";
}

TEST_F(PresetLibraryTest, FailuresAnswerTheirCodesWithFileAndCauseAndLeaveTheLibraryAsItWas) {
    const auto expect_failure = [](const LibraryReply& reply, EngineError error, const fs::path& path,
                                   const std::string& cause) {
        ASSERT_FALSE(reply.ok());
        EXPECT_EQ(reply.error().error, error);
        EXPECT_EQ(reply.error().path, path.string());
        EXPECT_NE(reply.error().cause.find(cause), std::string::npos) << reply.error().cause;
    };
    // A library folder that is a file cannot be read or created.
    fs::create_directories(root_);
    std::ofstream(context_.folder) << "not a folder";
    // Listing and saving fail at different steps: List cannot read the path as a folder and
    // answers Preset, while Save fails when it tries to create the folder and answers Write.
    expect_failure(ask(List{}), EngineError::Preset, context_.folder, "Not a directory");
    expect_failure(ask(Save{"Warm"}), EngineError::Write, context_.folder, "creating library");
    fs::remove(context_.folder);

    // A lock file that cannot be opened, or that is no regular file.
    const LibraryEntry warm = save("Warm");
    const fs::path lock = context_.folder / ".library.lock";
    fs::rename(lock, root_ / "lock-aside");
    // A directory in place of the lock file makes opening it for writing fail even for root, whom
    // permission bits would not stop.
    fs::create_directory(lock);
    expect_failure(ask(Save{"Other"}), EngineError::Write, lock, "Is a directory");
    fs::remove(lock);
    // Here the cause names the file type instead of an error from opening, so the library checks
    // what it got and does not lock just anything.
    ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    expect_failure(ask(Save{"Other"}), EngineError::Write, lock, "Not a regular file");
    fs::remove(lock);

    // A write that fails on the way to the disk leaves the previous entry file as it was.
    const std::string before = library_file_bytes(entry_path(warm.id));
    FileOps failing = system_file_ops();
    // Makes flushing to the disk fail while the writes before it still succeed, so the error
    // arrives after the new bytes have been produced.
    failing.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    {
        // The replaced calls apply inside this block. The checks after it run on the real ones
        // again.
        ScopedFileOps scoped(failing);
        expect_failure(ask(Replace{warm.id, warm.revision}, factory_preset_patches()[2]), EngineError::Write,
                       entry_path(warm.id), "Input/output error");
        // A new entry gets a fresh id, so its full path is not known here and just the folder part
        // can be compared.
        const LibraryReply fresh = ask(Save{"Fresh"});
        ASSERT_FALSE(fresh.ok());
        EXPECT_EQ(fresh.error().error, EngineError::Write);
        EXPECT_TRUE(fresh.error().path.starts_with(context_.folder.string() + "/")) << fresh.error().path;
    }
    // Both ways of writing are replaced, so the failure does not depend on which of them the
    // bundle writer uses.
    FileOps full = system_file_ops();
    full.write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    full.pwrite = [](int, const void*, size_t, off_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    {
        ScopedFileOps scoped(full);
        // The revision from the first save is still current, since the failed Replace above
        // changed nothing. An outdated one would answer Conflict before any write.
        expect_failure(ask(Replace{warm.id, warm.revision}, factory_preset_patches()[2]), EngineError::Write,
                       entry_path(warm.id), "No space left on device");
    }
    EXPECT_EQ(library_file_bytes(entry_path(warm.id)), before);
    const LibraryReply listed = ask(List{});
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(names(*listed), (std::vector<std::string>{"Warm"}));
    // A half-written file under an entry name would be counted here, so 0 shows that the failed
    // saves left none.
    EXPECT_EQ(listed->skipped, 0u);

    // A Patch that is not valid is refused before anything is written.
    Patch invalid = default_patch();
    // NaN compares false with everything, so a range check written as "below the minimum or above
    // the maximum" would let it through.
    invalid.values[3] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ask(Save{"Broken"}, invalid).error().error, EngineError::Preset);

    // An id text outside the allowed characters has no file name.
    EXPECT_FALSE(library_entry_file_name(context_, "../escape").ok());
    EXPECT_FALSE(library_entry_file_name(context_, "").ok());
    EXPECT_FALSE(library_entry_file_name(context_, std::string(97, 'a')).ok());
    // 96 characters is the longest id text accepted, and 97 is refused.
    EXPECT_EQ(library_entry_file_name(context_, std::string(96, 'a')).value(),
              context_.folder / (std::string(96, 'a') + ".vtvoice"));
}

}  // namespace
}  // namespace veltrane
