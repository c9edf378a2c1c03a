#pragma once
/// The environment of the process, which the programs that it starts inherit. Case matters in names.

#include <os2/errors.h>

#include <string>
#include <string_view>
#include <vector>

/// ERROR_ENVVAR_NOT_FOUND when the variable is not set. A host path in TEMP is given as a drive path, or gives
/// ERROR_INVALID_NAME; in other values '?' stands for what the system code page cannot express.
APIRET DosScanEnv(std::string_view name, std::string& value);

namespace os2 {

/// An empty value removes the variable. ERROR_INVALID_PARAMETER for a name that is empty or holds '='.
APIRET setEnvironment(std::string_view name, std::string_view value);

/// Every variable as NAME=value, with the values that DosScanEnv gives.
std::vector<std::string> environment();

} // namespace os2
