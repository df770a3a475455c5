#pragma once
// An editor surface that counts how often it was closed and keeps the commands it was given.

#include <memory>
#include <vector>

#include "plugin/host/editor_surface.h"

namespace veltrane::plugin {

class CountingSurface final : public EditorSurface {
public:
    explicit CountingSurface(int& closes) : closes_(closes) {}
    void apply(const WindowCommand& command) override { commands.push_back(command); }
    void close() override { ++closes_; }

    std::vector<WindowCommand> commands;

private:
    int& closes_;
};

inline std::unique_ptr<EditorSurface> counting_surface(int& closes) {
    return std::make_unique<CountingSurface>(closes);
}

}  // namespace veltrane::plugin
