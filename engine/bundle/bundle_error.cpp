/*
 * Builds the errors of the bundle code and turns them into text for people. system_io_error makes
 * an IoError from an errno value, io_error_at adds the path and the step that failed, and
 * BundleError::text writes one sentence for whichever alternative is held. Paths are arbitrary
 * bytes, so display_path repairs them to valid UTF-8 before they enter a message.
 */
#include "engine/bundle/bundle_error.h"

#include <system_error>

#include "base/numbers.h"

namespace veltrane {
namespace {

// Merges several lambdas into one object whose call operator is overloaded, which lets std::visit
// pick the lambda by the type of the alternative.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string n(uint64_t value) { return format_number(value); }
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Length of the well-formed UTF-8 sequence at `i`, or 0 when the bytes there are malformed.
size_t utf8_sequence_length(std::string_view s, size_t i) {
    // Plain char may be signed. Without the cast a byte such as 0xC3 would be negative and pass
    // the ASCII test below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    size_t length = 0;
    // Most lead bytes allow any continuation byte next; four of them narrow the range. After 0xE0
    // a byte below 0xA0 would spell a character that fits in two bytes, and after 0xF0 one below
    // 0x90 a character that fits in three. Above 0x8F, 0xF4 would pass U+10FFFF, the end of
    // Unicode.
    unsigned char low = 0x80, high = 0xBF;  // range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Covers stray continuation bytes, 0xC0 and 0xC1, which could only start overlong forms,
        // and everything from 0xF5 up.
        return 0;
    }
    // A sequence cut off by the end of the string is malformed; testing this first keeps the reads
    // below within bounds.
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    // Starts at 2 because the first continuation byte was tested against its own range; for a
    // two-byte sequence the loop does nothing.
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

// Copies well-formed sequences whole and puts U+FFFD in place of each byte that starts none. The
// bytes 61 FF 62 become a, U+FFFD, b, while a lone E2 82 at the end gives two replacements, one
// per byte.
std::string display_path(const std::filesystem::path& path) {
    const std::string& bytes = path.native();
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Moves on by a single byte, so a valid character right after a bad byte is kept.
            ++i;
        } else {
            out.append(bytes, i, length);
            i += length;
        }
    }
    return out;
}

// The shared helper classifies the error; its message is then replaced by the plain text for the
// code, because io_error_at supplies the path and context separately.
IoError system_io_error(int error) {
    IoError result = io_error_from_errno(error, "", "");
    result.message = std::error_code(error, std::generic_category()).message();
    return result;
}

BundleError io_error_at(const std::filesystem::path& path, std::string context, IoError error) {
    return bundle_error::Io{path, std::move(context), std::move(error)};
}

std::string BundleError::text() const {
    using namespace bundle_error;
    // There is no catch-all lambda, so a new alternative needs its own here. std::visit also
    // requires one return type from all of them, which is why the fixed overflow message is
    // wrapped in std::string while the others become strings by concatenation.
    return std::visit(
        Overloaded{
            [](const InvalidSpec& e) { return "invalid bundle specification: " + e.message; },
            [](const InvalidDocument& e) { return "invalid project document: " + e.message; },
            [](const ProductMismatch& e) {
                return "project belongs to " + quoted(e.found) + ", expected " + quoted(e.expected);
            },
            [](const UnsupportedSchema& e) {
                return "project schema version " + n(e.found) + " is unsupported; expected " + n(e.minimum) +
                       " through " + n(e.maximum);
            },
            [](const UnsupportedBundleVersion& e) {
                return "bundle format version " + n(e.found) + " is unsupported; expected " + n(e.expected);
            },
            [](const UnsafeEntryPath& e) { return "unsafe ZIP entry path " + quoted(e.entry); },
            [](const ReservedEntry& e) {
                return "ZIP entry " + quoted(e.entry) + " is reserved by the project bundle format";
            },
            [](const DuplicateEntry& e) { return "duplicate ZIP entry " + quoted(e.entry); },
            [](const UnsafeOriginalName& e) { return "unsafe original asset name " + quoted(e.name); },
            [](const InvalidMediaType& e) {
                return "asset " + quoted(e.entry) + " has invalid media type " + quoted(e.media_type);
            },
            [](const InvalidDigest& e) { return "entry " + quoted(e.entry) + " has an invalid SHA-256 digest"; },
            [](const TooManyEntries& e) { return "bundle has " + n(e.count) + " entries; maximum is " + n(e.maximum); },
            [](const EntryTooLarge& e) {
                return "entry " + quoted(e.entry) + " has " + n(e.size) + " bytes; maximum is " + n(e.maximum);
            },
            [](const BundleTooLarge& e) {
                return "bundle expands to " + n(e.total) + " bytes; maximum is " + n(e.maximum);
            },
            [](const CompressionRatioExceeded& e) {
                return "entry " + quoted(e.entry) + " expands from " + n(e.compressed) + " to " + n(e.uncompressed) +
                       " bytes, above the " + n(e.ratio) + ":1 limit";
            },
            [](const UnsupportedCompression& e) {
                return "entry " + quoted(e.entry) + " uses unsupported ZIP compression";
            },
            [](const CompressedAsset& e) {
                return "asset entry " + quoted(e.entry) + " must be stored without ZIP compression";
            },
            [](const NotRegularFile& e) { return "ZIP entry " + quoted(e.entry) + " is not a regular file"; },
            [](const MissingEntry& e) { return "bundle is missing entry " + quoted(e.entry); },
            [](const UnreferencedEntry& e) { return "bundle contains unreferenced entry " + quoted(e.entry); },
            [](const SizeMismatch& e) {
                return "entry " + quoted(e.entry) + " has " + n(e.actual) + " bytes; expected " + n(e.expected);
            },
            [](const DigestMismatch& e) { return "entry " + quoted(e.entry) + " failed SHA-256 verification"; },
            [](const UndeclaredAsset& e) { return "bundle has no declared asset " + quoted(e.entry); },
            [](const SizeOverflow&) { return std::string("bundle size calculation overflowed"); },
            [](const Io& e) {
                // The path is stored untouched in the error and repaired only here, so code that
                // uses the error still has the real one.
                return "I/O error while " + e.context + " at " + display_path(e.path) + ": " + e.error.message;
            },
            [](const Zip& e) { return "ZIP error while " + e.context + ": " + e.message; },
            [](const Json& e) { return "JSON error while " + e.context + ": " + e.error.text(); },
        },
        data);
}

}  // namespace veltrane
