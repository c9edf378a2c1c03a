#pragma once

#include "platform/base/host.h"

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace os2::host {

/// What the host tells about a process or one of its threads. Times are in clock ticks.
struct TaskStatus {
    char state;
    std::uint64_t userTime;
    std::uint64_t systemTime;
    int niceness;
    std::uint64_t startTime;
};

/// Reads the status in a directory of /proc; nothing when the task has ended.
std::optional<TaskStatus> readTaskStatus(const std::string& directory);
std::string procDirectory(pid_t hostId);

struct ProcessEntry {
    struct Ids {
        USHORT id;
        USHORT parentId;
        ULONG sessionId; ///< the id of the process that the session began with
        std::int64_t hostId;
        std::uint64_t startTime; ///< tells the process from a later one with the same host id
    } ids;
    std::string program; ///< a host path
};

enum class Session { Parents, Own };

/// The living processes of the system. While an object exists, no other can be made, in any process; so a child that
/// is started meanwhile finds itself listed. Nobody has to sign off: who has ended is dropped on reading.
class ProcessTable {
public:
    ProcessTable();

    const std::vector<ProcessEntry>& entries() const { return m_entries; }
    const ProcessEntry* findByHostId(pid_t hostId) const;

    /// Lists a process and gives its id, or 0 when the table cannot be written.
    PID add(pid_t hostId, pid_t parentHostId, const std::string& program, Session session);

private:
    void load();
    APIRET store() const;
    USHORT freeId();

    LockedDirectory m_directory{"processes"};
    USHORT m_lastId = 0;
    std::vector<ProcessEntry> m_entries;
};

/// Rides along with every signal that the system sends, so that the receiver can tell it from one that a program of the
/// host sends, such as one to a whole group.
constexpr int SignalOfTheSystem = 0x4F533253;

/// Sends a signal of the host to a process of the system, and to no other, marked as the system's.
APIRET signalProcess(PID process, int signal);

} // namespace os2::host
