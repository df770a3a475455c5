/*
 * Builds the two ends of the link around one shared TransportState and moves seeks and settings
 * across it. Seeks travel through an atomic cell that holds only the latest request, settings
 * through the mailbox.
 */
#include "engine/playback/render_link.h"

#include <bit>
#include <cmath>

#include "base/numbers.h"

namespace veltrane {

void TransportState::request_seek(float fraction) {
    if (!std::isfinite(fraction)) return;
    // kNoSeek is the bit pattern of a NaN, so a finite, clamped fraction can't be mistaken for "no
    // request".
    seek_request.store(std::bit_cast<uint32_t>(clampf(fraction, 0.0f, 1.0f)));
}

std::optional<float> TransportState::take_seek_request() {
    // The exchange reads and clears in one step, so a request stored meanwhile is not lost.
    const uint32_t bits = seek_request.exchange(kNoSeek);
    if (bits == kNoSeek) return std::nullopt;
    return std::bit_cast<float>(bits);
}

std::pair<RenderLinkWriter, RenderLinkReader> create_render_link(const RenderSettings& settings, float start) {
    auto transport = std::make_shared<TransportState>();
    transport->playhead.store(std::isnan(start) ? 0.0f : clampf(start, 0.0f, 1.0f));
    auto [writer, reader] = create_settings_mailbox<RenderSettings>(4);
    return {RenderLinkWriter(std::move(writer), transport, settings),
            RenderLinkReader{std::move(reader), transport, settings}};
}

void publish_render_settings(RenderLinkWriter& writer, const RenderSettings& settings) {
    if (settings != writer.published_) {
        writer.mailbox_.swap_in(std::make_unique<RenderSettings>(settings));
        writer.published_ = settings;
    }
    writer.mailbox_.free_returned();
}

}  // namespace veltrane
