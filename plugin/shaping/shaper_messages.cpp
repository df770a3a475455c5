/*
 * Moves requests and answers between the module and the shaper program as bare fields, with no
 * padding and no overall length. The write functions append fields to a MessageWriter, which the
 * caller clears beforehand and sends afterwards; the reader must take the same fields in the same
 * order and widths. A font's bytes travel apart from its fields, in a sealed memory file whose
 * descriptor rides on the request's first byte. Since nothing marks where a message starts, a
 * transfer that fails midway leaves the stream unusable, and ShaperProcess then stops the program
 * rather than reading on.
 */
#include "plugin/shaping/shaper_messages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/write_all.h"

namespace veltrane::plugin {

bool send_all(int socket, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        // A stream socket may take only part of the bytes, so the loop sends on from where the
        // last call stopped. The socket's time limit applies to each call, not to the whole
        // buffer, and its expiry comes back as an error other than EINTR, which ends the loop.
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(sent));
    }
    return true;
}

bool receive_all(int socket, void* data, size_t size) {
    auto* at = static_cast<uint8_t*>(data);
    while (size > 0) {
        const ssize_t got = ::recv(socket, at, size, 0);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the peer closed its end. Bytes received before that stay in the buffer, so
        // its content counts only when the result is true.
        if (got <= 0) return false;
        at += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool send_with_descriptor(int socket, std::span<const uint8_t> bytes, int descriptor) {
    // On a stream socket a descriptor has to travel with at least one byte of data.
    if (bytes.empty()) return false;
    iovec first{const_cast<uint8_t*>(bytes.data()), bytes.size()};
    // The union-free char buffer needs cmsghdr's alignment because the header is written in place,
    // and CMSG_SPACE includes the padding that CMSG_LEN, used for the header's own length, leaves
    // out.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &first;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &descriptor, sizeof(int));
    ssize_t sent;
    do {
        sent = ::sendmsg(socket, &message, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent <= 0) return false;
    // The descriptor went with the part already sent, so the rest goes as plain bytes; repeating
    // sendmsg would pass it a second time. The kernel holds its own reference by now, and the
    // caller still owns and closes its descriptor.
    return send_all(socket, bytes.subspan(static_cast<size_t>(sent)));
}

bool receive_request(int socket, ShaperRequest& request, int& descriptor) {
    descriptor = -1;
    // Only the one-byte kind is read here, since the descriptor is attached to that byte and a
    // plain recv would discard it. The remaining fields stay in the stream for the caller, who
    // also has to check that the kind is a known one and close the descriptor.
    iovec kind{&request, sizeof request};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &kind;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got;
    do {
        got = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    if (got != sizeof request) return false;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS) {
            std::memcpy(&descriptor, CMSG_DATA(header), sizeof(int));
        }
    }
    return true;
}

int sealed_memory_file(std::span<const uint8_t> bytes) {
    const int file = ::memfd_create("veltrane-font", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (file < 0) return -1;
    // Shrinking a file under a mapping would make the reader fault, and writing would change the
    // font beneath it; the last seal keeps the set of seals itself fixed. They are added after the
    // write, which they would otherwise forbid.
    const int seals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;
    if (!write_all(file, bytes.data(), bytes.size()) || ::fcntl(file, F_ADD_SEALS, seals) != 0) {
        ::close(file);
        return -1;
    }
    // The caller owns the descriptor. Its offset is left at the end of the data and is shared with
    // any passed copy, so a receiver maps the file or seeks before reading.
    return file;
}

void write_font_request(MessageWriter& out, uint64_t font_id, const toolkit::FontData& font) {
    out.put(ShaperRequest::Font);
    out.put(font_id);
    out.put(font.index);
    // The count precedes the pairs so that the reader knows how many tag and value pairs to take
    // before the byte size.
    out.put(static_cast<uint32_t>(font.variations.size()));
    for (const toolkit::FontVariation& variation : font.variations) {
        out.put(variation.tag);
        out.put(variation.value);
    }
    out.put(static_cast<uint64_t>(font.bytes.size()));
}

void write_shape_request(MessageWriter& out, uint64_t font_id, float pixels, uint32_t script, std::u32string_view run) {
    out.put(ShaperRequest::Shape);
    out.put(font_id);
    out.put(pixels);
    out.put(script);
    // The length is in characters, not bytes: a run of 3 makes 1 + 8 + 4 + 4 + 4 + 3 * 4 = 33
    // bytes.
    out.put(static_cast<uint32_t>(run.size()));
    for (const char32_t c : run) out.put(c);
}

void write_forget_request(MessageWriter& out, uint64_t font_id) {
    out.put(ShaperRequest::Forget);
    out.put(font_id);
}

void write_shape_answer(MessageWriter& out, bool shaped, std::span<const toolkit::ShapedChar> chars) {
    out.put(static_cast<uint8_t>(shaped ? 1 : 0));
    // A refusal is the flag byte alone. No count follows a success either, so chars must hold
    // exactly one entry for each character of the run.
    if (!shaped) return;
    for (const toolkit::ShapedChar& c : chars) {
        out.put(c.advance);
        out.put(c.x_offset);
        out.put(c.y_offset);
        out.put(c.glyph);
        out.put(static_cast<uint8_t>(c.ink ? 1 : 0));
    }
}

bool read_shape_answer(int socket, std::span<toolkit::ShapedChar> out, bool& shaped) {
    uint8_t flag = 0;
    if (!receive_value(socket, flag)) return false;
    // A refused run returns true with `out` untouched, which keeps a font that cannot be shaped
    // apart from a broken socket.
    shaped = flag == 1;
    if (!shaped) return true;
    // Read whole, then taken apart: one receive for the run rather than five per character.
    constexpr size_t kRecordBytes = 3 * sizeof(float) + sizeof(uint16_t) + sizeof(uint8_t);
    // A record is 12 + 2 + 1 = 15 bytes, so 4 characters take 60. If out.size() differed from the
    // run's length, this would wait for bytes that never come or leave some to be read as the next
    // answer.
    std::vector<uint8_t> records(out.size() * kRecordBytes);
    if (!receive_all(socket, records.data(), records.size())) return false;
    const uint8_t* at = records.data();
    for (toolkit::ShapedChar& c : out) {
        // The second record starts at byte 15, where a float is misaligned, hence the copies. The
        // offsets 0, 4, 8, 12 and 14 follow the order in write_shape_answer and must change with
        // it.
        std::memcpy(&c.advance, at, sizeof(float));
        std::memcpy(&c.x_offset, at + 4, sizeof(float));
        std::memcpy(&c.y_offset, at + 8, sizeof(float));
        std::memcpy(&c.glyph, at + 12, sizeof(uint16_t));
        c.ink = at[14] == 1;
        at += kRecordBytes;
    }
    return true;
}

}  // namespace veltrane::plugin
