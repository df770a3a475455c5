/*
 * Checks the SHA-256 engines against published digests, then against each other, and finally the
 * check of an entry's content against its declared digest. Messages go through an engine in pieces
 * of a chosen size, since the buffering between updates is where block boundaries matter. An
 * engine that the processor lacks is skipped and does not fail.
 */
#include "engine/bundle/sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/bundle/bundle_checks.h"

namespace veltrane {
namespace {

// The FIPS 180-4 example vectors.
constexpr const char* kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// Digest of the empty message, for which finish_hex runs without a single update.
constexpr const char* kEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
// Digest of a 56-byte message. The padding byte and the 8-byte length bring it to 65 bytes, one
// more than a block holds, so a second block is needed.
constexpr const char* kTwoBlocks = "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";

// Digest of one million 'a' characters.
constexpr const char* kMillion = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";

constexpr Sha256Engine kSha256Engines[] = {Sha256Engine::Portable, Sha256Engine::ShaExtensions};

const char* engine_name(Sha256Engine engine) {
    return engine == Sha256Engine::Portable ? "portable" : "SHA extensions";
}

// The digest of `message` fed in pieces of `piece` bytes.
std::string digest_in_pieces(Sha256Engine engine, std::string_view message, size_t piece) {
    // `piece` must not be 0, or the loop would not advance; callers raise it to at least 1. substr
    // cuts the last piece short: 56 bytes in pieces of 55 arrive as 55 and 1.
    Sha256 hash(engine);
    for (size_t at = 0; at < message.size(); at += piece) {
        const std::string_view part = message.substr(at, piece);
        hash.update({reinterpret_cast<const uint8_t*>(part.data()), part.size()});
    }
    return hash.finish_hex();
}

// The FIPS 180-4 examples, whole and in pieces that fall on and across block boundaries, through each engine
// this processor has.
TEST(Sha256, EveryEngineMatchesTheStandardVectors) {
    const std::string million(1'000'000, 'a');
    const struct {
        std::string_view message;
        const char* digest;
    } vectors[] = {
        {"abc", kAbc},
        {"", kEmpty},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", kTwoBlocks},
        {million, kMillion},
    };
    for (const Sha256Engine engine : kSha256Engines) {
        // Checked before the engine is constructed, so its instructions do not run on a processor
        // that lacks them.
        if (!sha256_engine_available(engine)) {
            std::printf("skipped: this processor has no %s\n", engine_name(engine));
            continue;
        }
        for (const auto& v : vectors) {
            // 55 is the longest message whose padding fits in one block (55 + 1 + 8 = 64), 64 is a
            // block exactly, and 1 and 7 fill blocks gradually. The last entry feeds the message
            // whole; for the empty one it is 0, hence the max below.
            for (const size_t piece : {size_t{1}, size_t{7}, size_t{55}, size_t{64}, size_t{1000}, v.message.size()}) {
                EXPECT_EQ(digest_in_pieces(engine, v.message, std::max<size_t>(piece, 1)), v.digest)
                    << engine_name(engine) << ", " << v.message.size() << " bytes in pieces of " << piece;
            }
        }
    }
    EXPECT_EQ(sha256_hex("abc"), kAbc);  // the engine chosen for this processor
}

// The SHA extensions against the plain rounds: every length up to 1,040 bytes and lengths on either side of a
// block boundary up to 64 KiB, of pseudo-random bytes, whole and in uneven pieces.
TEST(Sha256, TheShaExtensionsAgreeWithThePortableRounds) {
    if (!sha256_engine_available(Sha256Engine::ShaExtensions)) {
        GTEST_SKIP() << "this processor has no SHA extensions; only the portable rounds ran (the vectors above)";
    }
    // A fixed seed gives the same bytes and piece sizes on every run, so a failure can be
    // repeated.
    std::mt19937 random(20240517);
    // Must hold the longest length used below, 65,536 + 55 = 65,591.
    std::string bytes(65'600, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    std::vector<size_t> lengths;
    for (size_t length = 0; length <= 1040; ++length) lengths.push_back(length);
    for (size_t boundary = 2048; boundary <= 65'536; boundary *= 2) {
        // Nine bytes below a boundary leaves 55 in the last block, the most that still takes the
        // padding; one below leaves 63 and forces another block. For 2,048 the lengths are 2,039,
        // 2,047, 2,048, 2,049 and 2,103.
        for (const size_t length : {boundary - 9, boundary - 1, boundary, boundary + 1, boundary + 55}) {
            lengths.push_back(length);
        }
    }
    for (const size_t length : lengths) {
        const std::string_view message(bytes.data(), length);
        // Between 1 and 200 bytes, so updates can end inside a block or span several.
        const size_t piece = 1 + random() % 200;
        // Length 0 is among the lengths, so the piece size is raised to 1 here as well.
        EXPECT_EQ(digest_in_pieces(Sha256Engine::ShaExtensions, message, std::max<size_t>(length, 1)),
                  digest_in_pieces(Sha256Engine::Portable, message, std::max<size_t>(length, 1)))
            << length << " bytes whole";
        EXPECT_EQ(digest_in_pieces(Sha256Engine::ShaExtensions, message, piece),
                  digest_in_pieces(Sha256Engine::Portable, message, piece))
            << length << " bytes in pieces of " << piece;
    }
}

// A digest that does not match and one that is malformed give different texts, both with the
// entry's name.
TEST(Sha256, VerifyingAcceptsEitherLetterCaseAndNamesTheEntry) {
    EXPECT_TRUE(verify_entry_digest("a", "abc", kAbc).ok());
    std::string capital = kAbc;
    // toupper needs a value in the unsigned char range; digits pass through unchanged.
    for (char& c : capital) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(verify_entry_digest("a", "abc", capital).ok());

    EXPECT_EQ(verify_entry_digest("a", "abd", kAbc).error().text(), "entry 'a' failed SHA-256 verification");
    // 63 characters, one too few, count as malformed and not as a mismatch.
    EXPECT_EQ(verify_entry_digest("a", "abc", std::string(kAbc).substr(1)).error().text(),
              "entry 'a' has an invalid SHA-256 digest");
    // The right length of 64, but 'g' is not a hexadecimal digit.
    EXPECT_EQ(verify_entry_digest("a", "abc", std::string(63, '0') + "g").error().text(),
              "entry 'a' has an invalid SHA-256 digest");
}

}  // namespace
}  // namespace veltrane
