#include "platform/base/name_index.h"

#include "platform/base/handle_table.h"
#include "platform/base/host.h"

#include <os2/codepages.h>

#include <algorithm>
#include <climits>
#include <list>
#include <set>

#include <dirent.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace os2::host {
namespace {

/// Watching delays the end of a process, so directories are simply read again until one has this many names.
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

/// Set in a forked child, which must not read the changes that are its parent's.
bool G_forked = false;

/// Indexes of the directories in use. The kernel queues a change before the call that made it returns, so reading the
/// queue first makes an index exact, whichever process made the change. Time stamps are too coarse for that.
class Indexes {
public:
    Indexes()
    {
        ::pthread_atfork(nullptr, nullptr, [] { G_forked = true; });
    }

    std::optional<std::string> find(const std::string& directory, const struct stat& status, const std::string& name)
    {
        const Identity identity{status.st_dev, status.st_ino};

        const std::lock_guard lock(m_mutex);
        applyChanges();
        const auto watched = std::ranges::find(m_watched, identity, &Watched::identity);
        if (watched != m_watched.end()) {
            m_watched.splice(m_watched.begin(), m_watched, watched);
            return watched->index.find(name);
        }
        if (m_changes && watch(directory, identity))
            return m_watched.front().index.find(name);

        std::vector<std::string> names;
        readNames(directory, names);
        if (!m_changes && names.size() >= IndexThreshold)
            m_changes = Descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        return scan(names, name);
    }

private:
    using Identity = std::pair<dev_t, ino_t>;
    struct Watched {
        int watch;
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

    bool watch(const std::string& directory, Identity identity)
    {
        if (m_watched.size() >= MostIndexes) {
            ::inotify_rm_watch(m_changes.get(), m_watched.back().watch);
            m_watched.pop_back();
        }
        // The names are read after the watch has begun, so that no change falls between the two.
        const int watch = ::inotify_add_watch(m_changes.get(), directory.c_str(), IN_CREATE | IN_DELETE | IN_MOVE);
        std::vector<std::string> names;
        if (watch < 0 || readNames(directory, names) != NO_ERROR)
            return false;
        m_watched.remove_if([=](const Watched& earlier) { return earlier.watch == watch; });
        m_watched.push_front({watch, identity, Index(names)});
        return true;
    }

    void applyChanges()
    {
        if (std::exchange(G_forked, false))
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
        const auto watched = std::ranges::find(m_watched, change.wd, &Watched::watch);
        if (change.mask & IN_Q_OVERFLOW)
            forget();
        else if (watched == m_watched.end())
            return;
        else if (change.mask & (IN_CREATE | IN_MOVED_TO))
            watched->index.add(change.name);
        else if (change.mask & (IN_DELETE | IN_MOVED_FROM))
            watched->index.remove(change.name);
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
    std::list<Watched> m_watched; ///< the latest used first, so that a tree's many directories do not push out its root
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
