#pragma once
/// The thread that writes the archive. It touches no window and reports to the progress dialog by posting.

#include "builder/gui/records.h"
#include "rtl/archive/format.h"

#include <os2/messages.h>

#include <vector>

// A text in mp2 is a heap block that the dialog releases.

/// mp1 (percent of the file, its package's INDEX), mp2 the file's name in the archive.
constexpr ULONG PDM_PROGRESS = WM_USER + 2003;
constexpr ULONG PDM_COMPRESSING = WM_USER + 2005;
/// mp1 the stored size in percent of the original, mp2 the file's name in the archive.
constexpr ULONG PDM_FILEDONE = WM_USER + 2006;
/// mp1 the script's length.
constexpr ULONG PDM_SCRIPT = WM_USER + 2007;
/// The last message of every run.
constexpr ULONG PDM_READY = WM_USER + 2008;
/// mp2 one reason why the archive is not written.
constexpr ULONG PDM_FAILED = WM_USER + 2010;

/// Nothing of it may change until the thread has ended.
struct ARCTHREADDATA {
    HWND progressDialog = NULLHANDLE;
    std::string archiveName;
    std::vector<const PACKAGERECORD*> packages;
    const SCDorvakTag* document = nullptr;
};

/// The name under which the archive keeps the package with this INDEX.
std::string archivePackageName(USHORT index);

/// Creates or updates the archive; after a failure nothing on the disk has changed. Only one may run at a time.
void archiveThread(const ARCTHREADDATA& data);
int archiveProgressCallback(short action, short value, DVFileHeader* header);

/// Posts PDM_FAILED.
void reportFailure(HWND progressDialog, std::string_view reason);
