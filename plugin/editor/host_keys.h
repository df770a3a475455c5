#pragma once
// What the host tells the editor through its UI context's temporary memory: the language a frame-surface host
// asked for, and the marker that the editor opens web links itself. Both live as long as the context.

#include <cstdint>

#include "ui_kit/i18n/language_code.h"

namespace veltrane::toolkit {
class Context;
}

namespace veltrane::plugin {

// Keeps `code` under "ostrel-host-language", replacing an earlier one.
void store_host_language(toolkit::Context& ctx, std::uint8_t code);

// Marks "ostrel-host-handles-open-url" true, then answers the stored host language, or none (10) without one.
ui_kit::LanguageCode read_host_keys(toolkit::Context& ctx);

}  // namespace veltrane::plugin
