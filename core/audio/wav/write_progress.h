#pragma once
// What a file writer in the core needs of its job's progress: somewhere to store how far it has come and
// a way to learn that the user cancelled. The engine implements it over its job progress record.

namespace veltrane {

class WriteProgress {
public:
    virtual ~WriteProgress() = default;
    // Stores a fraction of the job's bar, waking the user interface at most every 40 ms.
    virtual void store(float progress) = 0;
    virtual bool cancel_requested() const = 0;
};

}  // namespace veltrane
