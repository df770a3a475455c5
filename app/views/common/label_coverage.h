#pragma once
// The Chinese characters each decorative fallback family ("brush", "stamp", "engraved", "block") can draw,
// generated at build time from the font files the program embeds for them.

#include <string_view>

namespace veltrane {

// The family's list; empty for a key without one (or a font without Chinese characters).
std::u32string_view label_coverage(std::string_view key);

}  // namespace veltrane
