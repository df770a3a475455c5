/*
 * Connects a wake slot to a UI context, so calling the slot requests a repaint.
 */
#include "app/state/ui_wake.h"

#include <utility>

namespace veltrane {

void ui_wake_handle(const WakeSlot& slot, toolkit::ContextHandle context) {
    slot.attach([context = std::move(context)] { context->request_repaint(); });
}

}  // namespace veltrane
