// The editor view a host gets from createView: interfaces, platform types, size negotiation, content scale
// and the attach checks, on a real component.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plugin/component/plugin_component.h"
#include "plugin/host/frame_surface_descriptor.h"
#include "plugin/tests/host/mock_plug_frame.h"
#include "plugin/view/editor_view.h"
#include "plugin/view/view_size.h"
#include "plugin/vst3/plug_view.h"

namespace veltrane::vst3 {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of ViewRect. Failed comparisons and PrintToString then show the four edges.
void PrintTo(const ViewRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
}  // namespace veltrane::vst3

namespace veltrane::plugin {
namespace {

using namespace vst3;
using test_host::MockPlugFrame;

// Each test gets its own component and one view. TearDown expects its release to be the last one,
// so a test must give back every reference it takes, or set view_ to null if it drops the view
// itself.
class EditorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view_ = component_->createView("editor");
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp fails, and then there is no view to
        // release.
        if (view_ != nullptr) {
            EXPECT_EQ(view_->release(), 0u);
        }
        // The result is not checked because a test may already have terminated the component.
        component_->terminate();
        component_->release();
    }

    IPlugViewContentScaleSupport* scale_support() {
        void* answer = nullptr;
        EXPECT_EQ(view_->queryInterface(kIPlugViewContentScaleSupportIid.tuid(), &answer), kResultOk);
        auto* support = static_cast<IPlugViewContentScaleSupport*>(answer);
        // The reference from queryInterface is given back at once, so the returned pointer is
        // borrowed and stays valid only while view_ holds the view.
        support->release();
        return support;
    }

    ViewRect size() {
        // The edges start at -1 so that a getSize that writes nothing cannot pass for a real size.
        ViewRect rect{-1, -1, -1, -1};
        EXPECT_EQ(view_->getSize(&rect), kResultOk);
        return rect;
    }

    // The frame is a member, so it is destroyed after TearDown and outlives a view that still
    // holds it.
    MockPlugFrame frame_;
    PluginComponent* component_ = build_plugin_component();
    IPlugView* view_ = nullptr;
};

// The name is compared whole and case-sensitively: a longer word, a trailing space, an empty name
// and null all give no view. The view comes with exactly one reference, which is why a single
// release returns 0.
TEST(CreateView, OnlyTheExactNameGivesAView) {
    PluginComponent* component = build_plugin_component();
    for (const char* name : {"EDITOR", "editorial", "editor ", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(component->createView(name), nullptr) << (name ? name : "null");
    }
    IPlugView* view = component->createView("editor");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->release(), 0u);

    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_EQ(component->createView("editor"), nullptr) << "after terminate";
    component->release();
}

TEST_F(EditorViewTest, BothTablesAnswerWithOneCount) {
    void* as_view = nullptr;
    void* as_unknown = nullptr;
    void* as_scale = nullptr;
    EXPECT_EQ(view_->queryInterface(kIPlugViewIid.tuid(), &as_view), kResultOk);
    EXPECT_EQ(view_->queryInterface(kFUnknownIid.tuid(), &as_unknown), kResultOk);
    EXPECT_EQ(view_->queryInterface(kIPlugViewContentScaleSupportIid.tuid(), &as_scale), kResultOk);
    EXPECT_EQ(as_view, static_cast<void*>(view_));
    EXPECT_EQ(as_unknown, as_view);
    ASSERT_NE(as_scale, as_view) << "the content-scale table is a table of its own";

    // Every reference counts on the one view, whichever table takes or gives it.
    auto* scale = static_cast<IPlugViewContentScaleSupport*>(as_scale);
    // The count starts at 1 for view_, three queries make it 4 and this one makes it 5. addRef
    // then gives 6 and the release 5; three more releases leave 2, and the one through view_
    // leaves the fixture's own 1.
    void* back = nullptr;
    EXPECT_EQ(scale->queryInterface(kIPlugViewIid.tuid(), &back), kResultOk);
    EXPECT_EQ(back, as_view);
    EXPECT_EQ(scale->addRef(), 6u);
    EXPECT_EQ(scale->release(), 5u);
    for (int i = 0; i < 3; ++i) scale->release();
    EXPECT_EQ(view_->release(), 1u);

    // A non-null start value shows that a refused query clears the output pointer.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(view_->queryInterface(kIPlugFrameIid.tuid(), &other), kNoInterface);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(view_->queryInterface(nullptr, &other), kInvalidArgument);
    EXPECT_EQ(view_->queryInterface(kIPlugViewIid.tuid(), nullptr), kInvalidArgument);
}

// Unknown names, including ones that differ only in case or by a trailing space, answer
// kResultFalse, while null is an argument error.
TEST_F(EditorViewTest, PlatformTypesAreComparedExactly) {
    const struct {
        const char* type;
        tresult result;
    } cases[] = {
        {"OstrelFrameSurface", kResultOk},   {"X11EmbedWindowID", kResultOk}, {"ostrelframesurface", kResultFalse},
        {"x11embedwindowid", kResultFalse},  {"HWND", kResultFalse},          {"OstrelFrameSurface ", kResultFalse},
        {"X11EmbedWindowID ", kResultFalse}, {"", kResultFalse},              {nullptr, kInvalidArgument},
    };
    for (const auto& c : cases) EXPECT_EQ(view_->isPlatformTypeSupported(c.type), c.result) << (c.type ? c.type : "null");
}

// The size reported to the host is the logical size times the scale: 1080 x 680 at 1.5 gives 1620
// x 1020. Factors from 0.5 to 4 are accepted with both ends included.
TEST_F(EditorViewTest, SizeFollowsTheContentScale) {
    EXPECT_EQ(size(), (ViewRect{0, 0, 1080, 680}));
    EXPECT_EQ(view_->getSize(nullptr), kInvalidArgument);
    EXPECT_EQ(view_->canResize(), kResultTrue);

    IPlugViewContentScaleSupport* scale = scale_support();
    EXPECT_EQ(scale->setContentScaleFactor(1.5f), kResultOk);
    EXPECT_EQ(size(), (ViewRect{0, 0, 1620, 1020}));

    for (float refused : {0.49f, 4.01f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(scale->setContentScaleFactor(refused), kInvalidArgument) << refused;
    }
    EXPECT_EQ(size(), (ViewRect{0, 0, 1620, 1020})) << "a refused factor changes nothing";
    EXPECT_EQ(scale->setContentScaleFactor(0.5f), kResultOk);
    EXPECT_EQ(size(), (ViewRect{0, 0, 540, 340}));
    EXPECT_EQ(scale->setContentScaleFactor(4.0f), kResultOk);
    EXPECT_EQ(size(), (ViewRect{0, 0, 4320, 2720}));
}

TEST_F(EditorViewTest, OnlyARealScaleChangeAsksTheHostToResize) {
    ASSERT_EQ(view_->setFrame(&frame_), kResultOk);
    EXPECT_EQ(frame_.held(), 1);
    IPlugViewContentScaleSupport* scale = scale_support();

    // This sum is one float step above 1.0f, not equal to it, yet it must not trigger a resize
    // request.
    EXPECT_EQ(scale->setContentScaleFactor(1.0f + 1.0e-7f), kResultOk);
    EXPECT_TRUE(frame_.resizes.empty());
    EXPECT_EQ(scale->setContentScaleFactor(1.25f), kResultOk);
    ASSERT_EQ(frame_.resizes.size(), 1u);
    EXPECT_EQ(frame_.resizes[0].view, view_);
    // The request carries the size at the new scale: 1080 * 1.25 = 1350 and 680 * 1.25 = 850.
    EXPECT_EQ(frame_.resizes[0].size, (ViewRect{0, 0, 1350, 850}));

    EXPECT_EQ(view_->setFrame(nullptr), kResultOk);
    EXPECT_EQ(frame_.held(), 0) << "the old frame is released";
    EXPECT_EQ(scale->setContentScaleFactor(2.0f), kResultOk);
    EXPECT_EQ(frame_.resizes.size(), 1u) << "without a frame nobody is asked";
}

// A side of 8192 passes and 8193 does not. At 8192 wide, 2048 rows (16,777,216 pixels) are
// accepted and one more row is refused. The extreme edges span 2^32 - 1, which does not fit in
// int32, so the width must not be computed in that type.
TEST_F(EditorViewTest, OnSizeChecksTheHostsRectangle) {
    const struct {
        ViewRect rect;
        tresult result;
    } cases[] = {
        {{0, 0, 8193, 100}, kInvalidArgument},
        {{0, 0, 8192, 2048}, kResultOk},
        {{0, 0, 8192, 2049}, kInvalidArgument},
        {{0, 0, 100, 8193}, kInvalidArgument},
        {{500, 0, 200, 300}, kResultOk},  // right below left: a width of 1
        {{std::numeric_limits<int32>::min(), 0, std::numeric_limits<int32>::max(), 10}, kInvalidArgument},
    };
    for (auto c : cases) EXPECT_EQ(view_->onSize(&c.rect), c.result) << ::testing::PrintToString(c.rect);
    EXPECT_EQ(view_->onSize(nullptr), kInvalidArgument);
    // The 500 to 200 case gave width 1 and height 300, and the refused rectangle after it left
    // that size in place.
    EXPECT_EQ(size(), (ViewRect{0, 0, 1, 300})) << "the last accepted rectangle";
}

// onSize receives physical pixels and divides by the scale, so 2000 x 1500 at 2.0 is kept as 1000
// x 750; getSize multiplies back.
TEST_F(EditorViewTest, OnSizeStoresTheLogicalSize) {
    ASSERT_EQ(scale_support()->setContentScaleFactor(2.0f), kResultOk);
    ViewRect rect{0, 0, 2000, 1500};
    EXPECT_EQ(view_->onSize(&rect), kResultOk);
    auto* editor = static_cast<EditorView*>(view_);
    EXPECT_EQ(editor->read_view_logical_size(), (LogicalSize{1000, 750}));
    EXPECT_EQ(size(), (ViewRect{0, 0, 2000, 1500}));

    // Odd pixel counts round halves away from zero: 1001 / 2 = 500.5 becomes 501.
    rect = {0, 0, 1001, 3};
    EXPECT_EQ(view_->onSize(&rect), kResultOk);
    EXPECT_EQ(editor->read_view_logical_size(), (LogicalSize{501, 2}));
}

// The minimum is 900 x 600 logical, scaled to pixels: at 1.25 that is 1125 x 750. Left and top
// stay put and only right and bottom move, so an origin of 10, 20 ends at 910, 620. Near the int32
// limit, adding 900 * 4 = 3600 would overflow, so right stops at the maximum.
TEST_F(EditorViewTest, SizeConstraintOnlyEnlarges) {
    const struct {
        float scale;
        ViewRect in;
        ViewRect out;
    } cases[] = {
        {1.0f, {0, 0, 800, 500}, {0, 0, 900, 600}},
        {1.0f, {0, 0, 1200, 700}, {0, 0, 1200, 700}},
        {1.25f, {0, 0, 800, 500}, {0, 0, 1125, 750}},
        {1.0f, {10, 20, 5, 5}, {10, 20, 910, 620}},
        {4.0f, {std::numeric_limits<int32>::max() - 10, 0, 0, 0},
         {std::numeric_limits<int32>::max() - 10, 0, std::numeric_limits<int32>::max(), 2400}},
    };
    IPlugViewContentScaleSupport* scale = scale_support();
    // Each case is copied because checkSizeConstraint adjusts the rectangle in place.
    for (auto c : cases) {
        ASSERT_EQ(scale->setContentScaleFactor(c.scale), kResultOk);
        EXPECT_EQ(view_->checkSizeConstraint(&c.in), kResultOk);
        EXPECT_EQ(c.in, c.out) << "scale " << c.scale;
    }
    EXPECT_EQ(view_->checkSizeConstraint(nullptr), kInvalidArgument);
}

// kResultFalse tells the host that the view did not use the wheel or key event.
TEST_F(EditorViewTest, InputSlotsLeaveInputToTheSurface) {
    EXPECT_EQ(view_->onWheel(1.0f), kResultFalse);
    EXPECT_EQ(view_->onKeyDown(u'a', 0, 0), kResultFalse);
    EXPECT_EQ(view_->onKeyUp(u'a', 0, 0), kResultFalse);
    EXPECT_EQ(view_->onFocus(1), kResultOk);
    EXPECT_EQ(view_->removed(), kResultOk) << "removing a detached view is harmless";
}

TEST_F(EditorViewTest, AttachRefusesBadArguments) {
    FrameSurfaceDescriptor descriptor{};
    EXPECT_EQ(view_->attached(nullptr, "OstrelFrameSurface"), kInvalidArgument);
    EXPECT_EQ(view_->attached(&descriptor, nullptr), kInvalidArgument);
    EXPECT_EQ(view_->attached(&descriptor, "HWND"), kInvalidArgument);

    // A Linux host window needs the host's run loop from the view's frame: without a frame, or with a frame
    // that has none, nothing opens and the claim stays free.
    void* window = reinterpret_cast<void*>(std::uintptr_t{0x200001});
    EXPECT_EQ(view_->attached(window, "X11EmbedWindowID"), kResultFalse);
    ASSERT_EQ(view_->setFrame(&frame_), kResultOk);
    // The frame is now set, but the answer stays kResultFalse because the mock offers no run loop.
    EXPECT_EQ(view_->attached(window, "X11EmbedWindowID"), kResultFalse);
    EXPECT_EQ(component_->session()->editor_byte.load(), 0);

    // A descriptor of another version is no frame-surface host; the editor's claim is given back.
    descriptor.version = 2;
    descriptor.size = sizeof descriptor;
    EXPECT_EQ(view_->attached(&descriptor, "OstrelFrameSurface"), kInvalidArgument);
    EXPECT_EQ(component_->session()->editor_byte.load(), 0);

    EXPECT_EQ(component_->terminate(), kResultOk);
    descriptor.version = 1;
    // A terminated component answers kResultFalse, which sets this apart from the kInvalidArgument
    // for a bad descriptor.
    EXPECT_EQ(view_->attached(&descriptor, "OstrelFrameSurface"), kResultFalse) << "after terminate";
}

TEST_F(EditorViewTest, LastReleaseLetsGoOfTheFrame) {
    ASSERT_EQ(view_->setFrame(&frame_), kResultOk);
    EXPECT_EQ(frame_.held(), 1);
    EXPECT_EQ(view_->release(), 0u);
    // Clearing the pointer keeps TearDown from releasing the destroyed view again.
    view_ = nullptr;
    EXPECT_EQ(frame_.held(), 0);
}

// With halves rounded away from zero, 3 * 0.5 = 1.5 becomes 2 and 5 * 0.5 = 2.5 becomes 3. Unlike
// setContentScaleFactor, which refuses bad factors, this function always yields a size: NaN counts
// as 1 and 9 is clamped to 4.
TEST(ViewSize, PhysicalSizeRoundsHalvesAwayAndSaturates) {
    EXPECT_EQ(physical_view_size({1080, 680}, 1.5f), (PhysicalSize{1620, 1020}));
    EXPECT_EQ(physical_view_size({3, 5}, 0.5f), (PhysicalSize{2, 3}));
    EXPECT_EQ(physical_view_size({1, 1}, 0.5f), (PhysicalSize{1, 1})) << "never below 1";
    EXPECT_EQ(physical_view_size({1080, 680}, std::nanf("")), (PhysicalSize{1080, 680}));
    EXPECT_EQ(physical_view_size({1080, 680}, 9.0f), (PhysicalSize{4320, 2720})) << "clamped to 4";
    const std::uint32_t most = std::numeric_limits<std::uint32_t>::max();
    // Each side saturates on its own: the width stays at the 32-bit maximum while the height is
    // still 2 * 4 = 8.
    EXPECT_EQ(physical_view_size({most, 2}, 4.0f), (PhysicalSize{most, 8}));
}

}  // namespace
}  // namespace veltrane::plugin
