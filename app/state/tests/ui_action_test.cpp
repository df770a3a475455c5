/*
 * Pins two properties of UiAction: the positions of its kinds in the variant, and equality by kind
 * and payload. The index checks sample the start, middle and end of the list, so a kind inserted
 * ahead of a sampled one shifts its index and fails the test.
 */
#include "app/state/ui_action.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

TEST(UiAction, KindsKeepTheirDeclaredOrder) {
    EXPECT_EQ(UiAction(ui_action::OpenExport{}).index(), 0u);
    EXPECT_EQ(UiAction(ui_action::OpenPresetSheet{}).index(), 3u);
    EXPECT_EQ(UiAction(ui_action::Audition{}).index(), 7u);
    EXPECT_EQ(UiAction(ui_action::SetRoute{}).index(), 23u);
    // With 35 kinds the last index is 34.
    EXPECT_EQ(UiAction(ui_action::KeepProposal{}).index(), std::variant_size_v<UiAction> - 1);
}

TEST(UiAction, EqualWhenKindAndPayloadAre) {
    const Route defaults{};
    Route named = defaults;
    named.input = "USB Audio";
    struct Case {
        UiAction a, b;
        bool equal;
    };
    const Case cases[] = {
        {ui_action::SetRoute{defaults}, ui_action::SetRoute{defaults}, true},  // two absent names are equal
        {ui_action::SetRoute{defaults}, ui_action::SetRoute{named}, false},    // absent and present differ
        {ui_action::SetMonitoring{1, 2}, ui_action::SetMonitoring{1, 2}, true},
        {ui_action::SetMonitoring{1, 2}, ui_action::SetMonitoring{0, 2}, false},
        {ui_action::AdjustLevel{-14.0f}, ui_action::AdjustLevel{-14.0f}, true},
        {ui_action::OpenRecent{2}, ui_action::OpenRecent{3}, false},
        {ui_action::ClearRecent{}, ui_action::ClearRecent{}, true},
        {ui_action::MatchTone{}, ui_action::KeepProposal{}, false},
        {ui_action::SetSelection{}, ui_action::SetSelection{Passage{}}, false},
    };
    // Variants holding different kinds are unequal whatever their payloads, which is why the empty
    // MatchTone and KeepProposal differ. The indices in the message identify the failing pair.
    for (const Case& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.a.index() << " " << c.b.index();
}

}  // namespace
}  // namespace veltrane
