#include "plugin/host/host_edit_sink.h"

namespace veltrane::plugin {

void HostEditSink::send(const HostEditMessage& message) {
    if (direct()) {
        send_host_edit(*link_, message);
    } else {
        queue_host_edit(*link_, message);
    }
}

}  // namespace veltrane::plugin
