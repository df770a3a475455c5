#pragma once
// The module's shaper program (module_shaping.cpp), as the module's exit sees it.

namespace veltrane::plugin {

// Ends the shaper program if it runs and forgets its earlier stops; the next run of text starts it again.
void stop_module_shaper();

}  // namespace veltrane::plugin
