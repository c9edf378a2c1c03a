#pragma once

#include <string>
#include <vector>

namespace os2::host {

/// The NAME=value entries of the environment, as the host has them.
std::vector<std::string> environmentEntries();

} // namespace os2::host
