#pragma once
// Real-time scheduling for the thread that runs an audio device's callback.

#include <cstdint>

namespace veltrane {

// Asks for real-time (FIFO) scheduling for the calling thread and answers whether the system granted it.
// Needs the right to do so (root, or an rtprio limit); without it the thread stays at normal priority.
bool request_realtime_audio_priority();

// How a thread is promoted: given the period it must meet, answers whether the promotion was granted.
using AudioThreadPromoter = bool (*)(uint32_t buffer_frames, uint32_t sample_rate);

// Replaces the promotion raise_audio_thread_priority uses (tests install a fake) and returns the one it
// replaces. The default asks for FIFO scheduling with request_realtime_audio_priority.
AudioThreadPromoter set_audio_thread_promoter(AudioThreadPromoter promoter);

// Promotes the calling thread at most once in its life: a promoted thread is never asked again, a refused
// request is not recorded (the next stream on this thread may try again). The promoter gets the period the
// thread must meet, with the rate raised to at least 8,000 Hz; FIFO scheduling itself needs none.
void raise_audio_thread_priority(uint32_t buffer_frames, uint32_t sample_rate);

// Whether this thread has been promoted by raise_audio_thread_priority.
bool audio_thread_promoted();

}  // namespace veltrane
