// The number field through the harness: typed text per language, the shown and pre-filled texts, the
// tooltip, the drag speed and the range.
#include "ui_kit/number_entry/number_field.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "toolkit/text_edit/text_edit_state.h"
#include "toolkit/widgets/drag_value.h"
#include "toolkit/widgets/tests/widget_fixture.h"
#include "ui_kit/i18n/language_choice.h"

namespace veltrane::ui_kit {
namespace {

using namespace toolkit::testing;
using toolkit::Event;
using toolkit::Key;
using toolkit::Vec2;

// A fixed id lets the tests look up the field's editing state in the harness memory.
const toolkit::WidgetId kFieldId = toolkit::WidgetId::from_text("field");
const toolkit::Rect kRect{{20.0f, 20.0f}, {120.0f, 44.0f}};
const Vec2 kGrab{30.0f, 32.0f};  // on the text, which starts at the rect's left
const toolkit::FontId kNumberFont{13.0f, {}};

// One number field on a harness. The members are read again on each frame, so a test can change
// the value, range or spec between frames.
struct FieldFixture {
    Harness harness;
    // Must stay declared before `spec`, whose initializer uses it.
    float value = 0.5f;
    NumberFieldSpec spec{.value = value};
    bool has_range = true;
    // Wide enough that the drags below stay far from the limits while `has_range` is on.
    double minimum = -1e6;
    double maximum = 1e6;
    bool explanation_tooltips = false;
    toolkit::Response response;

    explicit FieldFixture(LanguageCode language = language::English) {
        set_active_language(harness.context(), language);
    }

    FrameResult frame(std::vector<Event> events = {}) {
        return run_in_root(harness, std::move(events), [&](toolkit::Ui& ui) {
            ui.style_mut().explanation_tooltips = explanation_tooltips;
            toolkit::Ui field = ui.child(kRect, toolkit::Layout::left_to_right());
            response = show_number_field(field, spec, kRect, kNumberFont, value, value, has_range, minimum, maximum, kFieldId);
        });
    }
    // Types as a user would: the click starts editing, Ctrl+A selects the pre-filled text so the
    // new text replaces it, and Enter commits in a frame of its own. One more frame runs before
    // the value is checked.
    void type(const std::string& text) {
        frame(click(kGrab));
        frame({press(Key::A, toolkit::Modifiers::with_ctrl()), toolkit::TextEvent{text}});
        frame({press(Key::Enter)});
        frame();
    }
    // Press, move and release take a frame each. The release is at the point already moved to, so
    // the whole distance is covered by the middle frame.
    void drag(float dx) {
        frame({move_to(kGrab), button_down(kGrab)});
        frame({move_to(kGrab + Vec2{dx, 0.0f})});
        frame({button_up(kGrab + Vec2{dx, 0.0f})});
    }
};

bool any_text_contains(const FrameResult& frame, std::string_view part) {
    for (const std::string& text : shown_texts(frame)) {
        if (text.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(NumberField, TypedTextIsReadInTheLanguageOrLeftUnchanged) {
    // Equal to the fixture's starting value, so rejected text shows as no change.
    constexpr float kUnchanged = 0.5f;
    struct Case {
        LanguageCode language;
        const char* typed;
        float value;
    };
    const Case cases[] = {
        {language::German, "1,25", 1.25f},
        {language::German, "\u22123", -3.0f},
        {language::German, "1 234,5", 1234.5f},
        {language::German, "+2,5", 2.5f},
        {language::German, "1.234,5", kUnchanged},
        {language::German, "", kUnchanged},
        {language::German, "nan", kUnchanged},
        {language::German, "inf", kUnchanged},
        {language::German, "1e999", kUnchanged},
        {language::German, "0x1p3", kUnchanged},
        {language::German, "+-2", kUnchanged},
        {language::French, "1\u202F234,75", 1234.75f},
        {language::French, "\u00A0\u22120,5\t", -0.5f},
        {language::Japanese, "1.5", 1.5f},
        {language::Japanese, "1,5", kUnchanged},
        {language::English, "1,5", kUnchanged},  // the toolkit's own parser: no comma mapping
        {language::English, "-2.5e1", -25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(language_tag(c.language)) + " '" + c.typed + "'");
        FieldFixture f(c.language);
        f.frame();
        f.type(c.typed);
        // Exact comparison works because the expected numbers, such as 1.25 and 1234.75, have
        // exact float values.
        EXPECT_EQ(f.value, c.value);
    }
}

TEST(NumberField, GermanFieldShowsCommaAndPrefillsTheFullValueSelected) {
    FieldFixture f(language::German);
    f.spec.decimals = 2;
    // At rest the text follows `decimals`; the editor below opens with "0,5", the full value
    // without padding.
    EXPECT_EQ(shown_texts(f.frame()), std::vector<std::string>{"0,50"});
    f.frame(click(kGrab));
    f.frame();
    const auto* edit = f.harness.memory().find<toolkit::DragValueEditText>(kFieldId);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text, "0,5");
    const auto state = toolkit::TextEditState::load(f.harness.memory(), kFieldId);
    ASSERT_TRUE(state.has_value());
    // The text "0,5" is three bytes long, so 0 to 3 selects all of it, with the cursor at the end.
    EXPECT_EQ(state->selection().start, 0u);
    EXPECT_EQ(state->selection().end, 3u);
    EXPECT_EQ(state->cursor(), 3u);
}

TEST(NumberField, FormatterShowsDisplayTextUntilFocusedAndDropsTheSignOfZero) {
    FieldFixture f;
    f.spec.display_text = "Auto";
    f.value = 0.125f;
    // The display text replaces the number only at rest; after the click the number itself must
    // appear, so that it can be edited.
    EXPECT_EQ(shown_texts(f.frame()), std::vector<std::string>{"Auto"});
    f.frame(click(kGrab));
    const FrameResult focused = f.frame();
    EXPECT_TRUE(any_text_contains(focused, "0.125"));
    EXPECT_FALSE(any_text_contains(focused, "Auto"));

    struct Case {
        LanguageCode language;
        float value;
        unsigned decimals;
        const char* shown;
    };
    // -0.001 rounds to zero at two decimals and must lose its sign, while -1.5 keeps it. With 0
    // decimals no separator is shown.
    const Case cases[] = {
        {language::English, -0.001f, 2, "0.00"},
        {language::German, -0.001f, 2, "0,00"},
        {language::German, -1.5f, 1, "-1,5"},
        {language::Russian, 12.0f, 0, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        FieldFixture g(c.language);
        g.value = c.value;
        g.spec.decimals = c.decimals;
        EXPECT_EQ(shown_texts(g.frame()), std::vector<std::string>{c.shown});
    }
}

TEST(NumberField, FullPrecisionTextReadsBackWithNoMoreDigitsThanPythonRepr) {
    // Python's repr() of each double, the shortest text that reads back as it.
    struct Case {
        double value;
        const char* python_repr;
    };
    // The doubles are given as bit patterns, so the input does not depend on how a decimal literal
    // is read. Among them are the smallest subnormal, the smallest normal and the largest finite
    // double, and negative zero.
    const Case cases[] = {
        {std::bit_cast<double>(0x3fb999999999999aULL), "0.1"},
        {std::bit_cast<double>(0x3e7ad7f29abcaf48ULL), "1e-07"},
        {std::bit_cast<double>(0x0000000000000001ULL), "5e-324"},
        {std::bit_cast<double>(0x419d6f3454800000ULL), "123456789.125"},
        {std::bit_cast<double>(0x4340000000000001ULL), "9007199254740994.0"},  // 2^53 + 2
        {std::bit_cast<double>(0x3fd5555555555555ULL), "0.3333333333333333"},
        {std::bit_cast<double>(0x0010000000000000ULL), "2.2250738585072014e-308"},
        {std::bit_cast<double>(0x7fefffffffffffffULL), "1.7976931348623157e+308"},
        {std::bit_cast<double>(0x8000000000000000ULL), "-0.0"},
        {std::bit_cast<double>(0x3fd3333333333334ULL), "0.30000000000000004"},
        {std::bit_cast<double>(0x44b52d02c7e14af6ULL), "1e+23"},
        {std::bit_cast<double>(0xbefa36e2eb1c432dULL), "-2.5e-05"},
    };
    // Digits of the mantissa without leading and trailing zeros.
    const auto significant_digits = [](std::string_view text) {
        // The exponent is dropped first so its digits are not counted: "-2.5e-05" becomes "-2.5"
        // and counts 2.
        text = text.substr(0, text.find_first_of("eE"));
        std::string digits;
        for (char ch : text) {
            if (ch >= '0' && ch <= '9') digits.push_back(ch);
        }
        const size_t first = digits.find_first_not_of('0');
        // Text with only zeros, such as "-0.0", counts as one digit; without this the subtraction
        // below would work on npos.
        if (first == std::string::npos) return size_t{1};
        // Zeros between other digits still count: "0.30000000000000004" gives 17.
        return digits.find_last_not_of('0') - first + 1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.python_repr);
        for (LanguageCode language : {language::English, language::German}) {
            const std::string text = full_precision_text(language, c.value);
            const std::optional<double> read = parse_number_text(text);
            // ASSERT rather than EXPECT, because the next line dereferences the result.
            ASSERT_TRUE(read.has_value()) << text;
            // Compared as bits because == treats -0.0 and 0.0 as equal, which would hide a lost
            // sign.
            EXPECT_EQ(std::bit_cast<uint64_t>(*read), std::bit_cast<uint64_t>(c.value)) << text;
            EXPECT_LE(significant_digits(text), significant_digits(c.python_repr)) << text;
        }
    }
}

TEST(NumberField, TooltipShowsTheKitHintButNotWhileTyping) {
    struct Case {
        const char* name;
        bool explanation;
        std::optional<std::string> hint;
        LanguageCode language;
        std::vector<std::string> expected;
    };
    const std::string english_hint =
        "Click the number to type a value. Drag to adjust, or hold Shift while dragging for finer control.";
    // The expected lists hold all the text in the frame, so the field's own number comes first.
    // With the explanation flag on the number appears a second time, now inside the tooltip.
    const Case cases[] = {
        {"catalogue hint", false, std::nullopt, language::English, {"0.5", english_hint}},
        {"own hint", false, "Gain in dB", language::English, {"0.5", "Gain in dB"}},
        {"explanation flag adds the value", true, "Gain", language::German, {"0,5", "0,5", "Gain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldFixture f(c.language);
        f.spec.hint = c.hint;
        f.explanation_tooltips = c.explanation;
        f.frame({move_to(kGrab)});
        // The clock jumps two seconds with the pointer at rest on the field, and the tooltip is
        // looked for only after two more frames.
        f.harness.advance(2.0);
        f.frame({move_to(kGrab)});
        const FrameResult shown = f.frame();
        EXPECT_EQ(shown_texts(shown), c.expected);
        EXPECT_FALSE(any_text_contains(shown, "Drag to change the value")) << "never the toolkit's own";
    }
    // Repeats the same wait after a click has put the field into editing, where the hint must stay
    // away.
    FieldFixture typing;
    typing.frame(click(kGrab));
    typing.harness.advance(2.0);
    typing.frame({move_to(kGrab)});
    EXPECT_FALSE(any_text_contains(typing.frame(), "Click the number"));
}

TEST(NumberField, DragsAtAFifthOfTheSpeedAndClampsIntoTheRange) {
    struct Case {
        const char* name;
        bool has_range;
        float start;
        float dx;
        float expected;
    };
    // A drag of 10 points changes the value by 10 * 0.2 = 2. With the range flag off the field is
    // limited to 0 to 1 even though the fixture still passes its wide limits, so the same drag
    // from 0 stops at 1.
    const Case cases[] = {
        {"speed 1 drags 0.2 per point", true, 0.0f, 10.0f, 2.0f},
        {"left decreases", true, 0.0f, -10.0f, -2.0f},
        {"range flag off: [0, 1]", false, 0.0f, 10.0f, 1.0f},
        {"outside the range is kept until dragged", false, 3.0f, 0.0f, 3.0f},
        {"a drag clamps it", false, 3.0f, -10.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldFixture f;
        f.has_range = c.has_range;
        f.value = c.start;
        f.frame();
        // A distance of 0 sends no press at all, so that row checks that merely showing the field
        // leaves 3 as it is.
        if (c.dx != 0.0f) f.drag(c.dx);
        EXPECT_FLOAT_EQ(f.value, c.expected);
    }
}

}  // namespace
}  // namespace veltrane::ui_kit
