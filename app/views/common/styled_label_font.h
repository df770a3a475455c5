#pragma once
// The font of a decorative studio heading: the family of a short key ("barlow", "mono", "serif", "script",
// "brush", "stamp", "engraved", "block", "ui"), falling back family by family to one whose font covers every
// character of the label, and finally to the kit's heading font.

#include <string_view>

#include "toolkit/context.h"
#include "toolkit/style/style.h"

namespace veltrane {

// Whether the text needs no fallback: every character below U+0250, or U+2011, U+2013, U+2019.
bool plain_label_text(std::string_view text);
// Whether every non-ASCII character of the text is in the family's coverage list.
bool label_family_covers(std::string_view key, std::string_view text);

// The font for `text` under family key `key` at `size`; `compact` picks the fallback families' small sizes and
// caps the heading font at 14 points (else 18). A family the context's fonts lack also gives the heading font.
toolkit::FontId styled_label_font(toolkit::Context& ctx, std::string_view key, std::string_view text, float size,
                                  bool compact);

}  // namespace veltrane
