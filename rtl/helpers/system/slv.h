#pragma once
/// SYSLEVEL files, which record the version and service level of an installed component.

#include <os2/errors.h>

/// Modes of slvOpen. With both search bits the drives are searched; SLV_SEARCH_ALTERNATE changes neither search.
constexpr ULONG SLV_SEARCH_DIRECTORY = 1; ///< the current directory and those below it
constexpr ULONG SLV_SEARCH_DRIVES = 2; ///< from C: to Z:; the root becomes the current directory of each one searched
constexpr ULONG SLV_SEARCH_ALTERNATE = 4;
constexpr ULONG SLV_CREATE = 8; ///< a new file in the current directory

/// Fields, as text without a NUL.
constexpr ULONG SLV_MAJOR = 1;          ///< one digit
constexpr ULONG SLV_MINOR = 2;          ///< two digits
constexpr ULONG SLV_REVISION = 3;       ///< one digit
constexpr ULONG SLV_KIND = 4;           ///< one byte
constexpr ULONG SLV_CURRENT_LEVEL = 5;  ///< 7 characters; setting it makes the old one the previous level
constexpr ULONG SLV_PREVIOUS_LEVEL = 6; ///< 7 characters; cannot be set
constexpr ULONG SLV_TITLE = 7;          ///< 80 characters; a shorter value is filled with NULs
constexpr ULONG SLV_COMPONENT = 8;      ///< 9 characters
constexpr ULONG SLV_TYPE = 9;           ///< up to 6 characters; setting it changes nothing

/// Opens "syslevel." + extension for reading and writing. A null extension or component id stands for any, but a
/// search needs one of them; ERROR_FILE_NOT_FOUND when it finds nothing.
APIRET slvOpen(PCSZ extension, HFILE* file, ULONG mode, PCSZ componentId);
/// Gives the full names of all such files on the drives from C: on, each with its NUL, and searches like
/// SLV_SEARCH_DRIVES. `size` is first the buffer's, then what all names take, also with ERROR_INSUFFICIENT_BUFFER.
APIRET slvFindAll(PCSZ extension, PCSZ componentId, PSZ buffer, ULONG* size);

/// `length`, which may be null, gets the field's size. ERROR_INSUFFICIENT_BUFFER when `size` is less than that,
/// ERROR_INVALID_DATA for a damaged file.
APIRET slvQueryField(HFILE file, ULONG field, PSZ buffer, ULONG size, ULONG* length);
/// The same errors, and ERROR_INVALID_PARAMETER for anything but a digit where one belongs.
APIRET slvSetField(HFILE file, ULONG field, PCSZ value, ULONG size, ULONG* length);
