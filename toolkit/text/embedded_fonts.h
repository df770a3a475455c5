#pragma once
// Font files built into the program.

#include <cstdint>
#include <span>

namespace veltrane::toolkit {

enum class EmbeddedFont : uint8_t {
    InterVariable,     // Inter, roman, with the "wght" axis
    DejaVuSans,
    DejaVuSansMono,
    NotoSansSymbols2,  // symbols the other fonts lack, such as the submenu marker
};

std::span<const uint8_t> embedded_font(EmbeddedFont font);

}  // namespace veltrane::toolkit
