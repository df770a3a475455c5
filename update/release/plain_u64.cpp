/*
 * Refuses number tokens that begin with "-", so even -0 fails at its own token, and leaves the
 * other tokens to read_json_unsigned.
 */
#include "update/release/plain_u64.h"

#include "engine/json/json_scalars.h"

namespace veltrane::update {

bool read_plain_u64(JsonCursor& in, std::uint64_t& out) {
    const JsonToken* token = in.peek();
    if (!token) return false;
    if (token->kind == JsonTokenKind::Number && token->text.front() == '-')
        return in.fail_at(*token, "invalid value: number " + token->text + ", expected u64");
    return read_json_unsigned(in, out);
}

}  // namespace veltrane::update
