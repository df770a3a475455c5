// The bundle writer: declarations and limits refused before anything is written, the archive as outside
// readers see it, the reader opening what the writer wrote, and changed or cancelled assets leaving the
// target as it was.

#include "engine/bundle/bundle_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/bundle/asset_measuring.h"
#include "engine/bundle/tests/bundle_test_support.h"
#include "engine/json/json_value.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;
using bundle_testing::kReadJson;

// Binary mode keeps the bytes unchanged for comparison. A file that cannot be opened gives an
// empty string, so compare against contents known to exist.
std::string written_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A document of the project kind with a "pad" string that brings it to `size` bytes when given.
DocumentWriter document(uint32_t schema = 1, std::string pad = "", std::string product = "veltrane") {
    // Captures by value, so the returned writer outlives the arguments and gives the same output
    // each time it is run.
    return [=](JsonWriter& out) {
        out.begin_object();
        out.key("product");
        out.string(product);
        out.key("schemaVersion");
        out.u64(schema);
        if (!pad.empty()) {
            out.key("pad");
            out.string(pad);
        }
        out.end_object();
    };
}

// The size computed from this text holds for the bundle only while the bundle writer renders the
// document in the same pretty style.
std::string pretty(const DocumentWriter& write) {
    std::string text;
    JsonWriter writer(text, JsonStyle::Pretty);
    write(writer);
    return text;
}

// Measures a document with a pad of one byte and takes that byte off, which leaves the size of
// everything around the pad. Since 'x' needs no escaping, each one adds exactly one byte. `size`
// must be larger than that base: an equal size gives an empty pad, which document() leaves out,
// and a smaller one wraps the subtraction.
DocumentWriter document_of_size(size_t size) {
    const size_t base = pretty(document(1, "x")).size() - 1;
    return document(1, std::string(size - base, 'x'));
}

// Returns `first` on the first pass and `second` on every later one; `cancel_on_pass` fails that pass's
// first read with "cancelled".
class ScriptedStream final : public AssetStream {
public:
    // Passes count from 1, at the first rewind. With the default of 0 no counted pass is
    // cancelled, but a read before the first seek_to_start still fails, so the consumer has to
    // rewind before it reads.
    ScriptedStream(std::string first, std::string second, int cancel_on_pass = 0)
        : first_(std::move(first)), second_(std::move(second)), cancel_on_pass_(cancel_on_pass) {}
    Result<std::size_t, IoError> read(std::span<uint8_t> buffer) override {
        if (pass_ == cancel_on_pass_) return fail(IoError{IoErrorKind::Other, 0, "cancelled"});
        const std::string& bytes = pass_ <= 1 ? first_ : second_;
        // Hands out what fits and returns 0 once the text is used up, which marks the end. With a
        // buffer of 65,536 bytes, a text of 150,000 comes out as 65,536, 65,536, 18,928 and then
        // 0.
        const size_t n = std::min(buffer.size(), bytes.size() - offset_);
        std::copy_n(bytes.data() + offset_, n, buffer.data());
        offset_ += n;
        return n;
    }
    Result<void, IoError> seek_to_start() override {
        // Counts a new pass only if the position has moved since the last rewind, or on the very
        // first one. Two rewinds in a row therefore still start a single pass, and the switch to
        // the second text does not come too early.
        if (offset_ != 0 || pass_ == 0) ++pass_;
        offset_ = 0;
        return {};
    }
    // Reports the length of the first text on later passes too, so a grown or shrunk second text
    // shows up only through the bytes that are read.
    Result<uint64_t, IoError> seek_to_end() override {
        offset_ = first_.size();
        return first_.size();
    }

private:
    std::string first_, second_;
    int cancel_on_pass_;
    int pass_ = 0;
    size_t offset_ = 0;
};

LocalAsset bytes_asset(std::string entry, std::string bytes) {
    // Takes the part after the last slash: "audio/a.f32" gives "a.f32". Without a slash, rfind
    // returns npos, and npos + 1 wraps to 0, so the whole entry is the name. This must run before
    // `entry` is moved from.
    const std::string name = entry.substr(entry.rfind('/') + 1);
    return {std::move(entry), name, "application/octet-stream", std::move(bytes)};
}

// Takes over the stream, so the asset owns it from here on. The name it derives is the one that
// appears in the I/O error texts of the cancelled cases.
LocalAsset stream_asset(std::string entry, std::unique_ptr<AssetStream> stream) {
    const std::string name = entry.substr(entry.rfind('/') + 1);
    return {std::move(entry), name, "application/octet-stream", std::move(stream)};
}

// Moves the assets into the list one by one in argument order. Initialising a vector from a braced
// list would copy them, which does not suit an asset that takes over a stream.
template <typename... Assets>
std::vector<LocalAsset> assets_of(Assets&&... assets) {
    std::vector<LocalAsset> list;
    (list.push_back(std::forward<Assets>(assets)), ...);
    return list;
}

// Gives each test its own empty folder, so a listing after a write shows exactly what the writer
// left there.
class BundleWriter : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/bundle-writer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Only the files the test made: no ".output-" file is left behind.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
        // Directory iteration has no fixed order; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // `expected` holds "entry=method" words separated by spaces and is left unquoted so that the
    // shell passes them as separate arguments. The result is true only when the script exits with
    // 0, so a machine without python3 gives false.
    bool outside_readers_agree(const fs::path& bundle, const std::string& expected) const {
        const std::string command = "python3 " VELTRANE_SOURCE_DIR "/engine/bundle/tests/outside_readers.py '" +
                                    bundle.string() + "' " + expected;
        return std::system(command.c_str()) == 0;
    }

    fs::path folder_;
};

// Every row must be refused with its exact text, and since they share the target "p", one check at
// the end shows that none of them produced a bundle.
TEST_F(BundleWriter, DeclarationsAndLimitsAreRefusedBeforeWriting) {
    // The link itself is what gets judged: the refusal is expected whatever the file it points to
    // is.
    const fs::path link = folder_ / "link";
    fs::create_symlink("/etc/hostname", link);
    struct Case {
        std::string what;
        DocumentWriter write;
        // A function instead of a ready list, so the assets are built when their row runs; the
        // fifo row also creates its fifo at that point.
        std::function<std::vector<LocalAsset>()> assets;
        std::string message;
    };
    // The two reserved entries count towards the limit: three assets make 5 against a maximum of
    // 4. Reserved and duplicate names are compared without regard to letter case, while the
    // message shows the name as it was given.
    const std::vector<Case> cases = {
        {"reserved", document(), [] { return assets_of(bytes_asset("MANIFEST.JSON", "a")); },
         "ZIP entry 'MANIFEST.JSON' is reserved by the project bundle format"},
        {"duplicate", document(),
         [] { return assets_of(bytes_asset("audio/a.f32", "a"), bytes_asset("Audio/A.f32", "b")); },
         "duplicate ZIP entry 'Audio/A.f32'"},
        {"too many", document(),
         [] { return assets_of(bytes_asset("a", "1"), bytes_asset("b", "2"), bytes_asset("c", "3")); },
         "bundle has 5 entries; maximum is 4"},
        {"folder", document(),
         [&] { return assets_of(LocalAsset{"audio/dir.f32", "dir.f32", "audio/x", AssetFile(folder_)}); },
         "ZIP entry 'audio/dir.f32' is not a regular file"},
        {"link", document(), [&] { return assets_of(LocalAsset{"audio/link.f32", "link.f32", "audio/x", AssetFile(link)}); },
         "ZIP entry 'audio/link.f32' is not a regular file"},
        {"fifo", document(),
         [&] {
             // Opening a fifo for reading normally blocks until someone writes to it, so a writer
             // that opened it before checking its type could hang here instead of failing.
             mkfifo((folder_ / "fifo").c_str(), 0600);
             return assets_of(LocalAsset{"audio/fifo.f32", "fifo.f32", "audio/x", AssetFile(folder_ / "fifo")});
         },
         "ZIP entry 'audio/fifo.f32' is not a regular file"},
        {"document too large", document_of_size(32769), [] { return std::vector<LocalAsset>{}; },
         "entry 'project.json' has 32769 bytes; maximum is 32768"},
        {"schema", document(2), [] { return std::vector<LocalAsset>{}; },
         "project schema version 2 is unsupported; expected 1 through 1"},
        {"product", document(1, "", "other"), [] { return std::vector<LocalAsset>{}; },
         "project belongs to 'other', expected 'veltrane'"},
    };
    for (const Case& c : cases) {
        // c.assets() makes a fresh list, which the writer takes over.
        const auto written = write_project_bundle(project_bundle_spec(), folder_ / "p", c.write, c.assets());
        ASSERT_FALSE(written.ok()) << c.what;
        EXPECT_EQ(written.error().text(), c.message) << c.what;
    }
    EXPECT_FALSE(fs::exists(folder_ / "p.vtproject"));
}

// The accepting side of the document limit; 32,769 bytes are refused in the table above. An empty
// asset list is valid as well.
TEST_F(BundleWriter, ZeroAssetsAndADocumentOfExactlyTheLimit) {
    const auto written = write_project_bundle(project_bundle_spec(), folder_ / "exact", document_of_size(32768), {});
    ASSERT_TRUE(written.ok()) << written.error().text();
    EXPECT_EQ(*written, folder_ / "exact.vtproject");
    // The document is nearly one long run of 'x', which deflates past the allowed ratio and is
    // therefore stored, while the manifest is deflated.
    EXPECT_TRUE(outside_readers_agree(*written, "manifest.json=deflated project.json=stored"));
    const auto opened = read_project_bundle(project_bundle_spec(), *written, kReadJson);
    ASSERT_TRUE(opened.ok()) << opened.error().text();
    EXPECT_TRUE(opened->manifest.assets.empty());
    EXPECT_EQ(opened->manifest.document.size_bytes, 32768u);
}

// The ratio decides, not the saving. 200 bytes at 200:1 would have to shrink below one byte to be
// stored, so they are deflated; 100,000 spaces deflate to fewer than 500 bytes and are stored.
TEST_F(BundleWriter, CompressionChoice) {
    // At most the ratio: always deflated, even when deflate grows it.
    EXPECT_EQ(*choose_entry_compression("a", std::string(200, '\x7f'), 200), EntryCompression::Deflate);
    EXPECT_EQ(*choose_entry_compression("a", "{}", 200), EntryCompression::Deflate);
    // Better than 200:1 is stored; ordinary text deflates.
    EXPECT_EQ(*choose_entry_compression("a", std::string(100000, ' '), 200), EntryCompression::Store);
    EXPECT_EQ(*choose_entry_compression("a", pretty(document(1, "ordinary text of a document"))+std::string(300, 'q'), 200),
              EntryCompression::Deflate);
}

// Covers the three asset sources, stream, memory and file, in one bundle, handed over in an order
// that is not the order of the archive.
TEST_F(BundleWriter, AssetsInByteOrderPassOutsideReadersAndTheReader) {
    BundleSpec spec = project_bundle_spec();
    // Four assets and the two reserved entries make 6, more than the 4 that the project kind
    // allows.
    spec.max_entries = 8;
    const std::string source(100000, '\x11');
    std::string reference;
    // The cast keeps the low 8 bits, so the bytes step by 7 and repeat after 256: index 37 gives
    // 259, stored as 3. Neighbouring bytes differ, so a shifted or dropped byte would show in the
    // comparison at the end.
    for (int i = 0; i < 70000; ++i) reference += static_cast<char>(i * 7);
    const fs::path file = folder_ / "asset.bin";
    std::ofstream(file, std::ios::binary) << "from a file";
    const auto written = write_project_bundle(
        spec, folder_ / "order.VTPROJECT", document(),
        assets_of(stream_asset("audio/source.f32", std::make_unique<ScriptedStream>(source, source)),
                   bytes_asset("audio/reference.f32", reference),
                   LocalAsset{"audio/x.bin", "x.bin", "application/octet-stream", AssetFile(file)},
                   bytes_asset("audio/x", "prefix first")));
    ASSERT_TRUE(written.ok()) << written.error().text();
    // The extension already matches apart from its case, so the name is kept as given.
    EXPECT_EQ(*written, folder_ / "order.VTPROJECT");
    // Entries follow byte order after the reserved two, and "audio/x" comes before "audio/x.bin"
    // because a prefix sorts first. The assets are stored even where they would compress well, as
    // the 100,000 equal bytes of the source would.
    EXPECT_TRUE(outside_readers_agree(*written,
                                      "manifest.json=deflated project.json=deflated audio/reference.f32=stored "
                                      "audio/source.f32=stored audio/x=stored audio/x.bin=stored"));
    // Reads with the same widened specification that the bundle was written with.
    const auto opened = read_project_bundle(spec, *written, kReadJson);
    ASSERT_TRUE(opened.ok()) << opened.error().text();
    ASSERT_EQ(opened->manifest.assets.size(), 4u);
    // The manifest lists the assets in the same byte order as the archive.
    EXPECT_EQ(opened->manifest.assets[0].entry, "audio/reference.f32");
    EXPECT_EQ(opened->manifest.assets[3].entry, "audio/x.bin");
    bundle_testing::CollectingSink sink;
    ASSERT_TRUE(open_declared_asset(*opened, "audio/reference.f32", sink).ok());
    EXPECT_EQ(std::string(sink.received.begin(), sink.received.end()), reference);
}

// An asset is read twice, once to hash it and once to copy it. Each case goes wrong in one of
// these passes while a good bundle already stands at the target, which must keep its bytes.
TEST_F(BundleWriter, ChangedOrCancelledAssetsLeaveTheTargetAsItWas) {
    const fs::path target = folder_ / "kept.vtproject";
    ASSERT_TRUE(write_project_bundle(project_bundle_spec(), target, document(), {}).ok());
    const std::string before = written_bytes(target);

    const std::string bytes(150000, 'a');
    std::string other = bytes;
    // Same length, one byte different: the size check cannot see this, only the digest can.
    other[140000] = 'b';
    struct Case {
        std::string what;
        // A new stream for each case, because a ScriptedStream keeps its pass count and is handed
        // over to the writer.
        std::function<std::unique_ptr<AssetStream>()> stream;
        std::string message;
    };
    // The second text is met in the copy pass, so the expected sizes come from hashing 150,000
    // bytes and then copying 150,001 or 149,999. Cancelling on pass 1 hits the hashing and on pass
    // 2 the copying, which the two I/O messages tell apart.
    const std::vector<Case> cases = {
        {"other bytes", [&] { return std::make_unique<ScriptedStream>(bytes, other); },
         "entry 'audio/source.f32' failed SHA-256 verification"},
        {"grown", [&] { return std::make_unique<ScriptedStream>(bytes, bytes + "z"); },
         "entry 'audio/source.f32' has 150001 bytes; expected 150000"},
        {"shrunk", [&] { return std::make_unique<ScriptedStream>(bytes, bytes.substr(1)); },
         "entry 'audio/source.f32' has 149999 bytes; expected 150000"},
        {"cancel while hashing", [&] { return std::make_unique<ScriptedStream>(bytes, bytes, 1); },
         "I/O error while hashing a local asset at source.f32: cancelled"},
        {"cancel while copying", [&] { return std::make_unique<ScriptedStream>(bytes, bytes, 2); },
         "I/O error while reading a declared asset at source.f32: cancelled"},
    };
    for (const Case& c : cases) {
        const auto written = write_project_bundle(project_bundle_spec(), target, document(),
                                                  assets_of(stream_asset("audio/source.f32", c.stream())));
        ASSERT_FALSE(written.ok()) << c.what;
        EXPECT_EQ(written.error().text(), c.message) << c.what;
        EXPECT_EQ(written_bytes(target), before) << c.what;
        // The target must be the sole file left, so temporary output has to be gone after a
        // failure too.
        EXPECT_EQ(listing(), std::vector<std::string>{"kept.vtproject"}) << c.what;
    }
}

TEST_F(BundleWriter, AGrowingFileIsASizeMismatch) {
    // The file grows after it was measured: the copy pass meets more bytes than were hashed.
    const fs::path file = folder_ / "grows.bin";
    std::ofstream(file, std::ios::binary) << std::string(1000, 'g');
    // Passes everything through to a real file stream and appends to the file behind its back at a
    // chosen rewind.
    class GrowOnRewind final : public AssetStream {
    public:
        GrowOnRewind(std::unique_ptr<AssetStream> inner, fs::path path) : inner_(std::move(inner)), path_(path) {}
        Result<std::size_t, IoError> read(std::span<uint8_t> b) override { return inner_->read(b); }
        Result<void, IoError> seek_to_start() override {
            // The third rewind is tied to how often the writer rewinds before it copies; if that
            // number changes, this one has to follow. The temporary stream closes within the
            // statement, so the four extra bytes are in the file before the inner stream is
            // rewound: 1,004 bytes against the 1,000 measured.
            if (++rewinds_ == 3) std::ofstream(path_, std::ios::binary | std::ios::app) << "more";
            return inner_->seek_to_start();
        }
        Result<uint64_t, IoError> seek_to_end() override { return inner_->seek_to_end(); }

    private:
        std::unique_ptr<AssetStream> inner_;
        fs::path path_;
        int rewinds_ = 0;
    };
    // Uses the stream that real file assets are opened with, so the growth is seen through actual
    // file reads.
    auto opened = open_asset_file(file, "audio/grows.bin");
    ASSERT_TRUE(opened.ok());
    const auto written = write_project_bundle(
        project_bundle_spec(), folder_ / "grow", document(),
        assets_of(stream_asset("audio/grows.bin", std::make_unique<GrowOnRewind>(std::move(opened->stream), file))));
    ASSERT_FALSE(written.ok());
    // Checks the type of the error, so the test does not depend on the sizes in its text.
    EXPECT_TRUE(written.error().is<bundle_error::SizeMismatch>()) << written.error().text();
    EXPECT_FALSE(fs::exists(folder_ / "grow.vtproject"));
}

}  // namespace
}  // namespace veltrane
