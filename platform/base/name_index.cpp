#include "platform/base/name_index.h"

#include "platform/base/handle_table.h"
#include "platform/base/host.h"

#include <os2/codepages.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <list>
#include <span>
#include <unordered_map>

#include <dirent.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace os2::host {
namespace {

/// Watching delays the end of a process, so directories are simply read again until one has this many names.
constexpr std::size_t IndexThreshold = 16;
constexpr std::size_t MostIndexes = 64;

bool isAscii(char c)
{
    return static_cast<UCHAR>(c) < 0x80;
}

/// The form in which a host name is compared, written into `key`, whose room is used again. Nearly every name is
/// ASCII, which the system code page holds as it is, so it needs no conversion.
void keyOf(std::string_view name, std::string& key)
{
    static const bool asciiIsItself = [] {
        for (int c = 0; c < 0x80; ++c)
            if (CodePage::system().toUnicode(static_cast<char>(c)) != static_cast<char32_t>(c))
                return false;
        return true;
    }();

    key.clear();
    if (asciiIsItself && std::ranges::all_of(name, isAscii))
        std::ranges::transform(name, std::back_inserter(key), [](char c) { return upperCase(c); });
    else
        key = upperCase(CodePage::system().fromUtf8Lossy(name));
}

/// The spellings in one directory by their upper-case form; the host allows several.
class Index {
public:
    explicit Index(const std::vector<std::string>& names)
    {
        for (const auto& name : names)
            add(name);
    }

    void add(std::string_view name)
    {
        const auto [first, last] = spellingsOf(name);
        if (std::none_of(first, last, [=](const auto& entry) { return entry.second == name; }))
            m_spellings.emplace(m_key, name);
    }

    void remove(std::string_view name)
    {
        const auto [first, last] = spellingsOf(name);
        if (const auto entry = std::find_if(first, last, [=](const auto& e) { return e.second == name; });
            entry != last)
            m_spellings.erase(entry);
    }

    /// The first spelling in the order of the bytes, so that the answer does not depend on the order of changes.
    std::optional<std::string> find(std::string_view name)
    {
        const auto [first, last] = spellingsOf(name);
        if (first == last)
            return std::nullopt;
        return std::min_element(first, last, [](const auto& a, const auto& b) { return a.second < b.second; })->second;
    }

private:
    using Spellings = std::unordered_multimap<std::string, std::string>;

    std::pair<Spellings::iterator, Spellings::iterator> spellingsOf(std::string_view name)
    {
        keyOf(name, m_key);
        return m_spellings.equal_range(m_key);
    }

    Spellings m_spellings;
    std::string m_key; ///< the key of the latest name asked about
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
        std::string key, candidateKey;
        keyOf(name, key);
        std::optional<std::string> first;
        for (const auto& candidate : names)
            if (candidate.size() == name.size() && (keyOf(candidate, candidateKey), candidateKey == key) &&
                (!first || candidate < *first))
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

        // A read that leaves room for the longest change has emptied the queue.
        constexpr ssize_t Full = sizeof m_buffer - sizeof(inotify_event) - NAME_MAX - 1;
        for (ssize_t size = Full; m_changes && size >= Full;) {
            size = ::read(m_changes.get(), m_buffer, sizeof m_buffer);
            apply(std::span<const char>(m_buffer, std::max<ssize_t>(size, 0)));
        }
    }

    template <typename Visit>
    static void forEachChange(std::span<const char> changes, Visit visit)
    {
        for (std::size_t at = 0; at < changes.size();) {
            const auto* change = reinterpret_cast<const inotify_event*>(changes.data() + at);
            visit(*change);
            at += sizeof(inotify_event) + change->len;
        }
    }

    static bool endsWatch(const inotify_event& change)
    {
        return !(change.mask & (IN_Q_OVERFLOW | IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM));
    }

    /// A directory that goes away takes its index along, so what changed in it before needs no work. Removing a tree
    /// would otherwise cost a look-up per name that it held.
    void apply(std::span<const char> changes)
    {
        m_ending.clear();
        forEachChange(changes, [&](const inotify_event& change) {
            if (endsWatch(change))
                m_ending.push_back(change.wd);
        });
        forEachChange(changes, [&](const inotify_event& change) {
            if (endsWatch(change) || std::ranges::find(m_ending, change.wd) == m_ending.end())
                apply(change);
        });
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
    std::vector<int> m_ending;    ///< the watches that end among the changes being read
    /// Room for the changes that removing a large tree leaves, so that few reads take them.
    alignas(inotify_event) char m_buffer[1 << 18];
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
