// The user-interface thread publishes numbered settings while an audio thread takes them once per
// simulated block: the audio side never goes backwards, ends on the last number, and never allocates or
// frees a box. Built also under ThreadSanitizer, where the run is shorter.

#include "core/channel/settings_mailbox.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <optional>
#include <thread>

#include "base/test_support/allocation_counter.h"

namespace veltrane {
namespace {

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr uint64_t kPublications = 20'000;
#else
constexpr uint64_t kPublications = 300'000;
#endif

// About the size of the render settings, numbered.
struct NumberedSettings {
    uint64_t number = 0;
    std::array<float, 40> values{};
};

struct AudioSideReport {
    uint64_t last = 0;
    uint64_t received = 0;
    bool went_backwards = false;
    bool torn = false;
    uint64_t allocations = 0;
    uint64_t frees = 0;
};

TEST(SettingsMailboxStress, LatestWinsAndOnlyTheWriterAllocatesOrFrees) {
    using Mailbox = std::pair<SettingsMailboxWriter<NumberedSettings>, SettingsMailboxReader<NumberedSettings>>;
    std::optional<Mailbox> mailbox;  // made and dropped on this thread while its allocations are counted
    std::atomic<bool> start{false};
    std::atomic<bool> reached_last{false};
    AudioSideReport report;

    std::thread audio([&] {
        while (!start.load()) std::this_thread::yield();
        SettingsMailboxReader<NumberedSettings>& reader = mailbox->second;
        const test_support::AllocationCounter counter;
        NumberedSettings current;
        while (current.number != kPublications) {
            if (reader.receive(current)) {
                ++report.received;
                report.went_backwards |= current.number < report.last;
                report.torn |= current.values[39] != static_cast<float>(current.number % 1000);
                report.last = current.number;
            }
            for (int i = 0; i < 50; ++i) std::atomic_signal_fence(std::memory_order_seq_cst);  // the block's work
        }
        report.allocations = counter.allocations();
        report.frees = counter.frees();
        reached_last.store(true);
    });

    const test_support::AllocationCounter counter;
    mailbox.emplace(create_settings_mailbox<NumberedSettings>(4));
    SettingsMailboxWriter<NumberedSettings>& writer = mailbox->first;
    start.store(true);
    for (uint64_t n = 1; n <= kPublications; ++n) {
        auto box = std::make_unique<NumberedSettings>();
        box->number = n;
        box->values[39] = static_cast<float>(n % 1000);
        writer.swap_in(std::move(box));
    }
    // The user interface keeps collecting returned boxes every frame, so a reader holding a box can hand it
    // back and take the last value.
    while (!reached_last.load()) writer.free_returned();
    audio.join();
    mailbox.reset();  // frees the boxes still in the slot, the return ring or held, and the shared part
    const uint64_t allocations = counter.allocations();
    const uint64_t frees = counter.frees();

    EXPECT_FALSE(report.went_backwards);
    EXPECT_FALSE(report.torn);
    EXPECT_EQ(report.last, kPublications);
    EXPECT_GT(report.received, 0u);
    EXPECT_EQ(report.allocations, 0u);
    EXPECT_EQ(report.frees, 0u);
    EXPECT_EQ(allocations, kPublications + 2);  // every box, the shared part and its return ring's slots
    EXPECT_EQ(frees, allocations);
}

}  // namespace
}  // namespace veltrane
