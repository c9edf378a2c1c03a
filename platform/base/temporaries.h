#pragma once
/// The hidden files that writes in progress have given a name, and the pending files of the run. A process that an end
/// signal ends deletes them, so that no copy of a file stays beside it, and nothing that the run left unfinished.

#include <mutex>
#include <string>

namespace os2::host {

/// Held while a step gives a temporary name a file or takes it away again, and notes that: the end of the process
/// waits for the step, so that what it deletes is what is there.
class TemporaryNames {
public:
    TemporaryNames();
    TemporaryNames(const TemporaryNames&) = delete;

    void note(const std::string& path);
    void forget(const std::string& path);

private:
    std::lock_guard<std::mutex> m_hold;
};

/// Deletes every file that is noted and lets no name be noted again: for a process that is about to end.
void deleteTemporaries();

} // namespace os2::host
