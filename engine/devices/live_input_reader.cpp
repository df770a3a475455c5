/*
 * Moves frames from the capture ring to the planar output while holding back a margin against
 * jitter. Each call works out the target latency, decides whether to start or to trim the ring,
 * then pops in pieces and smooths the joins. The reader keeps its primed flag, fade counter and
 * last output frame between calls, so a fade or a decay can run on from one block into the next.
 */
#include "engine/devices/live_input_reader.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace veltrane {
namespace {

constexpr float kUnderrunDecay = 0.96f;
constexpr float kDecayFloor = 1e-10f;

// Values below the floor become exactly zero, so a long underrun ends in silence instead of
// shrinking on into denormal numbers.
float decayed(float v) { return std::fabs(v) < kDecayFloor ? 0.0f : v * kUnderrunDecay; }

}  // namespace

LiveInputReader create_live_input_reader(std::shared_ptr<CaptureRing> ring) {
    LiveInputReader reader;
    reader.ring = std::move(ring);
    return reader;
}

uint64_t live_input_target(const LiveInputReader& reader) {
    const uint64_t larger = std::max(reader.requested_latency, reader.ring->last_capture_block.load());
    // A requested 256 against a capture block of 480 gives 480, while 64 against 32 is raised to
    // 128.
    return std::clamp(larger, kMinLiveLatency, kMaxLiveLatency);
}

void read_capture_block(LiveInputReader& reader, std::span<float> left, std::span<float> right) {
    CaptureRing& ring = *reader.ring;
    const uint64_t target = live_input_target(reader);
    const uint64_t available = ring.frames.pushed_count() - ring.frames.popped_count();
    // Playback starts at twice the target, so a target of 480 waits for 960 frames.
    if (!reader.primed && available >= 2 * target) {
        reader.primed = true;
        reader.fade_counter = kLiveFadeFrames;
    }
    // With a target of 256 the limit is 1024 frames, so 1100 waiting frames ask for 588 to be
    // discarded. Such a backlog has always primed the reader just above.
    if (available > 4 * target) {
        // Cut the backlog back to about twice the target; a busy consumer side discards nothing.
        ring.frames.discard(available - 2 * target);
        reader.fade_counter = kLiveFadeFrames;
        ring.glitches.fetch_add(1);
    }

    const std::size_t count = std::min(left.size(), right.size());
    std::array<StereoFrame, kLiveReadFrames> popped;
    for (std::size_t start = 0; start < count; start += kLiveReadFrames) {
        const std::size_t m = std::min<std::size_t>(kLiveReadFrames, count - start);
        std::size_t arrived = 0;
        if (reader.primed) {
            arrived = ring.frames.pop(popped.data(), m);
            // A short pop counts one glitch and stops popping for the rest of this call, since
            // priming is only checked at the start of a call.
            if (arrived < m) {
                ring.glitches.fetch_add(1);
                reader.primed = false;
            }
        }
        for (std::size_t i = 0; i < m; ++i) {
            const StereoFrame source = i < arrived ? popped[i]
                                                   : StereoFrame{decayed(reader.previous.left),
                                                                 decayed(reader.previous.right)};
            StereoFrame out = source;
            if (reader.fade_counter > 0) {
                // The ratio starts at 64/64, so the first faded frame repeats the previous output
                // exactly and the jump is spread over the frames that follow.
                const float r = static_cast<float>(reader.fade_counter) / static_cast<float>(kLiveFadeFrames);
                out = {source.left + (reader.previous.left - source.left) * r,
                       source.right + (reader.previous.right - source.right) * r};
                --reader.fade_counter;
            }
            left[start + i] = out.left;
            right[start + i] = out.right;
            // This stores the faded output, not the source, so the next fade step or decay
            // continues from what was really handed out.
            reader.previous = out;
        }
    }
}

}  // namespace veltrane
