#pragma once
/// Finding a name in a host directory without regard to case.

#include <os2/errors.h>

#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace os2::host {

/// The host names in a directory, without "." and "..".
APIRET readNames(const std::string& directory, std::vector<std::string>& names);

/// The stored spelling of a host name in a directory that has this status. Costs no scan of a large directory after the
/// first.
std::optional<std::string> findStoredName(const std::string& directory, const struct stat& status,
                                          const std::string& name);

} // namespace os2::host
