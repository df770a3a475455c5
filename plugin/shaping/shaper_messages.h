#pragma once
// The plug-in module's conversation with the bundle's shaper program over a stream socket pair, in this
// machine's byte order (both ends are the same build). The module sends a font once under an id of its choosing
// (face, variation coordinates and size, with its bytes in a sealed memory file passed along: a CJK collection is
// 20 MB, which the program maps rather than reads through the socket), then runs to shape in it, each answered at
// once with the shaped characters; a font the module no longer shapes with is forgotten. Nothing but a run gets
// an answer.

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "toolkit/text/font_definitions.h"
#include "toolkit/text/font_shaping.h"

namespace veltrane::plugin {

enum class ShaperRequest : uint8_t { Font = 1, Shape = 2, Forget = 3 };

// The most the program takes in one request; more ends the conversation.
inline constexpr uint64_t kMaxShaperFontBytes = 64u << 20;
inline constexpr uint32_t kMaxShaperVariations = 64;
inline constexpr uint32_t kMaxShaperRunLength = 1u << 20;

// Fields gathered in order, for one send.
class MessageWriter {
public:
    template <typename T>
    void put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const size_t at = bytes_.size();
        bytes_.resize(at + sizeof value);
        std::memcpy(bytes_.data() + at, &value, sizeof value);
    }
    void clear() { bytes_.clear(); }
    std::span<const uint8_t> bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The whole buffer over the socket; false when the peer went away, the socket's time limit passed or (reading)
// the stream ended first. Never raises SIGPIPE.
bool send_all(int socket, std::span<const uint8_t> bytes);
bool receive_all(int socket, void* data, size_t size);
// As send_all, with `descriptor` passed along with the first byte.
bool send_with_descriptor(int socket, std::span<const uint8_t> bytes, int descriptor);
// The next request's kind, and the descriptor that came with it (-1: none; close-on-exec).
bool receive_request(int socket, ShaperRequest& request, int& descriptor);

// A sealed memory file holding the bytes (nothing can change or resize it); -1 when none could be made.
int sealed_memory_file(std::span<const uint8_t> bytes);
template <typename T>
bool receive_value(int socket, T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return receive_all(socket, &value, sizeof value);
}

// A font's request, sent with the memory file of its bytes (font.bytes.size() of them).
void write_font_request(MessageWriter& out, uint64_t font_id, const toolkit::FontData& font);
void write_shape_request(MessageWriter& out, uint64_t font_id, float pixels, uint32_t script, std::u32string_view run);
void write_forget_request(MessageWriter& out, uint64_t font_id);

// A run's answer: whether it was shaped, then one record per character.
void write_shape_answer(MessageWriter& out, bool shaped, std::span<const toolkit::ShapedChar> chars);
// Reads the answer to a run of out.size() characters into `out`; false when the socket failed. `shaped` tells
// whether the program could shape the run.
bool read_shape_answer(int socket, std::span<toolkit::ShapedChar> out, bool& shaped);

}  // namespace veltrane::plugin
