#pragma once

#include <os2/modules.h>

#include <mutex>

namespace os2::host {

/// The code of a module: a shared library of the host, loaded when the first procedure is asked for.
class ModuleCode {
public:
    explicit ModuleCode(std::string hostPath) : m_hostPath(std::move(hostPath)) {}
    ~ModuleCode();

    APIRET findProcedure(PCSZ name, PFN& address);

private:
    std::string m_hostPath;
    std::once_flag m_loaded;
    void* m_library = nullptr;
};

} // namespace os2::host
