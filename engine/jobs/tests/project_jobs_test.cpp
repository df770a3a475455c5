// Saving and opening projects: the round trip, the archive as outside readers see it, the codes every
// failure folds into, progress ranges and cancels that leave the target as it was.

#include "engine/jobs/project_jobs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/bundle/bundle_writer.h"
#include "engine/bundle/sha256.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// A half-scale sine running through the interleaved samples, left and right taking alternate
// points of it. The seed sets the step, so tracks with different seeds hold different audio.
SharedTrack project_track(uint32_t rate, size_t frames, float seed) {
    std::vector<float> samples(frames * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(seed * static_cast<float>(i)) * 0.5f;
    return *track_from_interleaved(rate, std::move(samples));
}

// Source and reference differ in name, rate, length and content, so a save or open that mixes them
// up shows in a comparison. Without the reference the bundle carries one asset, which also changes
// how progress is divided.
ProjectSnapshot session(bool with_reference) {
    ProjectSnapshot snapshot;
    snapshot.source = {"Final mix.wav", project_track(48000, 30000, 0.01f)};
    if (with_reference) snapshot.reference = SnapshotAudio{"Reference.flac", project_track(44100, 20000, 0.02f)};
    snapshot.selection = Passage{0.25f, 0.75f, -13.5f};
    snapshot.play_position = 0.4f;
    snapshot.repeat = true;
    snapshot.program = default_history_program();
    snapshot.program.morph = 0.3f;
    return snapshot;
}

// A sink that returns true lets the job go on; returning false asks it to stop.
const ProgressSink kGoOn = [](float) { return true; };

// Rate and size are compared first, so memcmp never reads past the shorter track. The comparison
// is of bits, not values: 0.0 and -0.0 count as different.
bool same_samples(const SharedTrack& a, const SharedTrack& b) {
    return a->rate() == b->rate() && a->samples().size() == b->samples().size() &&
           std::memcmp(a->samples().data(), b->samples().data(), a->samples().size_bytes()) == 0;
}

std::string project_file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ProjectJobs : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/project-jobs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
        // Directory iteration has no defined order, so the names are sorted to be comparable with
        // a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // A bundle written directly, for projects a save would never make.
    fs::path write_raw(const project::Document& document, std::vector<LocalAsset> assets) {
        // Goes straight to the bundle writer and skips the checks of a project save, so a document
        // and assets that contradict each other reach the disk. The target name is the same for
        // each call, so a later bundle replaces the earlier one.
        const auto written = write_project_bundle(
            project_bundle_spec(), folder_ / "raw",
            [&](JsonWriter& out) { write_project_document(out, document); }, std::move(assets));
        EXPECT_TRUE(written.ok()) << written.error().text();
        return *written;
    }

    fs::path folder_;
};

// The samples as they lie in memory, 8 bytes per stereo frame, which is also the layout of the
// audio entries in a bundle.
std::string sample_bytes(const SharedTrack& track) {
    return std::string(reinterpret_cast<const char*>(track->samples().data()), track->samples().size_bytes());
}

LocalAsset raw_audio(std::string_view entry, std::string bytes, std::string media_type = "audio/x-interleaved-stereo-f32le") {
    // The asset's name is the part after the last slash: "audio/source.f32" gives "source.f32".
    // Without a slash, rfind returns npos, adding one wraps to 0, and the whole entry is used.
    return {std::string(entry), std::string(entry.substr(entry.rfind('/') + 1)), std::move(media_type),
            std::move(bytes)};
}

TEST_F(ProjectJobs, SaveAndOpenRoundTrip) {
    for (const bool with_reference : {true, false}) {
        SCOPED_TRACE(with_reference);
        const ProjectSnapshot saved = session(with_reference);
        const auto path = save_project_job(folder_ / "song", saved, kGoOn);
        ASSERT_TRUE(path.ok()) << path.error().cause;
        // A target without the extension gets it appended, and the job returns the path it really
        // wrote.
        EXPECT_EQ(*path, folder_ / "song.vtproject");

        const std::string expected = with_reference ? "manifest.json=deflated project.json=deflated "
                                                      "audio/reference.f32=stored audio/source.f32=stored"
                                                    : "manifest.json=deflated project.json=deflated "
                                                      "audio/source.f32=stored";
        const std::string command = "python3 " VELTRANE_SOURCE_DIR "/engine/bundle/tests/outside_readers.py '" +
                                    path->string() + "' " + expected;
        // Python reads the archive here, so the bundle is checked by something other than the code
        // that wrote it. The expected list is left unquoted so that the shell passes each entry as
        // its own argument: the JSON deflated, the audio stored.
        EXPECT_EQ(std::system(command.c_str()), 0);

        const auto opened = open_project_job(*path, kGoOn);
        ASSERT_TRUE(opened.ok()) << opened.error().cause;
        EXPECT_EQ(opened->source.name, saved.source.name);
        // Different pointers show that the audio was loaded into a new track, so the sample
        // comparison that follows is not a track compared with itself.
        EXPECT_NE(opened->source.audio, saved.source.audio);
        EXPECT_TRUE(same_samples(opened->source.audio, saved.source.audio));
        ASSERT_EQ(opened->reference.has_value(), with_reference);
        if (with_reference) {
            EXPECT_EQ(opened->reference->name, saved.reference->name);
            EXPECT_TRUE(same_samples(opened->reference->audio, saved.reference->audio));
        }
        EXPECT_EQ(opened->program, saved.program);
        EXPECT_EQ(opened->selection, saved.selection);
        EXPECT_EQ(opened->play_position, saved.play_position);
        EXPECT_EQ(opened->repeat, saved.repeat);
        // Freshly opened: nothing unsaved.
        ProjectState state{opened->source, opened->reference, opened->selection, 0.9f, opened->repeat,
                           opened->program};
        // The state has its play position at 0.9 while the project was saved at 0.4, so this also
        // shows that moving the play position alone does not count as a change.
        EXPECT_FALSE(has_unsaved_project_changes(*opened, state, false));
    }
}

// A track whose samples come from integer arithmetic alone, the same on every machine.
SharedTrack exact_track(uint32_t rate, size_t frames, uint32_t step) {
    std::vector<float> samples(frames * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The product is taken in size_t because it outgrows 32 bits: the last index of the long
        // source, 1,399,999 x 7919, is about 11 billion. The remainder is 0 to 4000, which maps to
        // -1.0 to 1.0; index 1 with step 7919 leaves 3918 and gives 0.959.
        samples[i] = static_cast<float>(static_cast<uint32_t>(i * step % 4001)) / 2000.0f - 1.0f;
    }
    return *track_from_interleaved(rate, std::move(samples));
}

uint32_t little_endian(const std::string& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    // The cast to uint8_t comes first, since a plain char of 0x80 or more could be negative and
    // would fill the upper bits with ones. The bytes 0x34 0x12 give 0x1234. The width may be at
    // most 4, or the shift would exceed the type.
    for (size_t i = 0; i < width; ++i) value |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
    return value;
}

// The archive with the modification time and date of every entry (in its local header and its directory
// record) set to zero: the only bytes in which two saves of one session differ.
std::string without_entry_times(std::string bytes) {
    // The search runs from the back because the end record closes the archive, while stored audio
    // before it could happen to contain the same four bytes.
    const size_t end = bytes.rfind(std::string_view("PK\x05\x06", 4));
    if (end == std::string::npos) return {};
    // The end record holds the start of the central directory at offset 16 and the number of
    // entries at offset 10.
    size_t record = little_endian(bytes, end + 16, 4);
    for (uint32_t entry = 0, count = little_endian(bytes, end + 10, 2); entry < count; ++entry) {
        // A record without its signature means the walk has lost its place. Returning an empty
        // string makes the digest check fail instead of zeroing unrelated bytes.
        if (bytes.compare(record, 4, "PK\x01\x02", 4) != 0) return {};
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(record + 12), 4, '\0');
        // Offset 42 of the directory record points to the entry's local header, where the time and
        // date lie at offset 10 and not at 12.
        std::fill_n(bytes.begin() + little_endian(bytes, record + 42, 4) + 10, 4, '\0');
        // A directory record is 46 fixed bytes followed by name, extra field and comment. For
        // "project.json" with neither extra field nor comment that is 46 + 12 = 58 bytes.
        record += 46 + little_endian(bytes, record + 28, 2) + little_endian(bytes, record + 30, 2) +
                  little_endian(bytes, record + 32, 2);
    }
    return bytes;
}

// A saved bundle, entry times aside, and the tracks of the project opened from it, as SHA-256 digests recorded
// with the build before saving and opening read the audio in large blocks and hashed it with the processor's
// SHA instructions (`veltrane_project_io` of that build, and this test's first run there). The source spans
// several blocks of any size a reader or writer might choose.
TEST_F(ProjectJobs, SavesAndOpensTheRecordedBytes) {
    ProjectSnapshot snapshot = session(true);
    // Replaces the sine, whose last bits can depend on the maths library, with exact samples. At 8
    // bytes a frame the source is 5,600,000 bytes.
    snapshot.source.audio = exact_track(48000, 700'000, 7919);
    snapshot.reference->audio = exact_track(44100, 20'000, 104729);
    const auto path = save_project_job(folder_ / "recorded", snapshot, kGoOn);
    ASSERT_TRUE(path.ok()) << path.error().cause;
    // This digest covers the whole archive, so a change in the JSON text, the compression or the
    // order of entries alters it even when the audio is intact. The two digests below cover the
    // opened samples alone and tell the two cases apart.
    EXPECT_EQ(sha256_hex(without_entry_times(project_file_bytes(*path))),
              "80d0f58bc6749cb71786f842e41fe9ed72127d315f73b272c9a1ff76f2db92b6");

    const auto opened = open_project_job(*path, kGoOn);
    ASSERT_TRUE(opened.ok()) << opened.error().cause;
    EXPECT_EQ(sha256_hex(sample_bytes(opened->source.audio)),
              "40bba9ee5a7d9b569f36798a94c3c56c5368d70546f756e509380d5665652fbe");
    EXPECT_EQ(sha256_hex(sample_bytes(opened->reference->audio)),
              "b6580e0dbe49f1e105943837e1e3a88d7c30fe8fc5af0fad424903f4a4a28005");
}

TEST_F(ProjectJobs, TargetNamesAndReplacingAnExistingBundle) {
    const auto upper = save_project_job(folder_ / "Song.VTPROJECT", session(false), kGoOn);
    ASSERT_TRUE(upper.ok());
    // The extension is recognised in capitals too, so the name is kept and no second extension is
    // added.
    EXPECT_EQ(*upper, folder_ / "Song.VTPROJECT");
    const auto again = save_project_job(folder_ / "Song.VTPROJECT", session(true), kGoOn);
    ASSERT_TRUE(again.ok());
    const auto opened = open_project_job(*again, kGoOn);
    ASSERT_TRUE(opened.ok());
    // The first save had no reference, so finding one proves that the second save replaced the
    // contents.
    EXPECT_TRUE(opened->reference.has_value());
    EXPECT_EQ(listing(), std::vector<std::string>{"Song.VTPROJECT"});
}

TEST_F(ProjectJobs, FailedSavesLeaveTheTargetAsItWas) {
    const auto first = save_project_job(folder_ / "kept", session(false), kGoOn);
    ASSERT_TRUE(first.ok());
    const std::string before = project_file_bytes(*first);

    ProjectSnapshot invalid = session(true);
    // A morph of 2.0 is refused as a project error, unlike the cancelled saves below, which end
    // with a write error.
    invalid.program.morph = 2.0f;
    const auto refused = save_project_job(*first, invalid, kGoOn);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().error, EngineError::Project);

    // With a reference the save hashes in 0..0.5 and copies in 0.5..1.
    for (const auto& [from, to] : {std::pair{0.1f, 0.5f}, std::pair{0.6f, 1.0f}}) {
        float highest = 0.0f;
        const ProgressSink stop = [&, from = from, to = to](float x) {
            highest = std::max(highest, x);
            // Stops the save only strictly inside the window, so the first round cancels while
            // hashing and the second while copying, when part of the new bundle may already be
            // written.
            return !(x > from && x < to);
        };
        const auto cancelled = save_project_job(*first, session(true), stop);
        ASSERT_FALSE(cancelled.ok()) << from;
        EXPECT_EQ(cancelled.error().error, EngineError::Write);
        // Shows that the save got as far as the phase under test and did not fail before it.
        EXPECT_GT(highest, from);
        EXPECT_EQ(project_file_bytes(*first), before);
        // The old bundle is the only file left, so a partly written one has not stayed beside it.
        EXPECT_EQ(listing(), std::vector<std::string>{"kept.vtproject"});
    }
}

TEST_F(ProjectJobs, OpenProgressRunsOverBothAssets) {
    const auto path = save_project_job(folder_ / "progress", session(true), kGoOn);
    ASSERT_TRUE(path.ok());
    std::vector<float> seen;
    const auto opened = open_project_job(*path, [&](float x) {
        seen.push_back(x);
        return true;
    });
    ASSERT_TRUE(opened.ok());
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Each asset gets half of the range whatever its size. The source has 240,000 bytes and the
    // reference 160,000, so shares by size would put the boundary at 0.4 or 0.6 instead.
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), 0.5f) != seen.end());
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_LE(seen.front(), 0.5f);

    // Cleared so that the last value checked below comes from the second open, where a single
    // asset has the whole range to itself.
    seen.clear();
    const auto single = save_project_job(folder_ / "single", session(false), kGoOn);
    ASSERT_TRUE(open_project_job(*single, [&](float x) {
                    seen.push_back(x);
                    return true;
                }).ok());
    EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(ProjectJobs, DamagedProjectsGiveTheirCodes) {
    const ProjectSnapshot snapshot = session(false);
    // Each case starts from this valid document and source and breaks one thing, so the code it
    // gets belongs to that fault.
    const project::Document document = project_document_of(snapshot);
    const std::string source = sample_bytes(snapshot.source.audio);

    project::Document with_nan_doc = document;
    std::string with_nan = source;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Byte 8 is the left sample of frame 1. The length stays right, so only a look at the sample
    // values can find it.
    std::memcpy(with_nan.data() + 8, &nan, 4);

    project::Document short_frames = document;
    // The document now claims 29,999 frames, or 239,992 bytes, while the asset still has 240,000.
    short_frames.source.frames -= 1;

    project::Document low_rate = document;
    low_rate.source.rate = 7999;

    struct Case {
        std::string what;
        project::Document document;
        std::vector<std::pair<std::string, std::string>> assets;  // entry, media type
        std::string bytes;
        EngineError code;
    };
    const std::vector<Case> cases = {
        {"reference declared, document without", document,
         {{"audio/source.f32", "audio/x-interleaved-stereo-f32le"},
          {"audio/reference.f32", "audio/x-interleaved-stereo-f32le"}},
         source, EngineError::Project},
        {"size other than frames x 8", short_frames, {{"audio/source.f32", "audio/x-interleaved-stereo-f32le"}},
         source, EngineError::Project},
        {"media type audio/wav", document, {{"audio/source.f32", "audio/wav"}}, source, EngineError::Project},
        {"no asset", document, {}, source, EngineError::Project},
        {"rate 7999", low_rate, {{"audio/source.f32", "audio/x-interleaved-stereo-f32le"}}, source,
         EngineError::Project},
        {"NaN sample", with_nan_doc, {{"audio/source.f32", "audio/x-interleaved-stereo-f32le"}}, with_nan,
         EngineError::Invalid},
    };
    for (const Case& c : cases) {
        std::vector<LocalAsset> assets;
        for (const auto& [entry, media_type] : c.assets) assets.push_back(raw_audio(entry, c.bytes, media_type));
        const fs::path path = write_raw(c.document, std::move(assets));
        const auto opened = open_project_job(path, kGoOn);
        ASSERT_FALSE(opened.ok()) << c.what;
        // Contradictions between document and assets give Project; a well-formed bundle with a
        // sample that is not a number gives Invalid.
        EXPECT_EQ(opened.error().error, c.code) << c.what;
    }

    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before it is opened as a project.
    std::ofstream(folder_ / "broken.vtproject") << "not a zip";
    EXPECT_EQ(open_project_job(folder_ / "broken.vtproject", kGoOn).error().error, EngineError::Project);
}

}  // namespace
}  // namespace veltrane
