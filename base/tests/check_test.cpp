// Failed checks throw one exception type, in every build type, carrying their text and place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/check.h"

namespace veltrane {
namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

TEST(CheckTest, PassingChecksDoNothing) {
    EXPECT_NO_THROW(VELTRANE_CHECK(1 + 1 == 2));
    EXPECT_NO_THROW(VELTRANE_CHECK_MSG(true, "never seen"));
}

TEST(CheckTest, FailedCheckThrowsItsConditionAndPlace) {
    // The check must stay on the line directly below, since its own line number is part of the
    // expected text.
    const int line = __LINE__ + 1;
    EXPECT_THAT([] { VELTRANE_CHECK(2 < 1); },
                ThrowsMessage<CheckFailure>("Veltrane: internal check failed: 2 < 1 (" + std::string(__FILE__) + ":" +
                                            std::to_string(line) + ")"));
}

TEST(CheckTest, FailedCheckWithMessageThrowsTheMessage) {
    // The closing "(" in the expected text shows that the place follows the message, without
    // fixing the line.
    EXPECT_THAT([] { VELTRANE_CHECK_MSG(false, "texture generations exhausted"); },
                ThrowsMessage<CheckFailure>(HasSubstr("internal check failed: texture generations exhausted (")));
}

TEST(CheckTest, FailureIsALogicErrorThatUnwindsThroughOrdinaryCode) {
    // The check sees 0 and throws, the destructor makes it 1 during unwinding, and the handler
    // makes it 2. Without a throw the destructor alone would leave 1.
    int unwound = 0;
    try {
        struct CountsUnwinding {
            int& count;
            ~CountsUnwinding() { ++count; }
        } scope{unwound};
        VELTRANE_CHECK(unwound == 1);
    } catch (const std::logic_error&) {
        ++unwound;
    }
    EXPECT_EQ(unwound, 2);
}

}  // namespace
}  // namespace veltrane
