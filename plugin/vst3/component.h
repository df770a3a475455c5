/*
 * Declares the calls a host makes on the processing object, as pure virtual functions without any
 * code behind them. IComponent builds on IPluginBase, while the other two interfaces build
 * straight on FUnknown, so each has its own function table. Inserting, removing or reordering a
 * method shifts the slots after it and makes a host call the wrong function.
 */
#pragma once
// The processing side of a component: buses, state, set-up and block processing.

#include "plugin/vst3/funknown.h"

namespace veltrane::vst3 {

class IBStream;

class IComponent : public IPluginBase {
public:
    // A TUID parameter decays to a char pointer, so the callee fills the caller's 16 bytes.
    // Counted from 0, this is slot 5, after three FUnknown and two IPluginBase methods.
    virtual tresult getControllerClassId(TUID classId) = 0;
    virtual tresult setIoMode(IoMode mode) = 0;
    virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
    virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
    virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;

protected:
    ~IComponent() = default;
};

class IAudioProcessor : public FUnknown {
public:
    // Slot 3, directly after the FUnknown methods.
    virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                       int32 numOuts) = 0;
    virtual tresult getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
    virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 getLatencySamples() = 0;
    virtual tresult setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult setProcessing(TBool state) = 0;
    virtual tresult process(ProcessData& data) = 0;
    virtual uint32 getTailSamples() = 0;

protected:
    ~IAudioProcessor() = default;
};

class IProcessContextRequirements : public FUnknown {
public:
    virtual uint32 getProcessContextRequirements() = 0;

protected:
    ~IProcessContextRequirements() = default;
};

}  // namespace veltrane::vst3
