/*
 * Tests the lookups from a product's slug to its flags and page, and the row that shows a product
 * with its link. The slug decides everything: an exact match yields flags and a page, the flags
 * let the update slot run, and the page becomes the link's target, with the home page as fallback.
 * The row tests draw into a harness region, and the link test needs two frames, one to find the
 * link and one to click it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/testing/studio_test_support.h"
#include "app/views/preferences/product_links.h"

namespace veltrane {
namespace {

using studio_test::centre_of;
using studio_test::run_region;
namespace tt = toolkit::testing;

// Leaves note and button label unset, because both affect the row's layout; a test adds the ones
// it needs.
ProductLinkTexts row_texts() {
    ProductLinkTexts texts;
    texts.first = "Veltrane";
    texts.second = "0.1.1";
    texts.link = "Product page";
    return texts;
}

TEST(ProductLinks, FlagsAndPageAnswerOnlyForTheExactSlug) {
    struct Case {
        std::string_view slug;
        uint32_t flags;
        std::optional<std::string> page;
    };
    // The array holds ten bytes: eight letters, the written NUL and the literal's own terminator.
    // The nine-byte view below therefore ends in a NUL, which a C-string comparison would overlook
    // and accept as a match.
    constexpr char kWithNul[] = "veltrane\0";
    const Case cases[] = {
        {"veltrane", 0x00010001u, "https://ostrelsoftware.com/veltrane/"},
        {"Veltrane", 0, std::nullopt},
        {"veltran", 0, std::nullopt},
        {"veltrane ", 0, std::nullopt},
        {std::string_view(kWithNul, 9), 0, std::nullopt},
        {"", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(product_flags(c.slug), c.flags) << c.slug.size();
        EXPECT_EQ(product_page_link(c.slug), c.page) << c.slug.size();
    }
}

TEST(ProductLinks, UpdateSlotRunsOnlyForAProductWithTheUpdateBit) {
    tt::Harness harness;
    std::vector<std::string> runs;
    // Stands in for the update dialog and notes product and version of each run, so the expected
    // list shows both which calls got through and what they were handed.
    const UpdateDialogSlot recorder = [&](toolkit::Context&, std::string_view product, std::string_view version) {
        runs.push_back(std::string(product) + " " + std::string(version));
    };
    harness.run({}, [&](toolkit::Context& ctx) {
        run_update_slot(ctx, "veltrane", "0.1.1", recorder);
        run_update_slot(ctx, "othertool", "0.1.1", recorder);
        run_update_slot(ctx, "veltrane", "0.1.1", UpdateDialogSlot{});  // no checker built in: nothing runs
    });
    EXPECT_EQ(runs, (std::vector<std::string>{"veltrane 0.1.1"}));
}

TEST(ProductLinks, RowStacksOnlyWithANoteOrButtonThatDoNotFit) {
    struct Case {
        bool note;
        bool button;
        float available;
        bool stacked;
    };
    // The widths are extremes, 20 and 2000, so the result does not hang on the exact text
    // measurements of the font.
    const Case cases[] = {
        {false, false, 20.0f, false},  // texts alone never stack, however narrow
        {true, false, 20.0f, true},
        {false, true, 20.0f, true},
        {true, true, 2000.0f, false},
        {false, true, 2000.0f, false},
    };
    tt::Harness harness;
    for (const Case& c : cases) {
        bool stacked = false;
        run_region(harness, [&](toolkit::Ui& region) {
            ProductLinkTexts texts = row_texts();
            if (c.note) texts.note = "Licensed under the terms below";
            std::optional<ui_kit::ButtonSpec> button;
            if (c.button) {
                // The optional has to be filled before `->` may be used on it; left empty, it
                // means a row without a button.
                button.emplace();
                button->label = "Licence";
            }
            stacked = product_link_row_stacked(region, texts, button, c.available);
        });
        EXPECT_EQ(stacked, c.stacked) << c.note << c.button << c.available;
    }
}

TEST(ProductLinks, RowLinksToTheProductPageOrTheHomePage) {
    struct Case {
        std::string_view product;
        std::string address;
    };
    // A product without a page of its own falls back to the home page, so the link always has a
    // target in these cases.
    const Case cases[] = {
        {"veltrane", "https://ostrelsoftware.com/veltrane/"},
        {"othertool", "https://ostrelsoftware.com/"},
    };
    for (const Case& c : cases) {
        tt::Harness harness;
        // Starts as true, so the final check proves that the row reported false: a click on the
        // link must not count as a click on the button.
        bool button_clicked = true;
        const auto draw = [&](toolkit::Ui& region) {
            ProductLinkTexts texts = row_texts();
            texts.button_label = "Notices";
            // No button is passed, so the row builds its default one from `texts.button_label`.
            button_clicked = draw_product_link_row(region, toolkit::WidgetId::from_text("row"), c.product, texts,
                                                   std::nullopt);
        };
        const tt::FrameResult first = run_region(harness, draw);
        EXPECT_TRUE(studio_test::shows(first, "Notices")) << "the default button carries the texts' label";
        // The position comes from the first frame. The same closure draws both, so the link is
        // still there when the click arrives.
        const tt::FrameResult clicked = run_region(harness, draw, tt::click(centre_of(first, "Product page")));
        ASSERT_EQ(clicked.platform.open_urls.size(), 1u) << c.product;
        EXPECT_EQ(clicked.platform.open_urls[0].url, c.address);
        EXPECT_FALSE(button_clicked);
    }
}

}  // namespace
}  // namespace veltrane
