#pragma once
// An excerpt of the loaded track: start and end as fractions of its length, with its loudness.

#include <cstdint>
#include <optional>
#include <utility>

namespace veltrane {

struct Passage {
    float start = 0.0f;     // 0..1 of the track length
    float end = 1.0f;       // 0..1 of the track length
    float loudness = 0.0f;  // LUFS

    // Field-wise IEEE comparison: a passage holding a NaN equals nothing, not even itself.
    friend bool operator==(const Passage&, const Passage&) = default;
};

struct FrameRange {
    uint64_t first;
    uint64_t end;  // one past the last frame
    friend bool operator==(const FrameRange&, const FrameRange&) = default;
};

// The frames a passage covers on a track of `frames` frames (at least 1): always at least one frame,
// never outside the track.
FrameRange passage_frame_index(const Passage& passage, uint64_t frames);

// Absent passages (the whole track) equal each other; present ones compare field by field.
bool passages_equal(const std::optional<Passage>& a, const std::optional<Passage>& b);

}  // namespace veltrane
