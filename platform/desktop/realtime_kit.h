#pragma once
// Real-time priority from the desktop's RealtimeKit service (org.freedesktop.RealtimeKit1 on the system
// bus), which grants it to a thread of an ordinary user's process that has capped its real-time CPU time.
// This is how desktop audio programs get real-time priority without root or an rtprio limit.

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "base/result.h"
#include "platform/threads/audio_thread_priority.h"

namespace veltrane {

// Asks RealtimeKit to run `thread` (a kernel thread id of this process) at real-time `priority`, lowered to
// the service's MaxRealtimePriority. First caps this process's RLIMIT_RTTIME at the service's RTTimeUSecMax,
// as the service requires (a thread that then runs that long without blocking gets SIGXCPU). Blocks for
// one bus round trip or two, at most a few seconds. The error says why in a few words: "no RealtimeKit
// service" when the system bus or the service is not there, else "RealtimeKit refused: " and its reason.
Result<void, std::string> make_thread_realtime_through_realtime_kit(pid_t thread, int priority);

// The program's audio-thread promoter: asks the system directly for the calling thread, and when that is
// refused, asks RealtimeKit for it. When both refuse, records why in priority_refusal() and answers false.
// It runs on the first callback of a stream, before any audio is queued: playback starts only once the
// device's buffer is full, so the bus round trip here can delay the start, never interrupt the sound.
bool promote_audio_thread_directly_or_through_realtime_kit(uint32_t buffer_frames, uint32_t sample_rate);

// The same with the direct request and the record given, for tests that must see it refused or granted.
bool promote_audio_thread_with(int (*direct_request)(), PriorityRefusal& refusal);

}  // namespace veltrane
