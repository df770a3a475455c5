// The host edit channel against a mock IComponentHandler that records its calls in order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugin/component/plugin_component.h"
#include "plugin/host/host_edit_sink.h"
#include "plugin/host/view_host_state.h"
#include "plugin/tests/counting_surface.h"
#include "plugin/tests/host/mock_component_handler.h"
#include "plugin/tests/host/mock_plug_frame.h"

namespace veltrane::plugin {
namespace {

using namespace vst3;
using test_host::HandlerCall;
using test_host::MockComponentHandler;
using test_host::MockPlugFrame;

// The value passes through unclamped, so a test can number its edits with whole numbers such as
// 4999 and recognise them later.
HostEditMessage perform(ParamID id, double value) { return {HostEditKind::perform, id, value}; }

// The fourth member of the record stays at its default, so an equality check also fails if a
// restart flag turns up in an edit call.
HandlerCall performed(ParamID id, double value) { return {HandlerCall::perform_edit, id, value}; }

// Each test starts with the handler already stored in the link, so `held()` is 1 before the body
// runs and any other count afterwards comes from the test's own steps.
class HostLinkTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(store_component_handler(*link_, &handler_), kResultOk); }

    // Declared first so it outlives the link's reference.
    MockComponentHandler handler_;
    // Must stay above `sink_`: members are initialised in declaration order, and the sink's
    // initialiser copies this pointer.
    std::shared_ptr<HostLink> link_ = create_host_link();
    HostEditSink sink_{std::make_shared<PluginSession>(), link_};
};

TEST_F(HostLinkTest, DirectSinkCallsTheHandlerAtOnce) {
    sink_.set_direct(true);
    sink_.send(perform(3, 0.5));
    EXPECT_EQ(handler_.calls, std::vector{performed(3, 0.5)});
    // The remaining 1 is the link's own reference from `SetUp()`; a 2 would mean the send kept
    // one.
    EXPECT_EQ(handler_.held(), 1) << "the reference taken for the call is given back";
    flush_host_edits(*link_);
    EXPECT_EQ(handler_.calls.size(), 1u) << "nothing was queued";
}

// The sink is left in its initial mode, which is the queued one; edits come out in the order they
// were sent.
TEST_F(HostLinkTest, QueuedSinkWaitsForTheFlush) {
    sink_.send(perform(3, 0.5));
    sink_.send(perform(4, 0.25));
    EXPECT_TRUE(handler_.calls.empty());
    flush_host_edits(*link_);
    EXPECT_EQ(handler_.calls, (std::vector{performed(3, 0.5), performed(4, 0.25)}));
    flush_host_edits(*link_);
    EXPECT_EQ(handler_.calls.size(), 2u) << "a flush empties the queue";
    EXPECT_EQ(handler_.held(), 1);
}

// Each message carries more than its call needs, which shows what is dropped: begin and end lose
// the 0.9, and `values_changed` loses both id 12 and the value, leaving just the restart flag 4,
// VST3's `kParamValuesChanged`.
TEST_F(HostLinkTest, KindsMapToTheHandlersMethods) {
    const struct {
        HostEditMessage message;
        HandlerCall call;
    } cases[] = {
        {{HostEditKind::begin, 7, 0.9}, {HandlerCall::begin_edit, 7}},
        {{HostEditKind::perform, 39, 0.125}, {HandlerCall::perform_edit, 39, 0.125}},
        {{HostEditKind::end, 38, 0.9}, {HandlerCall::end_edit, 38}},
        {{HostEditKind::values_changed, 12, 0.9}, {HandlerCall::restart_component, 0, 0.0, 4}},
    };
    for (const auto& c : cases) {
        // Without this the comparison with a one-call vector would fail from the second row on.
        handler_.calls.clear();
        send_host_edit(*link_, c.message);
        EXPECT_EQ(handler_.calls, std::vector{c.call}) << static_cast<int>(c.message.kind);
    }
}

TEST_F(HostLinkTest, FullQueueDropsTheOldest) {
    // The loop index travels as the value and serves as a sequence number. The capacity has to be
    // below 5000 for anything to be dropped.
    for (int i = 0; i < 5000; ++i) queue_host_edit(*link_, perform(1, i));
    flush_host_edits(*link_);
    ASSERT_EQ(handler_.calls.size(), kHostEditQueueCapacity);
    for (std::size_t i = 0; i < kHostEditQueueCapacity; ++i) {
        // Survivors are the newest edits, oldest first. If the capacity were 1000, entry 0 would
        // hold 4000 and entry 999 would hold 4999.
        ASSERT_EQ(handler_.calls[i], performed(1, static_cast<double>(5000 - kHostEditQueueCapacity + i))) << i;
    }
}

TEST_F(HostLinkTest, FlushOfAnEmptyQueueLeavesTheHandlerAlone) {
    // `held()` could not show a reference that is taken and given back, so the test counts the
    // `add_ref` calls instead.
    const long add_refs = handler_.add_ref_calls();
    flush_host_edits(*link_);
    EXPECT_EQ(handler_.add_ref_calls(), add_refs);
}

TEST_F(HostLinkTest, NullHandlerClearsTheSlotAndLaterEditsAreDropped) {
    ASSERT_EQ(store_component_handler(*link_, nullptr), kResultOk);
    EXPECT_EQ(handler_.held(), 0);
    send_host_edit(*link_, perform(1, 0.5));
    queue_host_edit(*link_, perform(1, 0.5));
    flush_host_edits(*link_);
    EXPECT_TRUE(handler_.calls.empty());
}

TEST_F(HostLinkTest, ClosedLinkDropsEverythingUntilReopened) {
    queue_host_edit(*link_, perform(1, 0.5));
    close_host_link(*link_);
    EXPECT_EQ(handler_.held(), 0);
    send_host_edit(*link_, perform(2, 0.5));
    queue_host_edit(*link_, perform(3, 0.5));
    // The store reports success although the link takes no reference, so the result code does not
    // tell a host whether its handler was kept.
    EXPECT_EQ(store_component_handler(*link_, &handler_), kResultOk);
    EXPECT_EQ(handler_.held(), 0) << "a closed link only clears the slot";

    reopen_host_link(*link_);
    flush_host_edits(*link_);
    // The handler has to be stored again, since the closed link kept no reference to it.
    ASSERT_EQ(store_component_handler(*link_, &handler_), kResultOk);
    flush_host_edits(*link_);
    // A positive check: the reopened link delivers, so the missing edits 1, 2 and 3 are not just
    // the sign of a dead link.
    send_host_edit(*link_, perform(4, 0.5));
    EXPECT_EQ(handler_.calls, std::vector{performed(4, 0.5)}) << "what was queued before the close is gone";
}

TEST(HostLinkTerminateTest, HandlerThatTerminatesDuringAFlushDropsTheRest) {
    MockComponentHandler handler;
    PluginComponent* component = build_plugin_component();
    ASSERT_EQ(component->setComponentHandler(&handler), kResultOk);
    // Runs inside the first delivered call, so `terminate()` has to succeed while the flush is
    // still on the stack with two edits to go.
    handler.on_begin_edit = [&] { EXPECT_EQ(component->terminate(), kResultOk); };

    HostLink& link = *component->host_link();
    queue_host_edit(link, {HostEditKind::begin, 5, 0.0});
    queue_host_edit(link, perform(5, 0.5));
    queue_host_edit(link, {HostEditKind::end, 5, 0.0});
    flush_host_edits(link);

    EXPECT_EQ(handler.calls, (std::vector<HandlerCall>{{HandlerCall::begin_edit, 5}}));
    EXPECT_EQ(handler.held(), 0);
    // A count of 0 shows that neither the flush nor the link still holds the component.
    EXPECT_EQ(component->release(), 0u);
}

TEST(HostLinkViewsTest, CloseClosesEveryRegisteredViewThatStillExists) {
    MockPlugFrame frames[2];
    int closes[3] = {};
    std::shared_ptr<HostLink> link = create_host_link();
    std::vector<std::shared_ptr<ViewHostState>> views;
    for (int i = 0; i < 3; ++i) {
        auto view = std::make_shared<ViewHostState>();
        *view->surface.lock() = counting_surface(closes[i]);
        if (i < 2) {
            ASSERT_FALSE(store_plug_frame(*view, ComRef<IPlugFrame>::share(&frames[i])));
        }
        // Registration comes before the move below, which leaves `view` null.
        register_view_link(*link, view);
        views.push_back(std::move(view));
    }
    // The vector held the last owning pointer, so registering a view with the link does not keep
    // it alive.
    views.pop_back();  // the third view is gone; its surface went with it
    EXPECT_EQ(closes[2], 0);

    close_host_link(*link);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(closes[i], 1);
        EXPECT_FALSE(view_surface_open(*views[i]));
        EXPECT_EQ(frames[i].held(), 0);
    }
    EXPECT_TRUE(link->views.lock()->empty());
}

TEST(HostLinkViewsTest, RegistryForgetsViewsThatNoLongerExist) {
    std::shared_ptr<HostLink> link = create_host_link();
    auto kept = std::make_shared<ViewHostState>();
    register_view_link(*link, kept);
    // The temporary pointer is the sole owner, so this view dies at the end of the statement and
    // the next registration meets an entry without a view.
    register_view_link(*link, std::make_shared<ViewHostState>());
    register_view_link(*link, kept);
    EXPECT_EQ(link->views.lock()->size(), 2u);
}

}  // namespace
}  // namespace veltrane::plugin
