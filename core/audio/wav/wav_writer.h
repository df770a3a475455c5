#pragma once
// Writes an AudioBuffer as a RIFF/WAVE file through an atomic output file: the target path receives the
// file only when it is complete, and never replaces an existing one.

#include <cstdint>
#include <string>

#include "core/audio/audio_buffer.h"
#include "core/audio/wav/wav_format.h"
#include "core/audio/wav/write_progress.h"

namespace veltrane {

// The one-byte answers of write_wav_file, the same bytes as the engine's error codes.
inline constexpr uint8_t kWavWritten = 16;       // success, one past the last error code
inline constexpr uint8_t kWavCancelled = 2;      // the engine's Cancelled
inline constexpr uint8_t kWavWriteFailed = 5;    // the engine's Write: any failure

// Progress runs from 0.88 to 1.0 (the export's last 12 %), reported every 4,096 frames from frame 0; a
// cancel seen at a report or at the final check stops the write. Every failure and cancellation removes
// the temporary file. A failure's cause in the system's words ("write /music/.output-x.part: No space left
// on device") goes to `cause` when one is given.
uint8_t write_wav_file(WriteProgress& progress, const std::string& path, const AudioBuffer& buffer, WavFormat format,
                       std::string* cause = nullptr);

}  // namespace veltrane
