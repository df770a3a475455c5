/*
 * Turns a frame's dirty tiles into rectangles. Each row of tiles is walked left to right, growing
 * a run until a clean tile or the row's end closes it; the run then stretches a rectangle ending
 * where it begins or is appended. Rows go top to bottom, so the rectangle to stretch is already
 * listed.
 */
#include "raster/surface/changed_areas.h"

namespace veltrane::raster {

namespace {

// Joins `run` with an area right above it spanning the same columns; else adds it.
void add_run(const PixelArea& run, std::size_t first, std::vector<PixelArea>& areas) {
    // Starting at `first` keeps rectangles the caller had listed from being stretched.
    for (std::size_t i = first; i < areas.size(); ++i) {
        PixelArea& above = areas[i];
        if (above.x0 == run.x0 && above.x1 == run.x1 && above.y1 == run.y0) {
            above.y1 = run.y1;
            return;
        }
    }
    areas.push_back(run);
}

}  // namespace

void append_changed_areas(const TileGrid& tiles, std::vector<PixelArea>& areas) {
    const std::size_t first = areas.size();
    for (std::uint64_t ty = 0; ty < tiles.tiles_y; ++ty) {
        PixelArea run;
        for (std::uint64_t tx = 0; tx < tiles.tiles_x; ++tx) {
            const std::size_t index = ty * tiles.tiles_x + tx;
            if ((tiles.flags[index] & tile_dirty) != 0 && !tiles.dirty_areas[index].empty()) {
                // The union may take in pixels neither tile changed: {10, 10, 64, 30} and {64, 20,
                // 100, 50} give {10, 10, 100, 50}.
                run = area_union(run, tiles.dirty_areas[index]);
                continue;
            }
            if (!run.empty()) add_run(run, first, areas);
            run = {};
        }
        if (!run.empty()) add_run(run, first, areas);
    }
}

PixelArea bounding_area(const std::vector<PixelArea>& areas) {
    PixelArea bounds;
    for (const PixelArea& area : areas) bounds = area_union(bounds, area);
    return bounds;
}

}  // namespace veltrane::raster
