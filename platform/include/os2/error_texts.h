#pragma once
/// How the system tells a person about its errors.

#include <os2/errors.h>

#include <string>

/// Gives a message of the system message file, as "SYS0002: ..." with a closing CR LF. For a number without a
/// message the result is ERROR_MR_MID_NOT_FOUND, and the text says so.
APIRET DosGetMessage(ULONG number, PCSZ file, std::string& text);

namespace os2 {

constexpr PCSZ SystemMessageFile = "OSO001.MSG";

} // namespace os2
