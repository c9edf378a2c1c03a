#include "platform/base/process_table.h"

#include <os2/bytes.h>
#include <os2/processes.h>

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <csignal>

#include <unistd.h>

namespace os2::host {
namespace {

constexpr PCSZ TableName = "/list";

/// Start times count from the host's last boot, so a table from before it means nothing.
std::string bootId()
{
    std::string id;
    readFile("/proc/sys/kernel/random/boot_id", id);
    return id;
}

bool isAlive(const ProcessEntry::Ids& ids)
{
    const auto status = readTaskStatus(procDirectory(static_cast<pid_t>(ids.hostId)));
    return status && status->startTime == ids.startTime;
}

} // namespace

std::string procDirectory(pid_t hostId)
{
    return "/proc/" + std::to_string(hostId);
}

std::optional<TaskStatus> readTaskStatus(const std::string& directory)
{
    constexpr PCSZ Fields =
        ") %c %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %" SCNu64 " %" SCNu64 " %*s %*s %*s %d %*s %*s %" SCNu64;
    constexpr int FieldCount = 5;

    // The fields follow the program's name, which may itself hold parentheses.
    std::string text;
    const auto nameEnd = readFile(directory + "/stat", text) == NO_ERROR ? text.rfind(')') : text.npos;
    TaskStatus status{};
    if (nameEnd == text.npos || std::sscanf(&text[nameEnd], Fields, &status.state, &status.userTime, &status.systemTime,
                                            &status.niceness, &status.startTime) != FieldCount)
        return {};
    const bool ended = status.state == 'Z' || status.state == 'X';
    return ended ? std::nullopt : std::optional(status);
}

ProcessTable::ProcessTable()
{
    load();
}

const ProcessEntry* ProcessTable::findByHostId(pid_t hostId) const
{
    const auto entry = std::ranges::find(m_entries, hostId, [](const ProcessEntry& e) { return e.ids.hostId; });
    return entry == m_entries.end() ? nullptr : &*entry;
}

PID ProcessTable::add(pid_t hostId, pid_t parentHostId, const std::string& program, Session session)
{
    const USHORT id = freeId();
    if (id == 0)
        return 0;
    const ProcessEntry* parent = findByHostId(parentHostId);
    const auto status = readTaskStatus(procDirectory(hostId));
    const ProcessEntry::Ids ids{.id = id,
                                .parentId = parent ? parent->ids.id : USHORT{},
                                .sessionId = parent && session == Session::Parents ? parent->ids.sessionId : id,
                                .hostId = hostId,
                                .startTime = status ? status->startTime : 0};
    m_entries.push_back({ids, program});
    return store() == NO_ERROR ? id : 0;
}

void ProcessTable::load()
{
    std::string content;
    readFile(m_directory.path() + TableName, content);
    ByteReader reader(content);
    if (reader.text() != bootId())
        return;
    m_lastId = reader.read<USHORT>();
    while (reader.remaining() > 0) {
        ProcessEntry entry{reader.read<ProcessEntry::Ids>(), std::string(reader.text())};
        if (reader.ok() && isAlive(entry.ids))
            m_entries.push_back(std::move(entry));
    }
}

APIRET ProcessTable::store() const
{
    std::string content = bootId() + '\0' + bytesOf(m_lastId);
    for (const auto& entry : m_entries)
        content += bytesOf(entry.ids) + entry.program + '\0';
    return writeStateFile(m_directory.path() + TableName, content);
}

/// Ids go round, so that one from a recent snapshot does not name another process yet.
USHORT ProcessTable::freeId()
{
    if (m_entries.size() >= USHRT_MAX)
        return 0;
    const auto isTaken = [&](const ProcessEntry& entry) { return entry.ids.id == m_lastId; };
    while (++m_lastId == 0 || std::ranges::any_of(m_entries, isTaken)) {
    }
    return m_lastId;
}

} // namespace os2::host

PID os2::currentProcessId()
{
    host::ProcessTable table;
    if (const auto* entry = table.findByHostId(getpid()))
        return entry->ids.id;
    return table.add(getpid(), getppid(), host::realPath("/proc/self/exe"), host::Session::Parents);
}

APIRET os2::host::signalProcess(PID process, int signal)
{
    const ProcessTable table;
    for (const auto& entry : table.entries())
        if (entry.ids.id == process &&
            sigqueue(static_cast<pid_t>(entry.ids.hostId), signal, {.sival_int = SignalOfTheSystem}) == 0)
            return NO_ERROR;
    return ERROR_INVALID_PROCID;
}

APIRET DosKillProcess(ULONG scope, PID process)
{
    if (scope != DKP_PROCESS)
        return ERROR_INVALID_DATA;
    return os2::host::signalProcess(process, SIGTERM);
}
