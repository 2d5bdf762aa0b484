#pragma once

#include <memory>

namespace VuroZiv::Pxml {

// A whole-file read that may finish later: what a document needs of the file service.
class PendingRead {
public:
    virtual ~PendingRead() = default;
    virtual bool isFinished() = 0;
    // Valid once finished.
    virtual bool isError() = 0;
    virtual const char* data() = 0;
    virtual int size() = 0;
};

// Starts reading fileName.
std::unique_ptr<PendingRead> requestRead(const char* fileName);

} // namespace VuroZiv::Pxml
