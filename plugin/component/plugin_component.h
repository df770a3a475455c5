#pragma once
// The one object of a plug-in instance: processor and controller at once, also answering units, program data
// and process-context requirements. It carries seven interface tables, one per base below in the order of
// InterfacePosition, and one reference count that all seven share. An interface pointer handed to a host is
// the address of one of those tables inside the object.
//
// The slots of each interface live in a file of their own (component_slots.cpp, audio_processor_slots.cpp,
// edit_controller_slots.cpp, unit_slots.cpp); a slot not built yet answers kNotImplemented, or 0 where the
// slot returns no result code. Every slot is noexcept; a slot that does more than answer a constant or store
// a field runs its body under guard_call, so a failure inside answers the slot's fallback.

#include <atomic>
#include <memory>

#include "plugin/audio/plugin_processor.h"
#include "plugin/audio/processor_setup.h"
#include "plugin/breakable_lock.h"
#include "plugin/component/interface_offset.h"
#include "plugin/component/plugin_session.h"
#include "plugin/host/host_link.h"
#include "plugin/ref_count.h"
#include "plugin/vst3/component.h"
#include "plugin/vst3/edit_controller.h"
#include "plugin/vst3/units.h"

namespace veltrane::plugin {

// Position 0: a table of its own for FUnknown and IPluginBase, apart from the IPluginBase parts of IComponent
// and IEditController.
class PluginBaseTable : public vst3::IPluginBase {
protected:
    ~PluginBaseTable() = default;
};

// The state slots differ only in getState: the IComponent one first delivers the host edits the editor has
// queued, the IEditController one does not. Each table's getState is its own override, here.
class ComponentTable : public vst3::IComponent {
public:
    vst3::tresult getState(vst3::IBStream* state) noexcept override;

protected:
    ~ComponentTable() = default;
};

class EditControllerTable : public vst3::IEditController {
public:
    vst3::tresult getState(vst3::IBStream* state) noexcept override;

protected:
    ~EditControllerTable() = default;
};

class PluginComponent final : public PluginBaseTable,
                              public ComponentTable,
                              public vst3::IAudioProcessor,
                              public EditControllerTable,
                              public vst3::IUnitInfo,
                              public vst3::IProgramListData,
                              public vst3::IProcessContextRequirements {
public:
    PluginComponent(const PluginComponent&) = delete;
    PluginComponent& operator=(const PluginComponent&) = delete;

    // FUnknown, the same on all seven tables.
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) noexcept override;
    vst3::uint32 addRef() noexcept override;
    vst3::uint32 release() noexcept override;

    // IPluginBase, the same on the three tables that have it.
    vst3::tresult initialize(vst3::FUnknown* context) noexcept override;
    vst3::tresult terminate() noexcept override;

    // IComponent
    vst3::tresult getControllerClassId(vst3::TUID classId) noexcept override;
    vst3::tresult setIoMode(vst3::IoMode mode) noexcept override;
    vst3::int32 getBusCount(vst3::MediaType type, vst3::BusDirection dir) noexcept override;
    vst3::tresult getBusInfo(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                             vst3::BusInfo& bus) noexcept override;
    vst3::tresult getRoutingInfo(vst3::RoutingInfo& inInfo, vst3::RoutingInfo& outInfo) noexcept override;
    vst3::tresult activateBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 index,
                              vst3::TBool state) noexcept override;
    vst3::tresult setActive(vst3::TBool state) noexcept override;
    // setState serves IComponent and IEditController alike; getState is in the two tables above.
    vst3::tresult setState(vst3::IBStream* state) noexcept override;

    // IAudioProcessor
    vst3::tresult setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                     vst3::SpeakerArrangement* outputs, vst3::int32 numOuts) noexcept override;
    vst3::tresult getBusArrangement(vst3::BusDirection dir, vst3::int32 index,
                                    vst3::SpeakerArrangement& arr) noexcept override;
    vst3::tresult canProcessSampleSize(vst3::int32 symbolicSampleSize) noexcept override;
    vst3::uint32 getLatencySamples() noexcept override;
    vst3::tresult setupProcessing(vst3::ProcessSetup& setup) noexcept override;
    vst3::tresult setProcessing(vst3::TBool state) noexcept override;
    vst3::tresult process(vst3::ProcessData& data) noexcept override;
    vst3::uint32 getTailSamples() noexcept override;

    // IEditController
    vst3::tresult setComponentState(vst3::IBStream* state) noexcept override;
    vst3::int32 getParameterCount() noexcept override;
    vst3::tresult getParameterInfo(vst3::int32 paramIndex, vst3::ParameterInfo* info) noexcept override;
    vst3::tresult getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                        vst3::String128 string) noexcept override;
    vst3::tresult getParamValueByString(vst3::ParamID id, vst3::TChar* string,
                                        vst3::ParamValue* valueNormalized) noexcept override;
    vst3::ParamValue normalizedParamToPlain(vst3::ParamID id, vst3::ParamValue valueNormalized) noexcept override;
    vst3::ParamValue plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plainValue) noexcept override;
    vst3::ParamValue getParamNormalized(vst3::ParamID id) noexcept override;
    vst3::tresult setParamNormalized(vst3::ParamID id, vst3::ParamValue value) noexcept override;
    vst3::tresult setComponentHandler(vst3::IComponentHandler* handler) noexcept override;
    vst3::IPlugView* createView(vst3::FIDString name) noexcept override;

    // IUnitInfo
    vst3::int32 getUnitCount() noexcept override;
    vst3::tresult getUnitInfo(vst3::int32 unitIndex, vst3::UnitInfo* info) noexcept override;
    vst3::int32 getProgramListCount() noexcept override;
    vst3::tresult getProgramListInfo(vst3::int32 listIndex, vst3::ProgramListInfo* info) noexcept override;
    vst3::tresult getProgramName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                 vst3::String128 name) noexcept override;
    vst3::tresult getProgramInfo(vst3::ProgramListID listId, vst3::int32 programIndex, vst3::CString attributeId,
                                 vst3::String128 attributeValue) noexcept override;
    vst3::tresult hasProgramPitchNames(vst3::ProgramListID listId, vst3::int32 programIndex) noexcept override;
    vst3::tresult getProgramPitchName(vst3::ProgramListID listId, vst3::int32 programIndex, vst3::int16 midiPitch,
                                      vst3::String128 name) noexcept override;
    vst3::UnitID getSelectedUnit() noexcept override;
    vst3::tresult selectUnit(vst3::UnitID unitId) noexcept override;
    vst3::tresult getUnitByBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 busIndex,
                               vst3::int32 channel, vst3::UnitID* unitId) noexcept override;
    vst3::tresult setUnitProgramData(vst3::int32 listOrUnitId, vst3::int32 programIndex,
                                     vst3::IBStream* data) noexcept override;

    // IProgramListData
    vst3::tresult programDataSupported(vst3::ProgramListID listId) noexcept override;
    vst3::tresult getProgramData(vst3::ProgramListID listId, vst3::int32 programIndex,
                                 vst3::IBStream* data) noexcept override;
    vst3::tresult setProgramData(vst3::ProgramListID listId, vst3::int32 programIndex,
                                 vst3::IBStream* data) noexcept override;

    // IProcessContextRequirements
    vst3::uint32 getProcessContextRequirements() noexcept override;

    // The state shared with the processor and the editors.
    const std::shared_ptr<PluginSession>& session() const noexcept { return session_; }
    const std::shared_ptr<HostLink>& host_link() const noexcept { return host_link_; }
    // The processing state behind its lock; the state and parameter slots never take it.
    BreakableLock<PluginProcessor>& processor() noexcept { return processor_; }
    const ProcessorSetup& setup() const noexcept { return setup_; }

private:
    friend PluginComponent* build_plugin_component();
    friend ComponentTable;
    friend EditControllerTable;

    // The current Program as a state on `stream`.
    vst3::tresult write_state(vst3::IBStream* stream) noexcept;

    PluginComponent();
    ~PluginComponent();

    // The address of the table at `position`: what queryInterface hands out.
    void* interface_at(InterfacePosition position) noexcept;

    // Leaves the component inactive and disconnected from the host: terminate, and the first step of
    // destruction.
    void terminate_plugin_component();

    RefCount references_;
    std::shared_ptr<PluginSession> session_;
    std::shared_ptr<HostLink> host_link_;
    // Guards the processing state. process only ever tries it and skips the block when it is busy or broken.
    BreakableLock<PluginProcessor> processor_;
    // Block size, rate, input channels and bus flags; process reads them without the lock.
    ProcessorSetup setup_;
    vst3::UnitID selected_unit_ = 0;
    std::atomic<bool> active_{false};
    std::atomic<bool> processing_{false};
};

// A new component with one reference, owned by the caller: a new session, a processor holding its own handle
// to it and an open host link. Throws std::bad_alloc when memory runs out.
PluginComponent* build_plugin_component();

}  // namespace veltrane::plugin
