/*
 * Moves a length-prefixed payload between the host's stream and the instance's Program cell.
 * Saving takes a snapshot of the cell, serializes it and writes the length and then the bytes.
 * Loading runs the other way and stores into the cell as its last step, once the payload has been
 * read in full and parsed. Calls into the stream go through call_host, and the two exact loops
 * turn the host's partial transfers into all-or-nothing results for the code above them.
 */
#include "plugin/state/state_stream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "plugin/host_call.h"
#include "plugin/state/plugin_state.h"

namespace veltrane::plugin {
namespace {

constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kLargestChunk = std::numeric_limits<vst3::int32>::max();

// The stream counts bytes in a signed 32-bit integer, so a larger remainder is cut to 2147483647
// and the loop asks again for the rest.
vst3::int32 next_chunk(std::size_t remaining) {
    return static_cast<vst3::int32>(std::min(remaining, kLargestChunk));
}

bool write_stream_exact(vst3::IBStream& stream, const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const vst3::int32 chunk = next_chunk(size - done);
        vst3::int32 written = 0;
        // IBStream::write takes a non-const pointer but only reads through it.
        if (call_host([&] { return stream.write(const_cast<char*>(bytes + done), chunk, &written); }) !=
            vst3::kResultOk) {
            return false;
        }
        // Checked before `done` moves: a count of 0 would repeat the same call for ever, and a
        // negative one would turn into a huge size in the cast.
        if (written < 1 || written > chunk) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

bool read_stream_exact(vst3::IBStream& stream, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const vst3::int32 chunk = next_chunk(size - done);
        vst3::int32 got = 0;
        const vst3::tresult result = call_host([&] { return stream.read(buffer + done, chunk, &got); });
        // kResultFalse passes here and the byte count decides: with 0 bytes, as at the end of a
        // stream, the next check fails the read.
        if (result != vst3::kResultOk && result != vst3::kResultFalse) return false;
        if (got < 1 || got > chunk) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

vst3::tresult write_state_stream(vst3::IBStream* stream, std::string_view payload) {
    if (stream == nullptr || payload.size() > kMaxStatePayloadBytes) return vst3::kInvalidArgument;
    const auto length = static_cast<std::uint32_t>(payload.size());
    // Built by shifts, so the order does not depend on the machine: a length of 300 (0x12C) gives
    // the bytes 2C 01 00 00.
    const std::array<char, kLengthBytes> length_bytes = {
        static_cast<char>(length & 0xFF), static_cast<char>((length >> 8) & 0xFF),
        static_cast<char>((length >> 16) & 0xFF), static_cast<char>((length >> 24) & 0xFF)};
    if (!write_stream_exact(*stream, length_bytes.data(), length_bytes.size())) return vst3::kResultFalse;
    // An empty payload makes no call here and still succeeds, leaving just the four length bytes.
    // If this write fails, the length is already in the stream.
    if (!write_stream_exact(*stream, payload.data(), payload.size())) return vst3::kResultFalse;
    return vst3::kResultOk;
}

std::optional<std::string> read_state_stream(vst3::IBStream* stream) {
    if (stream == nullptr) return std::nullopt;
    std::array<char, kLengthBytes> length_bytes{};
    if (!read_stream_exact(*stream, length_bytes.data(), length_bytes.size())) return std::nullopt;
    std::uint32_t length = 0;
    // The cast to an unsigned byte comes first, because a signed char holding 0x80 would widen to
    // 0xFFFFFF80 and overwrite the higher bytes of the length.
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        length |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(length_bytes[i])) << (8 * i);
    // Checked before anything is allocated for the payload.
    if (length > kMaxStatePayloadBytes) return std::nullopt;
    std::string payload(length, '\0');
    if (!read_stream_exact(*stream, payload.data(), payload.size())) return std::nullopt;
    return payload;
}

vst3::tresult write_plugin_state(vst3::IBStream* stream, const ProgramSnapshotCell& cell) {
    if (stream == nullptr) return vst3::kInvalidArgument;
    // Serialized in full before the stream is touched, so an invalid Program writes nothing at
    // all, not even a length.
    const std::optional<std::string> payload = serialize_plugin_state(read_program_snapshot(cell).program);
    if (!payload) return vst3::kResultFalse;
    return write_state_stream(stream, *payload);
}

vst3::tresult read_plugin_state(vst3::IBStream* stream, ProgramSnapshotCell& cell) {
    const std::optional<std::string> payload = read_state_stream(stream);
    if (!payload) return vst3::kInvalidArgument;
    const std::optional<Program> program = parse_plugin_state(*payload);
    if (!program || !store_program_snapshot(cell, *program)) return vst3::kInvalidArgument;
    return vst3::kResultOk;
}

}  // namespace veltrane::plugin
