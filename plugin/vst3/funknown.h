#pragma once
// The root of every interface, and the set-up pair that components share.
//
// Interface classes declare their methods as pure virtual functions in slot order. They have no virtual
// destructor (it would add slots); a protected non-virtual one keeps anyone from deleting through them.

#include "plugin/vst3/facts.h"

namespace veltrane::vst3 {

class FUnknown {
public:
    virtual tresult queryInterface(const TUID iid, void** obj) = 0;
    virtual uint32 addRef() = 0;
    virtual uint32 release() = 0;

protected:
    ~FUnknown() = default;
};

class IPluginBase : public FUnknown {
public:
    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;

protected:
    ~IPluginBase() = default;
};

}  // namespace veltrane::vst3
