/*
 * Builds decode errors and turns them into a line of text. Each factory fills the fields its kind
 * uses and leaves the others zero or empty, and the description relies on this by printing numbers
 * only for limit and allocation errors.
 */
#include "core/audio/decode/decode_error.h"

#include <algorithm>
#include <utility>

namespace veltrane {

DecodeError DecodeError::from_io(IoError error) {
    // The message is copied into the text before the next line moves the error away; in the other
    // order the text would come from a moved-from string.
    DecodeError result{DecodeErrorKind::Io, error.message, 0, 0, {}};
    result.io = std::move(error);
    return result;
}

DecodeError DecodeError::malformed(std::string text) {
    return {DecodeErrorKind::Malformed, std::move(text), 0, 0, {}};
}

DecodeError DecodeError::invalid(std::string text) { return {DecodeErrorKind::Invalid, std::move(text), 0, 0, {}}; }

DecodeError DecodeError::limit_exceeded(std::string label, u128 actual, u128 limit) {
    return {DecodeErrorKind::LimitExceeded, std::move(label), actual, limit, {}};
}

DecodeError DecodeError::allocation_failed(std::string label, u128 bytes) {
    return {DecodeErrorKind::AllocationFailed, std::move(label), bytes, 0, {}};
}

std::string format_u128(u128 value) {
    std::string digits;
    // The body runs once even for 0, which gives "0" and not an empty text. Digits come out lowest
    // first: 120 is gathered as "021" and then reversed.
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string describe(const DecodeError& error) {
    switch (error.kind) {
        case DecodeErrorKind::LimitExceeded:
            return error.text + ": " + format_u128(error.actual) + " exceeds the limit of " + format_u128(error.limit);
        case DecodeErrorKind::AllocationFailed:
            return error.text + ": could not allocate " + format_u128(error.actual) + " bytes";
        case DecodeErrorKind::Io:
        case DecodeErrorKind::Malformed:
        case DecodeErrorKind::Invalid: break;
    }
    return error.text;
}

}  // namespace veltrane
