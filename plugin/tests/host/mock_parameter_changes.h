/*
 * Feeds automation to a plug-in: a test fills queues with points and adds them to a change list,
 * and the plug-in walks the list by index and reads each queue through getPoint. In both classes
 * count marks how much of the array is in use, and the index checks rely on it. The list holds
 * plain pointers to the queues, so points added to a queue later are seen through it too.
 */
#pragma once
// A host's parameter changes for one block, kept in fixed arrays so that reading them inside process
// allocates nothing. A queue can be told to fail a point, to throw from getPoint, or to run a hook before its
// getPoint answers (for races that must happen at a known moment).

#include <array>
#include <stdexcept>
#include <utility>

#include "plugin/vst3/host_data.h"
#include "plugin/tests/host/mock_unknown.h"

namespace veltrane::plugin::test_host {

class MockParamValueQueue final : public MockUnknown<vst3::IParamValueQueue> {
public:
    static constexpr int kCapacity = 1024;

    struct Point {
        vst3::int32 offset = 0;
        vst3::ParamValue value = 0.0;
        vst3::tresult result = vst3::kResultOk;  // what getPoint answers for it
    };

    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override {
        return answer_as_self(iid, obj, {vst3::kFUnknownIid, vst3::kIParamValueQueueIid});
    }
    vst3::ParamID getParameterId() override { return id; }
    vst3::int32 getPointCount() override { return count; }
    // The hook runs first, then the throw, then the range check, so both also happen for an index
    // out of range. A point told to fail still writes its offset and value before its result is
    // returned.
    vst3::tresult getPoint(vst3::int32 index, vst3::int32& offset, vst3::ParamValue& value) override {
        if (before_get_point != nullptr) before_get_point(hook_context);
        if (throw_on_get_point) throw std::runtime_error("mock getPoint throws");
        if (index < 0 || index >= count) return vst3::kInvalidArgument;
        offset = points[static_cast<std::size_t>(index)].offset;
        value = points[static_cast<std::size_t>(index)].value;
        return points[static_cast<std::size_t>(index)].result;
    }
    // The first point gets index 0 and the last that fits gets 1023; after that the call answers
    // kResultFalse and leaves index as it was.
    vst3::tresult addPoint(vst3::int32 offset, vst3::ParamValue value, vst3::int32& index) override {
        if (count == kCapacity) return vst3::kResultFalse;
        points[static_cast<std::size_t>(count)] = {offset, value, vst3::kResultOk};
        index = count++;
        return vst3::kResultOk;
    }

    // Only the count is reset: the id, the hook and the throw flag stay set for the next block.
    void clear() { count = 0; }
    void add(vst3::int32 offset, vst3::ParamValue value, vst3::tresult result = vst3::kResultOk) {
        points[static_cast<std::size_t>(count++)] = {offset, value, result};
    }

    vst3::ParamID id = 0;
    std::array<Point, kCapacity> points{};
    vst3::int32 count = 0;
    bool throw_on_get_point = false;
    void (*before_get_point)(void*) = nullptr;
    void* hook_context = nullptr;
};

class MockParameterChanges final : public MockUnknown<vst3::IParameterChanges> {
public:
    static constexpr int kCapacity = 64;

    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) override {
        return answer_as_self(iid, obj, {vst3::kFUnknownIid, vst3::kIParameterChangesIid});
    }
    vst3::int32 getParameterCount() override { return count; }
    vst3::IParamValueQueue* getParameterData(vst3::int32 index) override {
        return index >= 0 && index < count ? queues[static_cast<std::size_t>(index)] : nullptr;
    }
    // Refuses new queues, so a plug-in that writes changes to this list gets null and has to cope
    // with it.
    vst3::IParamValueQueue* addParameterData(const vst3::ParamID&, vst3::int32&) override { return nullptr; }

    void clear() { count = 0; }
    // Takes no reference, so the queue must outlive its use through this list.
    void add(MockParamValueQueue* queue) { queues[static_cast<std::size_t>(count++)] = queue; }

    std::array<MockParamValueQueue*, kCapacity> queues{};
    vst3::int32 count = 0;
};

}  // namespace veltrane::plugin::test_host
