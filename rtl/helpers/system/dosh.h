#pragma once
/// The keyboard, drives, files, directories and programs. Drives count from 1 for A:. A text that a function returns
/// is the caller's to free().

#include <os2/drives.h>
#include <os2/programs.h>

#include <functional>

/// For doshDeleteDir: subdirectories without files go too.
constexpr ULONG DOSHDELDIR_RECURSE = 0x01;

// The system

/// Waits for one key; 0 when the input has ended.
extern "C" CHAR doshGetChar();
BOOL doshIsShiftDown();
extern "C" BOOL doshIsWarp4();
extern "C" CHAR doshQueryBootDrive();
/// The system's text for a return code, without a line end. An unknown code gets a text that says so.
extern "C" PSZ doshQuerySysErrorMsg(APIRET error);
PVOID doshAllocSharedMem(ULONG size, PCSZ name);
PVOID doshGetSharedMem(PCSZ name);

// Drives

/// Lists the letters of the fixed drives, or of those with one file system. The buffer takes 27 characters.
extern "C" PSZ doshEnumDrives(PSZ buffer, PCSZ fileSystem, BOOL skipAB);
/// NO_ERROR when the drive answers.
APIRET doshCheckDrive(ULONG drive);
APIRET doshSetLogicalMap(ULONG drive);
/// `name` may be null.
APIRET doshQueryDriveFS(ULONG drive, PSZ name);
/// Gives 0 for a removable medium and 1 for a fixed one.
APIRET doshQueryRemovable(ULONG drive, ULONG* fixed);
APIRET doshQueryDeviceParams(ULONG drive, DEVICEPARAMETERS* parameters);
/// In bytes; -1 when the drive does not answer.
extern "C" double doshQueryDiskFree(ULONG drive);
/// The buffer takes 12 characters.
APIRET doshQueryLabel(ULONG drive, PSZ label);
APIRET doshSetLabel(ULONG drive, PCSZ label);
BOOL doshIsFATDrive(PCSZ path);

// Names

/// Points behind the last '.' of the file name; null when it has none.
PCSZ doshGetExtension(PCSZ path);
/// Checks a name by the rules of its drive: ERROR_CURRENT_DIRECTORY when it is not as fully qualified as asked for,
/// ERROR_INVALID_DRIVE, ERROR_FILENAME_EXCED_RANGE or ERROR_INVALID_NAME.
extern "C" APIRET doshIsValidFileName(PCSZ name, BOOL fullyQualified);
/// Makes a file name of any text; TRUE when a character was replaced. The target needs the room of the source.
extern "C" BOOL doshMakeRealName(PSZ target, PCSZ source, CHAR replacement, BOOL fat);

// Files

/// 0 on an error; a file of 4 GB or more gives the largest ULONG.
ULONG doshQueryHandleSize(HFILE file);
extern "C" ULONG doshQueryPathSize(PCSZ path);
APIRET doshQueryPathAttr(PCSZ path, ULONG* attributes);
extern "C" APIRET doshSetPathAttr(PCSZ path, ULONG attributes);
extern "C" APIRET doshReadTextFile(PCSZ file, PSZ* content);
/// Replaces a file in one step. With a `backup` buffer of CCHMAXPATH bytes the old file is first copied to the name
/// left there, and stays as it is when that fails. `written` may be null.
extern "C" APIRET doshWriteTextFile(PCSZ file, PCSZ content, ULONG* written, PSZ backup);
/// The file's name with the first of the extensions 001, 002 ... that no file with content has.
PSZ doshMakeBackupName(PCSZ file);
/// Opens a file in the root of the boot drive for appending; NULLHANDLE on an error.
HFILE doshOpenLogFile(PCSZ name);
/// Writes the time of day and the text, without a line end.
APIRET doshWriteLogLine(HFILE file, PCSZ text);

// Directories

extern "C" BOOL doshQueryDirExist(PCSZ path);
/// The buffer takes CCHMAXPATH bytes.
APIRET doshQueryCurrentDir(PSZ buffer);
/// Changes the current drive too.
extern "C" APIRET doshSetCurrentDir(PCSZ path);
/// Creates whatever is missing of a directory's path.
extern "C" APIRET doshCreatePath(PCSZ path, BOOL hidden);
/// Removes a directory, but never a file: what is in the way is added to the counters and gives ERROR_ACCESS_DENIED.
/// A directory that is already gone is no error.
extern "C" APIRET doshDeleteDir(PCSZ directory, ULONG flags, ULONG* directoriesLeft, ULONG* filesLeft);

// Programs

/// Runs a command of at most 255 characters through the command processor. `exitCode`, which may be null, gets the
/// negated termination code when that did not end normally.
extern "C" APIRET doshExecVIO(PCSZ command, LONG* exitCode);
/// The same; `started` learns the command processor's process id before the wait.
APIRET doshExecVIO(PCSZ command, LONG* exitCode, const std::function<void(PID)>& started);
/// Starts a program in a child session. The parameters and both results may be null.
extern "C" APIRET doshQuickStartSession(PCSZ program, PCSZ parameters, BOOL foreground, USHORT control, BOOL wait,
                                        ULONG* sessionId, PID* processId);
/// doshQuickStartSession that waits and gives how the program ended. `started`, if given, learns the program's process
/// id before the wait.
APIRET doshRunSession(PCSZ program, PCSZ parameters, RESULTCODES* result,
                      const std::function<void(PID)>& started = nullptr);
