#pragma once
// What a decoder running in a process of its own hands back through a pipe: the decoded audio or the
// decoding error, in this machine's byte order (both ends are the same build). The plug-in reads files this
// way so that the decoding library never loads into a host's process.

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "core/audio/audio_buffer.h"
#include "core/audio/decode/decode_error.h"

namespace veltrane {

// The decoder program's arguments after its own name: the file, then the seven limits in declaration order.
std::vector<std::string> decode_arguments(const std::string& path, const DecodeLimits& limits);
// The file and the limits back; nullopt for anything but what decode_arguments writes.
struct DecodeRequest {
    std::string path;
    DecodeLimits limits;
};
std::optional<DecodeRequest> parse_decode_arguments(const std::vector<std::string>& arguments);

// Writes the whole answer to `fd`; false when the reader went away.
bool write_decode_answer(int fd, const Result<AudioBuffer, DecodeError>& answer);

// Reads one answer from `fd` up to its end. Audio larger than `limits` allows, a cut-short or malformed answer
// and a failed read are errors of their own (Io for the pipe, Malformed for the bytes); memory is only
// spent after the sizes were checked against the limits.
Result<AudioBuffer, DecodeError> read_decode_answer(int fd, const DecodeLimits& limits);

}  // namespace veltrane
