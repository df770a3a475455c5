#pragma once
// The program's notices: the attributions of every library, compiled-in component and font that the
// program and the plug-in ship, in the notices viewer's format (paragraphs of a heading and its body),
// compiled in from program_notices.txt. The about sheet's notices command shows it unchanged. Constant
// data; any thread.

#include <string_view>

namespace veltrane {

// The whole text, UTF-8.
std::string_view program_notices_text();

}  // namespace veltrane
