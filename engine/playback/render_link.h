#pragma once
// The joint between the user-interface thread and the renderer on the audio callback: the newest
// render settings through a mailbox, and three shared transport cells.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "core/channel/settings_mailbox.h"
#include "core/mixbus/listen_mode.h"
#include "core/mixbus/patch.h"
#include "engine/tracks/passage.h"

namespace veltrane {

struct RenderSettings {
    std::optional<Passage> selection;  // absent: the whole track
    Patch patch = default_patch();     // the effective chain settings
    uint8_t compare = 0;               // loudness-matched comparison with the unprocessed signal
    ListenMode listen_mode = ListenMode::Stereo;
    uint8_t repeat = 0;                // loop the whole track; a selection always loops

    // Field by field with IEEE float comparison: a NaN anywhere always counts as a change.
    friend bool operator==(const RenderSettings&, const RenderSettings&) = default;
};

struct TransportState {
    static constexpr uint32_t kNoSeek = 0xFFFFFFFFu;

    std::atomic<float> playhead{0.0f};         // fraction of the track heard now; written by the renderer
    std::atomic<uint32_t> seek_request{kNoSeek};  // bit pattern of a fraction, or kNoSeek
    std::atomic<uint8_t> playing{1};

    // User-interface side: asks for a jump; a later request before the renderer looks replaces it.
    void request_seek(float fraction);
    // Renderer side, once per block: the pending request, if any, consumed.
    std::optional<float> take_seek_request();
};

class RenderLinkWriter {
public:
    RenderLinkWriter(SettingsMailboxWriter<RenderSettings> mailbox, std::shared_ptr<TransportState> transport,
                     const RenderSettings& published)
        : mailbox_(std::move(mailbox)), transport_(std::move(transport)), published_(published) {}

    TransportState& transport() const { return *transport_; }
    const RenderSettings& published() const { return published_; }

    friend void publish_render_settings(RenderLinkWriter& writer, const RenderSettings& settings);

private:
    SettingsMailboxWriter<RenderSettings> mailbox_;
    std::shared_ptr<TransportState> transport_;
    RenderSettings published_;
};

struct RenderLinkReader {
    SettingsMailboxReader<RenderSettings> mailbox;
    std::shared_ptr<TransportState> transport;
    RenderSettings initial;  // what the renderer starts from
};

// The transport starts playing at `start` clamped to 0..1; both halves hold `settings`, counted as
// published, with nothing in the mailbox.
std::pair<RenderLinkWriter, RenderLinkReader> create_render_link(const RenderSettings& settings, float start);

// Hands a changed value to the renderer; an unchanged one only frees the boxes it has returned.
void publish_render_settings(RenderLinkWriter& writer, const RenderSettings& settings);

}  // namespace veltrane
