/*
 * Checks how dirty tiles become rectangles, and how those add to a list already in use. A helper
 * builds a tile grid by hand, with no renderer, and a table of cases compares the resulting list
 * with the expected one. A second test starts from a list that is not empty and also covers the
 * bounding area.
 */
#include "raster/surface/changed_areas.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrane::raster {
namespace {

// The area is in frame pixels, not relative to the tile: tile (1, 0) spans columns 64 to 127, so
// its areas start at x 64 or more.
struct DirtyTile {
    std::uint64_t tx, ty;
    PixelArea area;  // empty: flagged dirty, but nothing of it composited again
};

// Every tile covered, the listed ones dirty with their areas.
TileGrid grid_with_dirty(std::uint64_t tiles_x, std::uint64_t tiles_y, const std::vector<DirtyTile>& dirty) {
    // Covered is set everywhere so that a mix-up of the two flags would show: with nothing dirty
    // the result must still be empty.
    TileGrid grid{tiles_x, tiles_y, std::vector<std::uint8_t>(tiles_x * tiles_y, tile_covered),
                  std::vector<PixelArea>(tiles_x * tiles_y)};
    for (const DirtyTile& tile : dirty) {
        // Or-ing keeps the covered bit, so a dirty tile here carries both flags.
        grid.flags[tile.ty * tiles_x + tile.tx] |= tile_dirty;
        grid.dirty_areas[tile.ty * tiles_x + tile.tx] = tile.area;
    }
    return grid;
}

// In the case of three touching rows, the rectangle starts as {64, 0, 128, 64}; the second row
// moves its y1 to 128 and the third to 150, leaving one rectangle.
TEST(ChangedAreas, RunsOfDirtyTilesBecomeRectanglesJoinedWhereTheyMeet) {
    const struct Case {
        const char* what;
        std::uint64_t tiles_x, tiles_y;
        std::vector<DirtyTile> dirty;
        std::vector<PixelArea> expected;
    } cases[] = {
        {"nothing dirty, every tile covered", 3, 2, {}, {}},
        {"part of one tile", 3, 2, {{1, 0, {70, 5, 90, 20}}}, {{70, 5, 90, 20}}},
        {"tiles side by side join", 3, 2, {{0, 0, {10, 10, 64, 30}}, {1, 0, {64, 20, 100, 50}}}, {{10, 10, 100, 50}}},
        {"a clean tile between keeps them apart",
         3, 1, {{0, 0, tile_area(0, 0)}, {2, 0, tile_area(2, 0)}}, {tile_area(0, 0), tile_area(2, 0)}},
        {"so does a dirty flag over nothing composited",
         3, 1, {{0, 0, tile_area(0, 0)}, {1, 0, {}}, {2, 0, tile_area(2, 0)}}, {tile_area(0, 0), tile_area(2, 0)}},
        {"the same columns in rows that touch join",
         2, 3, {{1, 0, tile_area(1, 0)}, {1, 1, tile_area(1, 1)}, {1, 2, {64, 128, 128, 150}}}, {{64, 0, 128, 150}}},
        {"rows that do not touch stay apart",
         2, 2, {{1, 0, {64, 0, 128, 30}}, {1, 1, tile_area(1, 1)}}, {{64, 0, 128, 30}, tile_area(1, 1)}},
        {"other columns stay apart", 2, 2, {{0, 0, tile_area(0, 0)}, {0, 1, {0, 64, 40, 128}}},
         {tile_area(0, 0), {0, 64, 40, 128}}},
    };
    for (const Case& c : cases) {
        std::vector<PixelArea> areas;
        append_changed_areas(grid_with_dirty(c.tiles_x, c.tiles_y, c.dirty), areas);
        // Vectors compare element by element, so the order counts too: by row of tiles, then left
        // to right.
        EXPECT_EQ(areas, c.expected) << c.what;
    }
}

TEST(ChangedAreas, AreasAlreadyListedStayAsTheyWere) {
    const PixelArea earlier = tile_area(1, 0);
    std::vector<PixelArea> areas{earlier};
    // The new tile lies right below the earlier area and spans the same columns, 64 to 128, so
    // only the start index of the search keeps the two from joining.
    append_changed_areas(grid_with_dirty(2, 2, {{1, 1, tile_area(1, 1)}}), areas);
    EXPECT_EQ(areas, (std::vector<PixelArea>{earlier, tile_area(1, 1)})) << "an earlier frame's area is not joined";
    EXPECT_EQ(bounding_area(areas), (PixelArea{64, 0, 128, 128}));
    EXPECT_TRUE(bounding_area({}).empty());
}

}  // namespace
}  // namespace veltrane::raster
