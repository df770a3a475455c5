// The sheets that take typed text, driven by scripted keys, typing and clicks on the harness's clock, the
// decision checked frame by frame: the prompt sheet and the confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/ui/focus.h"
#include "toolkit/ui/rect_ops.h"
#include "ui_kit/dialogs/confirm_sheet.h"
#include "ui_kit/dialogs/prompt_sheet.h"
#include "ui_kit/dialogs/surface/sheet_motion.h"
#include "ui_kit/i18n/dialog_texts.h"
#include "ui_kit/i18n/language_choice.h"
#include "ui_kit/dialogs/tests/sheet_screen.h"
#include "ui_kit/theme/theme_lookup.h"

namespace veltrane::ui_kit {
namespace {

using toolkit::Key;
using toolkit::Modifiers;
using toolkit::Vec2;
using toolkit::testing::click;
using toolkit::testing::move_to;
using toolkit::testing::press;
using testing::only;
using testing::SheetScreen;
using testing::kOnBackdrop;

// The application's preset prompt.
struct PromptRig : SheetScreen {
    PromptSheet sheet;
    std::string text;
    uint8_t decision = 0;
    std::vector<uint8_t> decisions;  // every frame's
    float shake = 0.0f;

    PromptRig() {
        sheet.title = "Save preset";
        sheet.field_label = "Preset name";
        sheet.confirm_label = "Save";
        sheet.max_chars = 56;
        sheet.width = 464;
        sheet.header_icon = IconId::Save;
        sheet.id = toolkit::WidgetId::from_text("vlt.preset");
    }
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            set_active_language(ctx, language);
            decision = present_prompt_sheet(ctx, sheet, text);
            shake = shake_offset(ctx, sheet.id);
        });
        decisions.push_back(decision);
    }
    void settle() {
        show();
        harness.advance(0.4);
        show();
    }
    bool field_focused() {
        // As the last frame left it: asking the toolkit between frames would start a pass of its own.
        const auto focused = toolkit::last_ui_state(harness.context())->focus.focused;
        const toolkit::AccessNode* field = node("Preset name", toolkit::AccessRole::TextInput);
        return focused && field && *focused == field->id;
    }
    int count_of(uint8_t value) const { return static_cast<int>(std::count(decisions.begin(), decisions.end(), value)); }
};

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(PromptSheet, OpensWithTheFieldFocusedAndNoMessageUntilTyping) {
    PromptRig rig;
    rig.settle();
    EXPECT_TRUE(rig.field_focused());
    EXPECT_FALSE(rig.shows("Please enter a name."));
    const toolkit::AccessNode* save = rig.node("Save");
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->enabled);  // a blank name cannot be confirmed
    rig.show({toolkit::TextEvent{"   "}});
    rig.show();
    EXPECT_EQ(rig.text, "   ");
    EXPECT_TRUE(rig.shows("Please enter a name."));
    EXPECT_EQ(rig.count_of(0), static_cast<int>(rig.decisions.size()));
}

TEST(PromptSheet, CounterColourAndMessageFollowTheLength) {
    struct Case {
        std::string text;
        const char* counter;
        toolkit::Color32 KitTheme::*colour;
        bool too_long;
    };
    const Case cases[] = {
        {repeated("a", 44), "44 / 56", &KitTheme::text_muted, false},
        {repeated("a", 45), "45 / 56", &KitTheme::warning, false},  // 45 · 100 ≥ 56 · 80
        {repeated("é", 56), "56 / 56", &KitTheme::warning, false},  // one character each
        {repeated("a", 57), "57 / 56", &KitTheme::danger, true},
    };
    for (const Case& c : cases) {
        PromptRig rig;
        rig.text = c.text;
        rig.settle();
        EXPECT_EQ(rig.colour_of(c.counter), rig.theme.*c.colour) << c.counter;
        EXPECT_EQ(rig.shows("Maximum length is 56 characters."), c.too_long) << c.counter;
        EXPECT_EQ(rig.node("Save")->enabled, !c.too_long) << c.counter;
    }
}

TEST(PromptSheet, EnterConfirmsAValidNameOnceAndShakesOnAnInvalidOne) {
    PromptRig rig;
    rig.text = "Warm bus";
    rig.settle();
    rig.show({press(Key::Enter, Modifiers::with_shift())});
    EXPECT_EQ(rig.decision, 0);  // Shift+Enter does nothing
    rig.show({press(Key::Enter)});
    EXPECT_EQ(rig.decision, 1);
    rig.show();
    EXPECT_EQ(rig.count_of(1), 1);
    // The flags went with the decision: the next prompt under the id is focused afresh.
    EXPECT_EQ(rig.harness.memory().read<bool>(rig.sheet.id.child("dk-prompt-touched")), std::nullopt);

    PromptRig invalid;
    invalid.text = repeated("a", 57);
    invalid.settle();
    invalid.show({press(Key::Enter)});
    EXPECT_EQ(invalid.decision, 0);
    invalid.harness.advance(0.05);
    invalid.show();
    EXPECT_NE(invalid.shake, 0.0f);
    EXPECT_TRUE(invalid.field_focused());
    invalid.harness.advance(0.4);
    invalid.show();
    EXPECT_EQ(invalid.shake, 0.0f);
    EXPECT_EQ(invalid.count_of(0), static_cast<int>(invalid.decisions.size()));

    PromptRig blank;  // an attempted submit marks the field touched: the message shows
    blank.settle();
    blank.show({press(Key::Enter)});
    blank.show();
    EXPECT_TRUE(blank.shows("Please enter a name."));
}

TEST(PromptSheet, CancelsByEscapeBackdropAndTheCancelButton) {
    {
        PromptRig rig;
        rig.text = "Valid";
        rig.settle();
        rig.show({press(Key::Escape)});
        EXPECT_EQ(rig.decision, 2);
    }
    {
        PromptRig rig;
        rig.settle();
        rig.show({move_to(kOnBackdrop)});
        rig.show(click(kOnBackdrop));
        EXPECT_EQ(rig.decision, 2);
    }
    {
        PromptRig rig;
        rig.text = "Valid";
        rig.settle();
        const Vec2 cancel = rig.centre_of("Cancel");
        rig.show({move_to(cancel)});
        rig.show(click(cancel));
        EXPECT_EQ(rig.decision, 2);
        EXPECT_EQ(rig.count_of(2), 1);
    }
}

TEST(PromptSheet, EnterOnTheCancelButtonReachedByTabCancels) {
    PromptRig rig;
    rig.text = "Valid";
    rig.settle();
    // The footer's cancel button is the last one named so (the header's close shares the name).
    toolkit::WidgetId cancel = toolkit::WidgetId::from_text("");
    for (const auto& n : rig.frame.access.nodes) {
        if (n.label == "Cancel" && n.role == toolkit::AccessRole::Button) cancel = n.id;
    }
    // The focus as the last frame left it (asking the toolkit between frames would start a pass).
    const auto focused = [&] { return toolkit::last_ui_state(rig.harness.context())->focus.focused; };
    for (int tab = 0; tab < 8 && focused() != cancel; ++tab) rig.show({press(Key::Tab)});
    ASSERT_EQ(focused(), cancel);
    EXPECT_EQ(rig.count_of(1) + rig.count_of(2), 0);
    rig.show({press(Key::Enter)});
    EXPECT_EQ(rig.decision, 2) << "Enter presses the focused cancel, never confirms the valid name";
    rig.show();
    EXPECT_EQ(rig.count_of(2), 1);
    EXPECT_EQ(rig.count_of(1), 0);
}

TEST(PromptSheet, ClickingConfirmWithEnterInTheSameFrameConfirmsOnce) {
    PromptRig rig;
    rig.text = "Warm bus";
    rig.settle();
    const Vec2 save = rig.centre_of("Save");
    rig.show({move_to(save)});
    std::vector<toolkit::Event> events = click(save);
    events.push_back(press(Key::Enter));
    rig.show(std::move(events));
    EXPECT_EQ(rig.decision, 1);
    rig.show();
    EXPECT_EQ(rig.count_of(1), 1);
}

TEST(PromptSheet, ACallersErrorIsShownUnchangedAndBlocks) {
    PromptRig rig;
    rig.text = "Warm bus";
    rig.sheet.error = "Name already in use";
    rig.settle();
    EXPECT_TRUE(rig.shows("Name already in use"));
    EXPECT_FALSE(rig.node("Save")->enabled);
    rig.show({press(Key::Enter)});
    EXPECT_EQ(rig.decision, 0);

    PromptRig empty_error;  // an empty error counts as none
    empty_error.text = "Warm bus";
    empty_error.sheet.error = "";
    empty_error.settle();
    EXPECT_TRUE(empty_error.node("Save")->enabled);
}

TEST(PromptSheet, TextsComeFromTheActiveLanguage) {
    PromptRig rig;
    rig.sheet.confirm_label.reset();
    rig.text = repeated("a", 57);
    rig.language = language::German;
    const DialogTexts& german = dialog_texts_for(language::German);
    rig.settle();
    EXPECT_TRUE(rig.node(german[DialogText::Confirm]) != nullptr);
    EXPECT_TRUE(rig.node(german[DialogText::Cancel]) != nullptr);
    EXPECT_TRUE(rig.shows(fill_placeholder(german[DialogText::MaximumLength], "max", "56")));
}

TEST(ConfirmSheet, KindsSelectTextsToneIconsAndStyle) {
    struct Case {
        ConfirmKind kind;
        DialogText title, confirm;
        uint8_t tone, title_icon, detail_icon;
        bool destructive;
    };
    const Case cases[] = {
        {ConfirmKind::Custom0, DialogText::Confirm, DialogText::Confirm, 0, 132, 215, false},
        {ConfirmKind::Custom1, DialogText::Confirm, DialogText::Confirm, 1, 132, 215, false},
        {ConfirmKind::Custom2, DialogText::Confirm, DialogText::Confirm, 2, 139, 215, false},
        {ConfirmKind::Custom3, DialogText::Confirm, DialogText::Confirm, 3, 133, 133, false},
        {ConfirmKind::Custom4, DialogText::Confirm, DialogText::Confirm, 4, 134, 134, true},
        {ConfirmKind::Delete, DialogText::DeletePermanently, DialogText::Delete, 4, 81, 81, true},
        {ConfirmKind::Replace, DialogText::ReplaceExisting, DialogText::Replace, 3, 133, 54, false},
        {ConfirmKind::Reset, DialogText::ResetToDefaults, DialogText::Reset, 3, 93, 100, false},
        {ConfirmKind::Clear, DialogText::ClearCurrentContent, DialogText::ClearContent, 3, 84, 84, false},
    };
    for (const LanguageCode code : {language::English, language::German}) {
        const DialogTexts& texts = dialog_texts_for(code);
        for (const Case& c : cases) {
            const ConfirmKindLook look = confirm_kind_look(c.kind, texts);
            const int kind = static_cast<int>(c.kind);
            EXPECT_EQ(look.title, texts[c.title]) << kind;
            EXPECT_EQ(look.confirm_label, texts[c.confirm]) << kind;
            EXPECT_EQ(look.tone, c.tone) << kind;
            EXPECT_EQ(static_cast<int>(look.title_icon), c.title_icon) << kind;
            EXPECT_EQ(static_cast<int>(look.detail_icon), c.detail_icon) << kind;
            EXPECT_EQ(look.destructive, c.destructive) << kind;
        }
    }
    EXPECT_EQ(confirm_kind_look(ConfirmKind::Delete, dialog_texts_for(language::English)).title, "Delete permanently?");
}

struct ConfirmRig : SheetScreen {
    ConfirmSheet sheet;
    std::optional<bool> remember;  // given to the sheet when set
    uint8_t decision = 0;
    std::vector<uint8_t> decisions;

    ConfirmRig() {
        sheet.message = "The preset and its history are removed.";
        sheet.id = toolkit::WidgetId::from_text("vlt.confirm");
    }
    void show(std::vector<toolkit::Event> events = {}) {
        frame = harness.run(std::move(events), [&](toolkit::Context& ctx) {
            install_theme(theme, ctx, false);
            set_active_language(ctx, language);
            decision = present_confirm_sheet(ctx, sheet, remember ? &*remember : nullptr);
        });
        decisions.push_back(decision);
    }
    void settle() {
        show();
        harness.advance(0.4);
        show();
    }
    // Types the text and lets the meter settle.
    void type(std::string text) {
        show({toolkit::TextEvent{std::move(text)}});
        for (int step = 0; step < 10; ++step) {
            harness.advance(0.1);
            show();
        }
    }
    const toolkit::AccessNode* confirm_button() const {
        return node(confirm_kind_look(sheet.kind, dialog_texts_for(language)).confirm_label);
    }
    // The meter's fill over its track: the 3-point rectangles, the widest being the track.
    std::optional<std::pair<float, toolkit::Color32>> meter() const {
        std::vector<toolkit::RectShape> bars;
        for (const auto& r : only<toolkit::RectShape>(testing::frame_shapes(frame))) {
            if (std::abs(r.rect.height() - 3.0f) < 0.01f) bars.push_back(r);
        }
        if (bars.empty()) return std::nullopt;
        std::sort(bars.begin(), bars.end(), [](const auto& a, const auto& b) { return a.rect.width() > b.rect.width(); });
        if (bars.size() < 2) return std::pair{0.0f, bars[0].fill};
        return std::pair{bars[1].rect.width() / bars[0].rect.width(), bars[1].fill};
    }
};

TEST(ConfirmSheet, TypedTokenDrivesCounterFieldMeterAndConfirm) {
    struct Case {
        const char* typed;
        const char* counter;
        toolkit::Color32 KitTheme::*colour;
        float meter;
        bool enabled;
    };
    const Case cases[] = {
        {"bloom", "0 / 5", &KitTheme::danger, 1.0f, false},  // case matters: mismatched at the first letter
        {"Blo", "3 / 5", &KitTheme::warning, 0.6f, false},   // the tone's colour (warning for kind 3)
        {"x", "0 / 5", &KitTheme::danger, 0.2f, false},      // typed share over the word
        {"Bloom ", "5 / 5", &KitTheme::danger, 1.0f, false},  // a trailing space is a mismatch
        {"Bloom", "5 / 5", &KitTheme::success, 1.0f, true},
    };
    for (const Case& c : cases) {
        ConfirmRig rig;
        rig.sheet.kind = ConfirmKind::Custom3;
        rig.sheet.token = "Bloom";
        rig.settle();
        EXPECT_TRUE(rig.shows("Type “Bloom” to confirm"));
        EXPECT_FALSE(rig.confirm_button()->enabled);
        rig.type(c.typed);
        EXPECT_EQ(rig.colour_of(c.counter), rig.theme.*c.colour) << c.typed;
        const auto meter = rig.meter();
        ASSERT_TRUE(meter) << c.typed;
        EXPECT_NEAR(meter->first, c.meter, 0.02f) << c.typed;
        EXPECT_EQ(meter->second, rig.theme.*c.colour) << c.typed;
        EXPECT_EQ(rig.confirm_button()->enabled, c.enabled) << c.typed;
        rig.show({press(Key::Enter)});
        EXPECT_EQ(rig.decision, c.enabled ? 1 : 0) << c.typed;
    }
}

TEST(ConfirmSheet, AMismatchFillsAtLeastASeventhOfTheMeter) {
    ConfirmRig rig;
    rig.sheet.token = "Confirmation";
    rig.settle();
    rig.type("x");
    ASSERT_TRUE(rig.meter());
    EXPECT_NEAR(rig.meter()->first, 0.14f, 0.01f);
}

TEST(ConfirmSheet, DecisionsByEnterEscapeBackdropAndButtons) {
    struct Case {
        const char* what;
        bool enter_cancels;
        bool by_escape, by_backdrop;
        uint8_t expected;
    };
    const Case cases[] = {
        {"Enter confirms without a token", false, false, false, 1},
        {"Enter cancels when asked, though confirm has the focus", true, false, false, 2},
        {"Escape", false, true, false, 2},
        {"a click beside the card", false, false, true, 2},
    };
    for (const Case& c : cases) {
        ConfirmRig rig;
        rig.sheet.kind = ConfirmKind::Delete;
        rig.sheet.detail = "Warm bus";
        rig.sheet.enter_cancels = c.enter_cancels;
        rig.settle();
        EXPECT_TRUE(rig.shows("Warm bus")) << c.what;
        EXPECT_TRUE(rig.confirm_button()->enabled) << c.what;
        if (c.by_backdrop) {
            rig.show({move_to(kOnBackdrop)});
            rig.show(click(kOnBackdrop));
        } else {
            rig.show({press(c.by_escape ? Key::Escape : Key::Enter)});
        }
        EXPECT_EQ(rig.decision, c.expected) << c.what;
        rig.show();
        EXPECT_EQ(std::count(rig.decisions.begin(), rig.decisions.end(), c.expected), 1) << c.what;
    }
}

TEST(ConfirmSheet, TheTypedTextGoesWithTheDecision) {
    ConfirmRig rig;
    rig.sheet.token = "Bloom";
    rig.settle();
    rig.type("Bloom");
    const Vec2 confirm = rig.centre_of("Confirm");
    rig.show({move_to(confirm)});
    rig.show(click(confirm));
    EXPECT_EQ(rig.decision, 1);
    EXPECT_EQ(rig.harness.memory().read<std::string>(rig.sheet.id.child("dk-confirm-typed")), std::nullopt);
    rig.show();  // reopened under the same id: empty again
    EXPECT_TRUE(rig.shows("0 / 5"));
}

TEST(ConfirmSheet, TheRememberFlagGetsADontAskAgainCheckbox) {
    for (const LanguageCode language : {language::English, language::German}) {
        const std::string_view label = dialog_texts_for(language)[DialogText::DontAskAgain];
        ConfirmRig plain;
        plain.language = language;
        plain.settle();
        EXPECT_EQ(plain.node(label, toolkit::AccessRole::Checkbox), nullptr) << "only with the flag";

        ConfirmRig rig;
        rig.language = language;
        rig.remember = false;
        rig.settle();
        const toolkit::AccessNode* box = rig.node(label, toolkit::AccessRole::Checkbox);
        ASSERT_NE(box, nullptr) << label;
        EXPECT_EQ(box->selected, std::optional<bool>(false));
        const Vec2 at = toolkit::rect_center(rig.frame.response(box->id)->rect);
        rig.show({move_to(at)});
        rig.show(click(at));
        EXPECT_EQ(rig.remember, std::optional<bool>(true));
        EXPECT_EQ(rig.decision, 0) << "ticking decides nothing";
        EXPECT_EQ(rig.node(label, toolkit::AccessRole::Checkbox)->selected, std::optional<bool>(true));
        rig.show({press(Key::Enter)});
        EXPECT_EQ(rig.decision, 1);
        EXPECT_EQ(rig.remember, std::optional<bool>(true)) << "Enter confirms, it does not untick";
    }
    EXPECT_EQ(dialog_texts_for(language::English)[DialogText::DontAskAgain], "Don’t ask again");
}

}  // namespace
}  // namespace veltrane::ui_kit
