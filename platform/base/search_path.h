#pragma once

#include <optional>
#include <string>

namespace os2::host {

/// The drive path of a module's file. A bare name is looked for along the LIBPATH of CONFIG.SYS, and a name without
/// an extension gets ".DLL".
std::optional<std::string> findModule(std::string name);

} // namespace os2::host
