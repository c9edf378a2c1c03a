#pragma once
/// Drives, current directories and the way between drive paths and the host's. Drives count from 1 for A:.

#include <os2/errors.h>

#include <string>
#include <string_view>
#include <vector>

/// Bit 0 of `drives` stands for A:. Either result may be null.
APIRET DosQueryCurrentDisk(ULONG* current, ULONG* drives);
APIRET DosSetDefaultDisk(ULONG drive);

/// Gives the directory without drive and leading backslash; drive 0 is the current one.
APIRET DosQueryCurrentDir(ULONG drive, PSZ buffer, ULONG* size);
/// Sets the current directory of the path's drive; the current drive stays.
APIRET DosSetCurrentDir(PCSZ path);

/// Gives the full path of a file in the current directory or else in the first of the directories that the environment
/// variable lists, separated by ';'. Those that cannot be reached are passed over.
APIRET DosSearchPath(PCSZ variable, PCSZ name, std::string& result);

namespace os2 {

constexpr ULONG BootDrive = 3;

/// Gives the path with drive and backslashes, and without "." and "..". The file need not exist.
APIRET fullPath(std::string_view path, std::string& result);

/// Turns a host path in UTF-8 into a full path on the drive that holds it most closely.
/// ERROR_INVALID_NAME when a drive path cannot express it.
APIRET drivePath(std::string_view hostPath, std::string& result);

/// The same for a path that a person gave, which may be of either kind. Drive paths and plain relative ones stay.
APIRET pathFromUser(std::string_view utf8, std::string& result);

/// The full path of the running program.
std::string programPath();

enum class Arguments { Plain, HostPaths };

/// The arguments of main() in the system code page, the first being programPath(). With HostPaths the others go
/// through pathFromUser(). Empty, after a message on standard error, when one of them cannot be expressed.
std::vector<std::string> programArguments(int argc, char** argv, Arguments kind);

} // namespace os2
