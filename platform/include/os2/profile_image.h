#pragma once
/// The content of a profile file, and the one place that knows its binary layout.

#include <os2/types.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace os2 {

/// Named items in the order of their creation, with an index.
template <class T>
class NamedList {
public:
    using Entry = std::pair<std::string, T>;

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    bool empty() const { return m_entries.empty(); }

    const T* find(std::string_view name) const
    {
        const auto place = m_index.find(name);
        return place == m_index.end() ? nullptr : &m_entries[place->second].second;
    }

    T* find(std::string_view name) { return const_cast<T*>(std::as_const(*this).find(name)); }

    /// Appends the item when it is missing.
    T& operator[](std::string_view name)
    {
        T* const item = find(name);
        return item ? *item : append(name);
    }

    /// A file may hold a name twice. Both are kept, and the first is found.
    T& append(std::string_view name)
    {
        m_entries.emplace_back(name, T{});
        m_index.emplace(name, m_entries.size() - 1);
        return m_entries.back().second;
    }

    /// Tells whether the name was there.
    bool erase(std::string_view name)
    {
        if (!find(name))
            return false;
        std::erase_if(m_entries, [name](const Entry& entry) { return entry.first == name; });
        m_index.clear();
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_index.emplace(m_entries[i].first, i);
        return true;
    }

    bool operator==(const NamedList& other) const { return m_entries == other.m_entries; }

private:
    std::vector<Entry> m_entries;
    std::map<std::string, std::size_t, std::less<>> m_index;
};

using ProfileKeys = NamedList<std::string>;
using ProfileContent = NamedList<ProfileKeys>;

/// The most that the 16-bit lengths hold. A name's length counts its NUL; a larger value is a long one.
constexpr std::size_t MaxProfileLength = 0xFFFF;

inline bool fitsProfileName(std::string_view name)
{
    return name.size() < MaxProfileLength;
}

enum class LongValues { Accept, Refuse };

/// Gives nothing for bytes that are not a sound profile.
std::optional<ProfileContent> parseProfile(std::string_view image, LongValues longValues);

/// The bytes of the file; nothing when the 32-bit offsets cannot reach them all. Every name must fit.
std::optional<std::string> profileImage(const ProfileContent& content);

} // namespace os2
