#pragma once
// Persisted memory of a UI context: the values land in the toolkit's memory file and come back at the
// next start. Use it on the thread that runs the context's frames, while the context lives.

#include "app/state/persisted_memory.h"
#include "toolkit/context.h"

namespace veltrane {

class ContextPersistedMemory final : public PersistedMemory {
public:
    explicit ContextPersistedMemory(toolkit::Context& context) : context_(context) {}

protected:
    toolkit::Memory& memory() override { return context_.memory(); }

private:
    toolkit::Context& context_;
};

}  // namespace veltrane
