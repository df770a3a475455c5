/*
 * Tests the WAV writer by writing real files into a fresh folder and checking them with
 * independent means: header bytes spelled out by hand, soxi and sox, Python's wave module and a
 * Python dither script. RecordingProgress plays the caller, logging the reported values and asking
 * for cancellation, while quantised replays the dither to predict the stored samples. Further
 * tests cover cancelled, refused and failing writes, which must leave nothing behind in the
 * folder. Running them needs sox, soxi and Python on the machine.
 */
#include "core/audio/wav/wav_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/test_support/run_program.h"
#include "core/audio/wav/dither.h"
#include "core/audio/wav/wav_header.h"
#include "platform/files/file_ops.h"

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// Records what the writer stores, and answers cancel once `cancel_after_stores` values have been stored.
class RecordingProgress : public WriteProgress {
public:
    // The default limit is never reached in practice, so such a run is never cancelled.
    explicit RecordingProgress(size_t cancel_after_stores = std::numeric_limits<size_t>::max())
        : cancel_after_(cancel_after_stores) {}
    void store(float progress) override { stored.push_back(progress); }
    // Tying the answer to the number of stores lets a test choose the exact report after which the
    // writer meets the request, with no threads or timing involved.
    bool cancel_requested() const override { return stored.size() >= cancel_after_; }

    std::vector<float> stored;

private:
    size_t cancel_after_;
};

AudioBuffer buffer_of(ChannelLayout layout, std::vector<float> samples, uint32_t rate, bool planar = false) {
    return {layout, std::move(samples), rate, planar};
}

// A file name from its parts (gcc 12 misreports chains of std::string additions).
template <typename... Parts>
std::string name_of(const Parts&... parts) {
    std::ostringstream name;
    (name << ... << parts);
    return name.str();
}

// A file that can't be opened gives an empty vector rather than an error, so it shows up in the
// caller's size or content check.
std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Little-endian read; the caller ensures that at + 3 is in range. Each byte is widened to uint32_t
// first, since a plain uint8_t would promote to a signed int and lose its top bit's meaning when
// shifted by 24.
uint32_t le32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

class WavWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/veltrane-wav-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // For tests that look only at the return code and the file: the progress never cancels and its
    // values are dropped.
    uint8_t write(const std::string& name, const AudioBuffer& buffer, WavFormat format) {
        RecordingProgress progress;
        return write_wav_file(progress, path(name), buffer, format);
    }

    // Every entry of the folder; after any write only finished files may be there.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so names are sorted to compare with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

// The header bytes written out by hand from the file layout, for stereo at 48 kHz.
TEST_F(WavWriterTest, GoldenHeaders) {
    // The 16-byte sub-format field is a 4-byte code followed by these 12 bytes, which are the same
    // for integer (1) and float (3) samples.
    const std::vector<uint8_t> guid_tail = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    auto extensible = [&](uint32_t data_bytes, uint32_t byte_rate, uint8_t frame_bytes, uint8_t bits,
                          uint8_t mask, uint8_t channels, uint8_t code) {
        // The header is 68 bytes: 12 for RIFF and WAVE, 8 + 40 for the fmt chunk and 8 for the
        // data chunk's own header. The RIFF size leaves out its first 8 bytes, hence 60; with 12
        // data bytes it is 72.
        const uint32_t riff = 60 + data_bytes;
        std::vector<uint8_t> h = {
            'R', 'I', 'F', 'F', uint8_t(riff), uint8_t(riff >> 8), uint8_t(riff >> 16), uint8_t(riff >> 24),
            'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 40, 0, 0, 0, 0xFE, 0xFF, channels, 0,
            0x80, 0xBB, 0, 0,  // 48,000
            uint8_t(byte_rate), uint8_t(byte_rate >> 8), uint8_t(byte_rate >> 16), 0, frame_bytes, 0, bits, 0,
            22, 0, bits, 0, mask, 0, 0, 0, code, 0, 0, 0};
        for (uint8_t b : guid_tail) h.push_back(b);
        for (uint8_t b : {uint8_t('d'), uint8_t('a'), uint8_t('t'), uint8_t('a')}) h.push_back(b);
        // Only the two low bytes of the length are stored, so this helper suits data below 65,536
        // bytes.
        for (uint8_t b : {uint8_t(data_bytes), uint8_t(data_bytes >> 8), uint8_t(0), uint8_t(0)}) h.push_back(b);
        return h;
    };
    // The 16-bit format has the plain 16-byte fmt chunk, which makes a 44-byte header and a RIFF
    // size of 36 plus the data. Two stereo frames of 4 bytes give the 8.
    const std::vector<uint8_t> pcm16 = {'R', 'I', 'F', 'F', 36 + 8, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                        16, 0, 0, 0, 1, 0, 2, 0, 0x80, 0xBB, 0, 0,
                                        0x00, 0xEE, 0x02, 0,  // 192,000
                                        4, 0, 16, 0, 'd', 'a', 't', 'a', 8, 0, 0, 0};
    struct Case {
        WavFormat format;
        ChannelLayout layout;
        std::vector<uint8_t> header;
    };
    // Each file holds two frames. Stereo at 24 bits is 2 × 6 = 12 data bytes and 48,000 × 6 =
    // 288,000 bytes a second; mono is 2 × 3 = 6 and 144,000. All the data lengths are even, so no
    // pad byte disturbs the size check.
    const std::vector<Case> cases = {
        {WavFormat::Pcm16, ChannelLayout::stereo(), pcm16},
        {WavFormat::Pcm24, ChannelLayout::stereo(), extensible(12, 288'000, 6, 24, 0x3, 2, 1)},
        {WavFormat::Float32, ChannelLayout::stereo(), extensible(16, 384'000, 8, 32, 0x3, 2, 3)},
        {WavFormat::Pcm24, ChannelLayout::mono(), extensible(6, 144'000, 3, 24, 0x1, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        // The case index keeps the names distinct: Pcm24 occurs twice, and the writer refuses a
        // target that already exists.
        const std::string name = name_of("golden", &c - cases.data(), ".wav");
        const size_t samples = 2 * c.layout.channel_count();
        ASSERT_EQ(write(name, buffer_of(c.layout, std::vector<float>(samples, 0.25f), 48000), c.format), kWavWritten);
        const std::vector<uint8_t> bytes = read_bytes(path(name));
        // Must stop the test on a mismatch, as a short file would put begin() + header size past
        // the end.
        ASSERT_EQ(bytes.size(), c.header.size() + samples * bytes_per_sample(c.format));
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(c.header.size())), c.header);
    }
}

// soxi's report of a file: rate, channels, precision, sample count and encoding.
struct SoxInfo {
    std::string rate, channels, precision, samples, encoding;
};

// Lines without a colon and space are skipped, as are unknown keys. A key that never appears
// leaves its field empty, so the caller's comparison fails rather than this parser.
SoxInfo soxi(const std::string& file) {
    const test::ProgramRun run = test::run_program({"soxi", file});
    EXPECT_EQ(run.status, 0) << file;
    SoxInfo info;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        // Keys are padded with spaces before the colon. In "Channels       : 2" the last other
        // character is at index 7, so 8 characters are kept.
        const std::string key = line.substr(0, line.find_last_not_of(' ', colon - 1) + 1);
        const std::string value = line.substr(colon + 2);
        if (key == "Sample Rate") info.rate = value;
        if (key == "Channels") info.channels = value;
        if (key == "Precision") info.precision = value;
        if (key == "Sample Encoding") info.encoding = value;
        if (key == "Duration") {
            // The sample count stands between "= " and the next space: "00:00:01.00 = 48000
            // samples" gives 48000.
            const size_t equals = value.find("= ");
            info.samples = value.substr(equals + 2, value.find(' ', equals + 2) - equals - 2);
        }
    }
    return info;
}

// The file's samples as sox reads them, converted to raw 32-bit floats.
std::vector<float> sox_floats(const std::string& file, const std::string& raw) {
    // No byte order is named, so sox writes the machine's own, which the memcpy below relies on.
    EXPECT_EQ(test::run_program({"sox", file, "-t", "raw", "-e", "floating-point", "-b", "32", raw}).status, 0);
    const std::vector<uint8_t> bytes = read_bytes(raw);
    std::vector<float> samples(bytes.size() / 4);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    return samples;
}

// What a sample becomes in the file: the float itself, or its dithered integer over full scale.
std::vector<float> quantised(const std::vector<float>& samples, WavFormat format) {
    if (format == WavFormat::Float32) return samples;
    // Starts from the format's seed and makes one dither value per sample, as the writer does. The
    // samples must therefore come in file order from the first one on; skipping one would shift
    // the noise of all that follow.
    DitherState dither{dither_seed(format)};
    const int bits = bits_per_sample(format);
    std::vector<float> out;
    for (float x : samples) {
        // Dividing by 2^(bits - 1) undoes the scaling: 16384 / 32768 = 0.5. Even 24-bit integers
        // fit a float's significand, so the result is exact and can be compared with ==.
        out.push_back(static_cast<float>(quantise_sample(x, bits, next_dither(dither))) / std::ldexp(1.0f, bits - 1));
    }
    return out;
}

TEST_F(WavWriterTest, SoxReadsEveryFormatBack) {
    // Values sox carries exactly through its 32-bit integer samples, extremes included.
    std::vector<float> signal;
    // Scatters whole numbers from -1000 to 1000 and divides them by 1024. For i = 1, 7919 % 2001 =
    // 1916, less 1000 is 916, which gives 0.89453125.
    for (int i = 0; i < 301; ++i) signal.push_back(std::ldexp(static_cast<float>((i * 7919) % 2001 - 1000), -10));
    // These five bring the count from 301 to 306, which is even, so the same signal also makes 153
    // whole stereo frames.
    signal.insert(signal.end(), {-1.0f, 0.0f, 0x1p-20f, -0x1p-20f, 0.5f});
    struct Format {
        WavFormat format;
        std::string precision, encoding;
    };
    // For floats soxi's precision isn't the sample width: the 32-bit file is reported as 25-bit.
    const std::vector<Format> formats = {{WavFormat::Pcm16, "16-bit", "16-bit Signed Integer PCM"},
                                         {WavFormat::Pcm24, "24-bit", "24-bit Signed Integer PCM"},
                                         {WavFormat::Float32, "25-bit", "32-bit Floating Point PCM"}};
    for (const auto& f : formats) {
        for (const ChannelLayout layout : {ChannelLayout::mono(), ChannelLayout::stereo()}) {
            for (const uint32_t rate : {8000u, 44100u, 48000u, 384000u}) {
                const std::string name =
                    name_of("f", static_cast<int>(f.format), "_", layout.channel_count(), "_", rate);
                SCOPED_TRACE(name);
                const std::string file = path(name_of(name, ".wav"));
                const AudioBuffer buffer = buffer_of(layout, signal, rate);
                ASSERT_EQ(write(name_of(name, ".wav"), buffer, f.format), kWavWritten);
                const SoxInfo info = soxi(file);
                EXPECT_EQ(info.rate, std::to_string(rate));
                EXPECT_EQ(info.channels, std::to_string(layout.channel_count()));
                EXPECT_EQ(info.precision, f.precision);
                EXPECT_EQ(info.encoding, f.encoding);
                EXPECT_EQ(info.samples, std::to_string(buffer.frame_count()));
                EXPECT_EQ(sox_floats(file, path(name_of(name, ".raw"))), quantised(signal, f.format));
            }
        }
    }
}

TEST_F(WavWriterTest, PythonWaveReadsPlain16BitFiles) {
    // Six samples are six mono or three stereo frames. The script asks for 99, so frames beyond
    // the expected ones would appear in its output too.
    const std::vector<float> signal = {0.5f, -0.5f, 0.25f, -1.0f, 0.999f, 0.0f};
    const std::string script =
        "import sys, wave\n"
        "w = wave.open(sys.argv[1], 'rb')\n"
        "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes(), w.readframes(99).hex())\n";
    for (const ChannelLayout layout : {ChannelLayout::mono(), ChannelLayout::stereo()}) {
        const std::string name = name_of("wave", layout.channel_count(), ".wav");
        ASSERT_EQ(write(name, buffer_of(layout, signal, 22050), WavFormat::Pcm16), kWavWritten);
        std::ostringstream expected;
        expected << layout.channel_count() << " 2 22050 " << signal.size() / layout.channel_count() << " ";
        for (float q : quantised(signal, WavFormat::Pcm16)) {
            // q is a stored integer over 32768, so multiplying restores it exactly. The unsigned
            // cast exposes its two's complement bits, printed low byte first as in the file:
            // -16384 is 0xC000 and prints as 00c0.
            const auto v = static_cast<uint16_t>(static_cast<int16_t>(q * 32768.0f));
            char hex[5];
            std::snprintf(hex, sizeof hex, "%02x%02x", v & 0xFF, v >> 8);
            expected << hex;
        }
        expected << "\n";
        EXPECT_EQ(test::run_program({test::kPython, "-c", script, path(name)}).output, expected.str());
    }
}

TEST_F(WavWriterTest, DitherMatchesTheReferenceGenerator) {
    const std::string reference = VELTRANE_SOURCE_DIR "/core/audio/wav/tests/splitmix_dither_reference.py";
    constexpr size_t kFrames = 3000;
    for (const WavFormat format : {WavFormat::Pcm16, WavFormat::Pcm24}) {
        const std::string name = name_of("silence", static_cast<int>(format), ".wav");
        // With zero samples the file holds nothing but the rounded dither, so it can be compared
        // directly with the script's sequence.
        const AudioBuffer silence = buffer_of(ChannelLayout::stereo(), std::vector<float>(2 * kFrames, 0.0f), 48000);
        ASSERT_EQ(write(name, silence, format), kWavWritten);
        const std::vector<uint8_t> bytes = read_bytes(path(name));
        const size_t header = format == WavFormat::Pcm16 ? 44 : 68;
        const size_t width = bytes_per_sample(format);
        std::ostringstream written;
        for (size_t i = 0; i < 2 * kFrames; ++i) {
            int32_t v = 0;
            for (size_t b = 0; b < width; ++b) v |= int32_t{bytes[header + i * width + b]} << (8 * b);
            // For 24 bits the shift is 8: it moves bit 23 into the sign bit, and the shift back
            // copies it down, so 0xFFFFFF becomes -1.
            v = (v << (32 - 8 * width)) >> (32 - 8 * width);  // sign-extend
            written << v << "\n";
        }
        // The seed is dereferenced unchecked, so this loop must keep to the integer formats.
        const std::string seed = std::to_string(*dither_seed(format));
        const auto run = test::run_program({test::kPython, reference, seed, std::to_string(2 * kFrames)});
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(written.str(), run.output);
        // The draws are not all alike: silence dithers to −1, 0 and 1.
        EXPECT_NE(run.output.find("-1\n"), std::string::npos);
        // The leading newline matters: "1\n" alone would also match the end of "-1\n".
        EXPECT_NE(run.output.find("\n1\n"), std::string::npos);
    }
}

// Each write has to start the dither afresh from its seed. A generator carried over from the first
// file would change the second.
TEST_F(WavWriterTest, RepeatedExportsAreByteIdentical) {
    std::vector<float> signal;
    // 20,000 samples are at least 40,000 bytes, so the 8,192-byte write buffer is emptied several
    // times on the way.
    for (int i = 0; i < 20000; ++i) signal.push_back(0.3f * std::sin(0.01f * static_cast<float>(i)));
    const AudioBuffer buffer = buffer_of(ChannelLayout::stereo(), signal, 44100);
    for (const WavFormat format : {WavFormat::Pcm16, WavFormat::Pcm24, WavFormat::Float32}) {
        const std::string a = name_of("a", static_cast<int>(format), ".wav");
        const std::string b = name_of("b", static_cast<int>(format), ".wav");
        ASSERT_EQ(write(a, buffer, format), kWavWritten);
        ASSERT_EQ(write(b, buffer, format), kWavWritten);
        EXPECT_EQ(read_bytes(path(a)), read_bytes(path(b)));
    }
}

TEST_F(WavWriterTest, PlanarBuffersAreWrittenFrameByFrame) {
    // The left plane is 0.5, 0.25 and the right -0.5, -0.25, so frame i takes samples i and i + 2.
    // Float32 adds no dither, which lets the values be compared as they are.
    const AudioBuffer planar = buffer_of(ChannelLayout::stereo(), {0.5f, 0.25f, -0.5f, -0.25f}, 48000, true);
    ASSERT_EQ(write("planar.wav", planar, WavFormat::Float32), kWavWritten);
    EXPECT_EQ(sox_floats(path("planar.wav"), path("planar.raw")), std::vector<float>({0.5f, -0.5f, 0.25f, -0.25f}));
}

// A mono 24-bit file of an odd frame count has an odd-length data chunk: one pad byte follows it, counted
// in the RIFF size but not in the data size.
TEST_F(WavWriterTest, OddDataChunkIsPadded) {
    const std::vector<float> signal = {0.5f, -0.25f, 0.125f};
    ASSERT_EQ(write("odd.wav", buffer_of(ChannelLayout::mono(), signal, 48000), WavFormat::Pcm24), kWavWritten);
    const std::vector<uint8_t> bytes = read_bytes(path("odd.wav"));
    // 68 header bytes, 3 samples × 3 bytes = 9 of data and the pad make 78; the RIFF size is 8
    // less, 70. The data size is the last header field, at offset 64.
    ASSERT_EQ(bytes.size(), 68u + 9u + 1u);
    EXPECT_EQ(le32(bytes, 4), 60u + 9u + 1u);
    EXPECT_EQ(le32(bytes, 64), 9u);
    EXPECT_EQ(bytes.back(), 0);
    // Three samples, not more: the reader must not take the pad byte for audio.
    EXPECT_EQ(soxi(path("odd.wav")).samples, "3");
    EXPECT_EQ(sox_floats(path("odd.wav"), path("odd.raw")), quantised(signal, WavFormat::Pcm24));
}

TEST(WavQuantiser, DitheredQuantisation) {
    struct Case {
        float x;
        int bits;
        double d;
        int32_t expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Halves go away from zero: -32768 + 0.5 = -32767.5 gives -32768, while + 0.51 gives -32767.49
    // and so -32767. At the top, 32768 - 0.99 = 32767.01 rounds to 32767, and anything higher is
    // clamped to it. Infinity clamps as well, but a NaN becomes 0 whatever the dither.
    const std::vector<Case> cases = {
        {1.0f, 16, -0.99, 32767},      {1.0f, 16, 0.0, 32767},       {1.0f, 16, 0.99, 32767},
        {-1.0f, 16, 0.0, -32768},      {-1.0f, 16, 0.5, -32768},     {-1.0f, 16, 0.51, -32767},
        {-1.0f, 16, -0.99, -32768},    {0.0f, 16, -0.5, -1},         {0.0f, 16, -0.49, 0},
        {0.0f, 16, 0.49, 0},           {0.0f, 16, 0.5, 1},           {2.0f, 16, 0.0, 32767},
        {-2.0f, 16, 0.0, -32768},      {1.0f, 24, 0.0, 8'388'607},   {-1.0f, 24, 0.0, -8'388'608},
        {0.5f, 24, 0.25, 4'194'304},   {nan, 16, 0.0, 0},            {nan, 24, 0.5, 0},
        {std::numeric_limits<float>::infinity(), 16, 0.0, 32767},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quantise_sample(c.x, c.bits, c.d), c.expected) << c.x << " " << c.bits << " " << c.d;
    }
    // Without a seed the dither is exactly 0.
    DitherState none;
    EXPECT_EQ(next_dither(none), 0.0);
    DitherState seeded{dither_seed(WavFormat::Pcm16)};
    for (int i = 0; i < 1000; ++i) {
        const double d = next_dither(seeded);
        EXPECT_GT(d, -1.0);
        EXPECT_LT(d, 1.0);
    }
}

TEST_F(WavWriterTest, ProgressRisesFrom088ToExactlyOne) {
    constexpr size_t kFrames = 10'000;
    RecordingProgress progress;
    const AudioBuffer buffer = buffer_of(ChannelLayout::stereo(), std::vector<float>(2 * kFrames, 0.0f), 48000);
    ASSERT_EQ(write_wav_file(progress, path("p.wav"), buffer, WavFormat::Pcm16), kWavWritten);
    std::vector<float> expected;
    // Reports are due at every 4,096 frames from 0 and at the full count: 0.88, 0.929152, 0.978304
    // and 1.
    for (size_t frame : {0, 4096, 8192, 10'000}) {
        // Computed in double and narrowed once, because the comparison below is exact.
        expected.push_back(static_cast<float>(0.88 + 0.12 * static_cast<double>(frame) / kFrames));
    }
    // The closing 1 is a report of its own after the full count, which makes five in all.
    expected.push_back(1.0f);
    EXPECT_EQ(progress.stored, expected);
    EXPECT_EQ(progress.stored.back(), 1.0f);
}

TEST_F(WavWriterTest, CancelLeavesNoFile) {
    const AudioBuffer buffer = buffer_of(ChannelLayout::stereo(), std::vector<float>(2 * 10'000, 0.0f), 48000);
    // Cancelled after the first report, a later one, the report of the full count, and the final check.
    for (size_t stores : {1, 2, 4, 5}) {
        RecordingProgress progress(stores);
        // The same name serves each round, which works only because the previous round left no
        // file.
        EXPECT_EQ(write_wav_file(progress, path("c.wav"), buffer, WavFormat::Pcm24), kWavCancelled) << stores;
        // An equal count shows that the writer reported nothing more once the request was up.
        EXPECT_EQ(progress.stored.size(), stores);
        EXPECT_TRUE(entries().empty()) << stores;
    }
}

TEST_F(WavWriterTest, InvalidAudioIsRefusedAndLeavesNoFile) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string name;
        AudioBuffer buffer;
    };
    const std::vector<Case> cases = {
        {"a NaN sample", buffer_of(ChannelLayout::stereo(), {0.0f, nan}, 48000)},
        {"odd stereo", buffer_of(ChannelLayout::stereo(), {0.0f, 0.0f, 0.0f}, 48000)},
        {"multi", buffer_of(ChannelLayout::multi(2), {0.0f, 0.0f}, 48000)},
        {"no rate", buffer_of(ChannelLayout::stereo(), {0.0f, 0.0f}, 0)},
    };
    for (const auto& c : cases) {
        // Refused audio returns the same code as an I/O failure, so the code alone doesn't say
        // which rule was broken.
        EXPECT_EQ(write("bad.wav", c.buffer, WavFormat::Pcm16), kWavWriteFailed) << c.name;
        EXPECT_TRUE(entries().empty()) << c.name;
    }
}

TEST(WavRiffLimits, DataAndByteRate) {
    struct Case {
        uint64_t samples;
        uint32_t rate;
        uint16_t channels;
        WavFormat format;
        bool within;
    };
    // The count covers samples of all channels. Division rounds down, so limit / width is the
    // largest count that fits and one more goes over. For the byte rate, stereo floats take 8
    // bytes a frame: 536,870,912 × 8 is 2^32, one past what 32 bits hold. Only numbers are passed,
    // so no huge buffer is needed.
    const std::vector<Case> cases = {
        {kMaxWavDataBytes / 2, 48000, 2, WavFormat::Pcm16, true},  // 4,294,967,166 bytes
        {kMaxWavDataBytes / 2 + 1, 48000, 2, WavFormat::Pcm16, false},
        {kMaxWavDataBytes / 3, 48000, 1, WavFormat::Pcm24, true},  // 4,294,967,167 bytes exactly
        {kMaxWavDataBytes / 3 + 1, 48000, 1, WavFormat::Pcm24, false},
        {kMaxWavDataBytes / 4, 384000, 2, WavFormat::Float32, true},
        {kMaxWavDataBytes / 4 + 1, 384000, 2, WavFormat::Float32, false},
        {2, 536'870'911, 2, WavFormat::Float32, true},  // byte rate 4,294,967,288
        {2, 536'870'912, 2, WavFormat::Float32, false},
        {2, 0xFFFF'FFFF, 1, WavFormat::Pcm16, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(within_riff_limits(c.samples, c.rate, c.channels, c.format), c.within)
            << c.samples << " samples at " << c.rate;
    }
}

TEST_F(WavWriterTest, ByteRateBeyondRiffIsRefused) {
    // One whole frame of finite samples at a nonzero rate passes the PCM rules, and 8 data bytes
    // are far below the limit, so the byte rate is what gets this refused.
    const AudioBuffer fast = buffer_of(ChannelLayout::stereo(), {0.0f, 0.0f}, 0xFFFF'FFFF);
    EXPECT_EQ(write("fast.wav", fast, WavFormat::Float32), kWavWriteFailed);
    EXPECT_TRUE(entries().empty());
}

TEST_F(WavWriterTest, ExistingTargetIsNeverReplaced) {
    const std::string target = path("taken.wav");
    // The stream is a temporary, destroyed at the end of this statement, so the text is on file
    // before stat reads the time.
    std::ofstream(target) << "keep me";
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    const AudioBuffer buffer = buffer_of(ChannelLayout::stereo(), {0.5f, 0.5f}, 48000);
    EXPECT_EQ(write("taken.wav", buffer, WavFormat::Pcm16), kWavWriteFailed);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(read_bytes(target), std::vector<uint8_t>({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    // Equal bytes alone wouldn't rule out a rewrite with the same content; the unchanged
    // modification time, down to nanoseconds, does more.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // The failed attempt mustn't leave a temporary file beside the target either.
    EXPECT_EQ(entries(), std::vector<std::string>({"taken.wav"}));

    EXPECT_EQ(write("missing/folder.wav", buffer, WavFormat::Pcm16), kWavWriteFailed);
}

// Takes the place of the system's write and follows its convention: -1 with the reason in errno.
ssize_t failing_write(int, const void*, size_t) {
    errno = EIO;
    return -1;
}

TEST_F(WavWriterTest, IoErrorMidWriteRemovesTheTemporaryFile) {
    // Starts from the real operations and swaps only write, so creating and removing the temporary
    // file still act on the real folder.
    FileOps ops = system_file_ops();
    ops.write = failing_write;
    const ScopedFileOps failing(ops);
    // Larger than the write buffer, so the failure comes while samples are written.
    const AudioBuffer buffer = buffer_of(ChannelLayout::stereo(), std::vector<float>(20'000, 0.1f), 48000);
    EXPECT_EQ(write("io.wav", buffer, WavFormat::Pcm16), kWavWriteFailed);
    EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace veltrane
