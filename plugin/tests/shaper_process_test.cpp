// The bundle's shaper program against the shaping the programs link: the same glyphs and positions, bit for
// bit, and what happens when the program stops.
#include "plugin/shaping/shaper_process.h"

#include <signal.h>

#include <gtest/gtest.h>

#include "plugin/tests/loaded_plugin.h"
#include "toolkit/text/embedded_fonts.h"
#include "toolkit/text/tests/test_fonts.h"
#include "toolkit/text/unicode_script.h"
#include "toolkit/text/utf8.h"

namespace veltrane::plugin {
namespace {

using toolkit::FontData;
using toolkit::ShapedChar;

// Compares text shaped in the bundle's separate program with the same text shaped in this process,
// then follows the life of that program. The path comes from the built bundle, where the program
// sits beside the plug-in library. Shaping requests go through a ShaperProcess, which starts the
// program on first use and sends along the font for an id. The later tests kill the program, reset
// its owner, destroy it or give it a bad path, and probe process ids to see that nothing is left
// running.
std::filesystem::path bundled_shaper_program() {
    return test_host::bundle_library_path(test_host::built_bundle()).parent_path() / kShaperProgramName;
}

// An empty list leaves the variable font at its default coordinates; entries in the list override
// single axes.
FontData inter_at(std::vector<toolkit::FontVariation> variations) {
    FontData inter = FontData::from_static(toolkit::embedded_font(toolkit::EmbeddedFont::InterVariable));
    inter.variations = std::move(variations);
    return inter;
}

struct ShaperFontCase {
    const char* text;
    // Serves both as the index into the test's font list and as the id the program knows the font
    // by, so the two must stay in step.
    uint64_t font_id;
};

TEST(ShaperProcess, ShapesTheMixedAndCjkLinesAsTheLinkedShapingDoes) {
    const FontData cjk = toolkit::testing::noto_cjk();
    ASSERT_FALSE(cjk.bytes.empty());
    // Ids as the module gives them; each font goes to the program once.
    const std::vector<FontData> fonts = {
        inter_at({}), cjk, inter_at({toolkit::font_variation("wght", 600.0f), toolkit::font_variation("opsz", 32.0f)}),
        FontData::from_static(toolkit::embedded_font(toolkit::EmbeddedFont::DejaVuSans))};
    // The ids alternate so that a font comes up again after others were used, at both sizes, and
    // the program must still have the right one. The last case is an empty run.
    const ShaperFontCase cases[] = {
        {"Loudness ", 0}, {"响度", 1}, {" OK", 0},   {"Wave ", 0}, {"波形", 1},   {" AV", 0}, {"中文字体测试", 1},
        {"出力レベル", 1}, {"AV", 2},   {"To Wa", 2}, {"AV", 0},    {"office", 3}, {"", 0},
    };
    ShaperProcess process(bundled_shaper_program());
    for (const float pixels : {13.0f, 20.5f}) {
        for (const ShaperFontCase& c : cases) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(pixels));
            const std::u32string run = toolkit::to_utf32(c.text);
            // An empty run has no first character to take a script from, so it gets 0.
            const uint32_t script = run.empty() ? 0 : toolkit::character_script(run.front());
            // One output slot per UTF-32 character, not per UTF-8 byte, for both shapings.
            std::vector<ShapedChar> linked(run.size());
            std::vector<ShapedChar> in_program(run.size());
            toolkit::FontShaping shaping(fonts[c.font_id]);
            ASSERT_TRUE(shaping.shape(pixels, script, run, linked));
            ASSERT_TRUE(process.shape(c.font_id, fonts[c.font_id], pixels, script, run, in_program));
            // Compared without a tolerance: both sides are expected to agree exactly.
            EXPECT_EQ(in_program, linked);
        }
    }
    // The variation coordinates travel with the font: the heavier Inter sets "AV" wider.
    std::vector<ShapedChar> regular(2);
    std::vector<ShapedChar> heavy(2);
    ASSERT_TRUE(process.shape(0, fonts[0], 20.0f, 0, U"AV", regular));
    ASSERT_TRUE(process.shape(2, fonts[2], 20.0f, 0, U"AV", heavy));
    // Size, script and text are the same for both, so a difference in advance can come only from
    // the variations of font 2.
    EXPECT_GT(heavy[0].advance, regular[0].advance);
}

TEST(ShaperProcess, AProgramThatStopsIsStartedOnceMoreThenRunsStayUnshapedUntilAReset) {
    const FontData inter = inter_at({});
    std::vector<ShapedChar> out(2);
    // Kept outside the block so that the process can still be probed after its owner is destroyed.
    pid_t last = -1;
    {
        ShaperProcess process(bundled_shaper_program());
        EXPECT_EQ(process.program_id(), -1);  // started on first use
        ASSERT_TRUE(process.shape(1, inter, 20.0f, 0, U"AV", out));
        const pid_t first = process.program_id();
        ASSERT_GT(first, 0);
        // SIGKILL cannot be caught, so the program ends without any chance to tell its owner. The
        // next shape call has to notice and start another.
        ASSERT_EQ(::kill(first, SIGKILL), 0);
        ASSERT_TRUE(process.shape(1, inter, 20.0f, 0, U"AV", out));  // the new program gets the font again
        last = process.program_id();
        EXPECT_NE(last, first);
        // Signal 0 sends nothing and just tests whether the id exists. A process that ended but
        // was not waited for still exists for this call, so -1 shows it was collected as well.
        EXPECT_EQ(::kill(first, 0), -1) << "the stopped program was collected";

        ::testing::internal::CaptureStderr();
        ASSERT_EQ(::kill(last, SIGKILL), 0);
        // The one restart was used up by the first kill, so this second stop leaves runs unshaped;
        // the call after it must fail too without starting a program.
        EXPECT_FALSE(process.shape(1, inter, 20.0f, 0, U"AV", out));
        EXPECT_FALSE(process.shape(1, inter, 20.0f, 0, U"To", out));
        // Forgetting a font with no program running must neither start one nor add to the message.
        process.forget(1);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("text is drawn unshaped from now on"), std::string::npos) << said;
        // The first line break is also the last character, so exactly one line was written over
        // both failed runs and the forget.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;
        EXPECT_EQ(process.program_id(), -1);

        // A reset (the module's exit) forgets the stops: the next run starts the program as the first did, and
        // the next reset ends it.
        process.reset();
        ASSERT_TRUE(process.shape(1, inter, 20.0f, 0, U"AV", out));
        last = process.program_id();
        ASSERT_GT(last, 0);
        process.reset();
        EXPECT_EQ(process.program_id(), -1);
        EXPECT_EQ(::kill(last, 0), -1) << "the reset collected the program";
        // Started once more so that a program is running when the block ends and the destructor
        // has to end it.
        ASSERT_TRUE(process.shape(1, inter, 20.0f, 0, U"AV", out));
        last = process.program_id();
    }
    EXPECT_EQ(::kill(last, 0), -1) << "no program left behind";
}

TEST(ShaperProcess, ARunningProgramEndsWithItsOwnerAndAMissingOneShapesNothing) {
    const FontData inter = inter_at({});
    std::vector<ShapedChar> out(2);
    pid_t running = -1;
    {
        ShaperProcess process(bundled_shaper_program());
        ASSERT_TRUE(process.shape(7, inter, 20.0f, 0, U"AV", out));
        // Dropping one font must leave the program able to take another under a new id.
        process.forget(7);
        ASSERT_TRUE(process.shape(8, inter, 20.0f, 0, U"AV", out));
        running = process.program_id();
    }
    // The destructor has returned by now, so the program must be both ended and collected.
    EXPECT_EQ(::kill(running, 0), -1);

    {
        // A run past the program's limit stays unshaped, and the program still shapes the next one.
        ShaperProcess process(bundled_shaper_program());
        // One character more than the limit, the shortest run that must be refused.
        std::vector<ShapedChar> long_out(kMaxShaperRunLength + 1);
        EXPECT_FALSE(process.shape(1, inter, 20.0f, 0, std::u32string(long_out.size(), U'a'), long_out));
        EXPECT_TRUE(process.shape(1, inter, 20.0f, 0, U"AV", out));
    }

    ::testing::internal::CaptureStderr();
    // The first path names no existing program and the second is no path at all. Both must fail to
    // shape, report no process id and leave the test running.
    for (auto program : {std::optional<std::filesystem::path>("/nonexistent/veltrane-shaper"),
                         std::optional<std::filesystem::path>()}) {
        ShaperProcess missing(program);
        EXPECT_FALSE(missing.shape(1, inter, 20.0f, 0, U"AV", out));
        EXPECT_EQ(missing.program_id(), -1);
    }
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("unshaped"), std::string::npos);
}

}  // namespace
}  // namespace veltrane::plugin
