#pragma once
// A compressor's static transfer curve on a pair of level axes (input across, output up), with the
// threshold as a marker the user clicks, drags or steps with the arrow keys along the input axis. The
// plot knows nothing of the chain: the curve comes from a callable mapping an input level to an output
// level, both in dB.

#include <functional>
#include <optional>
#include <string>

#include "toolkit/color.h"
#include "toolkit/ui/response.h"

namespace veltrane {

namespace toolkit {
class Ui;
}

// Height and curve colour of a plot placed inside a page: no frame, larger labels.
struct IoLevelSize {
    float height = 102.0f;
    toolkit::Color32 colour;
};

struct IoLevelAxesArgs {
    std::string label;                         // the accessibility name
    std::function<float(float)> transfer;      // output dB for an input dB
    float input_level = 0.0f;                  // the detector level, the input marker
    float output_level = 0.0f;                 // the input level less the current gain reduction
    std::optional<std::string> value_text;     // drawn at the top right
    float& threshold;                          // edited in place
    float min = -48.0f;                        // the axes' range and the threshold's limits
    float max = 0.0f;
    bool exclusive_range = false;              // markers must lie strictly inside the range
    std::optional<IoLevelSize> size;           // absent: 102 high, framed, the theme's strong accent
};

// Allocates the plot at the available width, edits the threshold and draws. The response is marked
// changed when the threshold changed this frame.
toolkit::Response io_level_axes(toolkit::Ui& ui, const IoLevelAxesArgs& args);

// Reports the plot as a slider named by the label, valued by the threshold in dB.
void io_level_accessibility(toolkit::Ui& ui, const toolkit::Response& response, const std::string& label,
                            float threshold);

}  // namespace veltrane
