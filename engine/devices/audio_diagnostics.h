#pragma once
// What the audio side tells on stderr while it plays, and never on screen: that audio runs without real-time
// priority (once per run, with the reason) and that the output device ran out of samples (at most one line
// a second while it happens). Only the audio I/O worker writes them, a thread that may block.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane {

// Where those lines go: stderr in the program, a test's list in tests.
using DiagnosticSink = std::function<void(std::string_view line)>;

// Writes "Veltrane: ", the line and a newline to stderr.
void write_diagnostic_to_stderr(std::string_view line);

// "audio runs without real-time priority: " and the reason.
std::string no_realtime_priority_line(std::string_view why);

// Turns an output stream's running underrun count, read at each tick, into lines: the first underrun after
// a quiet spell at the next tick, then at most one line per `ticks_per_line` ticks, each with the underruns
// since the line before ("audio output underrun: 3 in the last second").
class UnderrunReport {
public:
    explicit UnderrunReport(uint32_t ticks_per_line) : ticks_per_line_(ticks_per_line), ticks_since_line_(ticks_per_line) {}

    std::optional<std::string> at_tick(uint64_t underruns);

private:
    uint32_t ticks_per_line_;
    uint32_t ticks_since_line_;
    uint64_t reported_ = 0;
};

// The number of ticks of `tick` that span at least a second.
uint32_t ticks_per_second(std::chrono::milliseconds tick);

}  // namespace veltrane
