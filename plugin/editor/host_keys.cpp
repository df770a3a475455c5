/*
 * Uses two slots in the UI context's memory, found by ids made from fixed texts, to bring the
 * host's language in and to leave the link marker.
 */
#include "plugin/editor/host_keys.h"

#include "toolkit/context.h"

namespace veltrane::plugin {
namespace {

toolkit::WidgetId host_language_id() { return toolkit::WidgetId::from_text("ostrel-host-language"); }
toolkit::WidgetId handles_open_url_id() { return toolkit::WidgetId::from_text("ostrel-host-handles-open-url"); }

}  // namespace

void store_host_language(toolkit::Context& ctx, std::uint8_t code) {
    ctx.memory().write<std::uint8_t>(host_language_id(), code);
}

ui_kit::LanguageCode read_host_keys(toolkit::Context& ctx) {
    // Written with each read, so the marker stands from the editor's first update on.
    ctx.memory().write<bool>(handles_open_url_id(), true);
    return ctx.memory().read<std::uint8_t>(host_language_id()).value_or(ui_kit::language::None);
}

}  // namespace veltrane::plugin
