#pragma once
// One host block on the audio thread: the buffer checks, a try of the processor lock that never waits, the
// pick-up of what the UI side published, sample-accurate automation, the live chain and the standby chain
// with its warm-up and crossfade, then the write-back of the automated Program, one meter snapshot for the
// editor while its display is fed (see display_feed.h) and the silence flags. Nothing here allocates, waits or touches a shared_ptr count.

#include "plugin/audio/automation_queues.h"
#include "plugin/audio/plugin_processor.h"
#include "plugin/audio/process_buses.h"
#include "plugin/audio/processor_setup.h"
#include "plugin/breakable_lock.h"
#include "plugin/vst3/facts.h"

namespace veltrane::plugin {

// kInvalidArgument for a block that fails its checks (outputs untouched); kResultFalse with silent outputs
// when the processor lock is busy or broken (the block's automation is lost); kResultOk otherwise.
vst3::tresult process_block(vst3::ProcessData* data, BreakableLock<PluginProcessor>& lock,
                            const ProcessorSetup& setup);

// Once per block under the lock: a newer Program, metering and listening, the meter-reset request and the
// audition override with the standby switch's transitions.
void sync_processor_settings(PluginProcessor& processor, bool offline);

// The frames of one block; the queues are applied frame by frame.
vst3::tresult run_sample_loop(const ProcessBuses& buses, AutomationQueues& queues, PluginProcessor& processor);

// Once per block of `frames` after the frames: the automated Program back into the cell, one meter snapshot
// out while the display is fed.
void publish_block_outputs(PluginProcessor& processor, std::uint64_t frames);

}  // namespace veltrane::plugin
