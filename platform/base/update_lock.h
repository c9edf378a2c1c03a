#pragma once

#include "platform/base/host.h"

namespace os2::host {

/// Lets one thread of the whole system at a time read, change and replace a file. It is no lock on the file itself,
/// which is a new one after each replacement, and it ends with its process.
class UpdateLock {
public:
    UpdateLock() = default;
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;
    ~UpdateLock();

    /// Waits for the lock that this name stands for.
    APIRET acquire(std::string_view name);

private:
    Descriptor m_file;
};

} // namespace os2::host
