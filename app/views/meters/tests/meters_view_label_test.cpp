// The meters view label wraps at the style's text field width in the body text.
#include "app/views/meters/meters_view_label.h"

#include <gtest/gtest.h>

#include "toolkit/testing/harness.h"

namespace veltrane {
namespace {

TEST(MetersViewLabel, WrapsAtTheTextFieldWidthInTheBodyText) {
    toolkit::testing::Harness harness;
    toolkit::Response response;
    float limit = 0.0f;
    harness.run([&](toolkit::Context& ctx) {
        toolkit::Ui ui(ctx, toolkit::UiOptions::at({{0, 0}, {1200, 400}}));
        limit = ui.style().spacing.text_edit_width;
        ui.style_mut().override_text_style = toolkit::TextStyle::Heading;
        response = meters_view_label(ui, "Short-term loudness over the whole programme, measured with gating as broadcast asks");
    });
    EXPECT_LE(response.rect.width(), limit + 0.01f);
    EXPECT_GT(response.rect.height(), 24.0f) << "wrapped";
}

}  // namespace
}  // namespace veltrane
