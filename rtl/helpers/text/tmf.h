#pragma once
/// Text message files. Each message begins a line, though never the first one, and ends at the next message or comment:
///
///     ; a comment
///     <--NAME-->: The text, which may have several lines
///     and the parameters %1 to %9.
///
/// An index of the messages is cached in the file's extended attributes, where that is possible.

#include <os2/files.h>

#include <string>

/// Fills the buffer with a message, without its leading spaces and final line ends. `name` must be in upper case. A
/// bare file name is looked for in the current directory and along DPATH. `length` may be null.
///
/// ERROR_MR_MID_NOT_FOUND for an unknown name. With ERROR_BUFFER_OVERFLOW the buffer is full and has no NUL.
extern "C" APIRET tmfGetMessageExt(const PCSZ* parameters, ULONG parameterCount, PSZ buffer, ULONG size, PCSZ name,
                                   PCSZ fileName, ULONG* length);

/// The work behind tmfGetMessageExt.
APIRET tmfReadMessage(const PCSZ* parameters, ULONG parameterCount, PSZ buffer, ULONG size, PCSZ name, PCSZ fileName,
                      ULONG* length);

/// Gives a line "NAME offset length" for each message; ERROR_INVALID_DATA for a file without any.
APIRET tmfLoadIndex(PCSZ path, std::string& index);

/// Writes the last-write time as the 14 digits by which the cache is recognised.
APIRET tmfFileStamp(const FILESTATUS* status, PSZ buffer, ULONG size);
