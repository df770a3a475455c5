/*
 * Makes random UUIDs, writes them as text and reads them back. parse_uuid picks the form by
 * length, strips braces or prefix, and hands the rest to parse_digits. That helper relies on the
 * length having been checked: 32 characters, or 36 with four hyphens, give exactly the 32 digits
 * that fill 16 bytes.
 */
#include "engine/documents/uuid.h"

#include <sys/random.h>

#include <cerrno>

#include "base/check.h"

namespace veltrane {
namespace {

constexpr size_t kHyphenated = 36;

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_hyphen_position(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

// 32 digits, with hyphens at the four group boundaries when `hyphenated`.
Result<Uuid, std::string> parse_digits(std::string_view text, bool hyphenated) {
    Uuid uuid;
    size_t digit = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (hyphenated && is_hyphen_position(i)) {
            if (text[i] != '-') return fail("invalid UUID: expected `-` at position " + std::to_string(i + 1));
            continue;
        }
        const int value = hex_value(text[i]);
        if (value < 0) return fail("invalid UUID: invalid character at position " + std::to_string(i + 1));
        // The first digit of a pair goes into the high half of the byte, the second into the low
        // half. For "a7", 10 << 4 gives 0xA0, then OR 7 gives 0xA7. This depends on the bytes
        // starting at zero.
        uuid.bytes[digit / 2] = static_cast<uint8_t>(uuid.bytes[digit / 2] | (value << (digit % 2 ? 0 : 4)));
        ++digit;
    }
    return uuid;
}

}  // namespace

// A version 4 UUID: 122 random bits from the kernel, then the version and variant fields (RFC 4122).
Uuid new_random_uuid() {
    Uuid uuid;
    size_t filled = 0;
    while (filled < uuid.bytes.size()) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // continues from `filled` until all 16 are there.
        const ssize_t got = getrandom(uuid.bytes.data() + filled, uuid.bytes.size() - filled, 0);
        if (got < 0) {
            VELTRANE_CHECK_MSG(errno == EINTR, "the kernel gave no random bytes");
            continue;
        }
        filled += static_cast<size_t>(got);
    }
    // The masks keep the random low bits and set the fixed high ones: 0xB7 becomes 0x47 here, and
    // 0xE5 in byte 8 becomes 0xA5.
    uuid.bytes[6] = static_cast<uint8_t>((uuid.bytes[6] & 0x0F) | 0x40);
    uuid.bytes[8] = static_cast<uint8_t>((uuid.bytes[8] & 0x3F) | 0x80);
    return uuid;
}

std::string uuid_text(const Uuid& uuid) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(kHyphenated);
    for (size_t i = 0; i < uuid.bytes.size(); ++i) {
        // A hyphen before bytes 4, 6, 8 and 10 gives 8-4-4-4-12 digits, since each byte writes
        // two.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[uuid.bytes[i] >> 4];
        text += kHex[uuid.bytes[i] & 0xF];
    }
    return text;
}

Result<Uuid, std::string> parse_uuid(std::string_view text) {
    constexpr std::string_view kUrn = "urn:uuid:";
    // The accepted lengths are 32, 36, 38 and 45, all different, so at most one form is tried.
    if (text.size() == 32) return parse_digits(text, false);
    if (text.size() == kHyphenated) return parse_digits(text, true);
    if (text.size() == kHyphenated + 2 && text.front() == '{' && text.back() == '}')
        return parse_digits(text.substr(1, kHyphenated), true);
    if (text.size() == kUrn.size() + kHyphenated && text.substr(0, kUrn.size()) == kUrn)
        return parse_digits(text.substr(kUrn.size()), true);
    return fail("invalid UUID: expected 32 digits, optionally hyphenated, in braces or after `urn:uuid:`, found " +
                std::to_string(text.size()) + " characters");
}

}  // namespace veltrane
