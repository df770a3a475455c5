// Whole frames drawn by the CPU rasteriser against the program's OpenGL renderer on Mesa's llvmpipe, on a
// surfaceless EGL display. Per frame: at least 99.5 % of pixels within ±2 per channel (±3 where textures
// are sampled linearly: llvmpipe's filter weights have 8 bits), and, with every colour and texel opaque
// white, exactly the same pixels covered. A map of the differences is written under build/raster/.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "raster/llvmpipe/frame_difference.h"
#include "raster/llvmpipe/gl_reference.h"
#include "raster/llvmpipe/tests/synthetic_fixtures.h"
#include "raster/llvmpipe/toolkit_fixtures.h"
#include "raster/llvmpipe/toolkit_frame.h"

namespace veltrane::raster::llvmpipe {
namespace {

class LlvmpipeComparison : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        reference_ = GlReference::open(error);
        if (!reference_) open_error_ = error;
    }
    static void TearDownTestSuite() { reference_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(reference_) << open_error_;
        ASSERT_TRUE(reference_->is_llvmpipe()) << "GL_RENDERER is " << reference_->renderer_name();
        if (!transform_) transform_ = reference_->calibrate();
        ASSERT_TRUE(transform_) << "no mirror makes GL break ties at pixel centres as the rasteriser does";
    }

    static void compare(const ComparisonFrame& input) {
        const ComparisonFrame frame = snapped_for_comparison(input);
        const int tolerance = samples_linearly(frame) ? 3 : 2;
        const std::vector<Pixel> ours = rasterized(frame);
        const std::vector<Pixel> theirs = reference_->draw(frame, *transform_);
        const FrameDifference difference = compare_frames(ours, theirs, frame.width, tolerance);

        const std::filesystem::path folder = std::filesystem::path(VELTRANE_BINARY_DIR) / "raster";
        std::filesystem::create_directories(folder);
        const std::string map = (folder / ("llvmpipe_" + frame.name + ".png")).string();
        write_difference_map(map, ours, theirs, frame.width, frame.height, tolerance);
        std::cout << frame.name << ": largest difference " << difference.largest << " at (" << difference.largest_x
                  << ", " << difference.largest_y << "), " << 100.0 * difference.share_within_tolerance()
                  << " % of pixels within ±" << tolerance << "; map " << map << "\n";
        EXPECT_GE(difference.share_within_tolerance(), 0.995) << frame.name << ", see " << map;

        const ComparisonFrame white = opaque_white(frame);
        EXPECT_EQ(coverage_mismatches(rasterized(white), reference_->draw(white, *transform_)), 0u)
            << frame.name << ": pixels covered by one renderer only";
    }

    static std::unique_ptr<GlReference> reference_;
    static std::string open_error_;
    static std::optional<FrameTransform> transform_;
};

std::unique_ptr<GlReference> LlvmpipeComparison::reference_;
std::string LlvmpipeComparison::open_error_;
std::optional<FrameTransform> LlvmpipeComparison::transform_;

TEST_F(LlvmpipeComparison, CalibrationFindsTheMirror) {
    std::cout << "GL_RENDERER " << reference_->renderer_name() << ", drawn through " << transform_name(*transform_)
              << "\n";
}

TEST_F(LlvmpipeComparison, SyntheticFrames) {
    for (const ComparisonFrame& frame : synthetic_fixtures()) compare(frame);
}

TEST_F(LlvmpipeComparison, GalleryShapesPage) {
    compare(gallery_page_frame("shapes", 1180, 760));
    compare(gallery_page_frame("shapes", 1080, 680));
}

// Text through the glyph atlas: Latin in three weights and many sizes, Cyrillic, CJK and symbols.
TEST_F(LlvmpipeComparison, GalleryFontsPage) {
    compare(gallery_page_frame("fonts", 1180, 760));
    compare(gallery_page_frame("fonts", 1080, 680));
}

TEST_F(LlvmpipeComparison, SeededInterfaceFrame) {
    compare(seeded_interface_frame(1180, 760));
    compare(seeded_interface_frame(1080, 680));
}

}  // namespace
}  // namespace veltrane::raster::llvmpipe
