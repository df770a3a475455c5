/*
 * Carries a decode request to another process as text arguments and its result back as a byte
 * stream. The stream opens with a magic and a tag byte that says whether audio or an error
 * follows. Writer and reader name no fields on the wire, so both must handle the same types in the
 * same order, and a change on one side needs the same change on the other. The reader checks sizes
 * before allocating and accepts an answer only if the stream ends right after it.
 */
#include "core/audio/decode/decode_answer.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <type_traits>

#include "platform/files/write_all.h"

namespace veltrane {
namespace {

constexpr char kAnswerMagic[4] = {'V', 'D', 'E', 'C'};
constexpr uint8_t kAudioAnswer = 1;
constexpr uint8_t kErrorAnswer = 2;
// Error texts are a line or two; anything longer is not an answer of ours.
constexpr uint64_t kMaxTextBytes = 64 * 1024;

// Fixed-size fields and texts, gathered before one write.
class AnswerWriter {
public:
    // The type of the argument alone decides how many bytes go out, so callers cast or name the
    // type wherever the width matters to the reader.
    template <typename T>
    void put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void put_text(const std::string& text) {
        // The length goes first, so a text may be empty or contain any byte.
        put<uint64_t>(text.size());
        bytes_ += text;
    }
    bool send(int fd) const { return write_all(fd, bytes_.data(), bytes_.size()); }

private:
    std::string bytes_;
};

// Reads fields from a descriptor that it neither opens nor closes. A false result alone does not
// tell why reading stopped; failed_errno separates a failed read from an early end, and it stays
// set once a read has failed.
class AnswerReader {
public:
    explicit AnswerReader(int fd) : fd_(fd) {}

    // False at the end of the stream or on a failed read (then `failed_errno` is set).
    bool take(void* data, size_t size) {
        auto* bytes = static_cast<char*>(data);
        while (size > 0) {
            // A pipe may hand over fewer bytes than asked for, so the loop goes on until the field
            // is full. Zero means the writing end is closed.
            const ssize_t got = ::read(fd_, bytes, size);
            // A signal interrupted the call before any data arrived, so the same read is tried
            // again.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) failed_errno = errno;
            if (got <= 0) return false;
            bytes += got;
            size -= static_cast<size_t>(got);
        }
        return true;
    }
    template <typename T>
    bool get(T& value) {
        return take(&value, sizeof value);
    }
    bool get_text(std::string& text) {
        uint64_t size = 0;
        // The length is checked before the resize, so a corrupt one cannot cause a huge
        // allocation. It leaves failed_errno at 0 and is therefore reported as an incomplete
        // answer.
        if (!get(size) || size > kMaxTextBytes) return false;
        text.resize(size);
        return take(text.data(), size);
    }
    // Whether the answer ends here, as it must.
    bool at_end() {
        char extra = 0;
        // Trying to read one more byte is the only way to see the end. The call waits until a byte
        // comes or every writing end of the pipe is closed.
        return !take(&extra, 1) && failed_errno == 0;
    }

    int failed_errno = 0;

private:
    int fd_;
};

// Picks the error kind after a read has returned false: Io when errno was recorded, Malformed when
// the stream was short, too long or had an oversized text.
DecodeError broken_answer(const AnswerReader& reader) {
    if (reader.failed_errno != 0) {
        return DecodeError::from_io(io_error_from_errno(reader.failed_errno, "reading the decoder's answer", ""));
    }
    return DecodeError::malformed("the decoder program gave no complete answer");
}

Result<AudioBuffer, DecodeError> read_audio(AnswerReader& reader, const DecodeLimits& limits) {
    uint8_t kind = 0;
    uint64_t multi_count = 0;
    AudioBuffer buffer;
    uint8_t planar = 0;
    uint64_t sample_count = 0;
    if (!reader.get(kind) || !reader.get(multi_count) || !reader.get(buffer.sample_rate) || !reader.get(planar) ||
        !reader.get(sample_count)) {
        return fail(broken_answer(reader));
    }
    // The raw bytes are checked before they become an enum and a bool, since a value outside the
    // enumerators would match no case in later switches.
    if (kind > static_cast<uint8_t>(ChannelLayout::Kind::Multi) || planar > 1 ||
        multi_count > limits.max_channels) {
        return fail(DecodeError::malformed("the decoder program's answer is malformed"));
    }
    if (sample_count > limits.max_samples) {
        return fail(DecodeError::limit_exceeded("decoded sample count", sample_count, limits.max_samples));
    }
    buffer.layout = ChannelLayout{static_cast<ChannelLayout::Kind>(kind), static_cast<size_t>(multi_count)};
    buffer.planar = planar == 1;
    try {
        buffer.samples.resize(sample_count);
    } catch (const std::bad_alloc&) {
        // The byte count is computed in 128 bits so that the multiplication by 4 cannot wrap.
        return fail(DecodeError::allocation_failed("decoded samples", u128{sample_count} * sizeof(float)));
    }
    if (!reader.take(buffer.samples.data(), sample_count * sizeof(float)) || !reader.at_end()) {
        return fail(broken_answer(reader));
    }
    return buffer;
}

// Returns a failure on every path: the decoder's own error if it arrived whole, otherwise one that
// describes the broken answer.
Result<AudioBuffer, DecodeError> read_error(AnswerReader& reader) {
    DecodeError error;
    uint8_t kind = 0;
    uint8_t io_kind = 0;
    if (!reader.get(kind) || !reader.get_text(error.text) || !reader.get(error.actual) || !reader.get(error.limit) ||
        !reader.get(io_kind) || !reader.get(error.io.os_error) || !reader.get_text(error.io.message) ||
        !reader.at_end()) {
        return fail(broken_answer(reader));
    }
    // AllocationFailed is the last enumerator, so it serves as the upper bound. A kind added after
    // it would be refused until this test names the new last one.
    if (kind > static_cast<uint8_t>(DecodeErrorKind::AllocationFailed) ||
        io_kind > static_cast<uint8_t>(IoErrorKind::Other)) {
        return fail(DecodeError::malformed("the decoder program's answer is malformed"));
    }
    error.kind = static_cast<DecodeErrorKind>(kind);
    error.io.kind = static_cast<IoErrorKind>(io_kind);
    return fail(std::move(error));
}

std::optional<uint64_t> parse_count(const std::string& text) {
    uint64_t value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing the end pointer refuses trailing characters such as "12x"; signs, spaces and
    // values above 64 bits already fail in from_chars.
    if (status != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::vector<std::string> decode_arguments(const std::string& path, const DecodeLimits& limits) {
    return {path,
            std::to_string(limits.max_encoded_bytes),
            std::to_string(limits.max_channels),
            std::to_string(limits.max_duration_seconds),
            std::to_string(limits.max_frames),
            std::to_string(limits.max_samples),
            std::to_string(limits.min_sample_rate),
            std::to_string(limits.max_sample_rate)};
}

std::optional<DecodeRequest> parse_decode_arguments(const std::vector<std::string>& arguments) {
    // One path and seven limits; the path stays at index 0, so limit i is argument i + 1.
    if (arguments.size() != 8) return std::nullopt;
    std::array<uint64_t, 7> counts{};
    for (size_t i = 0; i < counts.size(); ++i) {
        const auto count = parse_count(arguments[i + 1]);
        if (!count) return std::nullopt;
        counts[i] = *count;
    }
    // The two sample rates are 32-bit fields. Without this test 4294967296 would be narrowed to 0.
    if (counts[5] > UINT32_MAX || counts[6] > UINT32_MAX) return std::nullopt;
    return DecodeRequest{arguments[0],
                         DecodeLimits{counts[0], counts[1], counts[2], counts[3], counts[4],
                                      static_cast<uint32_t>(counts[5]), static_cast<uint32_t>(counts[6])}};
}

bool write_decode_answer(int fd, const Result<AudioBuffer, DecodeError>& answer) {
    AnswerWriter writer;
    // Written character by character because passing the array to put would deduce a pointer and
    // send its address.
    for (const char c : kAnswerMagic) writer.put(c);
    if (answer.ok()) {
        const AudioBuffer& buffer = answer.value();
        writer.put(kAudioAnswer);
        writer.put(static_cast<uint8_t>(buffer.layout.kind));
        writer.put<uint64_t>(buffer.layout.multi_count);
        writer.put(buffer.sample_rate);
        writer.put<uint8_t>(buffer.planar ? 1 : 0);
        writer.put<uint64_t>(buffer.samples.size());
        // The samples go straight from the buffer to the descriptor, which spares a second copy of
        // the audio in memory. They are not sent if the header could not be written.
        return writer.send(fd) && write_all(fd, buffer.samples.data(), buffer.samples.size() * sizeof(float));
    }
    const DecodeError& error = answer.error();
    writer.put(kErrorAnswer);
    writer.put(static_cast<uint8_t>(error.kind));
    writer.put_text(error.text);
    writer.put(error.actual);
    writer.put(error.limit);
    writer.put(static_cast<uint8_t>(error.io.kind));
    writer.put(error.io.os_error);
    writer.put_text(error.io.message);
    return writer.send(fd);
}

Result<AudioBuffer, DecodeError> read_decode_answer(int fd, const DecodeLimits& limits) {
    AnswerReader reader(fd);
    char magic[sizeof kAnswerMagic] = {};
    uint8_t answer = 0;
    // The tag is read together with the magic but trusted only after the magic has matched.
    if (!reader.take(magic, sizeof magic) || !reader.get(answer)) return fail(broken_answer(reader));
    if (std::memcmp(magic, kAnswerMagic, sizeof magic) != 0) {
        return fail(DecodeError::malformed("the decoder program's answer is malformed"));
    }
    if (answer == kAudioAnswer) return read_audio(reader, limits);
    if (answer == kErrorAnswer) return read_error(reader);
    return fail(DecodeError::malformed("the decoder program's answer is malformed"));
}

}  // namespace veltrane
