/*
 * Checks random UUIDs against the version and variant bits and against libuuid's own text, then
 * reads that text back. A second test feeds parse_uuid near misses of the accepted forms.
 */
#include "engine/documents/uuid.h"

#include <gtest/gtest.h>
#include <uuid/uuid.h>

namespace veltrane {
namespace {

TEST(Uuid, NewRevisionsAreRandomVersion4AndWrittenAsLibuuidWritesThem) {
    const Uuid first = new_random_uuid();
    EXPECT_NE(first, new_random_uuid());
    EXPECT_EQ(first.bytes[6] >> 4, 4);         // version 4
    EXPECT_EQ(first.bytes[8] & 0xC0, 0x80);    // RFC 4122 variant

    // 36 characters and the terminating NUL that libuuid writes.
    char reference[37];
    uuid_unparse_lower(first.bytes.data(), reference);
    EXPECT_EQ(uuid_text(first), reference);
    const Result<Uuid, std::string> parsed = parse_uuid(reference);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(*parsed, first);
}

TEST(Uuid, RefusesTextsOutsideTheFourForms) {
    // Some of these fail on length alone, such as the 41 characters of the prefix with plain
    // digits. Others have an accepted length of 36 and must be caught by the check of each
    // character.
    const char* cases[] = {
        "",
        "0f8e2a4c5b1d4e7a9c3f6d2b8a1e4f7",            // 31 digits
        "0f8e2a4c-5b1d-4e7a-9c3f6-d2b8a1e4f70",       // a hyphen out of place
        "0f8e2a4c-5b1d-4e7a-9c3f-6d2b8a1e4f7g",       // not hexadecimal
        "(0f8e2a4c-5b1d-4e7a-9c3f-6d2b8a1e4f70)",
        "urn:uuid:0f8e2a4c5b1d4e7a9c3f6d2b8a1e4f70",  // the prefix needs the hyphenated form
        "{0f8e2a4c5b1d4e7a9c3f6d2b8a1e4f70}",
        "+f8e2a4c-5b1d-4e7a-9c3f-6d2b8a1e4f70",
    };
    for (const char* text : cases) EXPECT_FALSE(parse_uuid(text).ok()) << text;
}

}  // namespace
}  // namespace veltrane
