#pragma once
// Test helper: expects `statement` to fail an internal check whose text contains `text`.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/check.h"

#define EXPECT_CHECK_FAILURE(statement, text)     \
    EXPECT_THAT([&] { statement; },                \
                ::testing::ThrowsMessage<::veltrane::CheckFailure>(::testing::HasSubstr(text)))
