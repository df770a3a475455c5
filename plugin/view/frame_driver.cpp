#include "plugin/view/frame_driver.h"

#include <algorithm>
#include <chrono>

#include "plugin/editor/editor_app.h"
#include "raster/renderer/frame_pipeline.h"
#include "raster/surface/changed_areas.h"
#include "raster/surface/copy_out.h"
#include "raster/surface/surface_buffer.h"
#include "toolkit/paint/background.h"
#include "toolkit/paint/tessellator.h"
#include "toolkit/ui/ui.h"

namespace veltrane::plugin {

namespace {

// The studio's own background: the renderer blends onto a target it never clears, and a host must never be
// handed a frame it can see through.
constexpr toolkit::Color32 kBackground = toolkit::Color32::from_rgb(12, 12, 12);

// More changed areas than this (many small ones, or frames nobody took) become their bounding box.
constexpr std::size_t kMostChangedAreas = 64;

}  // namespace

std::unique_ptr<FrameDriver> new_frame_driver(std::unique_ptr<EditorApp> app, PhysicalSize size, float scale,
                                              bool swap_red_blue, FrameInstant now) {
    const std::uint32_t width = std::max(size.width, 1u);
    const std::uint32_t height = std::max(size.height, 1u);
    return std::make_unique<FrameDriver>(FrameDriver{
        raster::new_raster_renderer(swap_red_blue), std::vector<raster::Pixel>(std::size_t{width} * height), {}, now, now,
        toolkit::Context::create(), std::move(app), {}, {}, width, height, effective_view_scale(scale)});
}

bool frame_wanted(FrameDriver& driver, FrameInstant now, bool has_events, bool host_key) {
    bool due = false;
    if (driver.repaint_deadline && now >= *driver.repaint_deadline) {
        due = true;
        driver.repaint_deadline.reset();
    }
    bool wanted = due || !driver.started || has_events || host_key || driver.app->wants_repaint();
    if (!wanted && driver.app->analysis_waiting()) {
        // Meters and scopes alone move at 30 frames a second when a frame takes much of the tick.
        wanted = !driver.drew_last_tick || driver.last_frame_cost <= kFrameBudget / 4;
    }
    driver.drew_last_tick = wanted;
    return wanted;
}

toolkit::FrameOutput run_editor_pass(FrameDriver& driver, toolkit::RawInput input, FrameInstant now) {
    EditorApp& app = *driver.app;
    app.update(driver.ctx);
    driver.started = true;

    const toolkit::Rect screen{{0.0f, 0.0f}, {driver.width / driver.scale, driver.height / driver.scale}};
    input.time = std::chrono::duration<double>(now - driver.created).count();
    input.screen_rect = screen;
    input.viewport.native_pixels_per_point = driver.scale;
    input.viewport.inner_rect = screen;
    input.viewport.focused = driver.focused;
    toolkit::FrameOutput output = driver.ctx->run_frame(input, [&](toolkit::Context& ctx) {
        // The studio page takes its bands and central area from the whole view as panels of its own.
        toolkit::Ui root(ctx, toolkit::UiOptions::at(ctx.input().screen_rect()));
        app.frame(root);
    });
    for (const toolkit::OpenUrl& link : output.platform.open_urls) app.open_link(link.url);

    const float ppp = output.pixels_per_point;
    const toolkit::Vec2 size{driver.width / ppp, driver.height / ppp};
    output.shapes.insert(output.shapes.begin(), toolkit::opaque_background(size, kBackground));
    // The waterfall and the meters are tessellated afresh every frame into the last frame's buffers, which
    // spares growing and zero-filling new ones. The renderer was handed copies, so nothing draws them now.
    toolkit::release_shared_meshes(driver.meshes);
    driver.meshes = toolkit::tessellate_layers(output.shapes, ppp, std::move(driver.meshes));
    return output;
}

toolkit::FrameOutput draw_editor_frame(FrameDriver& driver, toolkit::RawInput input, FrameInstant now) {
    const auto started = std::chrono::steady_clock::now();
    toolkit::FrameOutput output = run_editor_pass(driver, std::move(input), now);
    const float ppp = output.pixels_per_point;
    driver.pixels.resize(std::size_t{driver.width} * driver.height);
    raster::SurfaceBuffer target = raster::new_surface_buffer(driver.pixels, driver.width, driver.height);
    raster::rasterize_primitives(driver.renderer, driver.width, driver.height, driver.handover.convert(driver.meshes),
                                 raster::raster_delta(output.textures_delta), ppp);
    raster::copy_changed_areas(driver.renderer, target, driver.changed);
    if (driver.changed.size() > kMostChangedAreas) driver.changed.assign(1, raster::bounding_area(driver.changed));

    driver.repaint_deadline = repaint_deadline_after(now, earliest_repaint_delay(output.repaint_delay));
    driver.last_frame_cost = std::chrono::steady_clock::now() - started;
    return output;
}

}  // namespace veltrane::plugin
