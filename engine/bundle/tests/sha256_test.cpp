#include "engine/bundle/sha256.h"

#include <gtest/gtest.h>

#include "engine/bundle/bundle_checks.h"

namespace veltrane {
namespace {

// The FIPS 180-4 example vectors.
constexpr const char* kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr const char* kEmpty = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr const char* kTwoBlocks = "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";

TEST(Sha256, MatchesTheStandardVectorsWholeAndInPieces) {
    EXPECT_EQ(sha256_hex("abc"), kAbc);
    EXPECT_EQ(sha256_hex(""), kEmpty);
    const std::string message = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    Sha256 pieces;
    for (size_t at = 0; at < message.size(); at += 7) {
        const std::string_view piece = std::string_view(message).substr(at, 7);
        pieces.update({reinterpret_cast<const uint8_t*>(piece.data()), piece.size()});
    }
    EXPECT_EQ(pieces.finish_hex(), kTwoBlocks);
}

// The long FIPS vector, a million 'a', fed in pieces that fall on and across block boundaries.
TEST(Sha256, MatchesTheMillionLetterVectorInAnyPieces) {
    const std::string million(1'000'000, 'a');
    for (const size_t piece : {size_t{1}, size_t{55}, size_t{64}, size_t{1000}, million.size()}) {
        SCOPED_TRACE(piece);
        Sha256 hash;
        for (size_t at = 0; at < million.size(); at += piece) {
            const size_t length = std::min(piece, million.size() - at);
            hash.update({reinterpret_cast<const uint8_t*>(million.data() + at), length});
        }
        EXPECT_EQ(hash.finish_hex(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    }
}

TEST(Sha256, VerifyingAcceptsEitherLetterCaseAndNamesTheEntry) {
    EXPECT_TRUE(verify_entry_digest("a", "abc", kAbc).ok());
    std::string capital = kAbc;
    for (char& c : capital) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(verify_entry_digest("a", "abc", capital).ok());

    EXPECT_EQ(verify_entry_digest("a", "abd", kAbc).error().text(), "entry 'a' failed SHA-256 verification");
    EXPECT_EQ(verify_entry_digest("a", "abc", std::string(kAbc).substr(1)).error().text(),
              "entry 'a' has an invalid SHA-256 digest");
    EXPECT_EQ(verify_entry_digest("a", "abc", std::string(63, '0') + "g").error().text(),
              "entry 'a' has an invalid SHA-256 digest");
}

}  // namespace
}  // namespace veltrane
