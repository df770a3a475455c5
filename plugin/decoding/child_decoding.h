#pragma once
// Reading audio files in the plug-in without the decoding library in the host's process: the bundle's decoder
// program (decoder_program/) decodes the file and hands the result back through a pipe.

#include <filesystem>
#include <string>

#include "base/result.h"
#include "core/audio/audio_buffer.h"
#include "core/audio/decode/decode_error.h"

namespace veltrane::plugin {

// The decoder program's file name, beside the module's library in the bundle.
inline constexpr const char* kDecoderProgramName = "veltrane-decoder";

// Runs `program` (an absolute path, no shell) on the file under the limits and returns its answer as the
// decoder itself would. A program that cannot start is an Io error; one that ends without a whole answer,
// Malformed.
Result<AudioBuffer, DecodeError> decode_in_child_process(const std::filesystem::path& program,
                                                         const std::string& path, const DecodeLimits& limits);

}  // namespace veltrane::plugin
