#pragma once

#include "platform/rc/binder.h"

namespace rc {

/// Compiles the text of the script with this name; docs/resources.md describes the language. Throws Error.
Resources compileScript(std::string_view source, const std::string& name, SearchPath& searchPath);

} // namespace rc
