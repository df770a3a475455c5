#pragma once
// Real-time scheduling for the thread that runs an audio device's callback.

#include <cstdint>

namespace veltrane {

// Asks for real-time (FIFO) scheduling for the calling thread and answers whether the system granted it.
// Needs the right to do so (root, or an rtprio limit); without it the thread stays at normal priority.
bool request_realtime_audio_priority();

// Promotes the calling thread at most once in its life: a promoted thread is never asked again, a refused
// request is not recorded (the next stream on this thread may try again). The period the thread must meet
// (buffer frames at the rate) is what schedulers with deadlines would take; FIFO scheduling needs none.
void raise_audio_thread_priority(uint32_t buffer_frames, uint32_t sample_rate);

// Whether this thread has been promoted by raise_audio_thread_priority.
bool audio_thread_promoted();

}  // namespace veltrane
