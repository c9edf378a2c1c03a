#include "platform/base/name_index.h"

#include "platform/base/handle_table.h"
#include "platform/base/host.h"

#include <os2/codepages.h>

#include <climits>
#include <map>
#include <set>

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace os2::host {
namespace {

/// A directory with fewer names is simply read again.
constexpr std::size_t IndexThreshold = 16;
constexpr std::size_t MostIndexes = 64;

std::string keyOf(const std::string& name)
{
    return upperCase(CodePage::system().fromUtf8Lossy(name));
}

/// The spellings in one directory by their upper-case form; the host allows several.
class Index {
public:
    explicit Index(const std::vector<std::string>& names)
    {
        for (const auto& name : names)
            add(name);
    }

    void add(const std::string& name) { m_spellings[keyOf(name)].insert(name); }

    void remove(const std::string& name)
    {
        if (const auto entry = m_spellings.find(keyOf(name)); entry != m_spellings.end())
            if (entry->second.erase(name); entry->second.empty())
                m_spellings.erase(entry);
    }

    std::optional<std::string> find(const std::string& name) const
    {
        const auto entry = m_spellings.find(keyOf(name));
        return entry == m_spellings.end() ? std::nullopt : std::optional(*entry->second.begin());
    }

private:
    std::unordered_map<std::string, std::set<std::string>> m_spellings;
};

/// Indexes of large directories. The kernel queues a change before the call that made it returns, so reading the
/// queue first makes an index exact, whichever process made the change. Time stamps are too coarse for that.
class Indexes {
public:
    std::optional<std::string> find(const std::string& directory, const struct stat& status, const std::string& name)
    {
        const Identity identity{status.st_dev, status.st_ino};

        const std::lock_guard lock(m_mutex);
        applyChanges();
        for (const auto& [watch, watched] : m_watched)
            if (watched.identity == identity)
                return watched.index.find(name);

        std::vector<std::string> names;
        readNames(directory, names);
        if (names.size() >= IndexThreshold)
            watch(directory, identity);
        return scan(names, name);
    }

private:
    using Identity = std::pair<dev_t, ino_t>;
    struct Watched {
        Identity identity;
        Index index;
    };

    static std::optional<std::string> scan(const std::vector<std::string>& names, const std::string& name)
    {
        const std::string key = keyOf(name);
        std::optional<std::string> first;
        for (const auto& candidate : names)
            if (candidate.size() == name.size() && keyOf(candidate) == key && (!first || candidate < *first))
                first = candidate;
        return first;
    }

    void watch(const std::string& directory, Identity identity)
    {
        if (!m_changes) {
            m_changes = Descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
            m_owner = ::getpid();
        }
        if (m_watched.size() >= MostIndexes) {
            ::inotify_rm_watch(m_changes.get(), m_watched.begin()->first);
            m_watched.erase(m_watched.begin());
        }
        // The names are read after the watch has begun, so that no change falls between the two.
        const int watch = ::inotify_add_watch(m_changes.get(), directory.c_str(), IN_CREATE | IN_DELETE | IN_MOVE);
        if (std::vector<std::string> names; watch >= 0 && readNames(directory, names) == NO_ERROR)
            m_watched.insert_or_assign(watch, Watched{identity, Index(names)});
    }

    void applyChanges()
    {
        // A forked child must not read the changes that are its parent's.
        if (m_changes && m_owner != ::getpid())
            forget();

        alignas(inotify_event) char buffer[4096];
        // A read that leaves room for the longest change has emptied the queue.
        constexpr ssize_t Full = sizeof buffer - sizeof(inotify_event) - NAME_MAX - 1;
        for (ssize_t size = Full; m_changes && size >= Full;) {
            size = ::read(m_changes.get(), buffer, sizeof buffer);
            for (ssize_t at = 0; at < size;) {
                const auto* change = reinterpret_cast<const inotify_event*>(buffer + at);
                apply(*change);
                at += sizeof(inotify_event) + change->len;
            }
        }
    }

    void apply(const inotify_event& change)
    {
        const auto watched = m_watched.find(change.wd);
        if (change.mask & IN_Q_OVERFLOW)
            forget();
        else if (watched == m_watched.end())
            return;
        else if (change.mask & (IN_CREATE | IN_MOVED_TO))
            watched->second.index.add(change.name);
        else if (change.mask & (IN_DELETE | IN_MOVED_FROM))
            watched->second.index.remove(change.name);
        else
            m_watched.erase(watched);
    }

    void forget()
    {
        m_changes = Descriptor();
        m_watched.clear();
    }

    std::mutex m_mutex;
    Descriptor m_changes;
    pid_t m_owner = 0;
    std::map<int, Watched> m_watched;
};

} // namespace

APIRET readNames(const std::string& directory, std::vector<std::string>& names)
{
    DIR* stream = ::opendir(directory.c_str());
    if (!stream)
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFrom(errno);

    for (const dirent* entry; errno = 0, (entry = ::readdir(stream));)
        if (const std::string_view name = entry->d_name; name != "." && name != "..")
            names.emplace_back(name);
    const APIRET rc = errorFrom(errno);
    ::closedir(stream);
    return rc;
}

std::optional<std::string> findStoredName(const std::string& directory, const struct stat& status,
                                          const std::string& name)
{
    return processWide<Indexes>().find(directory, status, name);
}

} // namespace os2::host
