#pragma once
// The processing state of a component, touched only under its processor lock. The processor keeps its own
// handle to the instance's session, so the session outlives it whatever the order of release.

#include <memory>

#include "plugin/abi/component/plugin_session.h"

namespace veltrane::plugin {

struct PluginProcessor {
    std::shared_ptr<PluginSession> session;
};

}  // namespace veltrane::plugin
