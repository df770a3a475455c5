/*
 * Runs the acceptance smoke job into a scratch folder and checks what it leaves there: the report
 * text, the raw float preview and no other file. The fixture gives each of its tests an empty
 * folder and removes it afterwards, so a test can compare the whole list of names and catch a
 * stray leftover. The last two tests need no folder: they hand made-up numbers and tiny tracks
 * straight to the report writer and to the render check.
 */
#include "engine/jobs/acceptance_run.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <ebur128.h>

namespace veltrane {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing file shows up as a failed comparison in the caller.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AcceptanceRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own per run, so test runs from several trees at once never share one.
        std::string pattern = (fs::temp_directory_path() / "veltrane_acceptance_XXXXXX").string();
        // mkdtemp creates the folder and overwrites the six X characters in `pattern` itself,
        // which is why `dir_` may only be taken from it afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Names only, not descending into subfolders. Directory iteration has no defined order, so the
    // sort is what makes a comparison with a literal list valid.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

// The written preview, measured by libebur128, agrees with the report the run wrote beside it.
TEST_F(AcceptanceRunTest, WritesAPreviewThatAnIndependentMeterAgreesWith) {
    const auto text = run_acceptance_smoke(dir_.string());
    ASSERT_TRUE(text.ok()) << text.error();
    // The returned text has no final newline; the file has exactly one more character.
    EXPECT_EQ(read_file(dir_ / "report.json"), *text + "\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"preview.f32le", "report.json"}));

    const std::string bytes = read_file(dir_ / "preview.f32le");
    // 886154 frames of 2 channels at 4 bytes each: 886154 * 8 = 7089232. The assertion also makes
    // sure the copy below has whole floats to fill.
    ASSERT_EQ(bytes.size(), 7'089'232u);
    std::vector<float> samples(bytes.size() / 4);
    std::memcpy(samples.data(), bytes.data(), bytes.size());
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));

    ebur128_state* meter = ebur128_init(2, 48000, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    // libebur128 counts frames, not samples, hence the division by the 2 channels.
    ebur128_add_frames_float(meter, samples.data(), samples.size() / 2);
    double integrated = 0.0, left = 0.0, right = 0.0;
    ebur128_loudness_global(meter, &integrated);
    ebur128_true_peak(meter, 0, &left);
    ebur128_true_peak(meter, 1, &right);
    ebur128_destroy(&meter);

    // The report's numbers, read back from its text.
    const auto number_after = [&](const std::string& key) {
        // The search includes both quotes, the colon and the space, so "peak" cannot match inside
        // "truePeakDbtp". Those 4 extra characters are skipped with the key: for "frames" the
        // number starts 6 + 4 = 10 characters after the match.
        const std::size_t at = text->find("\"" + key + "\": ");
        EXPECT_NE(at, std::string::npos) << key;
        return std::stod(text->substr(at + key.size() + 4));
    };
    EXPECT_EQ(number_after("frames"), 886154.0);
    EXPECT_EQ(number_after("sampleRate"), 48000.0);
    EXPECT_NEAR(number_after("integratedLufs"), integrated, 0.1);
    // libebur128 gives true peaks as linear amplitudes, one per channel. The louder one is
    // converted to decibels, so 0.5 would become about -6.02.
    EXPECT_NEAR(number_after("truePeakDbtp"), 20.0 * std::log10(std::max(left, right)), 0.5);
    EXPECT_EQ(number_after("peak"), static_cast<double>(peak));
}

// The old files hold 3 bytes each. An exact size and text afterwards show that nothing of them
// survives, and the name list that no temporary file stays behind.
TEST_F(AcceptanceRunTest, ASecondRunReplacesBothFiles) {
    std::ofstream(dir_ / "report.json") << "old";
    std::ofstream(dir_ / "preview.f32le") << "old";
    const auto text = run_acceptance_smoke(dir_.string());
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(read_file(dir_ / "report.json"), *text + "\n");
    EXPECT_EQ(fs::file_size(dir_ / "preview.f32le"), 7'089'232u);
    EXPECT_EQ(entries(), (std::vector<std::string>{"preview.f32le", "report.json"}));
}

// Both targets must be refused with an error that names the path. The final list also proves that
// the missing folder was not created on the way.
TEST_F(AcceptanceRunTest, AMissingFolderOrAFileWritesNothing) {
    std::ofstream(dir_ / "plain") << "a file";
    for (const fs::path& target : {dir_ / "missing", dir_ / "plain"}) {
        const auto text = run_acceptance_smoke(target.string());
        ASSERT_FALSE(text.ok()) << target;
        EXPECT_NE(text.error().find(target.string()), std::string::npos) << text.error();
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"plain"}));
}

TEST(AcceptanceReport, KeysAreInByteOrderWithTwoSpaceIndent) {
    // Initialised by position: 0.5 is the sample peak and -1.0 the true peak. The fractions are
    // exact in binary, so the expected text needs no rounding.
    const AcceptanceReport report{886154, 48000, -14.25f, 0.5f, -1.0f};
    EXPECT_EQ(acceptance_report_json(report),
              "{\n"
              "  \"audible\": true,\n"
              "  \"channels\": 2,\n"
              "  \"frames\": 886154,\n"
              "  \"integratedLufs\": -14.25,\n"
              "  \"peak\": 0.5,\n"
              "  \"product\": \"veltrane\",\n"
              "  \"sampleRate\": 48000,\n"
              "  \"schema\": \"veltrane.acceptance-smoke.v1\",\n"
              "  \"truePeakDbtp\": -1.0,\n"
              "  \"version\": \"0.1.1\"\n"
              "}");
}

// Each refused row differs from the sound render in a single respect, so a wrong verdict points at
// one rule. The NaN rows matter because every ordered comparison with NaN is false: a check that
// only asked whether the true peak is above 0 would let it through.
TEST(AcceptanceReport, RefusesRendersThatAreNotAnAudibleFiniteStereoMix) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const SharedTrack audible = track_from_interleaved(48000, {0.5f, -0.25f, 0.0f, 0.0f}).value();
    const SharedTrack near_silent = track_from_interleaved(48000, {0.0001f, -0.0001f, 0.0f, 0.0f}).value();
    const auto snapshot = [](float integrated, float true_peak) {
        MeterSnapshot s;
        s.integrated = integrated;
        s.true_peak = true_peak;
        return s;
    };
    const struct {
        const char* name;
        // A reference, so the tracks above have to outlive the table.
        const SharedTrack& track;
        MeterSnapshot snapshot;
        std::size_t expected_frames;
        bool accepted;
    } cases[] = {
        {"a sound render", audible, snapshot(-20.0f, -1.0f), 2, true},
        {"a true peak of exactly 0", audible, snapshot(-20.0f, 0.0f), 2, true},
        {"another frame count", audible, snapshot(-20.0f, -1.0f), 3, false},
        {"non-finite loudness", audible, snapshot(nan, -1.0f), 2, false},
        {"a true peak just above 0", audible, snapshot(-20.0f, 1e-6f), 2, false},
        {"an infinite true peak", audible, snapshot(-20.0f, inf), 2, false},
        {"a NaN true peak", audible, snapshot(-20.0f, nan), 2, false},
        {"a peak of 0.0001", near_silent, snapshot(-20.0f, -1.0f), 2, false},
    };
    for (const auto& c : cases) {
        const auto report = check_acceptance_render(*c.track, c.snapshot, c.expected_frames);
        EXPECT_EQ(report.has_value(), c.accepted) << c.name;
        if (report) {
            // The largest magnitude among 0.5, -0.25, 0 and 0.
            EXPECT_EQ(report->peak, 0.5f) << c.name;
        }
    }
}

}  // namespace
}  // namespace veltrane
