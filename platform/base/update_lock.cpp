#include "platform/base/update_lock.h"

#include <cerrno>
#include <fcntl.h>

namespace os2::host {

UpdateLock::~UpdateLock()
{
    // Closing is not enough while a child that is just being started shares the descriptor.
    struct flock everything = {.l_type = F_UNLCK, .l_whence = SEEK_SET};
    if (m_file)
        fcntl(m_file.get(), F_OFD_SETLK, &everything);
}

APIRET UpdateLock::acquire(std::string_view name)
{
    m_file = Descriptor(open((stateDirectory("locks") + "/updates").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!m_file)
        return errorFrom(errno);

    // Each name has one byte of the one empty file, so that no lock files pile up.
    const auto offset = static_cast<off_t>(std::hash<std::string_view>()(name) >> 2);
    struct flock byte = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = offset, .l_len = 1};
    while (fcntl(m_file.get(), F_OFD_SETLKW, &byte) != 0)
        if (errno != EINTR)
            return errorFrom(errno);
    return NO_ERROR;
}

} // namespace os2::host
