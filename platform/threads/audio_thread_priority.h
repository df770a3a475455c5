#pragma once
// Real-time scheduling for the thread that runs an audio device's callback.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane {

// Asks for real-time (FIFO) scheduling for the calling thread: 0 when granted, else the system's error number
// (EPERM without the right to it: root, or an rtprio limit). Without it the thread stays at normal priority.
int request_realtime_audio_priority();

// The real-time level every promotion asks for: the lowest FIFO level, which already runs ahead of every
// normally scheduled thread and leaves the system's own real-time threads above audio.
int audio_realtime_level();

// Why a request answered by request_realtime_audio_priority was refused, in a few words ("not permitted").
std::string_view priority_refusal_text(int error);

// How a thread is promoted: given the period it must meet, answers whether the promotion was granted.
using AudioThreadPromoter = bool (*)(uint32_t buffer_frames, uint32_t sample_rate);

// Replaces the promotion raise_audio_thread_priority uses (the program installs one that also asks the
// desktop; tests install a fake) and returns the one it replaces. The default asks for FIFO scheduling with
// request_realtime_audio_priority and records why when it is refused.
AudioThreadPromoter set_audio_thread_promoter(AudioThreadPromoter promoter);

// Promotes the calling thread at most once in its life: a promoted thread is never asked again, a refused
// request is not recorded (the next stream on this thread may try again). The promoter gets the period the
// thread must meet, with the rate raised to at least 8,000 Hz; FIFO scheduling itself needs none.
void raise_audio_thread_priority(uint32_t buffer_frames, uint32_t sample_rate);

// Whether this thread has been promoted by raise_audio_thread_priority.
bool audio_thread_promoted();

// Why audio runs without real-time priority, kept once and told once: a promoter records the first reason
// on the audio thread (it is copied into fixed storage: nothing is allocated, nothing waits), and a thread
// that may block takes it the first time it asks after that, and never again.
class PriorityRefusal {
public:
    void record(std::string_view why);
    std::optional<std::string> take();

private:
    enum State : uint8_t { Empty, Writing, Written, Taken };
    std::atomic<uint8_t> state_{Empty};
    std::array<char, 240> text_{};
    size_t length_ = 0;
};

// The process's record, which the promoters write and the audio I/O worker reads.
PriorityRefusal& priority_refusal();

}  // namespace veltrane
