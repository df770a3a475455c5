#pragma once
// Unicode's White_Space property for the text a host hands the plug-in. The property is stable and has 25 code
// points, so the plug-in carries them as a table instead of loading a Unicode library next to the host's own.

namespace veltrane::plugin {

// Whether the code point has the White_Space property (tab to carriage return, space, NEL, no-break space,
// the Ogham space mark, the general punctuation spaces and separators, and the ideographic space). Values
// beyond U+10FFFF have none.
bool is_unicode_white_space(char32_t c);

}  // namespace veltrane::plugin
