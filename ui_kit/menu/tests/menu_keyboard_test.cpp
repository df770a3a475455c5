// The fake title bar driven from the keyboard through the harness.
#include <gtest/gtest.h>

#include "ui_kit/menu/tests/menu_fixture.h"

namespace veltrane::ui_kit::testing {
namespace {

TEST(MenuKeyboard, Explore) {
    MenuFixture f;
    f.open_by_keys(kFile);
    EXPECT_TRUE(f.is_open(kFile));
    const auto rows = f.rows(f.popup(kFile));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(f.focused(), rows[0].id);
    f.before = [&](toolkit::Context& ctx) { toolkit::simulate_click(ctx, rows[2].id); };
    auto r = f.frame();
    for (auto& d : r.discard_reasons()) printf("discard %s\n", d.c_str());
    r = f.frame();
    EXPECT_EQ(f.open_item(f.popup(kFile)), submenu_id(rows[2].id));
    EXPECT_EQ(f.rows(submenu_id(rows[2].id)).size(), 4u);
}

}  // namespace
}  // namespace veltrane::ui_kit::testing
