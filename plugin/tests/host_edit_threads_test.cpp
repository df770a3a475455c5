// The frame-surface editor's render thread queues host edits while the host's UI thread delivers them
// through the run-loop timer and swaps handlers. Run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "plugin/component/plugin_component.h"
#include "plugin/host/host_edit_sink.h"
#include "plugin/host/run_loop_timer.h"
#include "plugin/tests/host/mock_component_handler.h"

namespace veltrane::plugin {
namespace {

using namespace vst3;
using test_host::HandlerCall;
using test_host::MockComponentHandler;

constexpr int kMessages = 100000;

TEST(HostEditThreadsTest, QueuedEditsArriveInOrderWhileHandlersChange) {
    MockComponentHandler handlers[2];
    PluginComponent* component = build_plugin_component();
    ASSERT_EQ(component->setComponentHandler(&handlers[0]), kResultOk);
    ComRef<ITimerHandler> timer = create_run_loop_timer(component->host_link(), component->session());

    HostEditSink sink(component->session(), component->host_link());  // queues: not direct
    std::atomic<bool> done{false};
    std::thread render_thread([&] {
        for (int i = 0; i < kMessages; ++i) sink.send({HostEditKind::perform, 1, static_cast<double>(i)});
        done.store(true);
    });

    // Only one handler sits in the slot during a tick, so taking both handlers' new calls after each tick
    // keeps the order of delivery.
    std::vector<double> delivered;
    const auto tick = [&] {
        timer->onTimer();
        for (MockComponentHandler& handler : handlers) {
            for (const HandlerCall& call : handler.calls) delivered.push_back(call.value);
            handler.calls.clear();
        }
    };
    for (int round = 0; !done.load(); ++round) {
        tick();
        if (round % 16 == 0) {
            EXPECT_EQ(component->setComponentHandler(&handlers[(round / 16) % 2]), kResultOk);
        }
        std::this_thread::yield();
    }
    render_thread.join();
    tick();

    ASSERT_FALSE(delivered.empty());
    for (std::size_t i = 1; i < delivered.size(); ++i) {
        ASSERT_LT(delivered[i - 1], delivered[i]) << "delivered out of order or twice at " << i;
    }
    // A full queue drops its oldest message, so the newest 4096 can never be lost.
    const std::size_t newest = kHostEditQueueCapacity;
    ASSERT_GE(delivered.size(), newest);
    for (std::size_t i = 0; i < newest; ++i) {
        ASSERT_EQ(delivered[delivered.size() - newest + i], static_cast<double>(kMessages - newest + i));
    }

    timer = {};
    EXPECT_EQ(component->release(), 0u);
    EXPECT_EQ(handlers[0].held() + handlers[1].held(), 0);
}

}  // namespace
}  // namespace veltrane::plugin
