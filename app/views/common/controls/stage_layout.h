#pragma once
// Where a controls page puts its dials, its stage's feature area and its header: which parameters get a
// dial on each page, of which kind and with what share of the spare width. Pure functions.

#include <cstdint>
#include <span>
#include <vector>

#include "app/views/common/controls/dial_item.h"
#include "core/mixbus/patch.h"
#include "toolkit/geometry.h"

namespace veltrane {

struct StageLayout {
    std::vector<DialItem> dials;  // in drawing order
    toolkit::Rect page;
    toolkit::Rect feature;  // the stage plate's own area; empty (left +inf, right -inf) when the page has none
    toolkit::Rect header;   // the power switch and "Reset"; zero wide on Overview
    uint8_t tab = 6;        // 0 Tone … 5 Limit, 6 Overview
};

struct DialKindWeight {
    DialShape shape = DialShape::Knob;  // what the dial shows
    uint8_t cap_style = 0;              // a knob's cap (see DialItem)
    float weight = 1.0f;                // its share of the page's spare width
};

// The parameters that get a dial on a page (tab 0 … 6), in drawing order. A higher tab fails a check.
std::span<const ParamId> page_parameters(uint8_t tab);

// The dial kind and width weight of a parameter on a page; a parameter the page does not show fails a check.
DialKindWeight dial_kind_and_weight(uint8_t tab, ParamId id);

// The page's dials over its full height, the feature area and the header.
StageLayout stage_layout(const toolkit::Rect& page, uint8_t tab);

}  // namespace veltrane
