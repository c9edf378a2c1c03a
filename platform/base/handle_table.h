#pragma once

#include <os2/types.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace os2::host {

/// Hands out handles for objects, safely between threads. Numbers are not reused, so a stale handle finds nothing;
/// an object outlives its handle while a call still uses it.
template <class T>
class HandleTable {
public:
    LHANDLE add(std::shared_ptr<T> object)
    {
        const std::lock_guard lock(m_mutex);
        while (++m_last == NULLHANDLE || m_objects.contains(m_last)) {
        }
        m_objects.emplace(m_last, std::move(object));
        return m_last;
    }

    std::shared_ptr<T> find(LHANDLE handle) const
    {
        const std::lock_guard lock(m_mutex);
        const auto entry = m_objects.find(handle);
        return entry == m_objects.end() ? nullptr : entry->second;
    }

    std::shared_ptr<T> remove(LHANDLE handle)
    {
        const std::lock_guard lock(m_mutex);
        auto node = m_objects.extract(handle);
        return node ? std::move(node.mapped()) : nullptr;
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<LHANDLE, std::shared_ptr<T>> m_objects;
    LHANDLE m_last = NULLHANDLE;
};

/// The one T of the process. It is never destroyed, so other threads and static destructors can use it during exit.
template <class T>
T& processWide()
{
    static T* const instance = new T;
    return *instance;
}

} // namespace os2::host
