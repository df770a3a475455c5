#pragma once
// The timeline's time texts: minutes, seconds and tenths, as the readout and the hover text show them.

#include <string>

#include "ui_kit/i18n/language_code.h"

namespace veltrane::app {

// "MM:SS.t": whole seconds (negative or NaN count as 0) as at least two minute digits, two second digits
// and the truncated tenth, with the language's decimal separator. 83.47 gives "01:23.4" ("01:23,4" in
// German); 6000 gives "100:00.0".
std::string format_play_time(double seconds, ui_kit::LanguageCode language);

}  // namespace veltrane::app
