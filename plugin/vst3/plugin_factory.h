#pragma once
// The factory a module hands out: what it offers and how to create it. IPluginFactory3 is not implemented; its
// id is in facts.h so it can be refused.

#include "plugin/vst3/funknown.h"

namespace veltrane::vst3 {

class IPluginFactory : public FUnknown {
public:
    virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 countClasses() = 0;
    virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
    virtual tresult createInstance(FIDString cid, FIDString iid, void** obj) = 0;

protected:
    ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
public:
    virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;

protected:
    ~IPluginFactory2() = default;
};

}  // namespace veltrane::vst3
