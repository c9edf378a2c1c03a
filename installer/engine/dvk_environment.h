#pragma once
/// The environment variables that make an installation's choices. They hold over dorvak.ini. A value that is not
/// allowed gives FEEnvironmentExcept.

#include "installer/base/bs_string.h"

constexpr PCSZ AppsPathVariable = "DORVAK_DEFAULTAPPSPATH";
constexpr PCSZ ToolsPathVariable = "DORVAK_DEFAULTTOOLSPATH";

/// Empty when the variable is not set.
BSString dvkVariable(const BSString& name);

/// Before a script is parsed: the default directories, and what to do about existing files.
void dvkReadEnvironment();

/// Once the jobs exist: the pages, each package's selection and target, and the kinds of configuration.
void dvkApplyEnvironment();
