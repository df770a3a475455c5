// The frame driver on the test's own thread, with the time in the test's hands: what a tooltip, a translucent
// popup over the page, leaves behind once it closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "plugin/component/plugin_session.h"
#include "plugin/editor/editor_app.h"
#include "plugin/host/host_edit_sink.h"
#include "plugin/host/host_link.h"
#include "plugin/tests/scoped_data_home.h"
#include "plugin/tests/studio_points.h"
#include "plugin/view/frame_driver.h"
#include "raster/input/toolkit_handover.h"
#include "raster/renderer/frame_pipeline.h"
#include "raster/surface/copy_out.h"
#include "raster/surface/surface_buffer.h"
#include "toolkit/paint/tessellator.h"

namespace veltrane::plugin {
namespace {

using namespace std::chrono_literals;

bool every_pixel_opaque(const std::vector<raster::Pixel>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [](raster::Pixel p) { return raster::pixel_byte(p, 3) == 255; });
}

bool shows_tooltip(const toolkit::FrameOutput& output) {
    return std::any_of(output.shapes.begin(), output.shapes.end(), [](const toolkit::LayerShapes& layer) {
        return layer.layer.order == toolkit::LayerOrder::Tooltip && !layer.shapes.empty();
    });
}

class FrameDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        EditorAppOptions options;
        options.studio_settings.preferred_languages = [] { return std::vector<std::string>{"en"}; };
        driver_ = new_frame_driver(build_editor_app(sink_, options), {1080, 680}, 1.0f, false, now_);
        settle();
    }

    // One tick at the test's time: a frame when one is due, its texture changes kept; whether it drew.
    bool tick(std::vector<toolkit::Event> events = {}) {
        const bool has_events = !events.empty();
        if (!frame_wanted(*driver_, now_, has_events, false)) return false;
        toolkit::RawInput input;
        input.events = std::move(events);
        const std::vector<raster::Pixel> before = driver_->pixels;
        last_ = draw_editor_frame(*driver_, std::move(input), now_);
        textures_.append(toolkit::TexturesDelta(last_.textures_delta));
        ++frames_;
        EXPECT_TRUE(every_pixel_opaque(driver_->pixels)) << "frame " << frames_;
        check_changes_against_whole_copy_out(before);
        return true;
    }

    // The driver's pixels equal a target that gets every covered tile of each frame, and every pixel that
    // differs from the frame before lies in the changed areas, which are taken as a window takes them.
    void check_changes_against_whole_copy_out(const std::vector<raster::Pixel>& before) {
        whole_copy_.resize(driver_->pixels.size());
        raster::SurfaceBuffer target = raster::new_surface_buffer(whole_copy_, driver_->width, driver_->height);
        raster::copy_dirty_tiles(driver_->renderer, target);
        EXPECT_TRUE(driver_->pixels == whole_copy_) << "frame " << frames_;
        last_changed_ = std::exchange(driver_->changed, {});
        if (frames_ == 1) first_changed_ = last_changed_;
        if (before.size() != driver_->pixels.size()) return;
        std::size_t outside = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] == driver_->pixels[i]) continue;
            const std::uint64_t x = i % driver_->width;
            const std::uint64_t y = i / driver_->width;
            outside += std::none_of(last_changed_.begin(), last_changed_.end(), [&](const raster::PixelArea& a) {
                return x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1;
            });
        }
        EXPECT_EQ(outside, 0u) << "pixels changed outside the areas, frame " << frames_;
    }

    std::uint64_t changed_pixels() const {
        std::uint64_t count = 0;
        for (const raster::PixelArea& area : last_changed_) count += area.pixel_count();
        return count;
    }

    // Ticks every 16 ms until twenty in a row drew nothing and nothing is due; the studio's workers answer in
    // real time, so each tick also gives them a moment.
    void settle() {
        int quiet = 0;
        for (int i = 0; i < 2000 && quiet < 20; ++i) {
            now_ += 16ms;
            const bool drew = tick();
            quiet = !drew && !driver_->repaint_deadline ? quiet + 1 : 0;
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(quiet, 20) << "the editor never idled";
    }

    // The last frame drawn again by a new renderer onto a cleared target, with every texture sent so far.
    std::vector<raster::Pixel> fresh_renderer_frame() {
        std::vector<raster::Pixel> pixels(driver_->pixels.size(), 0);
        raster::RasterRenderer renderer = raster::new_raster_renderer(false);
        raster::SurfaceBuffer target = raster::new_surface_buffer(pixels, driver_->width, driver_->height);
        const float ppp = last_.pixels_per_point;
        raster::raster_render_frame(renderer, target,
                                    raster::raster_primitives(toolkit::tessellate_layers(last_.shapes, ppp)),
                                    raster::raster_delta(textures_), ppp);
        return pixels;
    }

    // Whether the meshes the driver kept, written over an earlier frame's buffers, are the last frame's shapes
    // tessellated afresh.
    bool kept_meshes_are_fresh() const {
        return driver_->meshes == toolkit::tessellate_layers(last_.shapes, last_.pixels_per_point);
    }

    testing::ScopedDataHome data_home_{"veltrane-frame-driver"};
    std::shared_ptr<PluginSession> session_ = std::make_shared<PluginSession>();
    std::shared_ptr<HostEditSink> sink_ = std::make_shared<HostEditSink>(session_, create_host_link());
    FrameInstant now_{};
    std::unique_ptr<FrameDriver> driver_;
    toolkit::FrameOutput last_;
    toolkit::TexturesDelta textures_;
    int frames_ = 0;
    std::vector<raster::Pixel> whole_copy_;  // what copying out every covered tile gives
    std::vector<raster::PixelArea> last_changed_;
    std::vector<raster::PixelArea> first_changed_;
};

TEST_F(FrameDriverTest, AClosedTooltipLeavesTheFrameAFreshRendererDraws) {
    const std::vector<raster::Pixel> before = driver_->pixels;
    ASSERT_TRUE(tick({toolkit::PointerMovedEvent{kStudioHoverTextPoint}}));
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
        now_ += 16ms;
        if (tick()) shown = shows_tooltip(last_);
    }
    ASSERT_TRUE(shown) << "the control's hover text shows";
    EXPECT_NE(driver_->pixels, before);
    EXPECT_TRUE(kept_meshes_are_fresh()) << "with the tooltip";

    ASSERT_TRUE(tick({toolkit::PointerMovedEvent{kStudioQuietPoint}}));
    settle();
    EXPECT_FALSE(shows_tooltip(last_));
    EXPECT_TRUE(kept_meshes_are_fresh()) << "without the tooltip";
    EXPECT_TRUE(driver_->pixels == fresh_renderer_frame()) << "nothing of the tooltip is left";
    EXPECT_TRUE(driver_->pixels == before) << "the page as it was";
}

TEST_F(FrameDriverTest, AFrameMarksOnlyWhatChangedAndANewSizeMarksTheWholeFrame) {
    EXPECT_EQ(first_changed_, (std::vector<raster::PixelArea>{{0, 0, 1080, 680}})) << "the first frame";

    ASSERT_TRUE(tick({toolkit::PointerMovedEvent{kStudioHoverTextPoint}}));
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
        now_ += 16ms;
        if (tick()) shown = shows_tooltip(last_);
    }
    ASSERT_TRUE(shown);
    EXPECT_GT(changed_pixels(), 0u) << "the tooltip";
    EXPECT_LT(changed_pixels(), std::uint64_t{1080} * 680 / 2) << "the tooltip and what it covers, not the whole frame";

    driver_->width = 900;
    driver_->height = 600;
    driver_->repaint_deadline = now_;
    ASSERT_TRUE(tick());
    EXPECT_EQ(last_changed_, (std::vector<raster::PixelArea>{{0, 0, 900, 600}})) << "a new size";
    settle();
}

TEST_F(FrameDriverTest, MetersAloneAreDrawnEverySecondTickOnlyWhenAFrameTakesOverAQuarterOfTheTick) {
    struct Case {
        std::chrono::milliseconds frame_cost;
        const char* drawn;
    };
    for (const Case c : {Case{2ms, "DDDDDD"}, Case{10ms, "D-D-D-"}}) {
        std::string drawn;
        for (int i = 0; i < 6; ++i) {
            const MeterSnapshot snapshot{};
            ASSERT_EQ(session_->taps->meters.push(&snapshot, 1), 1u);
            now_ += 16ms;
            driver_->last_frame_cost = c.frame_cost;
            drawn += tick() ? 'D' : '-';
        }
        EXPECT_EQ(drawn, c.drawn) << c.frame_cost.count() << " ms a frame";
        settle();
    }

    // Input draws on the next tick, however much a frame costs.
    for (int i = 0; i < 2; ++i) {
        const MeterSnapshot snapshot{};
        ASSERT_EQ(session_->taps->meters.push(&snapshot, 1), 1u);
        now_ += 16ms;
        driver_->last_frame_cost = 10ms;
        EXPECT_TRUE(tick(i == 0 ? std::vector<toolkit::Event>{} : std::vector<toolkit::Event>{
                                                                     toolkit::PointerMovedEvent{kStudioQuietPoint}}))
            << "tick " << i;
    }
}

}  // namespace
}  // namespace veltrane::plugin
