#pragma once

#include "platform/rc/constants.h"

namespace rc {

/// Carries out the #include and #define lines of a script, and returns its other tokens.
std::vector<Token> applyDirectives(std::span<const Token> script, SearchPath& searchPath, Constants& constants);

} // namespace rc
