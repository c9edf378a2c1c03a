#include "platform/base/temporaries.h"

#include "platform/base/host.h"

#include <os2/files.h>

#include <algorithm>
#include <vector>

#include <pthread.h>
#include <unistd.h>

namespace os2::host {
namespace {

std::mutex& lock()
{
    static std::mutex G_lock;
    // A process forked while another thread holds it would wait for ever.
    static const int forking = pthread_atfork([] { G_lock.lock(); }, [] { G_lock.unlock(); }, [] { G_lock.unlock(); });
    static_cast<void>(forking);
    return G_lock;
}

std::vector<std::string> G_names;

} // namespace

TemporaryNames::TemporaryNames() : m_hold(lock()) {}

void TemporaryNames::note(const std::string& path)
{
    G_names.push_back(path);
}

void TemporaryNames::forget(const std::string& path)
{
    if (const auto name = std::ranges::find(G_names, path); name != G_names.end())
        G_names.erase(name);
}

void deleteTemporaries()
{
    // Never given back: whoever would give a name a file next waits for the end.
    lock().lock();
    for (const std::string& name : G_names)
        ::unlink(name.c_str());
}

} // namespace os2::host

os2::PendingFile::PendingFile(const std::string& path)
{
    if (host::translate(path, m_hostPath) == NO_ERROR)
        host::TemporaryNames().note(m_hostPath);
    else
        m_hostPath.clear();
}

os2::PendingFile::~PendingFile()
{
    if (!m_hostPath.empty())
        host::TemporaryNames().forget(m_hostPath);
}
