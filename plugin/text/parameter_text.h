#pragma once
// The texts a host shows for parameter values, and the reading of texts a user types into the host. Both are
// independent of the process locale: the decimal separator shown is always a point, and a comma typed is read
// as one.

#include <optional>
#include <string>
#include <string_view>

#include "plugin/vst3/facts.h"

namespace veltrane::plugin {

// The display text of a plain value of a valid host parameter id, after clamping: a fixed number of decimals
// and the unit ("75.0%", "-18.00 dB", "25.00 ms", "95.00 Hz", "2.800 kHz", "2.00:1"); "On" or "Off" for a switch.
std::string format_host_parameter_value(vst3::ParamID id, float value);

// The clamped plain value of a typed text (characters, not code units), or nothing when it does not read.
// White space at the ends is ignored, letters may be capitals, "," and U+2212 stand for "." and "-", the unit
// may follow the number (and "kHz" a frequency); a switch takes only "1", "on", "0" or "off".
std::optional<float> parse_parameter_text(vst3::ParamID id, std::u32string_view text);

}  // namespace veltrane::plugin
