#pragma once
// The factory a host gets from GetPluginFactory: it describes the one Veltrane class and creates instances of
// it. Apart from its reference count it has no state, so it may be used from any host thread.

#include "plugin/ref_count.h"
#include "plugin/vst3/plugin_factory.h"

namespace veltrane::plugin {

class PluginFactory final : public vst3::IPluginFactory2 {
public:
    vst3::tresult queryInterface(const vst3::TUID iid, void** obj) noexcept override;
    vst3::uint32 addRef() noexcept override;
    vst3::uint32 release() noexcept override;

    vst3::tresult getFactoryInfo(vst3::PFactoryInfo* info) noexcept override;
    vst3::int32 countClasses() noexcept override;
    vst3::tresult getClassInfo(vst3::int32 index, vst3::PClassInfo* info) noexcept override;
    vst3::tresult createInstance(vst3::FIDString cid, vst3::FIDString iid, void** obj) noexcept override;
    vst3::tresult getClassInfo2(vst3::int32 index, vst3::PClassInfo2* info) noexcept override;

private:
    RefCount references_;
};

}  // namespace veltrane::plugin
